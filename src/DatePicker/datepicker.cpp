/*
 * Paints one month as a grid of days and turns mouse and keys into a chosen date. The marked date,
 * the month on view and the keyboard's day are separate state, and the keyboard's day is kept
 * inside the month on view. Painting and hit testing share one cell geometry, so a press lands on
 * the day drawn there. A choice by either route ends in the selected signal; the widget never
 * hides itself but leaves that to whoever listens.
 */
#include "DatePicker/datepicker.h"

#include "core/dates.h"
#include "widgets/theme.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace datepicker {

namespace theme = widgets::theme;

namespace {

constexpr int margin = 12;
constexpr int headerHeight = 48;
constexpr int dayNamesHeight = 32;
constexpr int cellWidth = 48;
constexpr int cellHeight = 44;
// Six weeks is the most a month can touch: 31 days from a Sunday end in cell 6 + 30 = 36, which is
// in the sixth row.
constexpr int rows = 6;
constexpr int gridTop = margin + headerHeight + dayNamesHeight;

const QStringList monthArray_en{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
                                QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
const QStringList monthArray_de{QStringLiteral("Januar"),  QStringLiteral("Februar"),  QStringLiteral("März"),
                                QStringLiteral("April"),   QStringLiteral("Mai"),      QStringLiteral("Juni"),
                                QStringLiteral("Juli"),    QStringLiteral("August"),   QStringLiteral("September"),
                                QStringLiteral("Oktober"), QStringLiteral("November"), QStringLiteral("Dezember")};
// Monday comes first, as in dayRect(); the names and the cells must keep the same order.
const QStringList dayNameArray_en{QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"),
                                  QStringLiteral("Th"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                  QStringLiteral("Su")};
const QStringList dayNameArray_de{QStringLiteral("Mo"), QStringLiteral("Di"), QStringLiteral("Mi"),
                                  QStringLiteral("Do"), QStringLiteral("Fr"), QStringLiteral("Sa"),
                                  QStringLiteral("So")};

// The colours of a skin: the light one follows the client's theme, the dark one is its negative.
struct Skin {
    QColor panelTop;
    QColor panelBottom;
    // Also fills the day that is being pressed.
    QColor border;
    QColor cell;
    QColor hover;
    QColor fontColor;
    QColor muted;
    QColor highlight; // today's number
    QColor ring;      // the keyboard's day and the marked date
};

// Any name but "white" gives the dark skin. Both lists fill Skin by position, so a new field must
// go into each of them at the same place.
Skin skinFor(const QString& style) {
    if (style == u"white") {
        return {theme::panel, theme::surface,   theme::border, theme::surface, theme::accentSoft,
                theme::text,  theme::mutedText, theme::accent, theme::accent};
    }
    return {QColor(0x2B, 0x32, 0x3C), QColor(0x1B, 0x22, 0x2C), QColor(0x4F, 0x5B, 0x6A),
            QColor(0x35, 0x3D, 0x48), QColor(0x46, 0x50, 0x5E), QColor(0xCC, 0xCC, 0xCC),
            QColor(0xA8, 0xB0, 0xBA), QColor(0xFF, 0xE6, 0x09), QColor(0xFF, 0xE6, 0x09)};
}

QToolButton* arrowButton(QWidget* parent, const QString& name, const QString& icon, const QString& accessible) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(theme::icon(icon));
    button->setIconSize(QSize(22, 22));
    button->setAccessibleName(accessible);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(theme::touchTarget, theme::touchTarget);
    button->setFocusPolicy(Qt::NoFocus); // the keyboard pages with Page Up and Page Down
    return button;
}

} // namespace

// Takes today from the clock once and starts the marked date and the keyboard's day on it. Members
// are initialised in the order of their declaration, so m_todayDate has to be declared before the
// two that copy it.
DatePicker::DatePicker(QWidget* parent, const core::Clock& clock)
    : QWidget(parent), m_todayDate(clock.now().date()), m_xDate(m_todayDate), m_cursor(m_todayDate),
      m_previous(
          arrowButton(this, QStringLiteral("previousMonth"), QStringLiteral("left"), QStringLiteral("Previous month"))),
      m_next(arrowButton(this, QStringLiteral("nextMonth"), QStringLiteral("right"), QStringLiteral("Next month"))) {
    setObjectName(QStringLiteral("calendar"));
    setAccessibleName(QStringLiteral("Calendar"));
    setAccessibleDescription(title());
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves arrive only while a button is down, and no day would light up under
    // a resting pointer.
    setMouseTracking(true);
    // The size has to be fixed before the next arrow is placed, since its position is reckoned
    // from width().
    setFixedSize(sizeHint());
    m_previous->move(margin, margin + (headerHeight - theme::touchTarget) / 2);
    m_next->move(width() - margin - theme::touchTarget, margin + (headerHeight - theme::touchTarget) / 2);
    connect(m_previous, &QToolButton::clicked, this, &DatePicker::showPreviousMonth);
    connect(m_next, &QToolButton::clicked, this, &DatePicker::showNextMonth);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 4);
    shadow->setColor(QColor(0, 0, 0, 70));
    setGraphicsEffect(shadow);
}

QSize DatePicker::sizeHint() const {
    // 24 + 336 = 360 wide and 92 + 264 + 12 = 368 high, whatever the month, so paging never
    // resizes the panel.
    return {2 * margin + 7 * cellWidth, gridTop + rows * cellHeight + margin};
}

// Marks a date, given day first. An impossible one, such as 31, 2, 2024, is ignored and the
// earlier mark stays.
void DatePicker::setDatum(int day, int month, int year) {
    const QDate date(year, month, day);
    if (!date.isValid()) {
        return;
    }
    m_xDate = date;
    // Until a month has been chosen by paging, the view follows the marked date and the cursor
    // goes with it. Afterwards only the mark moves, so the month on view does not jump.
    if (!m_shown) {
        m_cursor = m_xDate;
        setAccessibleDescription(title());
    }
    update();
}

void DatePicker::setLang(const QString& language) {
    m_language = language;
    setAccessibleDescription(title());
    update();
}

void DatePicker::setSkin(const QString& skin) {
    m_style = skin;
    update();
}

// The first day of the month on view: the one paged to, or else the marked date's month. dayRect()
// takes the weekday of this date as the start of the grid, so it must be a first.
QDate DatePicker::shown() const {
    return m_shown.value_or(QDate(m_xDate.year(), m_xDate.month(), 1));
}

void DatePicker::showPreviousMonth() {
    showMonth(shown().addMonths(-1));
}

void DatePicker::showNextMonth() {
    showMonth(shown().addMonths(1));
}

void DatePicker::showMonth(QDate first) {
    m_shown = first;
    // A shorter month pulls the cursor back to its last day: from 31 January 2024 to 29 February.
    // Paging on to March keeps 29.
    m_cursor = QDate(first.year(), first.month(), std::min(m_cursor.day(), first.daysInMonth()));
    // These are bare day numbers of the month being left. If they stayed, a press begun there
    // could pick the same number in the new month.
    m_hoverDay = 0;
    m_pressedDay = 0;
    setAccessibleDescription(title());
    update();
}

// Steps across the month's edge by paging first: left from 1 March 2024 shows February with the
// cursor on the 29th. showMonth() sets the cursor from its old day number, so the target is stored
// after it.
void DatePicker::moveCursor(QDate to) {
    if (to.year() != shown().year() || to.month() != shown().month()) {
        showMonth(QDate(to.year(), to.month(), 1));
    }
    m_cursor = to;
    update();
}

// The full cell of a day, or an empty rectangle for a number outside the month. March 2024 begins
// on a Friday, so the 10th is cell 4 + 9 = 13: column 6, row 1, at x 300 and y 136.
QRect DatePicker::dayRect(int day) const {
    const QDate first = shown();
    if (day < 1 || day > first.daysInMonth()) {
        return {};
    }
    const int cell = first.dayOfWeek() - 1 + day - 1; // weeks begin on Monday
    return {margin + (cell % 7) * cellWidth, gridTop + (cell / 7) * cellHeight, cellWidth, cellHeight};
}

// Gives 0 for the header, the margins and the blank cells, which is why 0 stands for no day in the
// hover and press state. The cells touch each other, so the gaps painted between them still belong
// to a day.
int DatePicker::dayAt(QPoint point) const {
    for (int day = 1; day <= shown().daysInMonth(); ++day) {
        if (dayRect(day).contains(point)) {
            return day;
        }
    }
    return 0;
}

// Sends the day of the month on view as display text. The marked date is left alone; its ring
// moves only through setDatum().
void DatePicker::pick(int day) {
    m_selectDate = core::displayDate(QDate(shownYear(), shownMonth(), day));
    Q_EMIT selected(m_selectDate);
}

// Serves both as the painted heading and as the accessible description, so whatever changes the
// month or the language has to set the description again.
QString DatePicker::title() const {
    // Any language but "de" falls back to English.
    const QStringList& months = m_language == u"de" ? monthArray_de : monthArray_en;
    return months[shownMonth() - 1] + u' ' + QString::number(shownYear());
}

void DatePicker::paintEvent(QPaintEvent*) {
    const Skin skin = skinFor(m_style);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The half pixel puts the centre of the one-pixel border on a pixel's middle, so the line
    // stays sharp and inside the widget.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(panel.topLeft(), panel.bottomLeft());
    gradient.setColorAt(0, skin.panelTop);
    gradient.setColorAt(1, skin.panelBottom);
    painter.setPen(QPen(skin.border, 1));
    painter.setBrush(gradient);
    painter.drawRoundedRect(panel, 10, 10);

    painter.setPen(skin.fontColor);
    painter.setFont(theme::font(theme::titlePx - 2, QFont::DemiBold));
    // The same width is kept free on both sides, so the title is centred and does not run under
    // the arrows.
    const int arrows = margin + theme::touchTarget;
    painter.drawText(QRect(arrows, margin, width() - 2 * arrows, headerHeight), Qt::AlignCenter, title());

    const QRect strip(margin, margin + headerHeight, 7 * cellWidth, dayNamesHeight - 4);
    QColor stripColour = skin.cell;
    stripColour.setAlphaF(0.6f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(stripColour);
    painter.drawRoundedRect(strip, theme::radius, theme::radius);
    painter.setPen(skin.muted);
    painter.setFont(theme::font(theme::smallTextPx, QFont::Bold));
    const QStringList& names = m_language == u"de" ? dayNameArray_de : dayNameArray_en;
    for (int column = 0; column < 7; ++column) {
        painter.drawText(QRect(strip.left() + column * cellWidth, strip.top(), cellWidth, strip.height()),
                         Qt::AlignCenter, names[column]);
    }

    for (int day = 1; day <= shown().daysInMonth(); ++day) {
        paintDay(painter, day);
    }
}

void DatePicker::paintDay(QPainter& painter, int day) const {
    const Skin skin = skinFor(m_style);
    const QDate date(shownYear(), shownMonth(), day);
    const QRectF cell = QRectF(dayRect(day)).adjusted(3, 3, -3, -3);
    QColor fill = skin.cell;
    // Pressed wins over hovered, since a pressed day normally has the pointer on it too.
    if (day == m_pressedDay) {
        fill = skin.border;
    } else if (day == m_hoverDay) {
        fill = skin.hover;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(cell, theme::radius, theme::radius);
    // Whole dates are compared, so the same day number in another month gets no ring.
    if (date == m_xDate) {
        painter.setPen(QPen(skin.ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(cell, theme::radius, theme::radius);
    }
    if (hasFocus() && date == m_cursor) {
        painter.setPen(QPen(skin.ring, 2.5));
        painter.setBrush(Qt::NoBrush);
        // Drawn outside the mark's ring so that both show on the same day. The cell is inset by 3;
        // 3 - 1.5 - 1.25 for half the pen leaves 0.25, so it stays within the day's own rectangle.
        painter.drawRoundedRect(cell.adjusted(-1.5, -1.5, 1.5, 1.5), theme::radius + 1, theme::radius + 1);
    }
    const bool today = date == m_todayDate;
    painter.setPen(today ? skin.highlight : skin.fontColor);
    painter.setFont(theme::font(theme::textPx + 1, today ? QFont::Bold : QFont::Normal));
    painter.drawText(cell, Qt::AlignCenter, QString::number(day));
}

void DatePicker::mouseMoveEvent(QMouseEvent* event) {
    const int day = dayAt(event->position().toPoint());
    setCursor(day ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when the pointer enters another day, not for each move.
    if (day != m_hoverDay) {
        m_hoverDay = day;
        update();
    }
}

void DatePicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_pressedDay = dayAt(event->position().toPoint());
        update();
    }
}

// A day is picked where the finger lifts from the day it went down on, so a slip picks nothing.
void DatePicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int day = dayAt(event->position().toPoint());
    // The test for 0 matters: a press and a release that both miss the days would otherwise count
    // as equal.
    const bool picked = day != 0 && day == m_pressedDay;
    m_pressedDay = 0;
    update();
    if (picked) {
        // The cursor is set before the signal goes out, so the keyboard goes on from this day and
        // listeners find the state settled.
        m_cursor = QDate(shownYear(), shownMonth(), day);
        pick(day);
    }
}

// No move event follows once the pointer is outside, so the lit day has to be cleared here.
void DatePicker::leaveEvent(QEvent*) {
    m_hoverDay = 0;
    update();
}

void DatePicker::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveCursor(m_cursor.addDays(-1));
        break;
    case Qt::Key_Right:
        moveCursor(m_cursor.addDays(1));
        break;
    case Qt::Key_Up:
        moveCursor(m_cursor.addDays(-7));
        break;
    case Qt::Key_Down:
        moveCursor(m_cursor.addDays(7));
        break;
    case Qt::Key_PageUp:
        showPreviousMonth();
        break;
    case Qt::Key_PageDown:
        showNextMonth();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The day number alone is enough because the cursor always lies in the month on view.
        pick(m_cursor.day());
        break;
    case Qt::Key_Escape:
        Q_EMIT dismissed();
        break;
    default:
        // Other keys go to the base class, which ignores them so that the parent can have them.
        QWidget::keyPressEvent(event);
    }
}

} // namespace datepicker
