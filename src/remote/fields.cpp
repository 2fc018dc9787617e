#include "remote/fields.h"

#include "core/xml.h"

#include <pugixml.hpp>

namespace remote {

namespace {

// The document written once more as XML text: ampersands first, so the entities inside values are
// written twice over.
QString writtenOnceMore(QStringView document) {
    QString out;
    out.reserve(document.size() * 2);
    for (const QChar c : document) {
        if (c == u'&')
            out += u"&amp;";
        else if (c == u'<')
            out += u"&lt;";
        else if (c == u'>')
            out += u"&gt;";
        else
            out += c;
    }
    return out;
}

} // namespace

FieldList& FieldList::add(const QString& column, const QString& value) {
    m_fields.append({column, value});
    return *this;
}

FieldList& FieldList::addFlag(const QString& column, bool value) {
    return add(column, value ? QStringLiteral("true") : QStringLiteral("false"));
}

FieldList& FieldList::append(const FieldList& more) {
    m_fields += more.m_fields;
    return *this;
}

QString FieldList::value(QStringView column) const {
    for (const auto& [name, value] : m_fields)
        if (name == column)
            return value;
    return {};
}

QString FieldList::replaceFields() const {
    QString document = QStringLiteral("<replaceFields>");
    for (const auto& [column, value] : m_fields)
        document += QStringLiteral("<field><cField>") + core::xml::escapeText(column) +
                    QStringLiteral("</cField><cValue>") + core::xml::escapeText(value) +
                    QStringLiteral("</cValue></field>");
    document += u"</replaceFields>";
    return writtenOnceMore(document);
}

std::optional<ReadBack> ReadBack::parse(QStringView answer) {
    pugi::xml_document doc;
    if (!core::xml::parse(doc, answer))
        return std::nullopt;
    const pugi::xml_node record =
        doc.document_element().find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    if (!record)
        return std::nullopt;
    ReadBack back;
    back.table = QString::fromUtf8(record.name()).toLower();
    for (const pugi::xml_node& column : record.children())
        if (column.type() == pugi::node_element)
            back.values.set(QString::fromUtf8(column.name()).toLower(), core::xml::text(column));
    return back;
}

} // namespace remote
