/*
 * Checks how text is made fit to show: folded onto one line for a row, or cut to a number of
 * characters and lines for a message.
 */
#include "core/texts.h"

#include <gtest/gtest.h>

TEST(TidyForRow, TabsAndBreaksBecomeBlanksAndOtherRunsFold) {
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"a\t\tb", "a  b"}, // two tabs, two blanks
        {"a \t b", "a b"},  // a blank, a tab and a blank: one run begun by the blank
        {"a\t b", "a  b"},  // a tab, then a run of one blank
        {"a   b", "a b"},   // a run of blanks folds
        {"one\r\ntwo", "one  two"}, {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(core::tidyForRow(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

TEST(ShownMessageTest, ALongMessageIsCutBetweenWordsAndSaysSoAShortOneStaysWhole) {
    // The notice stands on a line of its own below the cut text.
    const QString cut = QStringLiteral("\n") + core::messageCutText;
    // This letter takes two UTF-16 units, so a limit of 3 after ab falls between its halves and it
    // is left out.
    const QString emoji = QStringLiteral("\U0001F600");
    // With a limit of 10, one two three would end inside its last word, so the cut goes back to
    // one two. A run of 45 letters loses nothing but gets a zero-width space after the 40th, where
    // the line may break.
    const struct {
        const char* name;
        QString text;
        qsizetype characters;
        int lines;
        QString shown;
    } cases[] = {
        {"short", QStringLiteral("Locked by another user"), 600, 12, QStringLiteral("Locked by another user")},
        {"at the limit", QStringLiteral("abc def"), 7, 12, QStringLiteral("abc def")},
        {"too many characters, cut at a blank", QStringLiteral("one two three"), 10, 12,
         QStringLiteral("one two") + cut},
        {"too many lines", QStringLiteral("a\nb\nc\nd"), 600, 2, QStringLiteral("a\nb") + cut},
        {"a letter of two halves is kept whole or left out", QStringLiteral("ab") + emoji + QStringLiteral("cd"), 3, 12,
         QStringLiteral("ab") + cut},
        {"a word too long for a line may break", QString(45, u'W'), 600, 12,
         QString(40, u'W') + QChar(0x200B) + QString(5, u'W')},
    };
    for (const auto& c : cases)
        EXPECT_EQ(core::shownMessage(c.text, c.characters, c.lines).toStdString(), c.shown.toStdString()) << c.name;
}
