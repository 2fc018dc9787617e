#pragma once

#include "core/row.h"

#include <QList>
#include <QString>

#include <optional>
#include <string>

namespace pugi {
class xml_document;
class xml_node;
} // namespace pugi

namespace core::xml {

// Text as it must stand between tags or inside a quoted attribute: "&", "<", ">", quotes written as
// entities, a carriage return as a character reference (a parser would fold it away), and the
// control characters that XML cannot carry left out.
QString escape(QStringView text);
// The same for text between tags only: quotes stay as they are.
QString escapeText(QStringView text);

// The reverse of escape for the five predefined entities and numeric references.
QString unescape(QStringView text);

// Parses a whole document; false when it is not well-formed. White space that is a value on its
// own is kept.
bool parse(pugi::xml_document& doc, QStringView text);

// The text of an element (its first text child), "" for a null node.
QString text(const pugi::xml_node& node);
QString childText(const pugi::xml_node& node, const char* child);

// A document or element written back as text, without declaration or indentation.
QString toString(const pugi::xml_node& node);

// A query result: one "myres" element per row inside a root element, one child per column.
// The root's name does not matter. Not well-formed text gives no value.
std::optional<Rows> parseRows(QStringView text);
// The same, for an element already parsed: its "myres" children.
Rows rowsOf(const pugi::xml_node& root);

// Rows written in the query-result form under the given root.
QString rowsToXml(const Rows& rows, QStringView root = u"data");

std::string utf8(QStringView text);

// The documents of an answer that joins several with a separator ("xmlseprator"): split only where the
// separator stands between documents, outside every element, so that the word typed into a value
// (and sent back inside its element) stays in it. Comments, CDATA sections, processing instructions and
// quoted attribute values are passed over whole. Text without markup splits at every separator.
QList<QStringView> splitDocuments(QStringView answer, QStringView separator = u"xmlseprator");

} // namespace core::xml
