#pragma once

#include "core/clock.h"

#include <QDate>
#include <QWidget>

#include <optional>

class QPainter;
class QToolButton;

namespace datepicker {

// A month calendar drawn for a finger: a title with arrows to the months before and after, the day
// names (weeks begin on Monday) and one cell a day. A tap or Enter on a day picks it; the calendar
// then raises selected and leaves hiding itself to its owner.
class DatePicker : public QWidget {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr, const core::Clock& clock = core::Clock::system());

    // The marked date, today unless set; the calendar opens on its month until a month is changed.
    // A date that does not exist leaves the marked date as it was.
    void setDatum(int day, int month, int year);
    // The date last picked, in display form (05-Mar-2024); "" until one is picked.
    QString getDatum() const { return m_selectDate; }
    // "de" gives German month and day names, anything else English.
    void setLang(const QString& language);
    QString getLang() const { return m_language; }
    // "white" gives the light skin, anything else the dark one.
    void setSkin(const QString& skin);
    QString getSkin() const { return m_style; }

    int shownMonth() const { return shown().month(); } // 1 to 12
    int shownYear() const { return shown().year(); }
    void showPreviousMonth();
    void showNextMonth();
    // Where a day of the month shown is drawn; an empty rectangle for a day the month lacks.
    QRect dayRect(int day) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void selected(const QString& display);
    // Escape was pressed: the user wants the calendar away without a date.
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QDate shown() const;
    void showMonth(QDate first);
    void moveCursor(QDate to);
    int dayAt(QPoint point) const;
    void pick(int day);
    void paintDay(QPainter& painter, int day) const;
    QString title() const;

    QString m_language = QStringLiteral("en");
    QString m_style = QStringLiteral("white");
    QString m_selectDate;
    QDate m_todayDate;
    QDate m_xDate;
    std::optional<QDate> m_shown; // the first of the month shown once a month was changed
    QDate m_cursor;               // the day the keyboard is on
    int m_hoverDay = 0;
    int m_pressedDay = 0;
    QToolButton* m_previous;
    QToolButton* m_next;
};

} // namespace datepicker
