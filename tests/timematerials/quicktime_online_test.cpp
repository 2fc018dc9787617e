#include "core/xml.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "screenfixture.h"
#include "support/demoserver.h"
#include "timematerials/quicktimepage.h"
#include "timematerials/quicktimescreen.h"
#include "webservice/webservice.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using timematerials::QuickTimePage;
using timematerials::QuickTimeScreen;

namespace {

// The QuickTime tab logged in on the demo server, on a job whose customer pays the standard rates.
struct QuickOnline : ::testing::Test, tmtest::Screens {
    testsupport::DemoServer server;
    QObject owner;
    QuickTimePage* page = new QuickTimePage(&window);
    std::unique_ptr<QuickTimeScreen> screen;
    qlonglong job = 0;
    int commenced = 0;
    int reloads = 0;

    void SetUp() override {
        ASSERT_TRUE(server.started());
        remote.ServerURL = server.address();
        remote.retryDelay = std::chrono::milliseconds(5);
        remote.recordOpen = [] { return true; };
        ASSERT_TRUE(login());
        session.varUserNam = QStringLiteral("SUPER1");
        job = value(QStringLiteral("SELECT min(ServCardID) AS id FROM ServCard WHERE CustomerID NOT IN "
                                   "(SELECT customerid FROM CustPriceX)"))
                  .toLongLong();
        ASSERT_GT(job, 0);
        timematerials::QuickTimeContext c;
        c.confirm = confirm;
        c.dispatch = &dispatch;
        c.customerId = [] { return QStringLiteral("C1001"); };
        c.workDate = [this] { return commenced ? QStringLiteral("05-Mar-2024") : QStringLiteral("Select Date"); };
        c.reloadJob = [this] { ++reloads; };
        c.commence = [this] { ++commenced; };
        screen = std::make_unique<QuickTimeScreen>(*page, services, c);
        reload();
    }

    bool login() {
        webservice::Webservice client(webservice::descriptionAddress(remote.ServerURL), network);
        std::optional<bool> ok;
        client.makeCallWithCallback(QStringLiteral("Login"),
                                    [&](const webservice::CallOutcome& o) {
                                        ok = o.success && o.response.toString().contains(QLatin1String("xmlseprator"));
                                    },
                                    {QStringLiteral("SUPER1"), QStringLiteral("demo"), true, QStringLiteral("1.72"),
                                     1.69, QStringLiteral("1.72.4")});
        (void)QTest::qWaitFor([&] { return ok.has_value(); }, 10000);
        remote.loginEnded();
        return ok.value_or(false);
    }

    core::Rows query(const QString& sql) {
        std::optional<core::Rows> rows;
        QPointer<remote::webService> call = remote::QORQuery(remote, sql, &owner);
        QObject::connect(call, &remote::webService::onDataLoad, [&, c = call.data()] { rows = c->rows(); });
        (void)QTest::qWaitFor([&] { return rows.has_value() || call.isNull(); }, 10000);
        return rows.value_or(core::Rows{});
    }
    QString value(const QString& sql) {
        const core::Rows rows = query(sql);
        return rows.isEmpty() || rows.first().size() == 0 ? QString() : rows.first().valueAt(0);
    }

    // The job's package read again, as the reload after a save does.
    void reload() {
        std::optional<QString> answer;
        QPointer<remote::webService> call =
            new remote::webService(remote, QStringLiteral("GetJobData"),
                                   {0, 0, job, QStringLiteral("SUPER1"), QStringLiteral("demo"), QString()}, &owner);
        QObject::connect(call, &remote::webService::onDataLoad, [&, c = call.data()] { answer = c->output(); });
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        const QStringList pieces = answer->split(QStringLiteral("xmlseprator"));
        jobrecord::JobPackage package;
        package.key = {records::JobId{job}, {}, {}};
        for (int i = 0; i < pieces.size() && i < jobrecord::JobPackage::SlotCount; ++i)
            package.slots[static_cast<size_t>(i)] = core::xml::parseRows(pieces[i]).value_or(core::Rows());
        screen->setPackage(package, {});
    }

    // Presses a button at a time of day and waits for the save's answer; then the job is read again.
    bool press(QPushButton* button, int hour, int minute) {
        clock.set(QDateTime(QDate(2024, 3, 5), QTime(hour, minute)));
        QSignalSpy saved(screen.get(), &QuickTimeScreen::saved);
        button->click();
        if (!saved.wait(10000))
            return false;
        reload();
        return saved.first().first().toBool();
    }

    QuickTimePage::Leg& leg(int i) { return page->legs[static_cast<size_t>(i)]; }
};

} // namespace

TEST_F(QuickOnline, AVisitFromTravelToTravelBecomesThreeTimeEntries) {
    ASSERT_TRUE(press(leg(0).startButton, 8, 10));
    EXPECT_EQ(commenced, 1) << "the first quick time of a job not commenced commences it";
    EXPECT_EQ(leg(0).start->text(), u"08:10") << "the running timer comes back";
    ASSERT_TRUE(press(leg(1).startButton, 8, 40));
    EXPECT_TRUE(leg(0).start->text().isEmpty()) << "a finished leg is an entry now";
    EXPECT_EQ(leg(1).start->text(), u"08:40");
    ASSERT_TRUE(press(leg(2).startButton, 10, 10));
    ASSERT_TRUE(press(leg(2).finishButton, 10, 55));
    EXPECT_EQ(commenced, 1);

    const core::Rows entries =
        query(QStringLiteral("SELECT Start, Finish, Hours, Rate, Total, Type FROM Time WHERE Servcardid = %1 AND "
                             "Employeeid = 'SUPER1' ORDER BY Start")
                  .arg(job));
    ASSERT_EQ(entries.size(), 3);
    // By hand: 30 minutes of travel at 65.00, 90 on site at 95.00, 45 back at 65.00.
    const struct {
        const char* start;
        const char* finish;
        double hours;
        double rate;
        double total;
        const char* type;
    } expected[] = {{"08:10", "08:40", 0.5, 65, 32.5, "TRAVEL"},
                    {"08:40", "10:10", 1.5, 95, 142.5, "NORMAL"},
                    {"10:10", "10:55", 0.75, 65, 48.75, "TRAVEL"}};
    for (int i = 0; i < 3; ++i) {
        const core::Row& e = entries[i];
        EXPECT_EQ(e.value(u"Start"), QString::fromLatin1(expected[i].start));
        EXPECT_EQ(e.value(u"Finish"), QString::fromLatin1(expected[i].finish));
        EXPECT_DOUBLE_EQ(e.value(u"Hours").toDouble(), expected[i].hours);
        EXPECT_DOUBLE_EQ(e.value(u"Rate").toDouble(), expected[i].rate);
        EXPECT_DOUBLE_EQ(e.value(u"Total").toDouble(), expected[i].total);
        EXPECT_EQ(e.value(u"Type"), QString::fromLatin1(expected[i].type));
    }
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) AS n FROM EMPTIMER WHERE servcardid = %1").arg(job)), u"0");
}

TEST_F(QuickOnline, ASaveWhoseAnswerIsLostLeavesOneEntry) {
    ASSERT_TRUE(press(leg(1).startButton, 9, 0));
    testsupport::DemoBehaviour lost;
    lost.drop = testsupport::DemoBehaviour::Drop::After;
    ASSERT_TRUE(server.script(QStringLiteral("AddQuickTime"), lost));
    EXPECT_FALSE(press(leg(1).finishButton, 9, 45));
    EXPECT_EQ(server.calls(QStringLiteral("AddQuickTime")).size(), 2) << "not sent again";
    EXPECT_EQ(
        value(
            QStringLiteral("SELECT count(*) AS n FROM Time WHERE Servcardid = %1 AND Employeeid = 'SUPER1'").arg(job)),
        u"1");
}
