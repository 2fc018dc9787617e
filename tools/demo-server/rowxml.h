#pragma once

#include "database.h"

#include <QString>

#include <pugixml.hpp>

namespace demo {

// A query result as the service answers it: one "myres" element per row under the root, one child per column
// named by the column in lower case (an unnamed count(*) is "cnt"), logical columns as "true" or "false".
QString rowsToXml(const Table& table, const QString& root = QStringLiteral("data"));
// The rows alone, without a root: the form of a caption set in the login answer.
QString rowElements(const Table& table);

// The element name a result column gets.
QString columnElementName(const QString& column);

// The "field" elements of a list of replaced fields that a client sent as markup written as character
// data: the text is read as such once, then parsed; a null root when either is not well formed.
pugi::xml_node replacedFields(const QString& text, pugi::xml_document& doc);
// A child's text.
QString childText(const pugi::xml_node& node, const char* name);

} // namespace demo
