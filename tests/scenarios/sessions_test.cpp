#include "app/shell.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "widgets/grid.h"

#include <QApplication>
#include <QMap>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {

// The client's live objects by class: those under the application, the controller, the shell, the job
// screens and every window.
QMap<QString, int> liveObjects(Driver& d) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QList<QObject*> roots{qApp, &d.client(), &d.shell(), &d.shell().jobScreens()};
    for (QWidget* w : QApplication::topLevelWidgets())
        roots << w;
    QSet<QObject*> live;
    for (QObject* root : roots) {
        live << root;
        for (QObject* o : root->findChildren<QObject*>())
            live << o;
    }
    QMap<QString, int> counts;
    for (QObject* o : live)
        ++counts[QString::fromLatin1(o->metaObject()->className())];
    return counts;
}

QString grown(const QMap<QString, int>& before, const QMap<QString, int>& after) {
    QStringList lines;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (it.value() != before.value(it.key()))
            lines << it.key() + QLatin1Char(' ') + QString::number(before.value(it.key())) + QStringLiteral(" -> ") +
                         QString::number(it.value());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()))
            lines << it.key() + QStringLiteral(" gone");
    return lines.join(u'\n');
}

bool logIn(Driver& d) {
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    return Driver::waitFor([&] { return d.shell().jobScreens().centre().model().rowCount() > 0; });
}

bool openAndReturn(Driver& d) {
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    QTest::keyClick(centre.grid()->table(), Qt::Key_Return);
    return Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.jobNum")); }) && d.quiet() &&
           d.click(QStringLiteral("HeaderMc.listView")) &&
           Driver::waitFor([&] { return d.visible(QStringLiteral("main_grid.jobListDg")); }) && d.quiet();
}

} // namespace

// A day of openings and logins must not leave widgets, calls or timers behind: each opening and each
// session holds the same objects as the one before.
TEST(Sessions, OpeningsAndLoginsLeaveNoObjectsBehind) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    ASSERT_TRUE(logIn(d));
    // The first openings build the record screens and fill the list's pop-ups.
    ASSERT_TRUE(openAndReturn(d));
    ASSERT_TRUE(openAndReturn(d));
    const QMap<QString, int> settled = liveObjects(d);

    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(openAndReturn(d));
    EXPECT_EQ(grown(settled, liveObjects(d)).toStdString(), "") << "after more openings";

    QSignalSpy started(&d.client(), &app::MainController::sessionStarted);
    ASSERT_TRUE(d.click(QStringLiteral("HeaderMc.logoutBtn")));
    ASSERT_TRUE(started.wait(10000));
    ASSERT_TRUE(logIn(d));
    ASSERT_TRUE(openAndReturn(d));
    ASSERT_TRUE(openAndReturn(d));
    EXPECT_EQ(grown(settled, liveObjects(d)).toStdString(), "") << "after a new login";
}
