#include "core/xml.h"

#include <pugixml.hpp>

#include <sstream>

namespace core::xml {

namespace {

QString escaped(QStringView text, bool quotes) {
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += u"&amp;";
            break;
        case '<':
            out += u"&lt;";
            break;
        case '>':
            out += u"&gt;";
            break;
        case '"':
            out += quotes ? QStringView(u"&quot;") : QStringView(u"\"");
            break;
        case '\'':
            out += quotes ? QStringView(u"&apos;") : QStringView(u"'");
            break;
        case '\r':
            out += u"&#13;";
            break;
        case '\t':
        case '\n':
            out += c;
            break;
        default:
            if (c.unicode() >= 0x20 && c.unicode() != 0xFFFE && c.unicode() != 0xFFFF)
                out += c;
        }
    }
    return out;
}

} // namespace

QString escape(QStringView text) {
    return escaped(text, true);
}

QString escapeText(QStringView text) {
    return escaped(text, false);
}

QString unescape(QStringView text) {
    if (!text.contains(u'&'))
        return text.toString();
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const qsizetype end = c == u'&' ? text.indexOf(u';', i) : -1;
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
            const uint code = name.size() > 1 && (name[1] == u'x' || name[1] == u'X') ? name.mid(2).toUInt(&ok, 16)
                                                                                      : name.mid(1).toUInt(&ok, 10);
            if (!ok) {
                out += c;
                continue;
            }
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
        } else {
            out += c;
            continue;
        }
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
    const auto result = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()),
                                        pugi::parse_default | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    return static_cast<bool>(result);
}

QString text(const pugi::xml_node& node) {
    return QString::fromUtf8(node.text().get());
}

QString childText(const pugi::xml_node& node, const char* child) {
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
            if (column.type() != pugi::node_element)
                continue;
            names.append(QString::fromUtf8(column.name()));
            values.append(QString::fromUtf8(column.text().get()));
        }
        // Consecutive rows of one result normally have the same columns: share them.
        if (!lastColumns || *lastColumns != names)
            lastColumns = std::make_shared<const QStringList>(std::move(names));
        Row row(lastColumns);
        for (const QString& v : values)
            row.appendValue(v);
        rows.append(std::move(row));
    }
    return rows;
}

std::optional<Rows> parseRows(QStringView text) {
    pugi::xml_document doc;
    if (!parse(doc, text))
        return std::nullopt;
    return rowsOf(doc.document_element());
}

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

} // namespace core::xml
