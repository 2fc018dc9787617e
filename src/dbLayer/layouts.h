#pragma once

#include "core/row.h"

#include <QStringView>

#include <pugixml.hpp>

namespace dbLayer {

// The column-layout file of that name among the support files kept in config.xml: the first
// dsData/TextFile whose filename attribute equals the name exactly (case and blanks included), or a
// null node. The configuration may be the parsed document or its root element.
pugi::xml_node getconfig(QStringView fileName, const pugi::xml_node& configuration);

// The layout rows of that file (columns Column, Visibility, Position), in file order; none when
// the file is not kept.
core::Rows layoutRows(QStringView fileName, const pugi::xml_node& configuration);

} // namespace dbLayer
