#pragma once

class QLineEdit;

namespace widgets {

// Makes a field an amount field: the device offers its number keyboard, yet the field keeps every
// character typed. A mask that dropped a comma or a second point would change the number without a
// word ("1,5" becoming 15); what is no number is refused by the Save instead, with its message.
void amountField(QLineEdit* field);

} // namespace widgets
