#include "widgets/theme.h"

#include <QIcon>
#include <gtest/gtest.h>

using namespace widgets;

// Qt's pixmap cache keeps what each icon draws under that icon's key: every screen of every session
// asking for "save" must get the same icon, or each login leaves another copy of each image behind.
TEST(ThemeIcons, OneIconPerNameAndColourForTheWholeRun) {
    const QIcon save = theme::icon(QStringLiteral("save"));
    ASSERT_FALSE(save.isNull());
    EXPECT_EQ(theme::icon(QStringLiteral("save")).cacheKey(), save.cacheKey());
    EXPECT_NE(theme::icon(QStringLiteral("cancel")).cacheKey(), save.cacheKey());

    const QIcon light = theme::icon(QStringLiteral("save"), theme::accentText);
    ASSERT_FALSE(light.isNull());
    EXPECT_EQ(theme::icon(QStringLiteral("save"), theme::accentText).cacheKey(), light.cacheKey());
    EXPECT_NE(light.cacheKey(), save.cacheKey());
    EXPECT_NE(theme::icon(QStringLiteral("save"), theme::accent).cacheKey(), light.cacheKey());

    EXPECT_TRUE(theme::icon(QStringLiteral("no-such-icon")).isNull());
    EXPECT_TRUE(theme::icon(QStringLiteral("no-such-icon"), theme::accentText).isNull());
}
