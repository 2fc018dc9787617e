#include "frame/dateentry.h"

#include "DatePicker/datepicker.h"
#include "frame/cover.h"
#include "widgets/datefield.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include <functional>

namespace frame {

namespace {

constexpr int gap = 4;

// The cover a calendar lies on: a tap on it beside the calendar puts the calendar away.
class CalendarCover : public Cover {
public:
    explicit CalendarCover(QWidget* window) : Cover(window) {}
    std::function<void()> tappedBeside;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        event->accept();
        if (tappedBeside)
            tappedBeside();
    }
};

} // namespace

DateEntry::DateEntry(widgets::DateField* field, const core::Clock& clock)
    : QObject(field), m_field(field), m_calendar(new datepicker::DatePicker(field, clock)) {
    m_calendar->setObjectName(field->textField()->objectName() + QStringLiteral("Calendar"));
    m_calendar->hide();
    field->installEventFilter(this);
    connect(field, &widgets::DateField::calendarRequested, this, [this] { isOpen() ? close() : open(); });
    connect(m_calendar, &datepicker::DatePicker::selected, this, &DateEntry::picked);
    connect(m_calendar, &datepicker::DatePicker::dismissed, this, [this] {
        close();
        m_field->calendarButton()->setFocus();
    });
}

DateEntry::~DateEntry() {
    delete m_calendar.data();
    delete m_cover.data();
}

bool DateEntry::isOpen() const {
    return m_cover && m_cover->isVisible();
}

// The cover lies over the field's window rather than the field, so that no form clips the calendar.
void DateEntry::open() {
    QWidget* window = m_field->window();
    if (!m_cover || m_cover->parentWidget() != window) {
        delete m_cover.data();
        auto* cover = new CalendarCover(window);
        cover->setObjectName(m_calendar->objectName() + QStringLiteral("Cover"));
        cover->tappedBeside = [this] { close(); };
        // A tap beside the calendar and a tap on a day wait out a double tap's interval, as its
        // arrows do.
        cover->guardTaps(cover);
        cover->guardTaps(m_calendar);
        m_cover = cover;
        m_calendar->setParent(cover);
        window->installEventFilter(this);
    }
    place();
    m_calendar->show();
    m_cover->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DateEntry::close() {
    if (m_cover)
        m_cover->hide();
}

// Below the button, its right edge at the button's; above it when the window has no room below.
void DateEntry::place() {
    const QWidget* button = m_field->calendarButton();
    const QWidget* window = m_cover->parentWidget();
    const QPoint corner = button->mapTo(window, QPoint(0, 0));
    const QSize size = m_calendar->size();
    int x = corner.x() + button->width() - size.width();
    int y = corner.y() + button->height() + gap;
    if (y + size.height() > window->height())
        y = corner.y() - gap - size.height();
    x = std::clamp(x, 0, std::max(0, window->width() - size.width()));
    y = std::clamp(y, 0, std::max(0, window->height() - size.height()));
    m_calendar->move(x, y);
}

void DateEntry::picked(const QString& display) {
    close();
    m_field->pick(display);
    m_field->calendarButton()->setFocus();
}

bool DateEntry::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && event->type() == QEvent::Hide) {
        close();
    } else if (m_cover && watched == m_cover->parentWidget() && event->type() == QEvent::Resize && isOpen()) {
        place();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace frame
