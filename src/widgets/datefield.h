#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace widgets {

class TypedDateValidator;

// A date field: a text field that takes a typed day-first date (05-03-2024) and shows it in display
// form (05-Mar-2024), and a button beside it that asks for a calendar. A calendar hands its date
// over with pick(). While a date is typed the field marks an impossible one (wrong separator, a
// day the month lacks); a whole valid date is rewritten and the focus leaves the field.
class DateField : public QWidget {
    Q_OBJECT
public:
    // The names are those of the two controls on their screen: "dateTxt" and "dPicker" on most
    // forms, "cdateTxt" and "cdPicker" for a completion date, "inst_date" for an installation date.
    explicit DateField(const QString& textName = QStringLiteral("dateTxt"),
                       const QString& buttonName = QStringLiteral("dPicker"), QWidget* parent = nullptr);

    QLineEdit* textField() const { return m_text; }
    QToolButton* calendarButton() const { return m_button; }

    // What the field holds: a display date, a date being typed, or "" for no date, in which case the
    // field shows "Select Date".
    QString text() const;
    // A loader's value, shown as given with the normal look; it starts no edit. "Select Date"
    // counts as no date.
    void setText(const QString& display);
    // The field holds a whole date that exists, as a save requires.
    bool hasValidDate() const;
    // The field shows that what was typed cannot become a date.
    bool showsError() const { return m_error; }

    // A date chosen in a calendar, in display form: shown, then datePicked and edited are raised.
    void pick(const QString& display);

    // The caption a screen reader announces for the field and its button.
    void setCaption(const QString& caption);
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

Q_SIGNALS:
    // The calendar button was pressed.
    void calendarRequested();
    // A date was picked in the calendar.
    void datePicked(const QString& display);
    // The user changed the date, by typing or by picking; a loader's setText never raises it.
    void edited();

private:
    void typed(const QString& text);
    void showError(bool error);

    QLineEdit* m_text;
    QToolButton* m_button;
    TypedDateValidator* m_validator;
    bool m_error = false;
};

} // namespace widgets
