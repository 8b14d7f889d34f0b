// The RTF reader on small hand-written documents, one per feature, and on damaged files.

#include "platform/rtf/parser.h"
#include "platform/rtf/rtf_reader.h"
#include "platform/rtf/units.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextTable>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>

using pyrelle::rtf::ReadResult;
using pyrelle::rtf::ReadRtf;
using pyrelle::rtf::ReadRtfFile;
using pyrelle::rtf::ReadStatus;

namespace {

class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "rtf_reader_test";
        static char* argv[] = { name, nullptr };
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

QString Fixture(const QString& name) { return QStringLiteral(PYRELLE_RTF_FIXTURES "/") + name; }

QByteArray FixtureBytes(const QString& name)
{
    QFile file(Fixture(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Loads a fixture at 96 dots per inch, so that pixel lengths are known.
std::unique_ptr<QTextDocument> Load(const QString& name, double dpi = 96.0)
{
    auto doc = std::make_unique<QTextDocument>();
    const ReadResult result = ReadRtf(FixtureBytes(name), *doc, dpi);
    EXPECT_EQ(result.status, ReadStatus::Ok) << result.message.toStdString();
    return doc;
}

// The format of the first character of `word`, a whole word that occurs in `doc`.
QTextCharFormat FormatOf(const QTextDocument& doc, const QString& word)
{
    QTextCursor found
        = doc.find(word, 0, QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords);
    EXPECT_FALSE(found.isNull()) << "not found: " << word.toStdString();
    QTextCursor at(found);
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

QTextBlock BlockWith(const QTextDocument& doc, const QString& text)
{
    const QTextCursor found = doc.find(text, 0, QTextDocument::FindCaseSensitively);
    EXPECT_FALSE(found.isNull()) << "not found: " << text.toStdString();
    return found.block();
}

QStringList BlockTexts(const QTextDocument& doc)
{
    QStringList texts;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        texts.append(b.text());
    return texts;
}

// Names a table's rows after one of their text fields, for readable test names.
template <typename Case, const char* Case::*Field>
std::string NamedAfter(const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char c : std::string(info.param.*Field))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name.empty() ? "empty_" + std::to_string(info.index) : name;
}

} // namespace

QT_BEGIN_NAMESPACE
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

// --- Character formatting -------------------------------------------------------------------

struct CharCase {
    const char* word;
    bool bold;
    bool italic;
    bool underline;
    bool strike;
    double points;
    QTextCharFormat::VerticalAlignment vertical;
};

void PrintTo(const CharCase& c, std::ostream* os) { *os << c.word; }

class CharacterFormats : public ::testing::TestWithParam<CharCase> { };

TEST_P(CharacterFormats, WordHasItsFormat)
{
    const CharCase& c = GetParam();
    const auto doc = Load(QStringLiteral("character_formats.rtf"));
    const QTextCharFormat f = FormatOf(*doc, QString::fromUtf8(c.word));
    EXPECT_EQ(f.fontWeight() >= QFont::Bold, c.bold);
    EXPECT_EQ(f.fontItalic(), c.italic);
    EXPECT_EQ(f.fontUnderline(), c.underline);
    EXPECT_EQ(f.fontStrikeOut(), c.strike);
    EXPECT_DOUBLE_EQ(f.fontPointSize(), c.points);
    EXPECT_EQ(f.verticalAlignment(), c.vertical);
}

constexpr auto kNormal = QTextCharFormat::AlignNormal;
INSTANTIATE_TEST_SUITE_P(Rtf, CharacterFormats,
    ::testing::Values(CharCase { "plain", false, false, false, false, 12, kNormal },
        CharCase { "bold", true, false, false, false, 12, kNormal },
        CharCase { "italic", false, true, false, false, 12, kNormal },
        CharCase { "underlined", false, false, true, false, 12, kNormal },
        CharCase { "not", false, false, false, false, 12, kNormal }, // \ulnone ends \ul
        CharCase { "struck", false, false, false, true, 12, kNormal },
        CharCase { "twenty", false, false, false, false, 20, kNormal }, // \fs counts half-points
        CharCase { "all", true, true, true, false, 12, kNormal },
        CharCase { "reset", false, false, false, false, 12, kNormal }, // \plain clears \b
        CharCase { "on", true, false, false, false, 12, kNormal },
        CharCase { "off", false, false, false, false, 12, kNormal }, // \b0
        CharCase { "end", false, false, false, false, 12, kNormal }, // groups restore the format
        CharCase { "up", false, false, false, false, 12, QTextCharFormat::AlignSuperScript },
        CharCase { "down", false, false, false, false, 12, QTextCharFormat::AlignSubScript }),
    (NamedAfter<CharCase, &CharCase::word>));

TEST(RtfReader, HiddenTextIsNotShown)
{
    const auto doc = Load(QStringLiteral("character_formats.rtf"));
    EXPECT_EQ(doc->toPlainText(),
        QStringLiteral("plain bold italic underlined not underlined struck twenty all three reset "
                       "on off up down end"));
}

TEST(RtfReader, FontsComeFromTheFontTable)
{
    const auto doc = Load(QStringLiteral("fonts.rtf"));
    const QStringList arial { QStringLiteral("Arial") };
    EXPECT_EQ(FormatOf(*doc, QStringLiteral("default")).fontFamilies().toStringList(), arial);
    const QTextCharFormat roman = FormatOf(*doc, QStringLiteral("roman"));
    EXPECT_EQ(
        roman.fontFamilies().toStringList(), QStringList { QStringLiteral("Times New Roman") });
    const QTextCharFormat typewriter = FormatOf(*doc, QStringLiteral("typewriter"));
    EXPECT_EQ(
        typewriter.fontFamilies().toStringList(), QStringList { QStringLiteral("Courier New") });
    EXPECT_TRUE(typewriter.fontFixedPitch()); // \fmodern: should the family be missing
    EXPECT_EQ(typewriter.fontStyleHint(), QFont::TypeWriter);
    // The name of a font whose entry holds groups of its own (\panose, \falt).
    EXPECT_EQ(FormatOf(*doc, QStringLiteral("nested")).fontFamilies().toStringList(),
        QStringList { QStringLiteral("Liberation Serif") });
    EXPECT_FALSE(FormatOf(*doc, QStringLiteral("unknown")).hasProperty(QTextFormat::FontFamilies));
}

struct ColourCase {
    const char* word;
    QColor foreground; // invalid: none set
    QColor background;
};

void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.word; }

class Colours : public ::testing::TestWithParam<ColourCase> { };

TEST_P(Colours, WordHasItsColours)
{
    const ColourCase& c = GetParam();
    const auto doc = Load(QStringLiteral("colours.rtf"));
    const QTextCharFormat f = FormatOf(*doc, QString::fromUtf8(c.word));
    EXPECT_EQ(f.hasProperty(QTextFormat::ForegroundBrush), c.foreground.isValid());
    if (c.foreground.isValid()) {
        EXPECT_EQ(f.foreground().color(), c.foreground);
    }
    EXPECT_EQ(f.hasProperty(QTextFormat::BackgroundBrush), c.background.isValid());
    if (c.background.isValid()) {
        EXPECT_EQ(f.background().color(), c.background);
    }
}

INSTANTIATE_TEST_SUITE_P(Rtf, Colours,
    ::testing::Values(ColourCase { "red", QColor(255, 0, 0), {} },
        ColourCase { "green", QColor(0, 128, 0), {} },
        ColourCase { "marked", {}, QColor(0, 0, 255) }, // \highlight
        ColourCase { "shaded", {}, QColor(0, 128, 0) }, // \cb
        ColourCase { "automatic", {}, {} }, // \cf0: the table's empty first entry
        ColourCase { "beyond", {}, {} }), // an index past the table's end
    (NamedAfter<ColourCase, &ColourCase::word>));

// --- Paragraph formatting -------------------------------------------------------------------

struct ParagraphCase {
    const char* text;
    double left, right, indent, top, bottom; // pixels at 96 dots per inch
    Qt::Alignment alignment;
};

void PrintTo(const ParagraphCase& c, std::ostream* os) { *os << c.text; }

class Paragraphs : public ::testing::TestWithParam<ParagraphCase> { };

TEST_P(Paragraphs, BlockHasItsFormat)
{
    const ParagraphCase& c = GetParam();
    const auto doc = Load(QStringLiteral("paragraphs.rtf"));
    const QTextBlock block = BlockWith(*doc, QString::fromUtf8(c.text));
    EXPECT_EQ(block.text(), QString::fromUtf8(c.text));
    const QTextBlockFormat f = block.blockFormat();
    EXPECT_DOUBLE_EQ(f.leftMargin(), c.left);
    EXPECT_DOUBLE_EQ(f.rightMargin(), c.right);
    EXPECT_DOUBLE_EQ(f.textIndent(), c.indent);
    EXPECT_DOUBLE_EQ(f.topMargin(), c.top);
    EXPECT_DOUBLE_EQ(f.bottomMargin(), c.bottom);
    EXPECT_EQ(f.alignment() & Qt::AlignHorizontal_Mask, c.alignment);
}

INSTANTIATE_TEST_SUITE_P(Rtf, Paragraphs,
    ::testing::Values(
        // \li1440 \ri720 \fi-360 \sb240 \sa120: an inch is 1440 twips and 96 pixels.
        ParagraphCase { "indented", 96, 48, -24, 16, 8, Qt::AlignLeft },
        ParagraphCase { "centred", 0, 0, 0, 0, 0, Qt::AlignHCenter },
        ParagraphCase { "right", 0, 0, 0, 0, 0, Qt::AlignRight },
        ParagraphCase { "justified", 0, 0, 0, 0, 0, Qt::AlignJustify },
        ParagraphCase { "grouped", 192, 0, 0, 0, 0, Qt::AlignLeft },
        // Closing the group brings back the paragraph format from before it.
        ParagraphCase { "after the group", 0, 0, 0, 0, 0, Qt::AlignJustify },
        ParagraphCase { "plain paragraph", 0, 0, 0, 0, 0, Qt::AlignLeft }),
    (NamedAfter<ParagraphCase, &ParagraphCase::text>));

TEST(RtfReader, ParagraphsInARowKeepTheirOwnFormats)
{
    const auto doc = Load(QStringLiteral("paragraph_sequence.rtf"));
    EXPECT_EQ(BlockTexts(*doc),
        (QStringList { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"),
            QString(), QString(), QStringLiteral("fourth bold"), QStringLiteral("fifth plain"),
            QStringLiteral("sixth"), QStringLiteral("seventh"), QStringLiteral("cell"),
            QStringLiteral("eighth") }));
    const auto alignment = [&](const QString& text) {
        return BlockWith(*doc, text).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(QStringLiteral("first")), Qt::AlignLeft);
    // Centred by a \qc that comes after its text: the paragraph before stays as it was.
    EXPECT_EQ(alignment(QStringLiteral("second")), Qt::AlignHCenter);
    EXPECT_EQ(alignment(QStringLiteral("third")), Qt::AlignLeft);
    EXPECT_TRUE(FormatOf(*doc, QStringLiteral("bold")).fontWeight() >= QFont::Bold);
    EXPECT_TRUE(FormatOf(*doc, QStringLiteral("fifth")).fontWeight() >= QFont::Bold);
    EXPECT_FALSE(FormatOf(*doc, QStringLiteral("plain")).fontWeight() >= QFont::Bold);
    EXPECT_EQ(BlockWith(*doc, QStringLiteral("seventh")).blockFormat().pageBreakPolicy(),
        QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(BlockWith(*doc, QStringLiteral("sixth")).blockFormat().pageBreakPolicy(),
        QTextFormat::PageBreak_Auto);
    EXPECT_EQ(QTextCursor(BlockWith(*doc, QStringLiteral("seventh"))).currentTable(), nullptr);
    EXPECT_NE(QTextCursor(BlockWith(*doc, QStringLiteral("cell"))).currentTable(), nullptr);
}

TEST(RtfReader, IndentsFollowTheDpi)
{
    const auto doc = Load(QStringLiteral("paragraphs.rtf"), 120.0);
    const QTextBlockFormat f = BlockWith(*doc, QStringLiteral("indented")).blockFormat();
    EXPECT_DOUBLE_EQ(f.leftMargin(), 120.0);
    EXPECT_DOUBLE_EQ(f.rightMargin(), 60.0);
    EXPECT_DOUBLE_EQ(f.textIndent(), -30.0);
}

struct TwipsCase {
    int twips;
    double dpi;
    double pixels;
};

void PrintTo(const TwipsCase& c, std::ostream* os)
{
    *os << c.twips << " twips at " << c.dpi << " dpi";
}

class Twips : public ::testing::TestWithParam<TwipsCase> { };

TEST_P(Twips, ConvertToPixels)
{
    const TwipsCase& c = GetParam();
    EXPECT_DOUBLE_EQ(pyrelle::rtf::TwipsToPixels(c.twips, c.dpi), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Rtf, Twips,
    ::testing::Values(TwipsCase { 1440, 96, 96 }, TwipsCase { 100, 96, 100.0 * 96 / 1440 },
        TwipsCase { 720, 120, 60 }, TwipsCase { 0, 96, 0 }, TwipsCase { -360, 96, -24 },
        TwipsCase { 1440, 144, 144 }));

// --- Characters -----------------------------------------------------------------------------

TEST(RtfReader, CodePageEscapesBecomeLetters)
{
    const auto doc = Load(QStringLiteral("code_page.rtf"));
    EXPECT_EQ(BlockTexts(*doc),
        (QStringList { QStringLiteral("Café naïve “quoted” € 5 – 6"),
            // \fcharset204: the font's own code page, Windows-1251.
            QStringLiteral("Привет"),
            // \fcharset128, Shift-JIS: two bytes a letter, the second may be plain ASCII; a
            // lead byte cut off by the group's end is dropped.
            QStringLiteral("あアx") }));
    // \ansicpg: the document's code page, for fonts that name none.
    EXPECT_EQ(
        Load(QStringLiteral("code_page_document.rtf"))->toPlainText(), QStringLiteral("Привет"));
}

TEST(RtfReader, UnicodeSkipsItsStandIns)
{
    const auto doc = Load(QStringLiteral("unicode.rtf"));
    EXPECT_EQ(BlockTexts(*doc),
        (QStringList { QStringLiteral("a€b"),
            // \uc2 skips two stand-ins inside its group; outside, \uc1 skips one again.
            QStringLiteral("c—d eéf"), QStringLiteral("g•h"),
            // \u-24712 is U+9F78; a surrogate pair is one character; a Symbol-font
            // private-use code is its glyph; half a pair is a replacement character.
            QStringLiteral("neg\u9F78ative \U0001F600x • lone\uFFFDhalf") }));
}

TEST(RtfReader, SymbolFontsBecomeTheirUnicodeCharacters)
{
    const auto doc = Load(QStringLiteral("symbol_fonts.rtf"));
    // Symbol draws Greek letters where Latin ones are; Wingdings draws list marks.
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("αβγΩ≥°-▪➢✓-•end"));
    // The characters are Unicode now: a symbol font's own family would draw them wrongly.
    EXPECT_FALSE(FormatOf(*doc, QStringLiteral("αβγΩ≥°")).hasProperty(QTextFormat::FontFamilies));
}

TEST(RtfReader, SpecialCharacters)
{
    const auto doc = Load(QStringLiteral("special_characters.rtf"));
    EXPECT_EQ(BlockTexts(*doc),
        QStringList { QStringLiteral("1—2–3•4‘5’6“7”8\u00A09\u00AD10\u201111\\12{13}14\t15\u2028"
                                     "16") });
}

TEST(RtfReader, LineAndPageBreaks)
{
    const auto doc = Load(QStringLiteral("breaks.rtf"));
    EXPECT_EQ(BlockTexts(*doc),
        (QStringList { QStringLiteral("one\u2028two"), QStringLiteral("three"),
            QStringLiteral("four"), QStringLiteral("five"), QStringLiteral("six") }));
    EXPECT_EQ(BlockWith(*doc, QStringLiteral("four")).blockFormat().pageBreakPolicy(),
        QTextFormat::PageBreak_AlwaysBefore);
    EXPECT_EQ(BlockWith(*doc, QStringLiteral("five")).blockFormat().pageBreakPolicy(),
        QTextFormat::PageBreak_Auto);
}

// --- Structure ------------------------------------------------------------------------------

TEST(RtfReader, ListBulletsAndNumbersAppearOnceWithTheParagraphIndent)
{
    const auto doc = Load(QStringLiteral("lists.rtf"));
    EXPECT_EQ(BlockTexts(*doc),
        (QStringList { QStringLiteral("•\tfirst bullet"), QStringLiteral("•\tsecond bullet"),
            QStringLiteral("2.\tnumbered"), QStringLiteral("after the list") }));
    const QTextBlock firstBlock = BlockWith(*doc, QStringLiteral("first bullet"));
    const QTextBlockFormat first = firstBlock.blockFormat();
    EXPECT_DOUBLE_EQ(first.leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(first.textIndent(), -24.0);
    // Laid out, the bullet hangs in the indent and the tab after it reaches the text's margin.
    doc->setTextWidth(600);
    doc->documentLayout()->blockBoundingRect(firstBlock);
    const QTextLine line = firstBlock.layout()->lineAt(0);
    EXPECT_DOUBLE_EQ(line.cursorToX(0), 24.0);
    EXPECT_DOUBLE_EQ(line.cursorToX(2), 48.0); // after "•\t"
    // \listtext's own \pard stays inside its group.
    const QTextBlockFormat second = BlockWith(*doc, QStringLiteral("second bullet")).blockFormat();
    EXPECT_DOUBLE_EQ(second.leftMargin(), 48.0);
    EXPECT_DOUBLE_EQ(BlockWith(*doc, QStringLiteral("numbered")).blockFormat().leftMargin(), 72.0);
    EXPECT_DOUBLE_EQ(BlockWith(*doc, QStringLiteral("after")).blockFormat().leftMargin(), 0.0);
}

TEST(RtfReader, TablesBecomeTextTables)
{
    const auto doc = Load(QStringLiteral("table.rtf"));
    const QTextBlock before = BlockWith(*doc, QStringLiteral("before"));
    EXPECT_EQ(QTextCursor(before).currentTable(), nullptr);
    QTextCursor inTable(BlockWith(*doc, QStringLiteral("Level")));
    QTextTable* table = inTable.currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);

    const auto cellText = [&](int row, int column) {
        QTextTableCell cell = table->cellAt(row, column);
        QTextCursor c = cell.firstCursorPosition();
        c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
        return c.selection().toPlainText();
    };
    EXPECT_EQ(cellText(0, 0), QStringLiteral("Level"));
    EXPECT_EQ(cellText(0, 1), QStringLiteral("Advice"));
    EXPECT_EQ(cellText(1, 0), QStringLiteral("5"));
    EXPECT_EQ(cellText(1, 1), QStringLiteral("Cancel\nplay")); // two paragraphs in one cell
    EXPECT_TRUE(FormatOf(*doc, QStringLiteral("5")).fontWeight() >= QFont::Bold);

    const QTextTableFormat format = table->format();
    ASSERT_EQ(format.columnWidthConstraints().size(), 2);
    EXPECT_EQ(format.columnWidthConstraints()[0],
        QTextLength(QTextLength::FixedLength, 192.0)); // \cellx2880
    EXPECT_DOUBLE_EQ(format.border(), 1.0); // \clbrdrt\brdrs

    EXPECT_EQ(QTextCursor(BlockWith(*doc, QStringLiteral("after"))).currentTable(), nullptr);
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("before\nLevel\nAdvice\n5\nCancel\nplay\nafter"));
}

TEST(RtfReader, RowsOfAnotherWidthStartAnotherTable)
{
    const auto doc = Load(QStringLiteral("table_shapes.rtf"));
    QList<QPair<int, int>> shapes;
    for (QTextFrame* frame : doc->rootFrame()->childFrames()) {
        if (const auto* table = qobject_cast<QTextTable*>(frame))
            shapes.append({ table->rows(), table->columns() });
    }
    // The last row has no \row: the document's end closes it.
    EXPECT_EQ(shapes, (QList<QPair<int, int>> { { 2, 2 }, { 1, 3 }, { 1, 2 } }));
    EXPECT_EQ(QTextCursor(BlockWith(*doc, QStringLiteral("between"))).currentTable(), nullptr);
    EXPECT_EQ(QTextCursor(BlockWith(*doc, QStringLiteral("i"))).currentTable()->columns(), 2);
}

struct LinkCase {
    const char* word;
    const char* href; // empty: not a link
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.word; }

class Hyperlinks : public ::testing::TestWithParam<LinkCase> { };

TEST_P(Hyperlinks, FieldResultIsALink)
{
    const LinkCase& c = GetParam();
    const auto doc = Load(QStringLiteral("hyperlink.rtf"));
    const QTextCharFormat f = FormatOf(*doc, QString::fromUtf8(c.word));
    const bool link = *c.href != '\0';
    EXPECT_EQ(f.isAnchor(), link);
    EXPECT_EQ(f.anchorHref(), QString::fromUtf8(c.href));
    if (link) {
        EXPECT_TRUE(f.fontUnderline());
        EXPECT_EQ(f.foreground().color(), QColor(0, 0, 255)); // over the result's own \cf1
    }
}

INSTANTIATE_TEST_SUITE_P(Rtf, Hyperlinks,
    ::testing::Values(LinkCase { "heat", "https://example.org/heat?a=1" },
        LinkCase { "local", "#levels" }, // HYPERLINK \l: a place in the document
        LinkCase { "7", "" }, // another kind of field: its result is plain text
        LinkCase { "today", "" }),
    (NamedAfter<LinkCase, &LinkCase::word>));

TEST(RtfReader, HyperlinkFieldShowsOnlyItsResult)
{
    const auto doc = Load(QStringLiteral("hyperlink.rtf"));
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("Visit the heat page today.\nlocal and 7"));
}

struct TargetCase {
    const char* instruction;
    const char* target;
};

void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.instruction; }

class HyperlinkTargets : public ::testing::TestWithParam<TargetCase> { };

TEST_P(HyperlinkTargets, FromFieldInstruction)
{
    const TargetCase& c = GetParam();
    EXPECT_EQ(pyrelle::rtf::detail::HyperlinkTarget(QString::fromUtf8(c.instruction)),
        QString::fromUtf8(c.target));
}

INSTANTIATE_TEST_SUITE_P(Rtf, HyperlinkTargets,
    ::testing::Values(TargetCase { R"( HYPERLINK "https://a.org/x y" )", "https://a.org/x y" },
        TargetCase { R"(hyperlink mailto:someone@example.org)", "mailto:someone@example.org" },
        TargetCase { R"(HYPERLINK "https://a.org" \l "part" \o "tip")", "https://a.org#part" },
        TargetCase { R"(HYPERLINK \o "tip" "https://a.org")", "https://a.org" },
        TargetCase { R"(HYPERLINK "C:\\docs\\a.rtf")", R"(C:\docs\a.rtf)" },
        TargetCase { R"(PAGE \* MERGEFORMAT)", "" }, TargetCase { R"(HYPERLINK)", "" },
        TargetCase { R"("HYPERLINK" "https://a.org")", "" }, TargetCase { "", "" }),
    (NamedAfter<TargetCase, &TargetCase::instruction>));

TEST(RtfReader, DestinationsWithoutBodyTextAreSkipped)
{
    const auto doc = Load(QStringLiteral("skipped_destinations.rtf"));
    // Also: \bin's bytes are skipped unread, braces among them included.
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("visible text. more\nshown once"));
}

TEST(RtfReader, LoadReplacesTheContentInOneChange)
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("previous content"));
    int changes = 0;
    QObject::connect(&doc, &QTextDocument::contentsChanged, &doc, [&] { ++changes; });
    ASSERT_EQ(ReadRtf(FixtureBytes(QStringLiteral("table.rtf")), doc, 96).status, ReadStatus::Ok);
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(ReadRtf(FixtureBytes(QStringLiteral("breaks.rtf")), doc, 96).status, ReadStatus::Ok);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"));
    EXPECT_TRUE(doc.isUndoRedoEnabled());
    EXPECT_FALSE(doc.isUndoAvailable()); // a loaded document is not an edit to undo
}

// --- Control words one by one ---------------------------------------------------------------
// Each row of the reader's keyword list, where no fixture shows it, read on its own.

namespace {

std::unique_ptr<QTextDocument> LoadBody(const char* body)
{
    auto doc = std::make_unique<QTextDocument>();
    const QByteArray data = QByteArray("{\\rtf1\\ansi ") + body + '}';
    const ReadResult result = ReadRtf(data, *doc, 96.0);
    EXPECT_EQ(result.status, ReadStatus::Ok) << body << ": " << result.message.toStdString();
    return doc;
}

} // namespace

struct WordTextCase {
    const char* name;
    const char* body; // the document's content after {\rtf1\ansi
    const char16_t* text; // the document's plain text
};

void PrintTo(const WordTextCase& c, std::ostream* os) { *os << c.body; }

class ControlWordText : public ::testing::TestWithParam<WordTextCase> { };

TEST_P(ControlWordText, GivesItsText)
{
    const WordTextCase& c = GetParam();
    EXPECT_EQ(LoadBody(c.body)->toPlainText(), QString::fromUtf16(c.text));
}

INSTANTIATE_TEST_SUITE_P(Rtf, ControlWordText,
    ::testing::Values(WordTextCase { "emspace", R"(a\emspace b)", u"a\u2003b" },
        WordTextCase { "enspace", R"(a\enspace b)", u"a\u2002b" },
        WordTextCase { "qmspace", R"(a\qmspace b)", u"a\u2005b" },
        WordTextCase { "zwj", R"(a\zwj b)", u"a\u200Db" },
        WordTextCase { "zwnj", R"(a\zwnj b)", u"a\u200Cb" },
        WordTextCase { "ltrmark", R"(a\ltrmark b)", u"a\u200Eb" },
        WordTextCase { "rtlmark", R"(a\rtlmark b)", u"a\u200Fb" },
        WordTextCase { "sect", R"(a\sect b)", u"a\nb" },
        // A nested table's cells and rows stay inside the outer cell.
        WordTextCase { "nestcell", R"(a\nestcell b\nestrow c)", u"a\tb\nc" },
        WordTextCase { "mac", R"(\mac \'8e)", u"é" },
        WordTextCase { "pc", R"(\pc \'82\'b0)", u"é░" },
        WordTextCase { "pca", R"(\pca \'82\'d5)", u"éı" },
        WordTextCase { "ansicpg", R"(\ansicpg1251 \'e9)", u"й" },
        WordTextCase { "ansicpg_without_number", R"(\ansicpg1251\ansicpg0 \'e9)", u"й" },
        // After \*, a word the reader knows skips its group as an unknown one does.
        WordTextCase { "starred_known_word", R"(a{\*\b hidden}b)", u"ab" },
        WordTextCase { "starred_unknown_word", R"(a{\*\xyzzy hidden}b)", u"ab" },
        WordTextCase { "unknown_word", R"(a\xyzzy12 b)", u"ab" },
        WordTextCase { "fonts_switch_code_page",
            R"({\fonttbl{\f0 A;}{\f1\fcharset204 B;}{\f2\cpg1253 C;}}\f1\'e9\f2\'e9\f0\'e9)",
            u"йιé" },
        // \upr holds the text twice; its \ud part wins.
        WordTextCase { "upr", R"({\upr{a}{\*\ud{\u8364?}}})", u"€" }),
    (NamedAfter<WordTextCase, &WordTextCase::name>));

struct WordFormatCase {
    const char* name;
    const char* body; // holds the word "word", whose format is checked
    enum { Char, Block, Table } of;
    QTextFormat::Property property;
    double value; // as a number; NaN: the property is not set
};

void PrintTo(const WordFormatCase& c, std::ostream* os) { *os << c.body; }

class ControlWordFormat : public ::testing::TestWithParam<WordFormatCase> { };

TEST_P(ControlWordFormat, SetsItsProperty)
{
    const WordFormatCase& c = GetParam();
    const auto doc = LoadBody(c.body);
    QTextFormat format;
    switch (c.of) {
    case WordFormatCase::Char:
        format = FormatOf(*doc, QStringLiteral("word"));
        break;
    case WordFormatCase::Block:
        format = BlockWith(*doc, QStringLiteral("word")).blockFormat();
        break;
    case WordFormatCase::Table: {
        const QTextTable* table
            = QTextCursor(BlockWith(*doc, QStringLiteral("word"))).currentTable();
        ASSERT_NE(table, nullptr);
        format = table->format();
        break;
    }
    }
    if (std::isnan(c.value)) {
        EXPECT_FALSE(format.hasProperty(c.property))
            << format.property(c.property).toString().toStdString();
    } else {
        ASSERT_TRUE(format.hasProperty(c.property));
        EXPECT_DOUBLE_EQ(format.property(c.property).toDouble(), c.value);
    }
}

constexpr double kUnset = std::numeric_limits<double>::quiet_NaN();
constexpr auto kChar = WordFormatCase::Char;
constexpr auto kBlock = WordFormatCase::Block;
constexpr auto kTable = WordFormatCase::Table;

INSTANTIATE_TEST_SUITE_P(Rtf, ControlWordFormat,
    ::testing::Values(WordFormatCase { "ulwave", R"(\ulwave word)", kChar,
                          QTextFormat::TextUnderlineStyle, QTextCharFormat::SingleUnderline },
        WordFormatCase {
            "uldb_off", R"(\uldb\uldb0 word)", kChar, QTextFormat::TextUnderlineStyle, kUnset },
        WordFormatCase { "striked", R"(\striked1 word)", kChar, QTextFormat::FontStrikeOut, 1 },
        WordFormatCase {
            "caps", R"(\caps word)", kChar, QTextFormat::FontCapitalization, QFont::AllUppercase },
        WordFormatCase {
            "scaps", R"(\scaps word)", kChar, QTextFormat::FontCapitalization, QFont::SmallCaps },
        WordFormatCase { "sub_after_super", R"(\super\sub word)", kChar,
            QTextFormat::TextVerticalAlignment, QTextCharFormat::AlignSubScript },
        WordFormatCase { "nosupersub", R"(\super\nosupersub word)", kChar,
            QTextFormat::TextVerticalAlignment, kUnset },
        WordFormatCase {
            "fs_without_size", R"(\fs40\fs word)", kChar, QTextFormat::FontPointSize, 12 },
        WordFormatCase { "lin", R"(\lin720 word)", kBlock, QTextFormat::BlockLeftMargin, 48 },
        WordFormatCase { "rin", R"(\rin720 word)", kBlock, QTextFormat::BlockRightMargin, 48 },
        WordFormatCase { "qd", R"(\qd word)", kBlock, QTextFormat::BlockAlignment,
            static_cast<double>(Qt::AlignJustify) },
        WordFormatCase { "sl", R"(\sl360 word)", kBlock, QTextFormat::LineHeight, 24 },
        WordFormatCase { "slmult", R"(\sl360\slmult1 word)", kBlock, QTextFormat::LineHeight, 150 },
        WordFormatCase { "pagebb", R"(\pagebb word)", kBlock, QTextFormat::PageBreakPolicy,
            QTextFormat::PageBreak_AlwaysBefore },
        WordFormatCase {
            "rtlpar", R"(\rtlpar word)", kBlock, QTextFormat::LayoutDirection, Qt::RightToLeft },
        WordFormatCase {
            "ltrpar", R"(\rtlpar\ltrpar word)", kBlock, QTextFormat::LayoutDirection, kUnset },
        WordFormatCase {
            "outlinelevel", R"(\outlinelevel2 word)", kBlock, QTextFormat::HeadingLevel, 3 },
        WordFormatCase { "outlinelevel_beyond", R"(\outlinelevel9 word)", kBlock,
            QTextFormat::HeadingLevel, kUnset },
        WordFormatCase { "trqc", R"(\trowd\trqc\cellx1440\intbl word\cell\row)", kTable,
            QTextFormat::BlockAlignment, static_cast<double>(Qt::AlignHCenter) },
        WordFormatCase { "trqr", R"(\trowd\trqr\cellx1440\intbl word\cell\row)", kTable,
            QTextFormat::BlockAlignment, static_cast<double>(Qt::AlignRight) },
        WordFormatCase { "trleft", R"(\trowd\trleft720\cellx2160\intbl word\cell\row)", kTable,
            QTextFormat::FrameLeftMargin, 48 },
        WordFormatCase { "trgaph", R"(\trowd\trgaph144\cellx1440\intbl word\cell\row)", kTable,
            QTextFormat::TableCellPadding, 9.6 },
        WordFormatCase { "cell_border", R"(\trowd\clbrdrb\brdrdot\cellx1440\intbl word\cell\row)",
            kTable, QTextFormat::FrameBorder, 1 },
        // A paragraph's border word takes the styles that follow away from the table.
        WordFormatCase { "paragraph_border",
            R"(\trowd\clbrdrb\brdrb\brdrs\cellx1440\intbl word\cell\row)", kTable,
            QTextFormat::FrameBorder, 0 },
        WordFormatCase { "trowd_forgets_borders",
            R"(\trowd\clbrdrb\trowd\brdrs\cellx1440\intbl word\cell\row)", kTable,
            QTextFormat::FrameBorder, 0 }),
    (NamedAfter<WordFormatCase, &WordFormatCase::name>));

// --- Bad input ------------------------------------------------------------------------------

struct BadCase {
    const char* name;
    const char* file; // under fixtures/
    ReadStatus status;
    const char* shown; // text the document must show; empty when the document is left alone
    const char* message; // part of the message
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadInput : public ::testing::TestWithParam<BadCase> { };

TEST_P(BadInput, ReportsAndShowsWhatCouldBeRead)
{
    const BadCase& c = GetParam();
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("previous content"));
    const QString path = Fixture(QString::fromUtf8(c.file));
    const ReadResult result = ReadRtfFile(path, doc);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(result.message.contains(QString::fromUtf8(c.message)))
        << result.message.toStdString();
    EXPECT_TRUE(result.message.contains(QDir::toNativeSeparators(path)))
        << "the message names the file: " << result.message.toStdString();
    const QString text = doc.toPlainText();
    if (c.status == ReadStatus::NotRtf || c.status == ReadStatus::Unreadable) {
        EXPECT_EQ(text, QStringLiteral("previous content"));
    } else {
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.shown))) << text.toStdString();
    }
    for (const QChar ch : text) // control bytes never reach the page
        EXPECT_TRUE(ch >= QLatin1Char(' ') || ch == QLatin1Char('\n') || ch == QLatin1Char('\t'))
            << "U+" << std::hex << ch.unicode();
}

INSTANTIATE_TEST_SUITE_P(Rtf, BadInput,
    ::testing::Values(BadCase { "Unclosed", "damaged/unclosed.rtf", ReadStatus::Damaged,
                          "Heat advice cut", "ends before all of its groups are closed" },
        BadCase { "ExtraBrace", "damaged/extra_brace.rtf", ReadStatus::Damaged, "first second",
            "closing brace that matches no opening brace" },
        BadCase { "CutControlWord", "damaged/cut_control_word.rtf", ReadStatus::Damaged, "Café",
            "ends in the middle of a control word" },
        BadCase {
            "CutBinary", "damaged/cut_binary.rtf", ReadStatus::Damaged, "shown", "of binary data" },
        BadCase { "DeepNesting", "damaged/deep_nesting.rtf", ReadStatus::Damaged, "before  after",
            "nested more than 1000 levels deep" },
        BadCase { "BinaryJunk", "damaged/binary_junk.rtf", ReadStatus::Damaged, " still readable",
            "bytes that do not belong in a text document" },
        BadCase { "Empty", "empty.rtf", ReadStatus::Unreadable, "", "is empty" },
        BadCase { "NotRtf", "not_rtf.txt", ReadStatus::NotRtf, "",
            "is not a Rich Text Format (RTF) document" },
        BadCase {
            "Missing", "no_such_document.rtf", ReadStatus::Unreadable, "", "could not be found" },
        BadCase { "Folder", "damaged", ReadStatus::Unreadable, "", "is a folder" }),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(RtfReader, AbsurdNumbersAreClamped)
{
    const auto doc = Load(QStringLiteral("damaged/absurd_numbers.rtf"));
    EXPECT_DOUBLE_EQ(FormatOf(*doc, QStringLiteral("huge")).fontPointSize(), 1638.0);
    EXPECT_DOUBLE_EQ(FormatOf(*doc, QStringLiteral("tiny")).fontPointSize(), 1.0);
    const QTextBlockFormat indented = BlockWith(*doc, QStringLiteral("indented")).blockFormat();
    EXPECT_DOUBLE_EQ(indented.leftMargin(), 2112.0); // 22 inches, Word's limit
    EXPECT_DOUBLE_EQ(indented.textIndent(), -2112.0); // back to the margin, no further
    EXPECT_DOUBLE_EQ(indented.rightMargin(), 0.0);
    EXPECT_DOUBLE_EQ(indented.bottomMargin(), 0.0);
    EXPECT_FALSE(
        FormatOf(*doc, QStringLiteral("indented")).hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(BlockTexts(*doc),
        (QStringList { QStringLiteral("huge tiny"), QStringLiteral("indented"),
            // \uc is capped at 16 stand-ins.
            QStringLiteral("\uFFFD\uFFFDAQRSTUVWXYZ"), QStringLiteral("cell"),
            QStringLiteral("éend") }));
}

TEST(RtfReader, BytesThatAreNotRtfLeaveTheDocumentAlone)
{
    const QByteArray inputs[] = { QByteArray(), QByteArray("rtf1 {\\rtf1 x}"), QByteArray("{\\rt"),
        QByteArray("\0{\\rtf1 x}", 9), QByteArray("{\\RTF1 x}") };
    for (const QByteArray& data : inputs) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("previous content"));
        const ReadResult result = ReadRtf(data, doc, 96);
        EXPECT_EQ(result.status, data.isEmpty() ? ReadStatus::Unreadable : ReadStatus::NotRtf)
            << data.toStdString();
        EXPECT_FALSE(result.message.isEmpty());
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("previous content"));
    }
}

TEST(RtfReader, ByteOrderMarkAndBlanksBeforeTheHeaderAreTolerated)
{
    QTextDocument doc;
    const ReadResult result = ReadRtf("\xEF\xBB\xBF \r\n{\\rtf1 text}", doc, 96);
    EXPECT_EQ(result.status, ReadStatus::Ok) << result.message.toStdString();
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("text"));
}

TEST(RtfReader, ShippedDocumentsReadCleanly)
{
    const QDir dir(QStringLiteral(PYRELLE_DOCUMENTS_DIR));
    const QStringList names = dir.entryList({ QStringLiteral("*.rtf") }, QDir::Files);
    if (names.isEmpty())
        GTEST_SKIP() << "no documents in " << PYRELLE_DOCUMENTS_DIR;
    for (const QString& name : names) {
        QTextDocument doc;
        const ReadResult result = ReadRtfFile(dir.filePath(name), doc);
        EXPECT_EQ(result.status, ReadStatus::Ok) << result.message.toStdString();
        EXPECT_FALSE(doc.toPlainText().trimmed().isEmpty()) << name.toStdString();
    }
}
