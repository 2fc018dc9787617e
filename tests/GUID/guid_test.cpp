/*
 * Checks the identifiers in two ways: a known seed must give a known digest, and repeated calls
 * must give distinct, well-formed results.
 */
#include "GUID/guid.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

using guid::GUID;

TEST(Guid, IsTheFirst32DigitsOfTheSeedsDigestInGroups) {
    // SHA-1 of "abc" is A9993E364706816ABA3E25717850C26C9CD0D89D; its last 8 digits are dropped.
    EXPECT_EQ(GUID::fromSeed(QStringLiteral("abc")), QStringLiteral("A9993E36-4706-816A-BA3E-25717850C26C"));
}

TEST(Guid, CallsInTheSameMillisecondGiveWellFormedDistinctIds) {
    // The clock stands still, so the time cannot be what tells the thousand ids apart.
    const core::ManualClock frozen(QDateTime::fromMSecsSinceEpoch(1709600000000));
    const QRegularExpression shape(QRegularExpression::anchoredPattern(
        QStringLiteral("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}")));
    QSet<QString> ids;
    for (int i = 0; i < 1000; ++i) {
        const QString id = GUID::create(frozen);
        ASSERT_EQ(id.size(), 36);
        ASSERT_TRUE(shape.match(id).hasMatch()) << id.toStdString();
        ids.insert(id);
    }
    // A set drops duplicates, so one repeated id would leave fewer than 1000.
    EXPECT_EQ(ids.size(), 1000);
    EXPECT_EQ(GUID::create().size(), 36);
}
