/*
 * Reads column layouts from XML or from stored rows into one list of entries, kept in source order
 * and not sorted by position. A position that is no number becomes 0.
 */
#include "core/layout.h"

#include "core/xml.h"

#include <pugixml.hpp>

namespace core {

namespace {
const QString dash = QStringLiteral(" -");
}

QString LayoutEntry::name() const {
    const qsizetype at = column.indexOf(dash);
    return at < 0 ? column : column.left(at);
}

QString LayoutEntry::caption() const {
    const qsizetype at = column.indexOf(dash);
    if (at < 0)
        return {};
    const qsizetype from = at + dash.size();
    const qsizetype next = column.indexOf(dash, from);
    // In "Qty -Amount -x" the marks stand at 3 and 11, so the six characters from index 5,
    // "Amount", are the caption.
    return (next < 0 ? column.mid(from) : column.mid(from, next - from)).trimmed();
}

Layout readLayout(QStringView xml) {
    Layout layout;
    pugi::xml_document doc;
    if (!xml::parse(doc, xml))
        return layout;
    for (const pugi::xml_node row : doc.document_element().children("Row"))
        layout.append({xml::childText(row, "Column"), xml::childText(row, "Visibility"),
                       xml::childText(row, "Position").toInt()});
    return layout;
}

std::optional<Layout> readLayoutAnswer(QStringView xml) {
    pugi::xml_document doc;
    // A document with a root but no Row elements still counts as an answer and gives an empty
    // layout, not none.
    if (!xml::parse(doc, xml) || !doc.document_element())
        return std::nullopt;
    return readLayout(xml);
}

Layout readLayout(const Rows& rows) {
    Layout layout;
    for (const Row& row : rows)
        layout.append({row.value(u"Column"), row.value(u"Visibility"), row.value(u"Position").toInt()});
    return layout;
}

int compactCount(const Layout& layout) {
    int count = 0;
    for (const LayoutEntry& entry : layout)
        count += entry.shownInCompact() ? 1 : 0;
    return count;
}

} // namespace core
