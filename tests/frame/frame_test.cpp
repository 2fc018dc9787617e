#include "frame/boxes.h"
#include "frame/confirmdispatch.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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
        dispatch.deleteSelectedTab = [this] { ++deletes; };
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

TEST_F(Window, OkActsOnTheTextShownAndTheDeleteOnlyForItsButton) {
    dispatch.messageType = QStringLiteral("deleteBtn");
    box->ask(ConfirmDispatch::deleteQuestion);
    QTest::mouseClick(box->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(deletes, 0);
    EXPECT_EQ(dispatch.messageType, QStringLiteral("deleteBtn")) << "Cancel leaves the pending action";
    box->ask(ConfirmDispatch::deleteQuestion);
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    EXPECT_EQ(deletes, 1);
    EXPECT_TRUE(dispatch.messageType.isEmpty());
    EXPECT_FALSE(box->isVisible());

    // The same question raised by anything but a Delete button deletes nothing.
    box->ask(ConfirmDispatch::deleteQuestion);
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    EXPECT_EQ(deletes, 1);
    // A text written differently is only closed.
    int saves = 0;
    dispatch.onOk(ConfirmDispatch::unsavedWarning, [&] { ++saves; });
    box->ask(ConfirmDispatch::unsavedWarning + QStringLiteral(" "));
    QTest::mouseClick(box->okButton(), Qt::LeftButton);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(editHeaders, 3) << "every OK while editing brings the edit header back";
}
