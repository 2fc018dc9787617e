/*
 * Checks how the three legs of a visit, travel to, on site and travel from, are saved: a finished
 * leg becomes a row in Time, and what is still open stays in the job's one QuickTime row. The
 * tests build legs with leg(), pass them with the shared m_job through save(), and then read both
 * tables back. Rates and steps come from the Code rows made in SetUp, so the expected bills follow
 * from those. The last test covers the step before this, turning the tab's XML document into legs.
 */
#include "fixture.h"

using namespace dbtest;
using records::JobId;
using records::QuickTimeLeg;

// Job 120 at priority P1; labour types TRAVEL (60 an hour) and ONSITE (90 an hour, 15-minute steps).
class QuickTimeSave : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        put(QStringLiteral("Code"), {{QStringLiteral("type"), "Labour Type"},
                                     {QStringLiteral("CodeID"), "TRAVEL"},
                                     {QStringLiteral("codeval"), "60"}});
        put(QStringLiteral("Code"), {{QStringLiteral("type"), "Labour Type"},
                                     {QStringLiteral("CodeID"), "ONSITE"},
                                     {QStringLiteral("codeval"), "90"},
                                     {QStringLiteral("increment"), "15"}});
        // No Priority Code row exists for P1 in this fixture, and the legs are still charged at
        // the rate of their labour type.
        m_job.priority = QStringLiteral("P1");
        m_job.customerId = QStringLiteral("C1");
        m_job.billCustomer = QStringLiteral("B1");
        m_job.stage = 2;
        m_job.taxCode = QStringLiteral("GST");
        m_job.taxRate = QStringLiteral("10");
    }

    static QuickTimeLeg leg(int which, const char* type, const char* start, const char* finish) {
        QuickTimeLeg l;
        l.leg = which;
        l.type = QString::fromLatin1(type);
        l.start = QString::fromLatin1(start);
        l.finish = QString::fromLatin1(finish);
        // Finished means that type, start and finish are all filled in. The times are not
        // compared, so a finish before its start still passes as finished here and is left for the
        // save to judge.
        l.finished = !l.start.isEmpty() && !l.finish.isEmpty() && !l.type.isEmpty();
        l.note = QStringLiteral("leg %1").arg(which);
        l.employeeId = QStringLiteral("TECH1");
        // The key names the job alone; the stage expected in the Time entry is the 2 from m_job.
        l.key = {JobId{120}, {}, {}};
        l.latStart = QStringLiteral("-31.95");
        l.longStart = QStringLiteral("115.86");
        // An open leg has no end position yet, just as it has no finish time.
        if (l.finished) {
            l.latEnd = QStringLiteral("-32.00");
            l.longEnd = QStringLiteral("115.90");
        }
        return l;
    }

    dbLayer::QuickTimes::Saved save(const QList<QuickTimeLeg>& legs) {
        return db().quickTimes().save_QuickTime_Offline(legs, m_job);
    }
    // value(0) gives a default Row when the job has none, so tests that expect blanks also check a
    // filled field or the row count.
    core::Row stored() { return db().quickTimes().QuickTimeRetrieve(JobId{120}).value(0); }

    dbLayer::QuickTimes::OpenJob m_job;
};

TEST_F(QuickTimeSave, AFinishedLegBecomesATimeEntryAndTheOpenOnesAreKept) {
    const auto saved =
        save({leg(0, "TRAVEL", "08:00", "08:30"), leg(1, "ONSITE", "08:30", ""), leg(2, "TRAVEL", "", "")});
    ASSERT_TRUE(saved.status.ok()) << saved.status.error.toStdString();
    const core::Rows entries = db().getData(QStringLiteral("select * from Time"));
    ASSERT_EQ(entries.size(), 1);
    const core::Row& e = entries[0];
    // Entries made here are numbered downwards from -1, which keeps them apart from downloaded
    // ones with positive numbers.
    EXPECT_EQ(e.value(u"seq"), QStringLiteral("-1"));
    // Hours are stored as padded text with two decimals, while bill is a plain number; half an
    // hour at 60 gives the total of 30.
    EXPECT_EQ(e.value(u"hours"), QStringLiteral("00.50"));
    EXPECT_EQ(e.value(u"rate"), QStringLiteral("60"));
    EXPECT_EQ(e.value(u"bill"), QStringLiteral("0.5"));
    EXPECT_EQ(e.value(u"total"), QStringLiteral("30"));
    EXPECT_EQ(e.value(u"date"), QStringLiteral("05-03-2024"));
    EXPECT_EQ(e.value(u"customerid"), QStringLiteral("C1"));
    EXPECT_EQ(e.value(u"stage"), QStringLiteral("2"));
    EXPECT_EQ(e.value(u"taxrate"), QStringLiteral("10"));
    EXPECT_EQ(e.value(u"tscomment"), QStringLiteral("leg 0"));
    // The entry takes its start and end positions from the same leg; one field of each is checked.
    EXPECT_EQ(e.value(u"lat_s") + u' ' + e.value(u"long_e"), QStringLiteral("-31.95 115.90"));
    // In SQLite joining a null gives null, so a null in either column would blank the whole result
    // instead of showing text twice.
    EXPECT_EQ(value(QStringLiteral("select typeof(esiseq) || ':' || esiseq || typeof(Account) || ':' || Account "
                                   "from Time")),
              QStringLiteral("text:text:"))
        << "no equipment item and no cost centre, stored as empty texts";
    EXPECT_EQ(e.value(u"useraction"), QStringLiteral("add"));

    const core::Row row = stored();
    // The joined text is empty only if each field is. While other legs are open, the finished leg
    // loses its type as well.
    EXPECT_EQ(row.value(u"traveltotype") + row.value(u"traveltostart") + row.value(u"traveltolat_s"), QString());
    EXPECT_EQ(row.value(u"onsitetype"), QStringLiteral("ONSITE"));
    EXPECT_EQ(row.value(u"onsitestart"), QStringLiteral("08:30"));
    EXPECT_EQ(row.value(u"onsitenote"), QStringLiteral("leg 1"));
    EXPECT_EQ(row.value(u"onsitelat_s"), QStringLiteral("-31.95"));
    // A leg that has not started keeps its type, ready for use, with a blank start.
    EXPECT_EQ(row.value(u"travelfromtype"), QStringLiteral("TRAVEL"));
    EXPECT_EQ(row.value(u"travelfromstart"), QString());
}

TEST_F(QuickTimeSave, AllLegsFinishedKeepsTheRowWithoutStartsAndNotes) {
    // A row with starts and notes exists beforehand, so the save has something to clear and must
    // not add a second row.
    ASSERT_TRUE(db().quickTimes()
                    .QuickTimeInsert({JobId{120},
                                      {"TRAVEL", "08:00", "", "to", "1", "2"},
                                      {"ONSITE", "08:30", "", "on", "1", "2"},
                                      {"TRAVEL", "11:00", "", "from", "1", "2"}})
                    .ok());
    const auto saved = save(
        {leg(0, "TRAVEL", "08:00", "08:30"), leg(1, "ONSITE", "08:30", "10:20"), leg(2, "TRAVEL", "11:00", "11:45")});
    ASSERT_TRUE(saved.status.ok());
    const core::Rows entries = db().getData(QStringLiteral("select seq, bill from Time order by rowid"));
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].value(u"seq") + entries[1].value(u"seq") + entries[2].value(u"seq"), QStringLiteral("-1-2-3"));
    // 110 minutes are seven steps of 15 and part of an eighth, so 120 minutes are billed.
    EXPECT_EQ(entries[1].value(u"bill"), QStringLiteral("2")) << "1 hour 50 in steps of 15 minutes";
    const core::Row row = stored();
    EXPECT_EQ(count(QStringLiteral("QuickTime")), 1);
    // Once all legs are finished the types stay in the row, unlike the single finished leg in the
    // test before, whose type is cleared.
    EXPECT_EQ(row.value(u"onsitetype"), QStringLiteral("ONSITE"));
    EXPECT_EQ(row.value(u"onsitestart") + row.value(u"onsitenote") + row.value(u"traveltonote"), QString());
}

TEST_F(QuickTimeSave, NothingStartedKeepsTypesNotesAndPosition) {
    ASSERT_TRUE(save({leg(0, "TRAVEL", "", ""), leg(1, "ONSITE", "", ""), leg(2, "TRAVEL", "", "")}).status.ok());
    EXPECT_EQ(count(QStringLiteral("Time")), 0);
    const core::Row row = stored();
    EXPECT_EQ(row.value(u"traveltotype"), QStringLiteral("TRAVEL"));
    EXPECT_EQ(row.value(u"travelfromnote"), QStringLiteral("leg 2"));
    EXPECT_EQ(row.value(u"onsitelong_s"), QStringLiteral("115.86"));
}

TEST_F(QuickTimeSave, AFinishBeforeItsStartKeepsTheLegOpenAndSaysWhy) {
    // The first leg ends half an hour before it starts. The save as a whole still succeeds; the
    // leg is listed in keptOpen and makes no Time entry.
    const auto saved = save({leg(0, "TRAVEL", "09:45", "09:15"), leg(1, "ONSITE", "", ""), leg(2, "TRAVEL", "", "")});
    ASSERT_TRUE(saved.status.ok());
    EXPECT_EQ(saved.keptOpen, QList<int>{0});
    // The length shows that there is a reason to display without tying the test to its wording.
    EXPECT_GE(saved.message.size(), 8);
    EXPECT_EQ(count(QStringLiteral("Time")), 0);
    EXPECT_EQ(stored().value(u"traveltostart"), QStringLiteral("09:45"));
}

TEST_F(QuickTimeSave, ARefusedTimeEntryClearsNoLeg) {
    // One save writes Time and clears legs in QuickTime, so both must succeed or neither. A leg
    // cleared without its entry would lose the hours; an entry without the clearing could be saved
    // twice.
    expectAllOrNothing(
        [&] {
            ASSERT_TRUE(db().quickTimes()
                            .QuickTimeInsert({JobId{120},
                                              {"TRAVEL", "08:00", "", "to", "1", "2"},
                                              {"ONSITE", "08:30", "", "on", "1", "2"},
                                              {"TRAVEL", "", "", "", "1", "2"}})
                            .ok());
        },
        [&] {
            // Two finished legs and an open one make the save touch both tables. The status is
            // returned because the helper judges the outcome.
            return save({leg(0, "TRAVEL", "08:00", "08:30"), leg(1, "ONSITE", "08:30", "09:30"),
                         leg(2, "TRAVEL", "10:00", "")})
                .status;
        },
        {QStringLiteral("Time"), QStringLiteral("QuickTime")});
}

TEST_F(QuickTimeSave, TheTabsDocumentGivesItsLegs) {
    // The first field is a finished leg bound for Time, the second an open one with an empty
    // finish and no position or employee.
    const auto legs = dbLayer::QuickTimes::legsFromXml(QStringLiteral(
        "<data><field><start>08:00</start><finish>08:30</finish><Type>TRAVEL</Type><employeeid>TECH1</employeeid>"
        "<note>a &amp; b</note><servcardid>120</servcardid><table>Time</table><stageseq>4</stageseq>"
        "<varseq>0</varseq><JobType>S</JobType><labtype>0</labtype><Seq>0</Seq><lat_s>1.5</lat_s>"
        "<long_s>2.5</long_s><lat_e>3.5</lat_e><long_e>4.5</long_e></field>"
        "<field><start>08:30</start><finish/><Type>ONSITE</Type><table>EMPTIMER</table><labtype>1</labtype>"
        "<servcardid>120</servcardid><stageseq>4</stageseq><varseq>0</varseq></field></data>"));
    ASSERT_EQ(legs.size(), 2);
    EXPECT_TRUE(legs[0].finished);
    EXPECT_EQ(legs[0].note, QStringLiteral("a & b"));
    // The stage comes from stageseq, and a varseq of 0 equals a key whose last part is left at its
    // default.
    EXPECT_EQ(legs[0].key, (records::JobKey{JobId{120}, records::StageSeq{4}, {}}));
    EXPECT_EQ(legs[0].latEnd, QStringLiteral("3.5"));
    EXPECT_FALSE(legs[1].finished);
    EXPECT_EQ(legs[1].leg, 1);
    // A position missing from the document reads as 0, not as an empty text.
    EXPECT_EQ(legs[1].latStart, QStringLiteral("0"));
}
