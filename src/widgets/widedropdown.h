#pragma once

class QComboBox;

namespace widgets {

// Opens the combo's list a third of the screen wide, so that long entries can be read and picked with a
// finger. A list of more than ten entries opens at a fixed place near the top of the window over a
// dimmed backdrop; choosing an entry, or a press beside the list, closes both.
void widenDropDown(QComboBox* combo);

} // namespace widgets
