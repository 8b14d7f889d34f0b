#include "platform/rtf/code_pages.h"

#include <utility>
#include <vector>

namespace pyrelle::rtf::detail {
namespace {

    // Windows-1252 above 0x7F. Zero marks the five bytes that code page leaves undefined.
    constexpr std::array<char16_t, 128> kWindows1252 = [] {
        std::array<char16_t, 128> t {};
        constexpr char16_t kHigh[32] = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D,
            0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };
        for (int i = 0; i < 32; ++i)
            t[i] = kHigh[i];
        for (int i = 32; i < 128; ++i)
            t[i] = static_cast<char16_t>(0x80 + i);
        return t;
    }();

    bool IsMultiByte(int codePage)
    {
        return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
    }

    // Names under which the text codecs know a Windows code page, most specific first.
    std::vector<const char*> CodecNames(int codePage)
    {
        switch (codePage) {
        case 437:
            return { "IBM437", "cp437" };
        case 850:
            return { "IBM850", "cp850" };
        case 874:
            return { "windows-874" };
        case 932:
            return { "windows-31j", "Shift_JIS" };
        case 936:
            return { "windows-936", "GBK" };
        case 949:
            return { "windows-949", "cp949" };
        case 950:
            return { "windows-950", "Big5" };
        case 1250:
            return { "windows-1250" };
        case 1251:
            return { "windows-1251" };
        case 1253:
            return { "windows-1253" };
        case 1254:
            return { "windows-1254" };
        case 1255:
            return { "windows-1255" };
        case 1256:
            return { "windows-1256" };
        case 1257:
            return { "windows-1257" };
        case 1258:
            return { "windows-1258" };
        case 10000:
            return { "macintosh", "x-mac-roman" };
        default:
            return {};
        }
    }

    std::unique_ptr<QStringDecoder> OpenDecoder(int codePage)
    {
        for (const char* name : CodecNames(codePage)) {
            auto decoder = std::make_unique<QStringDecoder>(name);
            if (decoder->isValid())
                return decoder;
        }
        return nullptr;
    }

} // namespace

int CodePageForCharset(int charset)
{
    switch (charset) {
    case 0:
        return 1252;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

char16_t SymbolCharacter(SymbolSet set, unsigned char byte)
{
    if (set == SymbolSet::Wingdings) {
        // The glyphs word processors use as list bullets.
        switch (byte) {
        case 0x6C:
            return 0x25CF; // black circle
        case 0x6E:
            return 0x25A0; // black square
        case 0x71:
            return 0x2751; // shadowed white square
        case 0x76:
            return 0x2756; // black diamond minus white X
        case 0xA7:
            return 0x25AA; // small black square
        case 0xD8:
            return 0x27A2; // arrowhead
        case 0xFC:
            return 0x2713; // check mark
        default:
            return byte;
        }
    }
    if (set != SymbolSet::Symbol)
        return byte;
    // The Symbol font puts Greek letters where Latin ones are, and mathematical signs above.
    static constexpr char16_t kGreekUpper[26] = { 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6,
        0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, 0x03A0, 0x0398,
        0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396 };
    static constexpr char16_t kGreekLower[26] = { 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6,
        0x03B3, 0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8,
        0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6 };
    if (byte >= 'A' && byte <= 'Z')
        return kGreekUpper[byte - 'A'];
    if (byte >= 'a' && byte <= 'z')
        return kGreekLower[byte - 'a'];
    static constexpr std::pair<unsigned char, char16_t> kSigns[] = { { 0x22, 0x2200 },
        { 0x24, 0x2203 }, { 0x27, 0x220B }, { 0x2A, 0x2217 }, { 0x2D, 0x2212 }, { 0x40, 0x2245 },
        { 0x5C, 0x2234 }, { 0x5E, 0x22A5 }, { 0x7E, 0x223C }, { 0xA1, 0x03D2 }, { 0xA2, 0x2032 },
        { 0xA3, 0x2264 }, { 0xA4, 0x2044 }, { 0xA5, 0x221E }, { 0xA6, 0x0192 }, { 0xA7, 0x2663 },
        { 0xA8, 0x2666 }, { 0xA9, 0x2665 }, { 0xAA, 0x2660 }, { 0xAB, 0x2194 }, { 0xAC, 0x2190 },
        { 0xAD, 0x2191 }, { 0xAE, 0x2192 }, { 0xAF, 0x2193 }, { 0xB0, 0x00B0 }, { 0xB1, 0x00B1 },
        { 0xB2, 0x2033 }, { 0xB3, 0x2265 }, { 0xB4, 0x00D7 }, { 0xB5, 0x221D }, { 0xB6, 0x2202 },
        { 0xB7, 0x2022 }, { 0xB8, 0x00F7 }, { 0xB9, 0x2260 }, { 0xBA, 0x2261 }, { 0xBB, 0x2248 },
        { 0xBC, 0x2026 }, { 0xC0, 0x2135 }, { 0xC1, 0x2111 }, { 0xC2, 0x211C }, { 0xC3, 0x2118 },
        { 0xC4, 0x2297 }, { 0xC5, 0x2295 }, { 0xC6, 0x2205 }, { 0xC7, 0x2229 }, { 0xC8, 0x222A },
        { 0xC9, 0x2283 }, { 0xCA, 0x2287 }, { 0xCB, 0x2284 }, { 0xCC, 0x2282 }, { 0xCD, 0x2286 },
        { 0xCE, 0x2208 }, { 0xCF, 0x2209 }, { 0xD0, 0x2220 }, { 0xD1, 0x2207 }, { 0xD5, 0x220F },
        { 0xD6, 0x221A }, { 0xD7, 0x22C5 }, { 0xD8, 0x00AC }, { 0xD9, 0x2227 }, { 0xDA, 0x2228 },
        { 0xDB, 0x21D4 }, { 0xDC, 0x21D0 }, { 0xDD, 0x21D1 }, { 0xDE, 0x21D2 }, { 0xDF, 0x21D3 },
        { 0xE0, 0x25CA }, { 0xE1, 0x2329 }, { 0xE5, 0x2211 }, { 0xF1, 0x232A }, { 0xF2, 0x222B } };
    for (const auto& [from, to] : kSigns) {
        if (from == byte)
            return to;
    }
    return byte;
}

ByteDecoder::ByteDecoder() { SetCodePage(1252); }

void ByteDecoder::SetCodePage(int codePage)
{
    if (codePage == codePage_)
        return;
    AbandonCharacter();
    codePage_ = codePage;
    decoder_ = nullptr;
    table_ = nullptr;
    if (IsMultiByte(codePage)) {
        auto& slot = decoders_[codePage];
        if (!slot)
            slot = OpenDecoder(codePage);
        decoder_ = slot.get();
        if (decoder_)
            return;
    }
    if (codePage == 1252 || IsMultiByte(codePage)) {
        table_ = &kWindows1252;
        return;
    }
    auto& slot = tables_[codePage];
    if (!slot) {
        slot = std::make_unique<Table>(kWindows1252);
        if (auto decoder = OpenDecoder(codePage)) {
            for (int b = 0x80; b < 0x100; ++b) {
                const char byte = static_cast<char>(b);
                decoder->resetState();
                const QString s = decoder->decode(QByteArrayView(&byte, 1));
                const bool usable = s.size() == 1 && s.at(0) != QChar::ReplacementCharacter;
                (*slot)[b - 0x80] = usable ? s.at(0).unicode() : 0;
            }
        }
    }
    table_ = slot.get();
}

void ByteDecoder::AbandonCharacter()
{
    if (decoder_)
        decoder_->resetState();
    midCharacter_ = false;
}

void ByteDecoder::PutMultiByte(unsigned char byte, QString& out)
{
    if (!decoder_) {
        // A table code page with a lead byte pending cannot happen; decode plainly.
        midCharacter_ = false;
        Put(byte, out);
        return;
    }
    const char c = static_cast<char>(byte);
    const QString s = decoder_->decode(QByteArrayView(&c, 1));
    midCharacter_ = s.isEmpty();
    for (const QChar ch : s) {
        if (ch != QChar::ReplacementCharacter)
            out.append(ch);
    }
}

} // namespace pyrelle::rtf::detail
