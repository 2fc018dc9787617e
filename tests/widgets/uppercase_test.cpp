/*
 * Types into a line edit with simulated keys to check when its text turns to capitals: at each
 * key, or once Return ends the edit.
 */
#include "widgets/uppercase.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace widgets;

TEST(UpperCaseField, TurnsUpperWhileTypingAndTheUserStillEdits) {
    QLineEdit field;
    toUpperCaseField(&field, UpperCase::WhileTyping);
    QSignalSpy edited(&field, &QLineEdit::textEdited);
    QTest::keyClicks(&field, QStringLiteral("ab-12c"));
    EXPECT_EQ(field.text(), QStringLiteral("AB-12C"));
    // Six keys give six textEdited signals: the change to capitals neither adds one nor swallows
    // one.
    EXPECT_EQ(edited.count(), 6);
    field.setCursorPosition(2);
    QTest::keyClick(&field, Qt::Key_X);
    EXPECT_EQ(field.text(), QStringLiteral("ABX-12C"));
    EXPECT_EQ(field.cursorPosition(), 3);
    // setText does not emit textEdited, and text set by code keeps its letters.
    field.setText(QStringLiteral("loaded"));
    EXPECT_EQ(field.text(), QStringLiteral("loaded"));
}

TEST(UpperCaseField, TurnsUpperWhenTheUserLeaves) {
    QLineEdit field;
    toUpperCaseField(&field, UpperCase::OnLeaving);
    QTest::keyClicks(&field, QStringLiteral("tech1"));
    EXPECT_EQ(field.text(), QStringLiteral("tech1"));
    QTest::keyClick(&field, Qt::Key_Return);
    EXPECT_EQ(field.text(), QStringLiteral("TECH1"));
}
