#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/headerbar.h"
#include "frame/syncdialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace frame;

namespace {
struct Window : ::testing::Test {
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    ConfirmBox* box = new ConfirmBox(&window, QStringLiteral("confirm_main"), QStringLiteral("confimr_dig"),
                                     QStringLiteral("confirm_ok"), ConfirmBox::Buttons::OkCancel);
    int editHeaders = 0;
    int deletes = 0;
    ConfirmDispatch dispatch{*box, [] { return true; }, [this] { ++editHeaders; }, [] {}};
    void SetUp() override {
        window.resize(800, 600);
        window.show();
    }
};
} // namespace

TEST_F(Window, ACoverStopsTheKeyboardBeneathIt) {
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab"));
    box->ask(QStringLiteral("Are you sure?"));
    QTest::keyClicks(field, QStringLiteral("cd"));
    EXPECT_EQ(field->text(), QStringLiteral("ab"));
    EXPECT_FALSE(field->hasFocus());
    box->hide();
    QTest::keyClicks(field, QStringLiteral("e"));
    EXPECT_EQ(field->text(), QStringLiteral("abe"));
}

// A box and a busy mark over a field, in whichever order they come and go: when both are gone the keyboard is
// back in the field, with its text as typed.
TEST_F(Window, TheKeyboardComesBackToTheFieldFromBeneathABoxAndABusyMark) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const bool boxFirst : {true, false})
        for (const bool boxGoesFirst : {true, false}) {
            SCOPED_TRACE(std::string(boxFirst ? "box, then busy mark" : "busy mark, then box") +
                         (boxGoesFirst ? "; the box goes first" : "; the busy mark goes first"));
            BusyIndicator busy(&window, QStringLiteral("tab_preloader_mc"));
            busy.hide();
            field->clear();
            field->setFocus();
            QTest::keyClicks(field, QStringLiteral("ab"));
            if (boxFirst) {
                box->ask(QStringLiteral("The upload goes on without it."));
                busy.show();
            } else {
                busy.show();
                box->ask(QStringLiteral("The upload goes on without it."));
            }
            Cover& first = boxGoesFirst ? static_cast<Cover&>(*box) : busy;
            Cover& last = boxGoesFirst ? static_cast<Cover&>(busy) : *box;
            first.hide();
            EXPECT_FALSE(field->hasFocus()) << "a cover still lies over the field";
            last.hide();
            ASSERT_EQ(QApplication::focusWidget(), field);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C);
            EXPECT_EQ(field->text(), QStringLiteral("abc"));
        }
}

// Several reads hold one busy indicator: one read's answer never uncovers another still out, a read whose
// answer is dropped untold lets go as its call goes, and Cancel takes it down whatever still comes.
TEST_F(Window, ABusyIndicatorStaysUpUntilEveryReadItHoldsHasEnded) {
    BusyIndicator busy(&window, QStringLiteral("tab_preloader_mc"));
    busy.hide();
    std::function<void()> signatures = busy.holdUntil([] {});
    auto invoice = std::make_unique<std::function<void()>>(busy.holdUntil([] {}));
    EXPECT_TRUE(busy.isVisible());
    bool upInAnswer = false;
    std::function<void()> startsAnother = busy.holdUntil([&] {
        *invoice = busy.holdUntil([] {}); // the answer sends a read of its own
        upInAnswer = busy.isVisible();
    });
    signatures();
    EXPECT_TRUE(busy.isVisible()) << "an answer uncovered reads still out";
    startsAnother();
    EXPECT_TRUE(upInAnswer);
    busy.hide(); // what raised it itself is over: the reads still hold it
    EXPECT_TRUE(busy.isVisible());
    invoice.reset(); // its call was deleted unanswered
    EXPECT_FALSE(busy.isVisible()) << "a dropped answer left the indicator up";
    signatures(); // an answer told twice lowers nothing more
    EXPECT_FALSE(busy.isVisible());

    std::function<void()> late = busy.holdUntil([] {});
    busy.show();
    QTest::mouseClick(busy.cancelButton(), Qt::LeftButton);
    busy.hide(); // as the window's Cancel does for every indicator
    EXPECT_FALSE(busy.isVisible());
    std::function<void()> next = busy.holdUntil([] {});
    late();
    EXPECT_TRUE(busy.isVisible()) << "an answer given up on lowered a read sent since";
    next();
    EXPECT_FALSE(busy.isVisible());
}

TEST_F(Window, OkActsOnTheTextShownAndTheDeleteOnlyOnWhatItsQuestionNamed) {
    int named = 0;
    dispatch.askDelete([this] { ++deletes; });
    QTest::mouseClick(box->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(dispatch.messageType, QStringLiteral("deleteBtn")) << "Cancel leaves the pending action";
    // The cancelled question's record is not deleted by a later OK of the same words.
    box->ask(ConfirmDispatch::deleteQuestion);
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    EXPECT_EQ(deletes, 0);

    dispatch.askDelete([this] { ++deletes; });
    dispatch.askDelete([&named] { ++named; }); // asked again, the question names another record
    EXPECT_TRUE(box->isVisible());
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(deletes, 0);
    EXPECT_TRUE(dispatch.messageType.isEmpty());
    EXPECT_FALSE(box->isVisible());

    // The same words asked without naming a record delete nothing.
    dispatch.messageType = QStringLiteral("deleteBtn");
    box->ask(ConfirmDispatch::deleteQuestion);
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    EXPECT_EQ(named, 1);
    // A text written differently is only closed.
    int saves = 0;
    dispatch.onOk(ConfirmDispatch::unsavedWarning, [&] { ++saves; });
    box->ask(ConfirmDispatch::unsavedWarning + QStringLiteral(" "));
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(editHeaders, 4) << "every OK while editing brings the edit header back";
}

// A double tap on Save: its second half lands on the button that took Save's place, which waits a
// double tap's interval before it takes a tap; a Save under way takes no tap of Save or Add at all.
TEST(HeaderButtons, AButtonJustShownAndASaveUnderWayTakeNoTap) {
    QWidget window;
    auto* header = new HeaderBar(&window);
    window.resize(1280, 200);
    header->resize(1280, 200);
    qint64 now = 1000;
    header->setTapClock([&] { return now; });
    bool underWay = false;
    header->setSaveUnderWay([&] { return underWay; });
    header->arrangeRecordButtons({header->saveBtn, header->cancelBtn});
    window.show();
    int saves = 0;
    int adds = 0;
    QObject::connect(header->saveBtn, &QPushButton::clicked, [&] {
        ++saves;
        header->arrangeRecordButtons({header->addBtn, header->deleteBtn});
    });
    QObject::connect(header->addBtn, &QPushButton::clicked, [&] { ++adds; });
    const auto tap = [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); };

    now += HeaderBar::settleMs;
    tap(header->saveBtn);
    ASSERT_EQ(saves, 1);
    tap(header->addBtn);
    QTest::mouseDClick(header->addBtn, Qt::LeftButton, {}, header->addBtn->rect().center());
    header->addBtn->setFocus();
    QTest::keyClick(header->addBtn, Qt::Key_Space);
    now += HeaderBar::settleMs - 1;
    tap(header->addBtn);
    EXPECT_EQ(adds, 0) << "Add appeared in Save's place a moment ago";
    now += 1;
    tap(header->addBtn);
    EXPECT_EQ(adds, 1);

    // Shown a long time ago, but a Save is under way.
    header->arrangeRecordButtons({header->addBtn, header->saveBtn});
    now += HeaderBar::settleMs;
    underWay = true;
    tap(header->saveBtn);
    tap(header->addBtn);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(adds, 1);
    underWay = false;
    tap(header->saveBtn);
    EXPECT_EQ(saves, 2) << "the Save's end lets the next tap through";
}

// A box that comes up under the finger: its buttons wait a double tap's interval before they take a tap,
// whether they came up with the box or in the place of another while it was shown.
TEST(BoxButtons, AButtonJustComeUpTakesNoTap) {
    QWidget window;
    window.resize(800, 600);
    window.show();
    qint64 now = 1000;
    const core::TapClock before = core::setTapClock([&] { return now; });
    auto* box = new ConfirmBox(&window, QStringLiteral("confirm_main"), QStringLiteral("confimr_dig"),
                               QStringLiteral("confirm_ok"), ConfirmBox::Buttons::OkCancel);
    auto* dialog = new SyncDialog(&window);
    int oks = 0;
    int closes = 0;
    QObject::connect(box, &ConfirmBox::okPressed, [&] { ++oks; });
    QObject::connect(dialog->closeButton(), &QPushButton::clicked, [&] { ++closes; });
    const auto tap = [](QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); };

    box->ask(QStringLiteral("Delete this record?"));
    now += TapGuard::settleMs - 1;
    tap(box->okButton());
    EXPECT_EQ(oks, 0) << "Yes came up a moment ago";
    now += 1;
    tap(box->okButton());
    EXPECT_EQ(oks, 1);
    box->hide();
    box->ask(QStringLiteral("Delete this record?"));
    tap(box->okButton());
    EXPECT_EQ(oks, 1) << "shown again, it is new again";

    dialog->present(true, QStringLiteral("Synchronising Data"), false);
    now += TapGuard::settleMs;
    dialog->present(true, QStringLiteral("An error has occured"), true);
    tap(dialog->closeButton());
    EXPECT_EQ(closes, 0) << "Close took Logout's place a moment ago";
    now += TapGuard::settleMs;
    tap(dialog->closeButton());
    EXPECT_EQ(closes, 1);
    core::setTapClock(before);
}

// What is told stays over a busy mark whichever came up first: a busy mark never lies over the
// synchronisation's progress or a box, nor the progress over a box. Over a panel, such as the login
// panel at a login, the busy mark still comes up, and a panel over anything shown before it.
TEST(CoverStack, WhatIsToldStaysOverABusyMarkWhicheverCameUpFirst) {
    enum Kind { Busy, Progress, Box, Panel };
    struct Case {
        Kind first;
        Kind second;
        Kind onTop;
    };
    const Case cases[] = {
        {Busy, Progress, Progress}, {Progress, Busy, Progress}, {Progress, Box, Box}, {Box, Progress, Box},
        {Box, Busy, Box},           {Panel, Busy, Busy},        {Busy, Panel, Panel}, {Progress, Panel, Panel},
    };
    const char* names[] = {"busy", "progress", "box", "panel"};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(names[c.first]) + " then " + names[c.second]);
        QWidget window;
        window.resize(800, 600);
        window.show();
        auto* busy = new BusyIndicator(&window, QStringLiteral("preloader_mc"));
        auto* progress = new SyncDialog(&window);
        auto* box = new ConfirmBox(&window, QStringLiteral("confirm_main_message"), QStringLiteral("confimr_dig"),
                                   QStringLiteral("confirm_ok"), ConfirmBox::Buttons::OkOnly);
        auto* panel = new Cover(&window, Qt::white);
        Cover* covers[] = {busy, progress, box, panel};
        for (Cover* cover : covers)
            cover->hide();
        const auto bringUp = [&](Kind k) {
            if (k == Progress)
                progress->present(true, QStringLiteral("Synchronizing Data..."), false);
            else if (k == Box)
                box->ask(QStringLiteral("The upload goes on without it."));
            else
                covers[k]->show();
        };
        bringUp(c.first);
        bringUp(c.second);
        Cover* top = covers[c.onTop];
        Cover* beneath = covers[c.onTop == c.first ? c.second : c.first];
        QWidget* hit = window.childAt(window.rect().center());
        EXPECT_TRUE(hit == top || top->isAncestorOf(hit)) << "the centre shows " << hit->objectName().toStdString();
        EXPECT_TRUE(Cover::blocks(beneath)) << "the keyboard reaches the cover beneath";
        EXPECT_FALSE(Cover::blocks(top)) << "the keyboard does not reach the cover on top";
    }
}
