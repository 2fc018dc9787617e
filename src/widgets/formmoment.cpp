#include "widgets/formmoment.h"

#include "widgets/datefield.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include <functional>
#include <optional>

namespace widgets {

namespace {

// A line inside a combo, a spin box or a date field belongs to that control, which is read whole.
bool partOfAnother(const QWidget* control) {
    for (const QWidget* up = control->parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            qobject_cast<const DateField*>(up))
            return true;
    return false;
}

std::optional<QVariant> valueOf(const QWidget* control) {
    if (const auto* date = qobject_cast<const DateField*>(control))
        return date->text();
    if (partOfAnother(control))
        return std::nullopt;
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    if (const auto* area = qobject_cast<const QPlainTextEdit*>(control))
        return area->toPlainText();
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    // Ticks and choices of a kind; the buttons that turn a form's pages are no field.
    if (const auto* tick = qobject_cast<const QCheckBox*>(control))
        return tick->isChecked();
    if (const auto* choice = qobject_cast<const QRadioButton*>(control))
        return choice->isChecked();
    return std::nullopt;
}

void restore(QWidget* control, const QVariant& value) {
    // Text goes back as a load does, raising no edit; a choice or a tick goes back as it was made, so that
    // what hangs on it (a panel shown, a rule's field) follows.
    if (auto* date = qobject_cast<DateField*>(control)) {
        const QSignalBlocker quiet(date);
        date->setText(value.toString());
    } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
        const QSignalBlocker quiet(line);
        line->setText(value.toString());
    } else if (auto* area = qobject_cast<QPlainTextEdit*>(control)) {
        const QSignalBlocker quiet(area);
        area->setPlainText(value.toString());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // The refill may have filled the choices anew: the one chosen is found again by its text.
        if (const int index = combo->findText(value.toString()); index >= 0)
            combo->setCurrentIndex(index);
    } else if (auto* tick = qobject_cast<QCheckBox*>(control))
        tick->setChecked(value.toBool());
    else if (auto* choice = qobject_cast<QRadioButton*>(control))
        choice->setChecked(value.toBool());
}

} // namespace

FormMoment::FormMoment(const QWidget* form) {
    if (!form)
        return;
    for (QWidget* control : form->findChildren<QWidget*>())
        if (const std::optional<QVariant> value = valueOf(control))
            m_fields.append({control, *value});
}

void FormMoment::refill(const std::function<void()>& fill) const {
    QList<Field> changed;
    for (const Field& f : m_fields)
        if (f.control)
            if (const std::optional<QVariant> now = valueOf(f.control); now && *now != f.value)
                changed.append({f.control, *now});
    fill();
    for (const Field& f : changed)
        if (f.control && valueOf(f.control) != f.value)
            restore(f.control, f.value);
}

} // namespace widgets
