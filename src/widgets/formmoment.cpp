#include "widgets/formmoment.h"

#include "widgets/datefield.h"
#include "widgets/memo.h"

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
        return widgets::memoText(area);
    if (const auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    // Ticks and choices of a kind; the buttons that turn a form's pages are no field.
    if (const auto* tick = qobject_cast<const QCheckBox*>(control))
        return tick->isChecked();
    if (const auto* choice = qobject_cast<const QRadioButton*>(control))
        return choice->isChecked();
    return std::nullopt;
}

QVariant dataOf(const QWidget* control) {
    const auto* combo = qobject_cast<const QComboBox*>(control);
    return combo ? combo->currentData() : QVariant();
}

void restore(QWidget* control, const QVariant& value, const QVariant& data) {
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
        widgets::setMemo(area, value.toString());
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // The refill may have filled the choices anew: the one chosen is found again by its text and value.
        int index = -1;
        for (int i = 0; i < combo->count() && index < 0; ++i)
            if (combo->itemText(i) == value.toString() && combo->itemData(i) == data)
                index = i;
        if (index < 0)
            index = combo->findText(value.toString());
        // A choice the refill no longer offers stays as an item of its own, as a combo keeps a value it lacks.
        if (index < 0) {
            combo->addItem(value.toString(), data);
            index = combo->count() - 1;
        }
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
            m_fields.append({control, *value, dataOf(control)});
}

void FormMoment::restoreChanged(const QList<Field>& fields) {
    for (const Field& f : fields)
        if (f.control && (valueOf(f.control) != f.value || dataOf(f.control) != f.data))
            restore(f.control, f.value, f.data);
}

void FormMoment::refill(const std::function<void()>& fill) const {
    QList<Field> changed;
    for (const Field& f : m_fields)
        if (f.control)
            if (const std::optional<QVariant> now = valueOf(f.control); now && *now != f.value)
                changed.append({f.control, *now, dataOf(f.control)});
    fill();
    restoreChanged(changed);
}

void FormMoment::refillOnly(const QWidget* form, const QList<const QWidget*>& answered,
                            const std::function<void()>& fill) {
    QList<Field> kept = FormMoment(form).m_fields;
    kept.removeIf([&answered](const Field& f) { return answered.contains(f.control.data()); });
    fill();
    restoreChanged(kept);
}

} // namespace widgets
