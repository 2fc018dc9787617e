#pragma once

#include "DatePicker/datepicker.h"
#include "core/clock.h"
#include "frame/cover.h"

#include <QObject>
#include <QPointer>

namespace widgets {
class DateField;
}

namespace frame {

// Gives a date field its calendar. The calendar button opens it on a cover over the field's window,
// beside the button and inside the window, with no event loop of its own. While it is open nothing
// beneath takes a tap; a tap beside it (the calendar button's own included), Escape or hiding the
// field's screen closes it. Like every pop-up, its days and buttons take no tap for a double tap's
// interval after it appears, so the second half of a hurried double tap on the button picks no day.
// A picked day goes into the field as the user's change, so the field raises edited as for a typed
// date. Owned by the field.
class DateEntry : public QObject {
    Q_OBJECT
public:
    explicit DateEntry(widgets::DateField* field, const core::Clock& clock = core::Clock::system());
    ~DateEntry() override;

    datepicker::DatePicker* calendar() const { return m_calendar; }
    // The cover the calendar lies on while it is open.
    Cover* cover() const { return m_cover; }
    void open();
    void close();
    bool isOpen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void picked(const QString& display);

    widgets::DateField* m_field;
    QPointer<datepicker::DatePicker> m_calendar;
    QPointer<Cover> m_cover;
};

} // namespace frame
