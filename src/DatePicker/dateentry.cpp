/*
 * Joins a date field to its calendar by signals and event filters. The field's request toggles the
 * panel, a picked day flows back into the field, and a dismissal returns the focus to the button.
 * The calendar starts as the field's child and moves to the window on opening; m_host remembers
 * which window carries the filter.
 */
#include "DatePicker/dateentry.h"

#include "DatePicker/datepicker.h"
#include "widgets/datefield.h"

#include <QEvent>
#include <QLineEdit>
#include <QToolButton>

namespace datepicker {

namespace {
constexpr int gap = 4;
}

DateEntry::DateEntry(widgets::DateField* field, const core::Clock& clock)
    : QObject(field), m_field(field), m_calendar(new DatePicker(field, clock)) {
    m_calendar->setObjectName(field->textField()->objectName() + QStringLiteral("Calendar"));
    m_calendar->hide();
    field->installEventFilter(this);
    connect(field, &widgets::DateField::calendarRequested, this, [this] { isOpen() ? close() : open(); });
    connect(m_calendar, &DatePicker::selected, this, &DateEntry::picked);
    connect(m_calendar, &DatePicker::dismissed, this, [this] {
        close();
        m_field->calendarButton()->setFocus();
    });
}

// Once opened, the calendar is the window's child and would outlive the field. If the window
// deleted it first, the QPointer is null and the delete does nothing.
DateEntry::~DateEntry() {
    delete m_calendar.data();
}

bool DateEntry::isOpen() const {
    return m_calendar && m_calendar->isVisible();
}

// The calendar lies in the field's window rather than in the field, so that no form clips it.
void DateEntry::open() {
    QWidget* host = m_field->window();
    // Also true when the field has moved to another window; the filter then leaves the old one.
    if (m_calendar->parentWidget() != host) {
        if (m_host) {
            m_host->removeEventFilter(this);
        }
        m_calendar->setParent(host);
        m_host = host;
        host->installEventFilter(this);
    }
    place();
    m_calendar->raise();
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEntry::close() {
    if (m_calendar) {
        m_calendar->hide();
    }
}

// Below the button, its right edge at the button's; above it when the window has no room below.
void DateEntry::place() {
    const QWidget* button = m_field->calendarButton();
    const QWidget* host = m_calendar->parentWidget();
    const QPoint corner = button->mapTo(host, QPoint(0, 0));
    const QSize size = m_calendar->size();
    int x = corner.x() + button->width() - size.width();
    int y = corner.y() + button->height() + gap;
    if (y + size.height() > host->height()) {
        y = corner.y() - gap - size.height();
    }
    x = std::clamp(x, 0, std::max(0, host->width() - size.width()));
    // With the button at y 300, 40 high, in a window 600 high, 344 + 368 passes 600, above gives
    // -72, and the clamp makes it 0. The inner max keeps the upper bound from falling below the
    // lower.
    y = std::clamp(y, 0, std::max(0, host->height() - size.height()));
    m_calendar->move(x, y);
}

void DateEntry::picked(const QString& display) {
    close();
    m_field->pick(display);
    m_field->calendarButton()->setFocus();
}

bool DateEntry::eventFilter(QObject* watched, QEvent* event) {
    // An opened calendar is not the field's child, so it does not hide with it.
    if (watched == m_field && event->type() == QEvent::Hide) {
        close();
    } else if (watched == m_host && event->type() == QEvent::Resize && isOpen()) {
        place();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace datepicker
