/*
 * Escapes and parses XML text, turns "myres" elements into rows and back, and cuts an answer that
 * joins several documents into its pieces. Text goes to pugixml as UTF-8 and comes back the same
 * way. parse() fills a document the caller owns, and its nodes can be read only while that
 * document lives. The rows made from it hold their own copies of the text, while splitDocuments()
 * returns views into the answer it was given.
 */
#include "core/xml.h"

#include <pugixml.hpp>

#include <algorithm>

#include <sstream>

namespace core::xml {

namespace {

QString escaped(QStringView text, bool quotes) {
    QString out;
    out.reserve(text.size() + 16);
    // Characters that stand as they are go over in runs: a server's text can be megabytes long.
    const char16_t* const chars = text.utf16();
    // Start of the stretch not yet copied. In the switch, "continue" leaves a character in that
    // stretch, while "break" ends the stretch before it. For "a<b" the loop writes "a" and "&lt;"
    // and sets run to 2, and the "b" follows after the loop.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = chars[i];
        QStringView replacement;
        switch (c) {
        case u'&':
            replacement = u"&amp;";
            break;
        case u'<':
            replacement = u"&lt;";
            break;
        case u'>':
            replacement = u"&gt;";
            break;
        case u'"':
            if (!quotes)
                continue;
            replacement = u"&quot;";
            break;
        case u'\'':
            if (!quotes)
                continue;
            replacement = u"&apos;";
            break;
        // An XML parser turns a bare carriage return into a line feed, so it is written as a
        // reference to survive being read back.
        case u'\r':
            replacement = u"&#13;";
            break;
        case u'\t':
        case u'\n':
            continue;
        default:
            // Other control characters and the two non-characters have no place in XML: they are left out.
            if (c >= 0x20 && c != 0xFFFE && c != 0xFFFF)
                continue;
        }
        out.append(text.mid(run, i - run));
        // Still empty for a character that is left out, so that nothing takes its place.
        out.append(replacement);
        run = i + 1;
    }
    out.append(text.mid(run));
    return out;
}

} // namespace

QString escape(QStringView text) {
    return escaped(text, true);
}

// For text between tags, where quotes need no escaping; a value inside an attribute needs
// escape().
QString escapeText(QStringView text) {
    return escaped(text, false);
}

QString unescape(QStringView text) {
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    // One pass, and what has been written is not read again: "&amp;lt;" gives "&lt;" and not "<".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const qsizetype end = c == u'&' ? text.indexOf(u';', i) : -1;
        // Also true for a character other than "&", whose end is set to -1, and for an "&" with no
        // ";" after it.
        if (end < 0) {
            out += c;
            continue;
        }
        const QStringView name = text.mid(i + 1, end - i - 1);
        if (name == u"amp")
            out += u'&';
        else if (name == u"lt")
            out += u'<';
        else if (name == u"gt")
            out += u'>';
        else if (name == u"quot")
            out += u'"';
        else if (name == u"apos")
            out += u'\'';
        else if (name.startsWith(u'#')) {
            bool ok = false;
            // "&#x41;" and "&#65;" both give "A". With no digits, or with others than the base
            // allows, the conversion fails and the "&" stays as text.
            const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                      : name.mid(1).toUInt(&ok, 10);
            if (!ok) {
                out += c;
                continue;
            }
            // Built from a UCS-4 code, so that one above 0xFFFF becomes a surrogate pair.
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            out += c;
            continue;
        }
        // Moves to the ";", which the loop then steps over.
        i = end;
    }
    return out;
}

std::string utf8(QStringView text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

bool parse(pugi::xml_document& doc, QStringView text) {
    const QByteArray bytes = text.toUtf8();
    // load_buffer() takes its own copy, so the bytes may go when this returns.
    // parse_ws_pcdata_single keeps white space that is an element's whole content: a value of one
    // blank reads as a blank, not as "".
    const auto result = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                        pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    return static_cast<bool>(result);
}

QString text(const pugi::xml_node& node) {
    return QString::fromUtf8(node.text().get());
}

QString childText(const pugi::xml_node& node, const char* child) {
    // A missing child is a null node whose text is "", so the result does not tell it from an
    // empty one.
    return QString::fromUtf8(node.child(child).text().get());
}

QString toString(const pugi::xml_node& node) {
    std::ostringstream out;
    node.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

Rows rowsOf(const pugi::xml_node& root) {
    Rows rows;
    std::shared_ptr<const QStringList> lastColumns;
    for (const pugi::xml_node myres : root.children("myres")) {
        QStringList names;
        QStringList values;
        for (const pugi::xml_node column : myres.children()) {
            // Text lying directly in the row has no element name and would become a column without
            // one.
            if (column.type() != pugi::node_element)
                continue;
            names.append(QString::fromUtf8(column.name()));
            values.append(QString::fromUtf8(column.text().get()));
        }
        // Consecutive rows of one result normally have the same columns: share them.
        if (!lastColumns || *lastColumns != names)
            lastColumns = std::make_shared<const QStringList>(std::move(names));
        // The values are appended in the order the names were collected, which is what pairs them
        // up.
        Row row(lastColumns);
        for (const QString& v : values)
            row.appendValue(v);
        rows.append(std::move(row));
    }
    return rows;
}

std::optional<Rows> parseRows(QStringView text) {
    pugi::xml_document doc;
    // None means the text could not be parsed; a document without "myres" elements gives an empty
    // list instead.
    if (!parse(doc, text))
        return std::nullopt;
    return rowsOf(doc.document_element());
}

// Writes the form that rowsOf() reads. Only the values are escaped: root and the column names go
// out as they are and must be valid element names, and each row needs a name for every value.
QString rowsToXml(const Rows& rows, QStringView root) {
    QString out;
    out += u'<';
    out += root;
    out += u'>';
    for (const Row& row : rows) {
        out += u"<myres>";
        for (int i = 0; i < row.size(); ++i) {
            const QString& name = row.columns()[i];
            out += u'<';
            out += name;
            out += u'>';
            out += escape(row.valueAt(i));
            out += u"</";
            out += name;
            out += u'>';
        }
        out += u"</myres>";
    }
    out += u"</";
    out += root;
    out += u'>';
    return out;
}

namespace {

// Where the markup that opens at `at` ("<" there) ends: the index after its closing text, or the end of
// the answer when it is never closed.
qsizetype skipMarkup(QStringView text, qsizetype at, int& depth) {
    auto after = [&](QStringView closing, qsizetype from) {
        const qsizetype end = text.indexOf(closing, from);
        return end < 0 ? text.size() : end + closing.size();
    };
    const QStringView rest = text.mid(at);
    // Comments and CDATA are tested before the plain "<!" case, since they begin with it too and
    // may hold ">" in their text.
    if (rest.startsWith(u"<!--"))
        return after(u"-->", at + 4);
    if (rest.startsWith(u"<![CDATA["))
        return after(u"]]>", at + 9);
    if (rest.startsWith(u"<?"))
        return after(u"?>", at + 2);
    if (rest.startsWith(u"<!")) {
        // A document type, with an internal subset in brackets.
        int brackets = 0;
        // A ">" inside the brackets ends an inner declaration only: <!DOCTYPE r [<!ELEMENT r
        // ANY>]> ends at its last ">".
        for (qsizetype i = at + 2; i < text.size(); ++i) {
            if (text[i] == u'[')
                ++brackets;
            else if (text[i] == u']')
                --brackets;
            else if (text[i] == u'>' && brackets <= 0)
                return i + 1;
        }
        return text.size();
    }
    const bool closing = rest.startsWith(u"</");
    QChar quote;
    for (qsizetype i = at + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        // Inside quotes a ">" belongs to the attribute's value, as in <a b="x>y">, and only the
        // same kind of quote ends it.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            // A self-closing tag leaves the depth alone. The floor of 0 keeps a stray closing tag
            // from making the next element count as depth 0, where separators inside it would
            // split.
            if (closing)
                depth = std::max(0, depth - 1);
            else if (text[i - 1] != u'/')
                ++depth;
            return i + 1;
        }
    }
    return text.size();
}

} // namespace

// Splits only where no element is open: with "," as separator, "<a>x,y</a>,<b/>" gives
// "<a>x,y</a>" and "<b/>". The pieces point into the answer, whose text must outlive them.
QList<QStringView> splitDocuments(QStringView answer, QStringView separator) {
    QList<QStringView> pieces;
    // An empty separator would match at every step without moving on, and the loop would not end.
    if (separator.isEmpty())
        return {answer};
    int depth = 0;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < answer.size()) {
        // Markup is tested before the separator, so a separator that begins with "<" is not found.
        if (answer[i] == u'<') {
            i = skipMarkup(answer, i, depth);
        } else if (depth > 0) {
            // Text inside an element cannot split, so the scan jumps to the next tag.
            const qsizetype next = answer.indexOf(u'<', i);
            i = next < 0 ? answer.size() : next;
        } else if (answer.mid(i).startsWith(separator)) {
            pieces.append(answer.mid(start, i - start));
            i += separator.size();
            start = i;
        } else {
            ++i;
        }
    }
    // The rest after the last separator, even when empty, so the list has at least one piece.
    pieces.append(answer.mid(start));
    return pieces;
}

} // namespace core::xml
