#include "DatePicker/datepicker.h"
#include "frame/dateentry.h"
#include "frame/tapguard.h"
#include "widgets/datefield.h"
#include "widgets/theme.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using datepicker::DatePicker;
using frame::DateEntry;
using frame::TapGuard;

namespace {

const core::ManualClock fifthOfMarch(QDateTime(QDate(2024, 3, 5), QTime(10, 0)));

// A date field near the foot of a 1024x600 window, with a button of the screen beside it.
class DateEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setStyleSheet(widgets::theme::styleSheet());
        window.resize(1024, 600);
        screen = new QWidget(&window);
        screen->setGeometry(window.rect());
        field = new widgets::DateField(QStringLiteral("dateTxt"), QStringLiteral("dPicker"), screen);
        field->setGeometry(700, 520, 260, 44);
        beneath = new QPushButton(QStringLiteral("Beneath"), screen);
        beneath->setGeometry(40, 500, 120, 44);
        entry = new DateEntry(field, fifthOfMarch);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A finger on a spot of the window: whatever is shown topmost there takes it.
    void tapAt(QPoint spot) {
        QWidget* there = window.childAt(spot);
        ASSERT_NE(there, nullptr);
        QTest::mouseClick(there, Qt::LeftButton, {}, there->mapFrom(&window, spot));
    }
    QPoint buttonSpot() const {
        const QWidget* b = field->calendarButton();
        return b->mapTo(&window, b->rect().center());
    }
    QPoint daySpot(int day) const {
        return entry->calendar()->mapTo(&window, entry->calendar()->dayRect(day).center());
    }

    QWidget window;
    QWidget* screen = nullptr;
    widgets::DateField* field = nullptr;
    QPushButton* beneath = nullptr;
    DateEntry* entry = nullptr;
};

} // namespace

TEST_F(DateEntryTest, TheButtonOpensAPanelInsideTheWindowAndAPickStartsTheEdit) {
    QSignalSpy edited(field, &widgets::DateField::edited);
    QSignalSpy picked(field, &widgets::DateField::datePicked);
    tapAt(buttonSpot());
    DatePicker* calendar = entry->calendar();
    ASSERT_TRUE(calendar->isVisible());
    EXPECT_FALSE(calendar->isWindow());
    const QRect shown(calendar->mapTo(&window, QPoint(0, 0)), calendar->size());
    EXPECT_TRUE(window.rect().contains(shown));
    EXPECT_LT(shown.bottom(), field->geometry().top()); // no room below the field
    for (const char* arrow : {"previousMonth", "nextMonth"}) {
        const auto* b = calendar->findChild<QToolButton*>(QString::fromLatin1(arrow));
        ASSERT_NE(b, nullptr) << arrow;
        EXPECT_TRUE(window.rect().contains(QRect(b->mapTo(&window, QPoint(0, 0)), b->size()))) << arrow;
    }

    tapAt(daySpot(9));
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("09-Mar-2024"));
    EXPECT_EQ(edited.count(), 1);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked[0][0].toString(), QStringLiteral("09-Mar-2024"));
}

// A tap beside the calendar, the calendar button's own included, Escape and another screen put it away.
TEST_F(DateEntryTest, TheCalendarClosesWithoutADate) {
    QSignalSpy edited(field, &widgets::DateField::edited);
    int beneathTaps = 0;
    QObject::connect(beneath, &QPushButton::clicked, [&] { ++beneathTaps; });
    tapAt(buttonSpot());
    ASSERT_TRUE(entry->isOpen());
    tapAt(buttonSpot());
    EXPECT_FALSE(entry->isOpen());
    entry->open();
    tapAt(beneath->mapTo(&window, beneath->rect().center()));
    EXPECT_FALSE(entry->isOpen());
    EXPECT_EQ(beneathTaps, 0) << "the tap that closed the calendar reached nothing beneath it";
    entry->open();
    QTest::keyClick(entry->calendar(), Qt::Key_Escape);
    EXPECT_FALSE(entry->isOpen());
    entry->open();
    screen->hide(); // another screen takes the window
    EXPECT_FALSE(entry->isOpen());
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(field->text(), QString());
}

// A hurried double tap on the calendar button: the second tap, on a day that came up under the finger
// or beside the calendar, does nothing until a double tap's interval has passed.
TEST_F(DateEntryTest, TheSecondTapOfADoubleTapNeitherPicksNorCloses) {
    qint64 now = 1000;
    const core::TapClock before = core::setTapClock([&] { return now; });
    QSignalSpy edited(field, &widgets::DateField::edited);
    struct Case {
        const char* where;
        std::function<QPoint()> spot;
    };
    for (const Case& c :
         {Case{"on a day", [&] { return daySpot(9); }}, Case{"on the button", [&] { return buttonSpot(); }}}) {
        SCOPED_TRACE(c.where);
        const qsizetype edits = edited.count();
        tapAt(buttonSpot());
        ASSERT_TRUE(entry->isOpen());
        now += 150;
        tapAt(c.spot());
        EXPECT_TRUE(entry->isOpen());
        EXPECT_EQ(edited.count(), edits);
        now += TapGuard::settleMs;
        tapAt(c.spot());
        EXPECT_FALSE(entry->isOpen()) << "a deliberate tap is taken";
        now += TapGuard::settleMs;
    }
    EXPECT_EQ(field->text(), QStringLiteral("09-Mar-2024"));
    core::setTapClock(before);
}
