#include "widgets/theme.h"
#include "widgets/widedropdown.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTest>
#include <QVBoxLayout>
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

// A drop-down list's rows are chosen by a finger like any button: a short list and a long (wide) one
// alike, under the application's own style sheet.
TEST(ThemeDropDowns, EveryRowOfAListTakesAFinger) {
    const QString before = qApp->styleSheet();
    qApp->setStyleSheet(theme::styleSheet());
    for (const int entries : {3, 14}) {
        QWidget window;
        window.resize(1024, 600);
        auto* combo = new QComboBox(&window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(combo);
        for (int i = 0; i < entries; ++i)
            combo->addItem(QStringLiteral("Entry %1").arg(i));
        widgets::widenDropDown(combo);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        combo->showPopup();
        ASSERT_TRUE(combo->view()->isVisible());
        const QRect row = combo->view()->visualRect(combo->model()->index(1, 0));
        EXPECT_GE(row.height(), theme::touchTarget) << entries << " entries";
        combo->hidePopup();
    }
    qApp->setStyleSheet(before);
}

// A text area keeps the height its form gave it once the style sheet styles it, then styles it again (as
// a change of state does): the fields below it stay where a finger found them.
TEST(ThemeTextAreas, KeepTheirHeightWhenStyledAgain) {
    QWidget window;
    window.setStyleSheet(theme::styleSheet());
    auto* layout = new QVBoxLayout(&window);
    auto* area = new QPlainTextEdit(&window);
    area->setMinimumHeight(96);
    layout->addWidget(area);
    layout->addStretch();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    area->style()->unpolish(area);
    area->style()->polish(area);
    EXPECT_GE(area->minimumHeight(), 96);
}
