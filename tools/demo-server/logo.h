#pragma once

#include <QByteArray>

namespace demo {

// The company's logo as a 24-bit BMP: the wide one for the login panel, the small one for the header.
QByteArray logoImage(bool header);

} // namespace demo
