/*
 * Drives a technician's visit to one job through the window, then reads the server's tables to see
 * what arrived. Both tests run the same steps through runDay and the same checks through
 * expectOnServer. Online the checks follow the day directly; offline the synchronisation is
 * started from the window in between, and the checks wait for its end.
 */
#include "app/shell.h"
#include "core/myglobal.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "workday.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::Driver;

namespace {

struct WholeDay : ::testing::Test {
    // The user name is global and outlives a test, so it is cleared before the next one logs in.
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    // A failed ASSERT in here leaves runDay alone, not the test that called it; a caller that must
    // stop then has to ask HasFatalFailure.
    static void runDay(Driver& d, Workday& day) {
        for (const scenario::Step& step : day.steps()) {
            const bool done = step.run();
            // Posted events, such as layout requests, are delivered before the picture is taken,
            // and the picture comes before the check, so a failed step leaves one too.
            QCoreApplication::sendPostedEvents();
            d.screenshot(QStringLiteral("day-") + QLatin1String(step.name));
            ASSERT_TRUE(done) << step.name;
        }
    }

    // What the server holds of the day's work on its job, table by table.
    static void expectOnServer(const Workday& day, bool online) {
        const auto on = [&](const char* sql) {
            return day.onServer(QString::fromLatin1(sql).arg(dayJob)).toStdString();
        };
        // Both columns are joined into one text, so accepted and completed are checked together; a
        // null in either would make the whole null and fail.
        EXPECT_EQ(on("select Accepted || StatusCode from ServCard where ServCardID = %1"), "1COMPLETE");
        EXPECT_EQ(on("select Workperf from ServCard where ServCardID = %1"),
                  "Replaced the zone valve; heating and hot water back.");
        EXPECT_EQ(on("select group_concat(ChkResult, ',') from (select ChkResult from SevChkList where ServCardID = "
                     "%1 and CheckSeq between 9 and 11)"),
                  "Yes,Yes,Yes")
            << "the safety questions";
        // A null answer and an empty one both count as open here, and none may be left.
        EXPECT_EQ(on("select count(*) from SevChkList where ServCardID = %1 and coalesce(ChkResult, '') = ''"), "0");
        EXPECT_EQ(on("select count(*) from SevChkList where ServCardID = %1 and ChkResult = '12'"), "1");
        EXPECT_EQ(on("select count(*) from Time where Servcardid = %1 and Employeeid = 'TECH1' and Type = 'TRAVEL'"),
                  "1")
            << "the quick time's travel";
        EXPECT_EQ(
            on("select Start || '-' || Finish || ' ' || Hours from Time where Servcardid = %1 and Type = 'NORMAL'"),
            "09:00-10:30 1.5");
        // 1.5 hours at 95.00 make 142.5. The online flag only words the failure message; the
        // expected values are the same in both modes.
        EXPECT_EQ(on("select Total from Time where Servcardid = %1 and Type = 'NORMAL'"), "142.5")
            << "an hour and a half at the normal rate of 95.00, " << (online ? "online" : "on the device");
        EXPECT_EQ(on("select Productid || ' ' || Qty || ' ' || total from SevDetl where Servcardid = %1"),
                  "FLT-200 2.0 78.0");
        EXPECT_EQ(on("select Productid || ' ' || SerialNum || ' ' || Location from SevItems where ServCardID = %1 and "
                     "SerialNum = 'SN-BLOCKB-01'"),
                  "UNIT-BLR30 SN-BLOCKB-01 Block B plant room");
        // QString::arg has no escape for a percent sign, so both stay in the query; LIKE reads
        // them as two wildcards, which match what one would.
        EXPECT_EQ(on("select count(*) from linkdoc where servcardid = %1 and fname like 'zone-valve%%'"), "1");
        // The receipt carries the amount paid, beside the payment record online; the device's payment is the
        // receipt itself.
        EXPECT_EQ(on("select paidamt from cash where servcardid = %1"), "50.0");
        EXPECT_EQ(on("select signedby from signature where nkey = %1 and type = 'SERVCARD'"), "Helen Stroud");
    }
};

} // namespace

TEST_F(WholeDay, OnlineATechnicianCompletesTheJobAndTheServerHoldsEachPartOfTheVisit) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    runDay(d, day);
    expectOnServer(day, true);
}

TEST_F(WholeDay, OfflineTheSameVisitReachesTheServerAtTheSynchronisation) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, false);
    runDay(d, day);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(d.server().reset());
    EXPECT_EQ(day.onServer(QStringLiteral("select StatusCode from ServCard where ServCardID = %1").arg(dayJob)), "NEW")
        << "nothing left the device before the synchronisation";

    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.listView")));
    auto* modules = d.get<QComboBox>(QStringLiteral("HeaderMc.InventoryCB"));
    ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Sync")));
    ASSERT_TRUE(d.press(QStringLiteral("Syn_main.Yes")));
    // The first call is awaited before the end is: straight after the press the synchronisation
    // might not be running yet, and the next wait would pass too early.
    ASSERT_TRUE(Driver::waitFor([&] { return !d.server().calls(QStringLiteral("UpdateQOR")).isEmpty(); }, 15000));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().synchronisation().running() && d.idle(); }, 30000));
    // Choosing Sync changed the module; after the run the box must be back on Jobs by itself.
    EXPECT_EQ(modules->currentText(), QStringLiteral("Jobs"));
    expectOnServer(day, false);
}
