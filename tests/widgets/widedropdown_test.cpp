/*
 * Opens a combo box prepared by widenDropDown in a shown window and checks the width, place and
 * backdrop of its list, with 10 entries and with 11, the count at which the backdrop is expected
 * to appear.
 */
#include "widgets/widedropdown.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct Case {
    int entries;
    bool backdrop;
};

class WideDropDownTest : public ::testing::TestWithParam<Case> {};

TEST_P(WideDropDownTest, ALongListOpensWideAtItsPlaceOverTheBackdropAndClosesWithIt) {
    QWidget window;
    window.resize(1024, 600);
    auto* combo = new QComboBox(&window);
    combo->setFixedWidth(150);
    new QVBoxLayout(&window);
    window.layout()->addWidget(combo);
    window.layout()->setAlignment(combo, Qt::AlignLeft);
    for (int i = 0; i < GetParam().entries; ++i)
        combo->addItem(QStringLiteral("Entry %1").arg(i));
    widgets::widenDropDown(combo);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    combo->showPopup();
    // Qt puts the view inside a container that is the actual popup window, so size and place are
    // read from the parent.
    QWidget* popup = combo->view()->parentWidget();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->width(), combo->screen()->geometry().width() / 3);
    auto* backdrop = window.findChild<QWidget*>(QStringLiteral("black"));
    EXPECT_EQ(backdrop != nullptr && backdrop->isVisible(), GetParam().backdrop);
    if (GetParam().backdrop) {
        EXPECT_EQ(popup->pos(), window.mapToGlobal(QPoint(235, 30)));
    }

    combo->hidePopup();
    // The pointer found before closing is read again, so the backdrop has to outlive hidePopup,
    // hidden rather than deleted on the spot.
    EXPECT_FALSE(backdrop != nullptr && backdrop->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Entries, WideDropDownTest, ::testing::Values(Case{10, false}, Case{11, true}));

} // namespace
