#include "widgets/uppercase.h"

#include <QLineEdit>

namespace widgets {

namespace {
void makeUpper(QLineEdit* field) {
    const QString upper = field->text().toUpper();
    if (upper != field->text()) {
        const int cursor = field->cursorPosition();
        field->setText(upper);
        field->setCursorPosition(cursor);
    }
}
} // namespace

// Only what the user types or leaves behind changes: a loaded value is shown and saved as it came.
void toUpperCaseField(QLineEdit* field, UpperCase when) {
    if (when == UpperCase::WhileTyping) {
        QObject::connect(field, &QLineEdit::textEdited, field, [field] { makeUpper(field); });
    } else {
        QObject::connect(field, &QLineEdit::editingFinished, field, [field] { makeUpper(field); });
    }
}

} // namespace widgets
