#pragma once

#include "core/clock.h"

#include <QObject>
#include <QPointer>

namespace widgets {
class DateField;
}

namespace datepicker {

class DatePicker;

// Gives a date field its calendar. The calendar button opens it as a panel in the field's window,
// beside the button and inside the window, with no event loop of its own; the same button, Escape
// or hiding the field's screen closes it. A picked day goes into the field as the user's change,
// so the field raises edited as for a typed date. Owned by the field.
class DateEntry : public QObject {
    Q_OBJECT
public:
    explicit DateEntry(widgets::DateField* field, const core::Clock& clock = core::Clock::system());
    ~DateEntry() override;

    DatePicker* calendar() const { return m_calendar; }
    void open();
    void close();
    bool isOpen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void picked(const QString& display);

    widgets::DateField* m_field;
    QPointer<DatePicker> m_calendar;
    QPointer<QWidget> m_host;
};

} // namespace datepicker
