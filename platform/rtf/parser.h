// The RTF tokenizer and the group state machine that drives the document builder.
#pragma once

#include "platform/rtf/code_pages.h"
#include "platform/rtf/formatting.h"
#include "platform/rtf/keywords.h"

#include <QByteArrayView>
#include <QString>

#include <vector>

class QTextDocument;

namespace pyrelle::rtf::detail {

// The first fault found in a document that is RTF but broken.
enum class Damage {
    None,
    Unclosed, // ends before all its groups are closed
    ExtraBrace, // a closing brace with no group open, or text after the document's end
    TooDeep, // groups nested beyond kMaxDepth
    CutOff, // ends inside a control word, escape or binary block
    Junk, // control bytes that no text file holds
};

// Deeper groups are skipped: real documents nest a dozen levels at most.
constexpr int kMaxDepth = 1000;

// A hyperlink field's target: `instruction` is the text of the field's \fldinst, such as
// HYPERLINK "https://example.org" or HYPERLINK \l "section". Empty when it is not a hyperlink.
QString HyperlinkTarget(const QString& instruction);

class Parser {
public:
    // `data` must begin with "{\rtf".
    Parser(QByteArrayView data, double dpi);

    // Replaces `doc`'s content with the document and returns its first fault.
    Damage Read(QTextDocument& doc);

private:
    enum class Dest : unsigned char { Body, Discard, FontTable, ColorTable, FieldInstruction };
    enum class Kind : unsigned char { Plain, FontTable, ColorTable, Field, FieldInstruction };
    struct Group {
        CharProps chars;
        ParaProps para;
        Dest dest = Dest::Body;
        Dest outerDest = Dest::Body; // where \ud text goes inside \upr
        Kind kind = Kind::Plain;
        unsigned char uc = 1; // bytes that stand in for each \uN
    };
    struct Field {
        QString instruction;
        int link = 0;
    };
    // The font table entry being read.
    struct PendingFont {
        bool open = false;
        int number = 0;
        FontEntry entry;
    };
    // The colour table entry being read.
    struct PendingColor {
        int rgb[3] = {};
        bool given = false;
    };
    // The table row being defined.
    struct TableRow {
        RowDefinition definition;
        bool borderTarget = false; // the last border control word names a table or cell border
    };

    Group& Top() { return stack_.back(); }
    void Damaged(Damage d)
    {
        if (damage_ == Damage::None)
            damage_ = d;
    }

    void OpenGroup();
    void CloseGroup();
    bool SkipGroupBytes();
    void SkipGroup();
    void Text();
    void ControlSequence();
    void ControlWord(KeywordAction kw, bool hasParam, int param);
    void CharacterWord(KeywordAction kw, bool hasParam, int param);
    void ParagraphWord(KeywordAction kw, bool hasParam, int param);
    void TablesWord(KeywordAction kw, int param);
    void RowWord(KeywordAction kw);
    void SpecialWord(Special word, bool starred, int param);
    void DocumentWord(Special word, int param);
    void DestinationWord(Special word);
    void FontWord(Special word, int param);
    void TableWord(Special word, int param);
    void HexEscape();
    void Symbol(unsigned char c);

    void EmitAscii(const char* s, qsizetype n);
    void EmitChar(char16_t c);
    void EmitByte(unsigned char b);
    void EmitUnicode(int value);
    void PrepareBody();
    void DropHalfCharacter();
    void ResolveFont();
    void EndBlock(BlockEnd how);

    void StartFont(int number);
    void CommitFont();
    void CommitColor();
    void SetCharFlags(unsigned clear, unsigned set);

    const unsigned char* p_;
    const unsigned char* const end_;
    const double dpi_;
    class DocumentBuilder* out_ = nullptr;

    std::vector<Group> stack_;
    Group rootState_; // kept once the document's group closes, in case text follows
    bool rootClosed_ = false;
    Damage damage_ = Damage::None;

    Tables tables_;
    TableRow row_;
    std::vector<Field> fields_;
    PendingFont font_;
    PendingColor color_;
    int documentCodePage_ = 1252;
    int defaultFont_ = -1;

    ByteDecoder decoder_;
    int resolvedFont_ = -2; // the font whose code page the decoder holds
    SymbolSet symbols_ = SymbolSet::None;
    bool charsChanged_ = true; // the builder has not seen the current character format
    int skip_ = 0; // bytes still to skip after \uN
    char16_t highSurrogate_ = 0; // first half of a \uN pair
    bool starred_ = false; // \* seen: the next word's group is skipped unless read (\fldinst, \ud)
    QString scratch_;
};

} // namespace pyrelle::rtf::detail
