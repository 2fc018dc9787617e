#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

namespace widgets {

// Opens the combo's list a third of the screen wide, so that long entries can be read and picked with a
// finger. A list of more than ten entries opens at a fixed place near the top of the window over a
// dimmed backdrop; choosing an entry, or a press beside the list, closes both.
void widenDropDown(QComboBox* combo);

// Widens, as above, each combo under the screen whose name is listed; names the screen lacks are passed
// over, so one list serves a screen whatever its settings hid or left out.
void widenDropDowns(QWidget* screen, const QStringList& names);

} // namespace widgets
