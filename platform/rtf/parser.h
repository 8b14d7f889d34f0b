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
    Damage read(QTextDocument& doc);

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

    Group& top() { return stack_.back(); }
    void damaged(Damage d)
    {
        if (damage_ == Damage::None)
            damage_ = d;
    }

    void openGroup();
    void closeGroup();
    bool skipGroupBytes();
    void skipGroup();
    void text();
    void controlSequence();
    void controlWord(Keyword kw, bool hasParam, int param);
    void hexEscape();
    void symbol(unsigned char c);

    void emitAscii(const char* s, qsizetype n);
    void emitChar(char16_t c);
    void emitByte(unsigned char b);
    void emitUnicode(int value);
    void prepareBody();
    void dropHalfCharacter();
    void resolveFont();
    void endParagraph(Keyword how);

    void startFont(int number);
    void commitFont();
    void commitColor();
    void setCharFlag(CharProps::Flag flag, bool on);

    const unsigned char* p_;
    const unsigned char* const end_;
    const double dpi_;
    class DocumentBuilder* out_ = nullptr;

    std::vector<Group> stack_;
    Group rootState_; // kept once the document's group closes, in case text follows
    bool rootClosed_ = false;
    Damage damage_ = Damage::None;

    Tables tables_;
    RowDefinition row_;
    bool borderTarget_ = false; // the last border control word names a table or cell border
    std::vector<Field> fields_;
    int documentCodePage_ = 1252;
    int defaultFont_ = -1;

    // The pending font table entry.
    bool fontOpen_ = false;
    int fontNumber_ = 0;
    FontEntry font_;
    // The pending colour table entry.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;

    ByteDecoder decoder_;
    int resolvedFont_ = -2; // the font whose code page the decoder holds
    SymbolSet symbols_ = SymbolSet::None;
    bool charsChanged_ = true; // the builder has not seen the current character format
    int skip_ = 0; // bytes still to skip after \uN
    char16_t highSurrogate_ = 0; // first half of a \uN pair
    bool starred_ = false; // \* seen: an unknown destination that follows is skipped
    QString scratch_;
};

} // namespace pyrelle::rtf::detail
