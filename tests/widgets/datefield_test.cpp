/*
 * Types into a real DateField with simulated keys and checks its text, its error mark and its
 * signals. Digits typed as day-month-year turn into the form with the month's name once they make
 * a valid date, and the focus moves on; input that cannot become a date is marked while it is
 * typed. The edited() signal counts the user's changes and picks, not loads through setText(). The
 * fixture activates its window first, since a widget has focus only in an active window.
 */
#include "widgets/datefield.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using widgets::DateField;

namespace {

class DateFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.setStyleSheet(widgets::theme::styleSheet());
        field = new DateField(QStringLiteral("dateTxt"), QStringLiteral("dPicker"), &window);
        window.resize(400, 100);
        window.show();
        window.activateWindow();
        // Stops the test here if the window never becomes active, because the later hasFocus()
        // checks would then mean nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        edit()->setFocus();
    }

    QLineEdit* edit() const { return field->textField(); }

    void type(const char* keys) { QTest::keyClicks(edit(), QString::fromUtf8(keys)); }

    QWidget window;
    // Owned by the window, its parent, which deletes it; the fixture must not.
    DateField* field = nullptr;
};

} // namespace

TEST_F(DateFieldTest, AWholeValidDateBecomesTheDisplayFormAndTheFocusMovesOn) {
    QSignalSpy edited(field, &DateField::edited);
    ASSERT_TRUE(edit()->hasFocus());
    type("05-03-2024");
    EXPECT_EQ(field->text(), QStringLiteral("05-Mar-2024"));
    EXPECT_FALSE(field->showsError());
    EXPECT_FALSE(edit()->hasFocus());
    EXPECT_TRUE(field->hasValidDate());
    // One signal for each of the ten keys typed; the change to "05-Mar-2024" adds none.
    EXPECT_EQ(edited.count(), 10);
}

TEST_F(DateFieldTest, TypedMistakesShowAsTheyAreTyped) {
    struct Step {
        const char* keys; // typed on top of what is there; "\b" is a backspace
        const char* text;
        bool error;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool validAtEnd = false;
    };
    // Each step types on from the text the step before left. "053" is wrong because a hyphen
    // belongs in third place, and the backspace that restores "05" clears the mark. "05-3-" still
    // passes, but the first digit after it does not.
    const std::vector<Case> cases{
        {"separator missing", {{"05", "05", false}, {"3", "053", true}, {"\b", "05", false}}},
        {"one-digit month", {{"05-3-", "05-3-", false}, {"2", "05-3-2", true}, {"024", "05-3-2024", true}}},
        {"no second separator", {{"05-03", "05-03", false}, {"1", "05-031", true}}},
        {"day the month lacks", {{"31-02-2024", "31-02-2024", true}}},
        {"day zero", {{"00-03-2024", "00-03-2024", true}}},
        {"month thirteen", {{"05-13-2024", "05-13-2024", true}}},
        {"letters and an eleventh digit refused", {{"05a-03-20245", "05-03-2024", false}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the field and taking the focus back makes a case independent of the one before,
        // which may have moved the focus on.
        field->setText(QString());
        edit()->setFocus();
        for (const Step& step : c.steps) {
            if (std::string(step.keys) == "\b") {
                QTest::keyClick(edit(), Qt::Key_Backspace);
            } else {
                type(step.keys);
            }
            // The one valid date in the table is written as typed and swapped here for its display
            // form. The other texts do not contain "05-03-2024" and pass through unchanged.
            EXPECT_EQ(field->text(), QString::fromUtf8(step.text).replace(QStringLiteral("05-03-2024"),
                                                                          QStringLiteral("05-Mar-2024")));
            EXPECT_EQ(field->showsError(), step.error) << step.keys;
        }
        EXPECT_EQ(field->hasValidDate(), c.validAtEnd);
    }
}

TEST_F(DateFieldTest, ALoadedDateStartsNoEditAndCanBeRetyped) {
    QSignalSpy edited(field, &DateField::edited);
    // The placeholder's words, loaded as a value, count as no date: text() is empty.
    field->setText(QStringLiteral("Select Date"));
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(edit()->placeholderText(), QStringLiteral("Select Date"));
    field->setText(QStringLiteral("09-Mar-2024"));
    EXPECT_EQ(edited.count(), 0);

    edit()->setFocus();
    // The cursor goes to the end so that the backspace takes the last digit of the year and leaves
    // a broken date.
    edit()->end(false);
    QTest::keyClick(edit(), Qt::Key_Backspace);
    EXPECT_EQ(field->text(), QStringLiteral("09-Mar-202"));
    EXPECT_TRUE(field->showsError());
    type("x5"); // neither a letter nor an eleventh character goes in
    EXPECT_EQ(field->text(), QStringLiteral("09-Mar-202"));
    edit()->selectAll();
    type("10-04-2024");
    EXPECT_EQ(field->text(), QStringLiteral("10-Apr-2024"));
    // One for the backspace and ten for the date typed over the selection; the two loads and the
    // refused keys add none.
    EXPECT_EQ(edited.count(), 11);
}

TEST_F(DateFieldTest, APickedDateIsShownAndStartsTheEdit) {
    QSignalSpy edited(field, &DateField::edited);
    QSignalSpy picked(field, &DateField::datePicked);
    QSignalSpy requested(field, &DateField::calendarRequested);
    type("053");
    ASSERT_TRUE(field->showsError());
    // The button only asks for a calendar; the test plays the calendar's part and hands the date
    // to pick().
    QTest::mouseClick(field->calendarButton(), Qt::LeftButton);
    EXPECT_EQ(requested.count(), 1);
    field->pick(QStringLiteral("09-Mar-2024"));
    EXPECT_EQ(field->text(), QStringLiteral("09-Mar-2024"));
    EXPECT_FALSE(field->showsError());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.front().front().toString(), QStringLiteral("09-Mar-2024"));
    // Three keys and the pick make four.
    EXPECT_EQ(edited.count(), 4);

    // Read-only shuts both ways in: the button is disabled, and a typed key leaves the count at
    // four.
    field->setReadOnly(true);
    EXPECT_FALSE(field->calendarButton()->isEnabled());
    type("1");
    EXPECT_EQ(edited.count(), 4);
}
