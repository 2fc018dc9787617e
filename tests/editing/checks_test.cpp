/*
 * Tables of typed text fix which date and amount entries the checks accept, and the failing text
 * is printed beside a mismatch.
 */
#include "editing/checks.h"

#include <gtest/gtest.h>

using editing::DateEntry;

TEST(SaveChecks, DatesAndAmounts) {
    const struct {
        const char* text;
        DateEntry entry;
    } dates[] = {
        {"", DateEntry::Empty},
        {"Select Date", DateEntry::Empty},
        {"05-Mar-2026", DateEntry::Valid},
        {"31-Feb-2026", DateEntry::Invalid},
        {"tomorrow", DateEntry::Invalid},
    };
    for (const auto& c : dates)
        EXPECT_EQ(editing::dateEntry(QString::fromUtf8(c.text)), c.entry) << c.text;

    // Empty text, a missing leading or trailing digit and outer spaces pass, while a lone sign or
    // point fails.
    for (const char* ok : {"", ".00", "12.5", "-3", " 7 ", "12.", "-.5"})
        EXPECT_TRUE(editing::amountEntryOk(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"12,50", "abc", "1.2.3", "7..5", "inf", "nan", "1e3", "+5", "-", ".", "5 0"})
        EXPECT_FALSE(editing::amountEntryOk(QString::fromUtf8(bad))) << bad;
}
