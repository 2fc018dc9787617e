/*
 * Drives a plain text edit through setMemo and memoText with a text too long to show whole. The
 * test fills the field, edits it through a cursor at both ends, and reads back along the way what
 * would be saved. The stages share one widget, so each starts from what the one before left in it.
 */
#include "widgets/memo.h"

#include "core/texts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <gtest/gtest.h>

using namespace widgets;

namespace {

// Repeats a sentence of 48 characters until the size is reached, then cuts the surplus: for 100 it
// joins three copies, 144 characters, and drops 44.
QString pages(qsizetype size) {
    QString text;
    text.reserve(size);
    while (text.size() < size)
        text += QStringLiteral("Replaced the zone valve and bled the radiators. ");
    text.truncate(size);
    return text;
}

} // namespace

// A text of megabytes shows its start at once, and what the technician does to the field reaches the Save with
// the rest of the text where the mark stands.
TEST(Memo, ShowsTheStartOfALongTextAndSavesItWhole) {
    const QString whole = pages(3'000'000);
    QPlainTextEdit memo;
    memo.resize(600, 200);
    memo.show();
    QElapsedTimer clock;
    clock.start();
    setMemo(&memo, whole);
    // Pending layout and paint events run here, so their time counts towards the limit below.
    QCoreApplication::processEvents();
    EXPECT_LT(clock.elapsed(), 1500) << "the field held the window";
    EXPECT_LT(memo.toPlainText().size(), 200'000);
    EXPECT_TRUE(memo.toPlainText().endsWith(core::lineCutText)) << "the field does not say that the text goes on";
    EXPECT_EQ(memoText(&memo), whole) << "an untouched field saves its text cut";

    QTextCursor cursor(memo.document());
    cursor.insertText(QStringLiteral("Called back: "));
    EXPECT_EQ(memoText(&memo), QStringLiteral("Called back: ") + whole) << "typed at the start";
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral("\n12:30 TECH1"));
    EXPECT_EQ(memoText(&memo), QStringLiteral("Called back: ") + whole + QStringLiteral("\n12:30 TECH1"))
        << "stamped at the end";
    cursor.insertText(QStringLiteral(" \u2026"));
    EXPECT_EQ(memoText(&memo), QStringLiteral("Called back: ") + whole + QStringLiteral("\n12:30 TECH1 \u2026"))
        << "a mark typed after the one shown took the rest";
    // The space and the mark just typed are two characters, so two deletions leave the stamp at
    // the end again.
    for (int typed = 0; typed < 2; ++typed)
        cursor.deletePreviousChar();
    cursor.movePosition(QTextCursor::End);
    // The stamp is the last block, so its start lies directly after the line break that follows
    // the shown mark.
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.deletePreviousChar(); // the line break
    cursor.deletePreviousChar(); // the mark
    EXPECT_LT(memoText(&memo).size(), 200'000) << "the mark taken away kept the rest";

    setMemo(&memo, whole);
    memo.clear();
    QTextCursor(memo.document()).insertText(QStringLiteral("New line \u2026"));
    EXPECT_EQ(memoText(&memo), QStringLiteral("New line \u2026")) << "a cleared field brought the rest back";

    setMemo(&memo, QStringLiteral("Short note"));
    EXPECT_EQ(memo.toPlainText(), QStringLiteral("Short note"));
    EXPECT_EQ(memoText(&memo), QStringLiteral("Short note")) << "a short text after a long one took its rest";
}
