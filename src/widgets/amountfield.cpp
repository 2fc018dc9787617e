/*
 * Clears the field's validator and adds a numeric keyboard hint, keeping others.
 */
#include "widgets/amountfield.h"

#include <QLineEdit>

namespace widgets {

void amountField(QLineEdit* field) {
    field->setValidator(nullptr);
    field->setInputMethodHints(field->inputMethodHints() | Qt::ImhFormattedNumbersOnly);
}

} // namespace widgets
