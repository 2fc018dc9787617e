#pragma once

#include <QString>

namespace core {

// A text as a grid row shows it on one line: each tab and each line break becomes one blank, and each
// run of white space that begins with any other white-space character, whatever follows in the run,
// becomes one blank.
QString tidyForRow(QStringView text);

} // namespace core
