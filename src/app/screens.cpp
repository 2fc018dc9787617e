#include "app/screens.h"

#include "app/loginpanel.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace app {

namespace {
QWidget* page(QStackedWidget* stack, const char* name) {
    auto* w = new QWidget(stack);
    w->setObjectName(QString::fromLatin1(name));
    stack->addWidget(w);
    return w;
}
} // namespace

Screens Screens::build(QWidget* window) {
    Screens s;
    s.root = new QWidget(window);
    s.root->setObjectName(QStringLiteral("appRoot"));
    s.root->setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(s.root);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    s.HeaderMc = new frame::HeaderBar(s.root);
    layout->addWidget(s.HeaderMc);
    s.content = new QStackedWidget(s.root);
    s.content->setObjectName(QStringLiteral("content"));
    layout->addWidget(s.content, 1);
    s.main_grid = page(s.content, "main_grid");
    s.dgWithInfo = page(s.content, "dgWithInfo");
    s.allAsScreen = page(s.content, "allAsScreen");
    s.allTask = page(s.content, "allTask");
    s.noRecord = new QLabel(QObject::tr("No record found"), s.main_grid);
    s.noRecord->setObjectName(QStringLiteral("noRecord"));
    s.noRecord->setProperty("muted", true);
    s.noRecord->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(s.main_grid))->addWidget(s.noRecord);

    // Covers, the lowest first: busy indicators lie over the screens, boxes over those.
    s.grid_pre = new frame::BusyIndicator(s.content, QStringLiteral("grid_pre"));
    s.tab_preloader_mc = new frame::BusyIndicator(s.content, QStringLiteral("tab_preloader_mc"));
    s.all_preloader_mc = new frame::BusyIndicator(s.content, QStringLiteral("all_preloader_mc"));
    s.login_mc = new LoginPanel(s.root);
    s.preloader_mc = new frame::BusyIndicator(s.root, QStringLiteral("preloader_mc"));
    s.sessionWindow = new frame::ConfirmBox(s.root, QStringLiteral("sessionWindow"), QStringLiteral("sessionNotice"),
                                            QStringLiteral("btn"), frame::ConfirmBox::Buttons::OkOnly);
    s.sessionWindow->myTxt()->setText(
        QObject::tr("Your login session has expired. Please log in again to go on working."));
    s.confirm_main = new frame::ConfirmBox(s.root, QStringLiteral("confirm_main"), QStringLiteral("confimr_dig"),
                                           QStringLiteral("confirm_ok"), frame::ConfirmBox::Buttons::OkCancel);
    s.confirm_complete =
        new frame::ConfirmBox(s.root, QStringLiteral("confirm_complete"), QStringLiteral("confimr_dig"),
                              QStringLiteral("confirm_ok"), frame::ConfirmBox::Buttons::OkCancel);
    s.confirm_main_message =
        new frame::ConfirmBox(s.root, QStringLiteral("confirm_main_message"), QStringLiteral("confimr_dig_message"),
                              QStringLiteral("confirm_ok_message"), frame::ConfirmBox::Buttons::OkOnly);
    s.SettingScreen = new SettingsPanel(s.root);
    return s;
}

} // namespace app
