#include "widgets/caretatend.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

namespace widgets {

CaretAtEnd::CaretAtEnd(QObject* parent, std::initializer_list<QLineEdit*> inputs) : QObject(parent) {
    for (QLineEdit* input : inputs)
        input->installEventFilter(this);
}

bool CaretAtEnd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        auto* input = static_cast<QLineEdit*>(watched);
        // The press that gave the focus places the caret after this event: move it once that is done.
        QTimer::singleShot(0, input, [input] { input->setCursorPosition(int(input->text().size())); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace widgets
