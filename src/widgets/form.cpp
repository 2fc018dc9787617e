/*
 * Turns a list of declared fields into controls and labels, kept by field name, and carries text
 * between them and a record. Reading and writing go through value() and setValue(), which pick
 * their way by the control's actual class. load() writes a record with signals blocked and
 * remembers what the controls then give back, and changedColumns() compares with that. The user's
 * own changes arrive through onUserEdit() and leave as edited(). Apart from this, arrange() places
 * the same widgets anew whenever resizeEvent() switches between the asked columns and a single
 * one.
 */
#include "widgets/form.h"

#include "core/texts.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/memo.h"
#include "widgets/theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace widgets {

// A column count below one is raised to one, so that arrange() has somewhere to put a field.
Form::Form(QWidget* parent, const QString& name, QList<Field> fields, int columns)
    : QWidget(parent), m_fields(std::move(fields)), m_columns(std::max(1, columns)) {
    setObjectName(name);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(16, 16, 16, 16);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(10);
    for (const Field& field : m_fields) {
        QWidget* control = makeControl(field);
        m_controls.insert(field.name, control);
        if (field.kind != Field::Kind::Check) {
            auto* label = new QLabel(field.caption, this);
            label->setObjectName(field.labelName.isEmpty() ? field.name + QStringLiteral("_lbl") : field.labelName);
            label->setTextFormat(Qt::PlainText);
            label->setBuddy(control);
            label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_labels.insert(field.name, label);
        }
        watch(field, control);
    }
    arrange(m_columns);
}

void Form::arrange(int columns) {
    m_shown = columns;
    // Taking a widget out of the grid neither hides nor deletes it; it stays the form's child and
    // is placed again below.
    for (QWidget* w : std::as_const(m_controls))
        m_grid->removeWidget(w);
    for (QLabel* l : std::as_const(m_labels))
        m_grid->removeWidget(l);
    // A grid never drops columns or rows it once had. Without the reset, going from two columns to
    // one would leave the stretch on grid column 3, and that empty column would take part of the
    // width.
    for (int c = 0; c < m_grid->columnCount(); ++c)
        m_grid->setColumnStretch(c, 0);
    for (int r = 0; r < m_grid->rowCount(); ++r)
        m_grid->setRowStretch(r, 0);
    int row = 0;
    int col = 0;
    for (const Field& field : m_fields) {
        // Each form column is two grid columns, a label and a control. With two form columns, a
        // field of span 2 has its label in grid column 0 and its control over 2 * 2 - 1 = 3
        // columns, 1 to 3. A field that no longer fits in the row starts the next one, leaving a
        // gap. A span wider than the form is cut to it, which also lets wide fields stack in one
        // column.
        const int span = std::min(field.span, columns);
        if (col + span > columns) {
            ++row;
            col = 0;
        }
        if (QLabel* label = m_labels.value(field.name))
            m_grid->addWidget(label, row, col * 2,
                              field.kind == Field::Kind::Memo ? Qt::AlignTop | Qt::AlignRight
                                                              : Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(m_controls.value(field.name), row, col * 2 + 1, 1, span * 2 - 1);
        col += span;
        if (col >= columns) {
            ++row;
            col = 0;
        }
    }
    for (int c = 0; c < columns; ++c)
        m_grid->setColumnStretch(c * 2 + 1, 1);
    // An empty row below the fields takes the spare height, so they stay together at the top.
    m_grid->setRowStretch(row + 1, 1);
    m_grid->invalidate();
    updateGeometry();
}

// The least width the form needs when stacked: the widest label beside the widest control's
// minimum. With a label of 100 and a control of 150 that is 16 + 16 + 100 + 16 + 150 = 298.
int Form::oneColumnWidth() const {
    int label = 0;
    int control = 0;
    for (const Field& field : m_fields) {
        if (const QLabel* l = m_labels.value(field.name))
            label = std::max(label, l->sizeHint().width());
        const QWidget* c = m_controls.value(field.name);
        control = std::max({control, c->minimumSizeHint().width(), c->minimumWidth()});
    }
    const QMargins m = m_grid->contentsMargins();
    return m.left() + m.right() + label + m_grid->horizontalSpacing() + control;
}

QSize Form::minimumSizeHint() const {
    const QSize laidOut = QWidget::minimumSizeHint();
    if (m_columns == 1)
        return laidOut;
    // The form may be narrower than its columns need: it then stacks its fields in one.
    return {std::min(laidOut.width(), oneColumnWidth()), laidOut.height()};
}

void Form::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_columns == 1)
        return;
    // The width needed can be measured only while the asked columns are laid out, since the
    // stacked grid asks for less. The last measure is kept for the way back: at 700, a form of 650
    // stacks its fields and one of 700 spreads them again.
    if (m_shown == m_columns)
        m_wideWidth = m_grid->minimumSize().width();
    const int wanted = width() >= m_wideWidth ? m_columns : 1;
    if (wanted != m_shown)
        arrange(wanted);
}

QWidget* Form::makeControl(const Field& field) {
    QWidget* control = nullptr;
    switch (field.kind) {
    case Field::Kind::Text:
    case Field::Kind::ReadOnly: {
        auto* edit = new QLineEdit(this);
        edit->setReadOnly(field.kind == Field::Kind::ReadOnly);
        control = edit;
        break;
    }
    case Field::Kind::Memo: {
        auto* memo = new QPlainTextEdit(this);
        // Tab moves on to the next field, as in the other controls, instead of typing a tab.
        memo->setTabChangesFocus(true);
        memo->setMinimumHeight(96);
        control = memo;
        break;
    }
    case Field::Kind::Combo: {
        // A long choice is shortened in the closed box rather than widening the form past a small window;
        // its list still opens wide enough to read.
        auto* combo = new QComboBox(this);
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        combo->setMinimumContentsLength(12);
        control = combo;
        break;
    }
    case Field::Kind::Check: {
        auto* check = new QCheckBox(field.caption, this);
        control = check;
        break;
    }
    case Field::Kind::Date:
        control =
            new DateField(field.name, field.buttonName.isEmpty() ? QStringLiteral("dPicker") : field.buttonName, this);
        break;
    case Field::Kind::Custom:
        // The screen must have set custom for this kind. The form becomes its parent, and so
        // deletes it with itself.
        control = field.custom;
        control->setParent(this);
        break;
    }
    control->setObjectName(field.name);
    control->setAccessibleName(field.caption.isEmpty() ? field.name : field.caption);
    // A memo has its own minimum height above, and a custom control keeps the one its screen gave
    // it.
    if (field.kind != Field::Kind::Memo && field.kind != Field::Kind::Custom)
        control->setMinimumHeight(theme::touchTarget);
    return control;
}

// textEdited, activated and clicked stay silent when code calls setText, setCurrentIndex or
// setChecked, which is what keeps a load from counting as an edit. A control of none of these
// classes is left unconnected, so a custom field of another class raises no edited().
void onUserEdit(QWidget* control, QObject* context, const std::function<void()>& then) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        QObject::connect(edit, &QLineEdit::textEdited, context, then);
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        QObject::connect(combo, &QComboBox::activated, context, then);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        QObject::connect(button, &QAbstractButton::clicked, context, then);
    else if (auto* date = qobject_cast<DateField*>(control))
        QObject::connect(date, &DateField::edited, context, then);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        // A text area tells no user edit from a load; loads block its signals, so any change is the user's.
        QObject::connect(memo, &QPlainTextEdit::textChanged, context, then);
    }
}

void Form::watch(const Field& field, QWidget* control) {
    if (!field.startsEdit)
        return;
    const QString name = field.name;
    onUserEdit(control, this, [this, name] { Q_EMIT edited(name); });
}

QWidget* Form::control(const QString& name) const {
    return m_controls.value(name);
}
QLabel* Form::label(const QString& name) const {
    return m_labels.value(name);
}

QString Form::value(const QString& name) const {
    QWidget* control = m_controls.value(name);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // A value longer than the field holds is saved whole while the field shows the part it was given.
        const auto whole = m_whole.constFind(name);
        // With room for 5 characters, a given "ABCDEFG" shows as "ABCDE" and is returned whole.
        // Once the user makes it "ABCDX" the shown part no longer matches, and the typed text
        // counts.
        if (whole != m_whole.cend() && edit->text() == QStringView(*whole).left(edit->maxLength()))
            return *whole;
        return edit->text();
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return widgets::memoText(memo);
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return comboValue(combo);
    if (auto* check = qobject_cast<QCheckBox*>(control))
        return check->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    if (auto* date = qobject_cast<DateField*>(control))
        return date->text();
    // A control of any other class keeps its value in a property named "value", which setValue()
    // writes.
    if (control)
        return control->property("value").toString();
    return {};
}

void Form::setValue(const QString& name, const QString& value) {
    QWidget* control = m_controls.value(name);
    if (!control)
        return;
    // Lasts until the method returns, so nothing connected to the control hears of the change, a
    // memo's textChanged included.
    const QSignalBlocker quiet(control);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // The entry must go when a value fits: after "ABCDEFG" in a field of 5, a new value
        // "ABCDE" would otherwise be read back as the old whole one.
        if (value.size() > edit->maxLength())
            m_whole.insert(name, value);
        else
            m_whole.remove(name);
        edit->setText(value);
        // Shows the start of a long text rather than its end.
        edit->setCursorPosition(0);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        widgets::setMemo(memo, value);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        // The stored value is tried before the shown text. An empty value found by neither leaves
        // the index at -1, which clears the choice.
        int index = combo->findData(value, comboValueRole);
        if (index < 0)
            index = combo->findText(value);
        if (index < 0 && !value.isEmpty()) {
            // A value the list lacks still shows, and is saved unchanged.
            combo->addItem(core::shownPart(value, choiceCharacters), value);
            index = combo->count() - 1;
        }
        combo->setCurrentIndex(index);
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        // Whatever is neither "true" in some letter case nor "1" unticks the box, an empty value
        // included.
        check->setChecked(value.compare(u"true", Qt::CaseInsensitive) == 0 || value == u"1");
    } else if (auto* date = qobject_cast<DateField*>(control)) {
        date->setText(value);
    } else {
        control->setProperty("value", value);
    }
}

void Form::load(const core::Row& row) {
    m_loaded = core::Row();
    for (const Field& field : m_fields) {
        if (field.column.isEmpty())
            continue;
        const QString v = row.value(field.column);
        setValue(field.name, v);
        // Remembers the value as the control gives it back, not as the record had it. A tick box
        // loaded with "1" reads "true"; remembering "1" would make it look changed at once.
        m_loaded.set(field.column, value(field.name));
    }
}

core::Row Form::values() const {
    core::Row row;
    for (const Field& field : m_fields) {
        if (!field.column.isEmpty())
            row.set(field.column, value(field.name));
    }
    return row;
}

QStringList Form::changedColumns() const {
    QStringList changed;
    for (const Field& field : m_fields) {
        if (!field.column.isEmpty() && value(field.name) != m_loaded.value(field.column))
            changed.append(field.column);
    }
    return changed;
}

void Form::applyCaptions(const QStringList& labelNames, const QStringList& captions) {
    for (int i = 0; i < std::min(labelNames.size(), captions.size()); ++i) {
        // The search goes on after a match, so fields sharing a label name all take the caption.
        for (const Field& field : m_fields) {
            QLabel* l = m_labels.value(field.name);
            if (l && l->objectName() == labelNames[i])
                l->setText(captions[i]);
            else if (field.kind == Field::Kind::Check &&
                     (field.name == labelNames[i] || field.labelName == labelNames[i]))
                qobject_cast<QCheckBox*>(m_controls.value(field.name))->setText(captions[i]);
        }
    }
}

void Form::setLocked(const QString& name, bool locked) {
    QWidget* control = m_controls.value(name);
    // Text fields turn read-only rather than disabled, so their text can still be selected and
    // copied.
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->setReadOnly(locked);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->setReadOnly(locked);
    else if (control)
        control->setEnabled(!locked);
}

} // namespace widgets
