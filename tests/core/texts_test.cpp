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
