#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1String>
#include <QStringView>
#include <QXmlStreamReader>
#include <string>
#include <vector>

namespace qlts {

// A reader of the plain XML that spreadsheet programs write: the quick way through the large
// parts of a workbook (a sheet's cells, its shared strings). For a document it reads, it gives the
// tokens QXmlStreamReader gives (elements by their local name, attributes by their qualified name,
// texts with their references replaced; a text may come in other pieces), and it reads only what
// it checks as strictly as that reader: UTF-8 without a byte-order mark, the XML declaration,
// elements, attributes with ASCII names and declared prefixes, texts, the five named references
// and character references. Anything else (a comment, CDATA, a processing instruction, a document
// type, another encoding, a control character, a carriage return in a text or a value, a
// noncharacter, a name in other letters, a document cut short or not well-formed) stops it where
// it stands: outOfReach(), and the caller reads the part with QXmlStreamReader, which reads it or
// reports what is wrong with it as it always did.
//
// Fed in pieces as that reader is: readNext() asks for the next piece (needsData()) when the
// current token goes on past the bytes it has; finish() says there are no more.
class PlainXml {
public:
    void addData(QByteArrayView bytes);
    void finish();
    bool needsData() const { return m_needsData; }

    // StartDocument first, then StartElement, EndElement (also for a self-closed element) and
    // Characters, EndDocument after the root element; Invalid when it needs data or once out of
    // reach.
    QXmlStreamReader::TokenType readNext();
    bool outOfReach() const { return m_state == State::OutOfReach; }

    // The current element's local name.
    QLatin1String name() const { return m_name; }
    // The value of the current start element's attribute of that qualified name; empty when it
    // has none.
    QStringView attribute(QLatin1String qualifiedName) const;
    // The current Characters token's text.
    QStringView text();
    // Where the root element ended (after its end tag) in the whole document, once it has.
    qint64 rootEnd() const { return m_rootEnd; }

    // An element's or an attribute's name as written, and where its prefix ends.
    struct Name {
        QByteArrayView qualified;
        qsizetype colon = -1;
        QByteArrayView prefix() const { return colon < 0 ? QByteArrayView() : qualified.first(colon); }
        QByteArrayView local() const { return qualified.sliced(colon + 1); }
    };

private:
    enum class State { Start, Content, Ended, OutOfReach };
    enum class Tag { Read, Bad };
    struct Attribute {
        Name name;
        qsizetype from = 0; // its value in m_values
        qsizetype size = 0;
    };
    struct Open {
        qsizetype from = 0; // its name in m_openNames
        qsizetype size = 0;
        qsizetype colon = -1;
        size_t prefixes = 0; // the prefixes in scope outside it
    };

    QXmlStreamReader::TokenType stop();
    QXmlStreamReader::TokenType needData();
    const char *find(QByteArrayView what);
    const char *tagEnd();
    QXmlStreamReader::TokenType readTag();
    bool readDeclaration();
    Tag readStartTag();
    Tag readEndTag();
    QXmlStreamReader::TokenType closeElement();
    bool readAttributeValue(const char *&at, const Name &name);
    bool prefixesDeclared(const Name &element) const;

    QByteArray m_buffer; // the bytes from the current token on
    qsizetype m_checked = 0; // of the buffer, the bytes checked as plain UTF-8
    qint64 m_dropped = 0; // the bytes of the document before the buffer
    const char *m_at = nullptr; // the current token's start in the buffer
    const char *m_end = nullptr; // the end of the checked bytes
    qsizetype m_scanned = 0; // bytes after m_at searched for the end of a token cut short
    char m_quote = 0; // the quote open there, in a tag
    bool m_final = false;
    bool m_needsData = false;
    bool m_tagCut = false; // the current tag goes on past the buffer
    State m_state = State::Start;
    bool m_closeNext = false; // a self-closed element's end comes next
    bool m_rootClosed = false;
    qint64 m_rootEnd = -1;
    QLatin1String m_name;
    std::string m_closedName; // the local name of the element just closed
    std::vector<Open> m_open;
    std::string m_openNames;
    std::vector<std::string> m_prefixes; // in scope, innermost last
    size_t m_tagPrefixes = 0; // those in scope outside the start tag being read
    std::vector<Attribute> m_attributes;
    std::vector<char16_t> m_values;
    const char *m_textFrom = nullptr;
    const char *m_textTo = nullptr;
    std::vector<char16_t> m_text;
    qsizetype m_textSize = -1; // -1 until the current text is decoded
};

} // namespace qlts
