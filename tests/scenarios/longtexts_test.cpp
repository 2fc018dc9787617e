#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "joblist/recordview.h"
#include "jobrecord/jobframe.h"
#include "support/driver.h"
#include "widgets/grid.h"
#include "widgets/tabgroup.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using testsupport::Driver;

namespace {

// A started job of TECH1's with time entries and part lines.
const QString longJob = QStringLiteral("10414");

// The server's fields that a technician's screens show on one line, each made very long.
const char* const longFieldsSql[] = {
    "update ServCard set JobName = ?1 where ServCardID = 10414",
    "update ServCard set Company = ?1 where ServCardID = 10414",
    "update Customer set orgname = ?1 where CustomerID in (select SiteID from ServCard where ServCardID = 10414)",
    "update Time set TScomment = ?1 where Servcardid = 10414",
    "update SevDetl set Descrip = ?1 where Servcardid = 10414",
    "update Code set codetext = ?1 where type = 'Labour Type' and CodeID = 'NORMAL'",
    "update Code set codetext = ?1 where type = 'Status Code' and CodeID = 'COMMENCED'",
    "update Labels set Label = ?1 where Tab in ('Job', 'Time') and Label in ('Job Name', 'Comment')",
    "update Labels set Label = ?1 where Tab in ('Status', 'Hra')",
    "update chkrgrp set result = ?1 where resultgrp = 'YESNO' and result = 'No'",
    "update Code set codetext = ?1 where type = 'Payment Type' and CodeID = 'CASH'",
};

QString longText(qsizetype size) {
    QString text;
    text.reserve(size);
    while (text.size() < size)
        text += QStringLiteral("Long text from the server. ");
    text.truncate(size);
    return text;
}

// The longest the event loop is held between two ticks of a timer, as a finger would find it.
class Pauses {
public:
    Pauses() {
        m_tick.setInterval(20);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.elapsed() - m_last);
            m_last = m_clock.elapsed();
        });
        m_clock.start();
        m_tick.start();
    }
    // The longest pause since the last call.
    qint64 take() {
        QCoreApplication::processEvents();
        const qint64 longest = std::max(m_longest, m_clock.elapsed() - m_last);
        m_longest = 0;
        m_last = m_clock.elapsed();
        return longest;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    QTimer m_tick;
};

struct LongTexts : ::testing::Test {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// A job whose name, customer, site, time comment, part description, labour type, status and two captions
// are megabytes long: the technician opens the list, the job, each tab and a record of each list, as on a tablet. The
// window keeps answering and fits, and a Save of the job keeps its name whole on the server.
TEST_F(LongTexts, EveryScreenAnswersFitsAndASaveKeepsTheWholeText) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    QWidget& window = d.client().window();
    window.resize(1024, 600);
    constexpr qsizetype size = 3'000'000;
    {
        db::Connection server(d.server().databasePath());
        const QString text = longText(size);
        for (const char* sql : longFieldsSql) {
            db::Statement s(server, QString::fromLatin1(sql));
            s.run({text});
        }
    }
    Pauses pauses;
    // Whole, such texts held the window for minutes. The sanitizers' build runs the client's own code many
    // times slower, beside the other tests: reading the job list takes it seconds.
#if defined(__SANITIZE_ADDRESS__)
    constexpr qint64 longestPause = 15000;
#else
    constexpr qint64 longestPause = 3000;
#endif
    const auto expectAnswersAndFits = [&](const QString& where) {
        d.quiet(2000);
        EXPECT_LT(pauses.take(), longestPause) << where.toStdString() << ": the window stopped answering";
        EXPECT_LE(window.minimumSizeHint().width(), 1024) << where.toStdString() << ": wider than the window";
        d.screenshot(QStringLiteral("long-texts-%1").arg(where.toLower().replace(u' ', u'-').replace(u'/', u'-')));
    };
    joblist::JobCentre& centre = d.shell().jobScreens().centre();
    d.logIn(QStringLiteral("TECH1"), QStringLiteral("demo"), true);
    ASSERT_TRUE(Driver::waitFor([&] { return centre.model().rowCount() > 0 && d.idle(); }, 60000));
    expectAnswersAndFits(QStringLiteral("list"));
    ASSERT_TRUE(d.type(QStringLiteral("HeaderMc.searchjob"), longJob));
    QTest::keyClick(d.find(QStringLiteral("HeaderMc.searchjob")), Qt::Key_Return);
    ASSERT_TRUE(Driver::waitFor(
        [&] {
            return d.visible(QStringLiteral("HeaderMc.jobNum")) &&
                   d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text() == longJob && d.idle();
        },
        60000));
    expectAnswersAndFits(QStringLiteral("job"));
    const auto* name = d.get<QLabel>(QStringLiteral("joblist_jn"));
    ASSERT_TRUE(name);
    EXPECT_TRUE(name->text().startsWith(u"Long text from the server.") && name->text().endsWith(u'\u2026'))
        << "the job's name does not say that it was cut: " << name->text().left(200).toStdString();

    jobrecord::JobFrame& frame = d.shell().jobScreens().record().frame();
    const struct {
        widgets::TabGroup* group;
        jobrecord::JobFrame::Main main;
    } groups[] = {{frame.jobTabs, jobrecord::JobFrame::Job},
                  {frame.jobDetailTabs, jobrecord::JobFrame::JobDetails},
                  {frame.equipmentTabs, jobrecord::JobFrame::JobCompletion}};
    for (const auto& g : groups) {
        QTest::mouseClick(frame.tabMc->button(g.main), Qt::LeftButton);
        for (int i = 0; i < g.group->count(); ++i) {
            QAbstractButton* tab = g.group->button(i);
            if (!tab->isVisible())
                continue;
            QTest::mouseClick(tab, Qt::LeftButton);
            Driver::waitFor([&] { return d.idle(); }, 60000);
            const QString shown = frame.innerTab();
            expectAnswersAndFits(shown);
            // A record of each list, in its form: the comment, the description, the labour type.
            for (const char* list : {"timeDG", "partDG"}) {
                auto* grid = d.get<widgets::Grid>(QString::fromLatin1(list));
                if (!grid || !grid->isVisible())
                    continue;
                ASSERT_GT(grid->view()->rowCount(), 0) << list;
                ASSERT_TRUE(grid->selectKey(grid->view()->keyAt(0)));
                QTest::keyClick(grid->table(), Qt::Key_Return);
                Driver::waitFor([&] { return d.idle(); }, 60000);
                expectAnswersAndFits(shown + QStringLiteral(" record"));
            }
        }
    }

    // A checklist answer and a payment type show their first part in the drop-down, and their Saves send
    // them whole.
    const QString longEntry = QStringLiteral("Long text from the server.");
    const auto saveShown = [&](const QString& where) {
        expectAnswersAndFits(where);
        ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }))
            << where.toStdString();
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
        ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }, 60000))
            << where.toStdString() << ": not saved";
    };
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb1")) && d.press(QStringLiteral("jobTabs.tb5")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle(); }, 60000));
    bool answered = false;
    for (int row = 0; !answered && d.clickRow(QStringLiteral("checkDG"), row); ++row) {
        Driver::waitFor([&] { return d.idle(); }, 60000);
        answered = d.choose(QStringLiteral("yNo"), longEntry);
    }
    ASSERT_TRUE(answered) << "no question offers the long answer";
    saveShown(QStringLiteral("checklist answer"));
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb3")) && d.press(QStringLiteral("equipmentTabs.tb1")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle(); }, 60000));
    ASSERT_TRUE(d.choose(QStringLiteral("paymentTab.pTypeCmb"), longEntry));
    ASSERT_TRUE(d.type(QStringLiteral("paymentTab.aPaid"), QStringLiteral("50")));
    saveShown(QStringLiteral("payment type"));
    {
        db::Connection server(d.server().databasePath());
        db::Statement saved(server, QStringLiteral("select (select max(length(ChkResult)) from SevChkList where "
                                                   "ServCardID = %1), (select max(length(paytype)) from Payment "
                                                   "where servcardid = %1)")
                                        .arg(longJob));
        ASSERT_TRUE(saved.step());
        EXPECT_EQ(saved.text(0).toLongLong(), size) << "the checklist answer was cut by its Save";
        EXPECT_EQ(saved.text(1).toLongLong(), size) << "the payment type was cut by its Save";
    }

    // The Job tab's Save sends the name it shows in part: the server keeps it whole.
    ASSERT_TRUE(d.press(QStringLiteral("tabMc.tb1")) && d.press(QStringLiteral("jobTabs.tb2")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle(); }, 60000));
    ASSERT_TRUE(d.press(QStringLiteral("jobPage.d1")));
    ASSERT_TRUE(d.type(QStringLiteral("jobPage.ordernumbe"), QStringLiteral("WO-77")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.visible(QStringLiteral("HeaderMc.saveBtn")); }));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }, 60000));
    expectAnswersAndFits(QStringLiteral("job saved"));
    db::Connection server(d.server().databasePath());
    db::Statement saved(server, QStringLiteral("select OrderNumbe, length(JobName) from ServCard where ServCardID = ") +
                                    longJob);
    ASSERT_TRUE(saved.step());
    EXPECT_EQ(saved.text(0).toStdString(), "WO-77");
    EXPECT_EQ(saved.text(1).toLongLong(), size) << "the job's name was cut by its Save";
}
