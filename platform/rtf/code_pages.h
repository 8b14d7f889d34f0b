// Byte-to-character decoding for the code pages and symbol fonts that RTF documents use.
#pragma once

#include <QString>
#include <QStringDecoder>

#include <array>
#include <map>
#include <memory>

namespace pyrelle::rtf::detail {

// Fonts whose bytes are pictures rather than letters: their glyphs are given Unicode meanings.
enum class SymbolSet : unsigned char { None, Symbol, Wingdings };

// The Windows code page of an RTF \fcharset, or 0 when the charset says nothing (use the
// document's code page).
int CodePageForCharset(int charset);

// The Unicode character drawn by `byte` in a symbol font; the byte itself when it has no
// better meaning.
char16_t SymbolCharacter(SymbolSet set, unsigned char byte);

// Decodes the bytes of one code page at a time. Single-byte code pages go through a table;
// multi-byte ones (Japanese, Chinese, Korean) through a stateful decoder, fed byte by byte.
class ByteDecoder {
public:
    ByteDecoder();

    // Switches to `codePage`; unknown code pages decode as Windows-1252.
    void SetCodePage(int codePage);
    int CodePage() const { return codePage_; }

    // True while a lead byte of a multi-byte character waits for its trail byte.
    bool MidCharacter() const { return midCharacter_; }

    // Appends the character(s) that `byte` completes to `out`. Undefined bytes add nothing.
    void Put(unsigned char byte, QString& out)
    {
        if (table_ && !midCharacter_) {
            if (byte < 0x80) {
                out.append(QChar(static_cast<char16_t>(byte)));
            } else if (const char16_t c = (*table_)[byte - 0x80]) {
                out.append(QChar(c));
            }
            return;
        }
        PutMultiByte(byte, out);
    }

    // Drops a lead byte left waiting: whatever follows starts a new character.
    void AbandonCharacter();

private:
    using Table = std::array<char16_t, 128>;
    void PutMultiByte(unsigned char byte, QString& out);

    int codePage_ = 0;
    const Table* table_ = nullptr;
    bool midCharacter_ = false;
    std::map<int, std::unique_ptr<Table>> tables_;
    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
    QStringDecoder* decoder_ = nullptr;
};

} // namespace pyrelle::rtf::detail
