#include "PlainXml.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace qlts {

namespace {

// A character this reader passes on: what XML allows, less the C1 controls and the
// noncharacters (which readers treat in different ways).
bool isPlainCharacter(char32_t code)
{
    if (code < 0xA0)
        return code == '\t' || code == '\n' || code == '\r' || (code >= 0x20 && code < 0x7F);
    if (code <= 0xD7FF)
        return true;
    if (code >= 0xE000 && code <= 0xFFFD)
        return code < 0xFDD0 || code > 0xFDEF;
    return code >= 0x10000 && code <= 0x10FFFF && (code & 0xFFFE) != 0xFFFE;
}

// How many of the bytes are UTF-8 (no overlong form) of plain characters, with no control
// character but tab, line feed and carriage return: all of them, or up to a character cut short at
// their end; -1 when they hold anything else.
qsizetype plainUtf8Size(QByteArrayView bytes)
{
    const auto *begin = reinterpret_cast<const uchar *>(bytes.data());
    const auto *p = begin;
    const auto *end = p + bytes.size();
    constexpr quint64 High = 0x8080808080808080ull;
    constexpr quint64 Ones = 0x0101010101010101ull;
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    while (p < end) {
        if (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            // Eight bytes from 0x20 to 0x7E: no high bit, no byte below 0x20, no 0x7F.
            if ((word & High) == 0 && ((word - 0x20 * Ones) & High) == 0
                && (((word ^ (0x7F * Ones)) - Ones) & High) == 0) {
                p += 8;
                continue;
            }
        }
        const uchar c = *p;
        if (c < 0x80) {
            if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
                return -1;
            ++p;
            continue;
        }
        int n = 0;
        char32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            code = c & 0x07;
        } else {
            return -1;
        }
        for (int i = 1; i <= n; ++i) {
            if (p + i == end)
                return p - begin; // the rest comes with the next piece
            if ((p[i] & 0xC0) != 0x80)
                return -1;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < least[n] || !isPlainCharacter(code))
            return -1;
        p += n + 1;
    }
    return p - begin;
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

void skipSpaces(const char *&at, const char *end)
{
    while (at < end && isSpace(*at))
        ++at;
}

bool isNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool isNameCharacter(char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// An ASCII name with at most one prefix at `at`, and `at` past it; empty when there is none or
// it goes on in other letters.
PlainXml::Name readName(const char *&at, const char *end)
{
    const char *from = at;
    qsizetype colon = -1;
    for (int part = 0; part < 2; ++part) {
        if (at == end || !isNameStart(*at))
            return {};
        ++at;
        while (at < end && isNameCharacter(*at))
            ++at;
        if (at == end || *at != ':' || part == 1)
            break;
        colon = at - from;
        ++at;
    }
    if (at < end && (*at == ':' || static_cast<uchar>(*at) >= 0x80))
        return {};
    return {QByteArrayView(from, at - from), colon};
}

// "= value" after an attribute's name, the value in quotes or apostrophes: the value as written,
// and `at` past it.
bool readQuoted(const char *&at, const char *end, QByteArrayView &value)
{
    skipSpaces(at, end);
    if (at == end || *at != '=')
        return false;
    ++at;
    skipSpaces(at, end);
    if (at == end || (*at != '"' && *at != '\''))
        return false;
    const char quote = *at++;
    const auto *close = static_cast<const char *>(std::memchr(at, quote, size_t(end - at)));
    if (!close)
        return false;
    value = QByteArrayView(at, close - at);
    at = close + 1;
    return true;
}

int digitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
        return (c | 0x20) - 'a' + 10;
    return -1;
}

// The character the reference at `at` (its "&") stands for, and `at` past it; 0 when it is no
// reference this reader reads.
char32_t readReference(const char *&at, const char *end)
{
    const QByteArrayView rest(at, end - at);
    static constexpr std::pair<QByteArrayView, char> named[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''},
    };
    for (const auto &[entity, character] : named) {
        if (rest.startsWith(entity)) {
            at += entity.size();
            return char32_t(character);
        }
    }
    if (!rest.startsWith("&#"))
        return 0;
    const bool hex = rest.size() > 2 && rest[2] == 'x';
    const char *p = at + (hex ? 3 : 2);
    char32_t code = 0;
    int digits = 0;
    for (; p < end && *p != ';'; ++p, ++digits) {
        const int digit = digitValue(*p, hex);
        if (digit < 0 || digits == 7)
            return 0;
        code = code * (hex ? 16 : 10) + char32_t(digit);
    }
    if (p == end || digits == 0 || !isPlainCharacter(code))
        return 0;
    at = p + 1;
    return code;
}

char16_t *appendCode(char16_t *out, char32_t code)
{
    if (code < 0x10000) {
        *out++ = char16_t(code);
    } else {
        *out++ = char16_t(0xD800 + ((code - 0x10000) >> 10));
        *out++ = char16_t(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    return out;
}

// Text between tags this reader reads: references it knows, no "]]>", no carriage return (which
// XML reads with the line feed after it as one line feed).
bool isPlainText(const char *from, const char *to)
{
    if (std::memchr(from, '\r', size_t(to - from)))
        return false;
    for (const char *at = from; (at = static_cast<const char *>(std::memchr(at, '&', size_t(to - at))));) {
        if (readReference(at, to) == 0)
            return false;
    }
    for (const char *at = from; (at = static_cast<const char *>(std::memchr(at, ']', size_t(to - at)))); ++at) {
        if (to - at >= 3 && at[1] == ']' && at[2] == '>')
            return false;
    }
    return true;
}

// The UTF-16 of checked UTF-8, references replaced, written from `out` on (room for as many units
// as there are bytes); the number of units written. In an attribute's value, where XML turns a
// tab or line break into a space, -1 for a tab, a line break or a "<" (written or referred to).
qsizetype decode(const char *from, const char *to, char16_t *out, bool attributeValue)
{
    char16_t *start = out;
    for (const char *p = from; p < to;) {
        const auto c = static_cast<uchar>(*p);
        if (c < 0x80) {
            char32_t code = c;
            if (c == '&') {
                code = readReference(p, to);
                if (code == 0)
                    return -1;
            } else {
                ++p;
            }
            if (attributeValue && (code == '\t' || code == '\n' || code == '\r' || (c == '<')))
                return -1;
            out = appendCode(out, code);
            continue;
        }
        const int n = c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        char32_t code = c & (0x3F >> n);
        for (int i = 1; i <= n; ++i)
            code = (code << 6) | (static_cast<uchar>(p[i]) & 0x3F);
        p += n + 1;
        out = appendCode(out, code);
    }
    return out - start;
}

} // namespace

void PlainXml::addData(QByteArrayView bytes)
{
    const qsizetype read = m_at ? m_at - m_buffer.constData() : 0;
    m_buffer.remove(0, read);
    m_dropped += read;
    m_checked -= read;
    const bool first = m_dropped == 0 && m_buffer.isEmpty();
    m_buffer.append(bytes);
    m_at = m_buffer.constData();
    const qsizetype checked = plainUtf8Size(QByteArrayView(m_buffer).sliced(m_checked));
    if (checked < 0 || (first && m_buffer.startsWith("\xEF\xBB\xBF")))
        m_state = State::OutOfReach;
    else
        m_checked += checked;
    m_end = m_at + m_checked;
}

void PlainXml::finish()
{
    m_final = true;
    if (m_checked != m_buffer.size()) // a character cut short
        m_state = State::OutOfReach;
    if (!m_at)
        m_at = m_end = m_buffer.constData();
}

QXmlStreamReader::TokenType PlainXml::stop()
{
    m_state = State::OutOfReach;
    return QXmlStreamReader::Invalid;
}

QXmlStreamReader::TokenType PlainXml::needData()
{
    if (m_final)
        return stop();
    m_needsData = true;
    return QXmlStreamReader::Invalid;
}

// `what` after the current token's start, searched from where the last search ended.
const char *PlainXml::find(QByteArrayView what)
{
    const QByteArrayView rest(m_at, m_end - m_at);
    const qsizetype found = rest.indexOf(what, m_scanned);
    if (found >= 0) {
        m_scanned = 0;
        return m_at + found;
    }
    m_scanned = std::max<qsizetype>(0, rest.size() - what.size() + 1);
    return nullptr;
}

// The ">" that ends the tag at the current token's start (outside quoted values), searched from
// where the last search ended; null when it is not in the bytes at hand.
const char *PlainXml::tagEnd()
{
    const char *p = m_at + std::max<qsizetype>(m_scanned, 1);
    char quote = m_quote;
    for (; p < m_end; ++p) {
        if (quote) {
            p = static_cast<const char *>(std::memchr(p, quote, size_t(m_end - p)));
            if (!p) {
                p = m_end;
                break;
            }
            quote = 0;
        } else if (*p == '"' || *p == '\'') {
            quote = *p;
        } else if (*p == '>') {
            m_scanned = 0;
            m_quote = 0;
            return p;
        }
    }
    m_scanned = p - m_at;
    m_quote = quote;
    return nullptr;
}

QXmlStreamReader::TokenType PlainXml::readNext()
{
    m_needsData = false;
    switch (m_state) {
    case State::OutOfReach:
        return QXmlStreamReader::Invalid;
    case State::Ended:
        return QXmlStreamReader::EndDocument;
    case State::Start: {
        if (!m_at || (m_end - m_at < 5 && !m_final))
            return needData();
        if (QByteArrayView(m_at, m_end - m_at).startsWith("<?xml")) {
            if (!find("?>"))
                return needData();
            if (!readDeclaration())
                return stop();
        }
        m_state = State::Content;
        return QXmlStreamReader::StartDocument;
    }
    case State::Content:
        break;
    }
    if (m_closeNext) {
        m_closeNext = false;
        return closeElement();
    }
    while (m_at == m_end || *m_at != '<') {
        if (m_at == m_end) {
            if (!m_final)
                return needData();
            if (!m_rootClosed)
                return stop();
            m_state = State::Ended;
            return QXmlStreamReader::EndDocument;
        }
        const char *tag = find("<");
        if (m_open.empty()) { // before or after the root element: white space only
            const char *to = tag ? tag : m_end;
            if (!std::all_of(m_at, to, isSpace))
                return stop();
            m_at = to;
            m_scanned = 0;
            continue;
        }
        if (!tag)
            return needData();
        if (!isPlainText(m_at, tag))
            return stop();
        m_textFrom = m_at;
        m_textTo = tag;
        m_textSize = -1;
        m_at = tag;
        return QXmlStreamReader::Characters;
    }
    return readTag();
}

// The tag at the current token's start. A tag that does not read may only be cut short at the
// end of the bytes at hand: it is read again once its end has come.
QXmlStreamReader::TokenType PlainXml::readTag()
{
    if (m_rootClosed)
        return stop();
    if (m_end - m_at < 2)
        return needData();
    const bool end = m_at[1] == '/';
    if (!end && !isNameStart(m_at[1]))
        return stop(); // a comment, CDATA, a processing instruction, a document type
    if (m_tagCut) {
        if (!tagEnd())
            return needData();
        m_tagCut = false;
    }
    const size_t prefixes = m_prefixes.size();
    if ((end ? readEndTag() : readStartTag()) == Tag::Read)
        return end ? closeElement() : QXmlStreamReader::StartElement;
    m_prefixes.resize(prefixes);
    if (m_final || tagEnd())
        return stop();
    m_tagCut = true;
    return needData();
}

bool PlainXml::readDeclaration()
{
    const char *at = m_at + 5;
    struct Pseudo {
        QByteArrayView name;
        std::array<QByteArrayView, 2> values;
        bool required;
    };
    static constexpr Pseudo pseudo[] = {
        {"version", {"1.0", "1.0"}, true},
        {"encoding", {"UTF-8", "utf-8"}, false},
        {"standalone", {"yes", "no"}, false},
    };
    for (const Pseudo &p : pseudo) {
        const char *before = at;
        skipSpaces(at, m_end);
        if (!QByteArrayView(at, m_end - at).startsWith(p.name)) {
            if (p.required)
                return false;
            at = before;
            continue;
        }
        if (at == before)
            return false;
        at += p.name.size();
        QByteArrayView value;
        if (!readQuoted(at, m_end, value) || (value != p.values[0] && value != p.values[1]))
            return false;
    }
    skipSpaces(at, m_end);
    if (!QByteArrayView(at, m_end - at).startsWith("?>"))
        return false;
    m_at = at + 2;
    return true;
}

bool PlainXml::readAttributeValue(const char *&at, const Name &name)
{
    QByteArrayView written;
    if (!readQuoted(at, m_end, written))
        return false;
    const qsizetype from = qsizetype(m_values.size());
    m_values.resize(size_t(from + written.size()));
    const qsizetype size = decode(written.begin(), written.end(), m_values.data() + from, true);
    if (size < 0)
        return false;
    m_values.resize(size_t(from + size));
    if (name.qualified != "xmlns" && name.prefix() != "xmlns") {
        m_attributes.push_back({name, from, size});
        return true;
    }
    // A namespace declaration: a prefix is declared once on an element and never bound to
    // nothing, "xml" and "xmlns" keep theirs. The default namespace changes no local name.
    if (name.qualified == "xmlns")
        return true;
    const QByteArrayView prefix = name.local();
    if (size == 0 || prefix == "xml" || prefix == "xmlns")
        return false;
    const auto own = m_prefixes.cbegin() + qsizetype(m_tagPrefixes);
    if (std::any_of(own, m_prefixes.cend(), [&](const std::string &p) { return prefix == QByteArrayView(p); }))
        return false;
    m_prefixes.emplace_back(prefix.data(), size_t(prefix.size()));
    return true;
}

bool PlainXml::prefixesDeclared(const Name &element) const
{
    const auto declared = [&](const Name &name) {
        if (name.colon < 0)
            return true;
        const QByteArrayView prefix = name.prefix();
        return std::any_of(m_prefixes.cbegin(), m_prefixes.cend(),
                           [&](const std::string &p) { return prefix == QByteArrayView(p); });
    };
    if (!declared(element))
        return false;
    for (const Attribute &a : m_attributes) {
        if (a.name.prefix() != "xml" && !declared(a.name))
            return false;
    }
    return true;
}

PlainXml::Tag PlainXml::readStartTag()
{
    const char *at = m_at + 1;
    const Name element = readName(at, m_end);
    if (element.qualified.isEmpty())
        return Tag::Bad;
    m_attributes.clear();
    m_values.clear();
    m_tagPrefixes = m_prefixes.size();
    bool defaultDeclared = false;
    bool selfClosed = false;
    while (true) {
        const char *before = at;
        skipSpaces(at, m_end);
        if (at == m_end)
            return Tag::Bad;
        if (*at == '>') {
            ++at;
            break;
        }
        if (*at == '/') {
            if (m_end - at < 2 || at[1] != '>')
                return Tag::Bad;
            at += 2;
            selfClosed = true;
            break;
        }
        const Name name = at == before ? Name() : readName(at, m_end);
        if (name.qualified.isEmpty() || !readAttributeValue(at, name))
            return Tag::Bad;
        if (name.qualified == "xmlns") {
            if (defaultDeclared)
                return Tag::Bad;
            defaultDeclared = true;
        }
    }
    // Two attributes of one local name may be one attribute twice: left to the toolkit.
    for (size_t i = 0; i < m_attributes.size(); ++i)
        for (size_t j = i + 1; j < m_attributes.size(); ++j)
            if (m_attributes[i].name.local() == m_attributes[j].name.local())
                return Tag::Bad;
    if (!prefixesDeclared(element))
        return Tag::Bad;
    m_open.push_back({qsizetype(m_openNames.size()), element.qualified.size(), element.colon, m_tagPrefixes});
    m_openNames.append(element.qualified.data(), size_t(element.qualified.size()));
    const QByteArrayView local = element.local();
    m_name = QLatin1String(local.data(), local.size());
    m_closeNext = selfClosed;
    m_at = at;
    return Tag::Read;
}

PlainXml::Tag PlainXml::readEndTag()
{
    const char *at = m_at + 2;
    const Name name = readName(at, m_end);
    skipSpaces(at, m_end);
    if (name.qualified.isEmpty() || at == m_end || *at != '>' || m_open.empty())
        return Tag::Bad;
    const Open &open = m_open.back();
    if (QByteArrayView(m_openNames.data() + open.from, open.size) != name.qualified)
        return Tag::Bad;
    m_at = at + 1;
    return Tag::Read;
}

QXmlStreamReader::TokenType PlainXml::closeElement()
{
    const Open open = m_open.back();
    m_open.pop_back();
    m_prefixes.resize(open.prefixes);
    m_closedName.assign(m_openNames, size_t(open.from + open.colon + 1), size_t(open.size - open.colon - 1));
    m_openNames.resize(size_t(open.from));
    m_name = QLatin1String(m_closedName.data(), qsizetype(m_closedName.size()));
    if (m_open.empty()) {
        m_rootClosed = true;
        m_rootEnd = m_dropped + (m_at - m_buffer.constData());
    }
    return QXmlStreamReader::EndElement;
}

QStringView PlainXml::attribute(QLatin1String qualifiedName) const
{
    const QByteArrayView wanted(qualifiedName.data(), qualifiedName.size());
    for (const Attribute &a : m_attributes) {
        if (a.name.qualified == wanted)
            return QStringView(m_values.data() + a.from, a.size);
    }
    return {};
}

QStringView PlainXml::text()
{
    if (m_textSize < 0) {
        m_text.resize(size_t(m_textTo - m_textFrom));
        m_textSize = decode(m_textFrom, m_textTo, m_text.data(), false);
    }
    return QStringView(m_text.data(), m_textSize);
}

} // namespace qlts
