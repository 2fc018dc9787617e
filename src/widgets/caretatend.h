#pragma once

#include <QObject>

#include <initializer_list>

class QLineEdit;

namespace widgets {

// Amounts, quantities, hours and references take the caret after their last character whenever they
// get the focus, wherever the tap fell, so that a digit typed goes at the end.
class CaretAtEnd : public QObject {
    Q_OBJECT
public:
    CaretAtEnd(QObject* parent, std::initializer_list<QLineEdit*> inputs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace widgets
