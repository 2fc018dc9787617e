/*
 * Logs in and takes pictures of the window at two sizes, then with a message and with the
 * preloader shown; only the login is asserted.
 */
#include "app/loginpanel.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "support/driver.h"
#include <QSignalSpy>
#include <gtest/gtest.h>
TEST(Shot, Header) {
    testsupport::Driver d;
    // Made before the login, since a spy counts only the signals emitted after it exists.
    QSignalSpy jobCentre(&d.shell(), &app::Shell::jobCentreRequested);
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    ASSERT_TRUE(testsupport::Driver::waitFor([&] { return jobCentre.count() == 1; }));
    d.shell().screens().login_mc->hide();
    d.shell().screens().preloader_mc->hide();
    // The condition never holds, so this waits out its 800 ms.
    testsupport::Driver::waitFor([] { return false; }, 800);
    d.client().window().resize(1280, 800);
    d.screenshot(QStringLiteral("header-1280"));
    d.client().window().resize(1024, 600);
    testsupport::Driver::waitFor([] { return false; }, 200);
    d.screenshot(QStringLiteral("header-1024"));
    d.shell().screens().confirm_main_message->ask(QStringLiteral("Unable to connect to Varnock server"));
    d.screenshot(QStringLiteral("message-1024"));
    // Put away first, so the busy picture shows the preloader without the message.
    d.shell().screens().confirm_main_message->hide();
    d.shell().screens().preloader_mc->show();
    d.screenshot(QStringLiteral("busy-1024"));
}
