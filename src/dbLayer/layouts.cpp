/*
 * Finds a layout file inside the parsed configuration and turns its Row elements into table rows.
 * layoutRows relies on getconfig for the file; a null node has no children, so a missing file
 * simply yields no rows. The node getconfig returns is a handle into the caller's document and is
 * valid no longer than that document.
 */
#include "dbLayer/layouts.h"

#include "core/xml.h"

#include <string_view>

namespace dbLayer {

namespace {

bool named(const pugi::xml_node& node, std::string_view name) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == name;
}

} // namespace

pugi::xml_node getconfig(QStringView fileName, const pugi::xml_node& configuration) {
    pugi::xml_node root = configuration;
    if (root.type() == pugi::node_document)
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    // A direct child is tried first; failing that, the whole tree below the root is searched.
    pugi::xml_node files = root.child("dsData");
    if (!files)
        files = root.find_node([](const pugi::xml_node& n) { return named(n, "dsData"); });
    const std::string wanted = core::xml::utf8(fileName);
    for (const pugi::xml_node file : files.children("TextFile")) {
        if (wanted == file.attribute("filename").value())
            return file;
    }
    return {};
}

core::Rows layoutRows(QStringView fileName, const pugi::xml_node& configuration) {
    // Built once and shared by the rows. Values are appended by position, so the loop must add one
    // for each column in this order.
    static const auto columns = std::make_shared<const QStringList>(
        QStringList{QStringLiteral("Column"), QStringLiteral("Visibility"), QStringLiteral("Position")});
    core::Rows rows;
    for (const pugi::xml_node row : getconfig(fileName, configuration).children("Row")) {
        core::Row layout(columns);
        for (const QString& column : *columns)
            layout.appendValue(core::xml::childText(row, column.toLatin1().constData()));
        rows.append(std::move(layout));
    }
    return rows;
}

} // namespace dbLayer
