/*
 * Works the time entry form against the fixture's local database, from the presets of a new entry
 * through sums, checks and save to the list behind the form. Tests set combos and line edits and
 * send activated or textEdited by hand, then look at the page, the stored Time row and the tab's
 * rows. Rates, cost centres and the customer's default type come from database rows; permissions,
 * stamps and the last default types come from the session. SetUp hands over package and job before
 * it opens the screen, and tests that change the job do so again.
 */
#include "dbLayer/fixture.h"
#include "editing/listrecordtab.h"
#include "screenfixture.h"
#include "timematerials/timeentry.h"
#include "timematerials/timepage.h"
#include "timematerials/timescreen.h"
#include "widgets/datefield.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using timematerials::TimePage;
using timematerials::TimeScreen;

namespace {

// The Time tab offline on job 120 of customer C1 billed to B1: normal time 90 an hour.
struct TimeOffline : dbtest::DbTest, tmtest::Screens {
    TimePage* page = new TimePage(nullptr);
    editing::ListRecordTab* tab = nullptr;
    std::unique_ptr<TimeScreen> screen;
    jobrecord::JobPackage package;

    void SetUp() override {
        dbtest::DbTest::SetUp();
        database = m_db.get();
        session.deploymentType = QStringLiteral("Device");
        session.logged_EMP_ID = {tmtest::row({{"employeeid", "TECH1"}, {"name", "Robin"}}),
                                 tmtest::row({{"employeeid", "TECH2"}, {"name", "Sam"}})};
        session.codes.dp_Array[0] = {tmtest::row({{"codeid", "CC-B"}, {"codetext", "Billing"}}),
                                     tmtest::row({{"codeid", "CC-E"}, {"codetext", "Engineers"}})};
        put(QStringLiteral("Code"), {{QStringLiteral("type"), "Labour Type"},
                                     {QStringLiteral("CodeID"), "NORMAL"},
                                     {QStringLiteral("codeval"), "90"}});
        // Only TECH2 gets an employee row with a cost centre. TECH1 has none, so the bill-to
        // customer's CC-B shows for him, and the two codes tell which source was used.
        put(QStringLiteral("Customer"), {{QStringLiteral("customerid"), "B1"}, {QStringLiteral("costcentre"), "CC-B"}});
        put(QStringLiteral("Employ"),
            {{QStringLiteral("employeeid"), "TECH2"}, {QStringLiteral("costcentre"), "CC-E"}});
        editing::ListRecordTab::Options o;
        o.gridName = QStringLiteral("timeDG");
        o.recordName = QStringLiteral("timeDetails");
        o.gridFields = timematerials::timeentry::listFields({});
        // The tab is built around the page and the screen on both, so page, tab and screen have to
        // be created in this order.
        tab = new editing::ListRecordTab(&window, o, page);
        screen = std::make_unique<TimeScreen>(*page, *tab, services, timematerials::TimeContext{});
        package.online = false;
        package.key = {records::JobId{120}, {}, {}};
        package.slot(jobrecord::JobPackage::JobRow) = {
            tmtest::row({{"employeeid", "TECH1"}, {"deflabtype", "NORMAL"}})};
        package.offQuickEntry = {tmtest::row({{"onsitetype", "NORMAL"}})};
        jobrecord::JobContext job;
        // The entry is stored under this customer, while the cost centre is preset from BillCust;
        // two different ids keep the roles apart.
        job.myCusId = QStringLiteral("C1");
        job.BillCust = QStringLiteral("B1");
        job.myTaxCode = QStringLiteral("GST");
        screen->setPackage(package, job);
        screen->open();
    }
    // Looks an entry up by its shown text, where Screens::choose goes by the data. Here too
    // activated is sent by hand, because setting the index from code does not emit it, and the
    // screen's sums depend on it.
    static void pick(QComboBox* combo, const QString& text) {
        const int index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
};

} // namespace

TEST_F(TimeOffline, ANewEntryIsPresetWorkedOutAndSavedOnce) {
    screen->add();
    EXPECT_EQ(page->empId->currentData().toString(), u"TECH1") << "the job's employee";
    EXPECT_EQ(page->labourType->currentData().toString(), u"NORMAL") << "the on-site leg's type";
    EXPECT_EQ(page->rateTxt->text(), u"90");
    EXPECT_EQ(page->costCentre->currentData().toString(), u"CC-B") << "the bill-to customer's";
    // A new entry takes its day from the manual clock.
    EXPECT_EQ(page->dateTxt->text(), u"05-Mar-2024");

    // 09:15 to 10:45 at 90: 1.5 hours, 135.
    pick(page->Time0, QStringLiteral("09"));
    pick(page->Time1, QStringLiteral("15"));
    pick(page->Time2, QStringLiteral("10"));
    pick(page->Time3, QStringLiteral("45"));
    // The three figures differ in format: hours are padded to 01.50, billed hours stay 1.5, and
    // the total has two decimals, 1.5 x 90 = 135.00.
    EXPECT_EQ(page->hourTxt->text(), u"01.50");
    EXPECT_EQ(page->billTxt->text(), u"1.5");
    EXPECT_EQ(page->totTxt->text(), u"135.00");

    // The entries of this combo join name and id with a bar.
    pick(page->empId, QStringLiteral("Sam | TECH2"));
    EXPECT_EQ(page->costCentre->currentData().toString(), u"CC-E") << "another employee brings his own";

    screen->save();
    const core::Rows rows = db().getData(QStringLiteral("select * from Time"));
    ASSERT_EQ(rows.size(), 1);
    const core::Row& r = rows.first();
    EXPECT_EQ(r.value(u"start") + u'-' + r.value(u"finish"), u"09:15-10:45");
    // The row holds other forms than the page: 135 for the shown 135.00, and further down
    // 05-03-2024 for 05-Mar-2024.
    EXPECT_EQ(r.value(u"total"), u"135");
    EXPECT_EQ(r.value(u"employeeid"), u"TECH2");
    EXPECT_EQ(r.value(u"account"), u"CC-E");
    EXPECT_EQ(r.value(u"date"), u"05-03-2024");
    EXPECT_EQ(r.value(u"customerid"), u"C1");
    // A good save ends adding and opens the row under its stored seq, which is why the second save
    // below updates instead of inserting.
    EXPECT_FALSE(screen->adding());
    EXPECT_EQ(tab->openKey(), r.value(u"seq")) << "the new entry opens";
    EXPECT_EQ(page->dateTxt->text(), u"05-Mar-2024") << "its stored date shows again";
    // Stored as worked out, 01.50; shown again as the server's entries read.
    EXPECT_EQ(r.value(u"hours"), u"01.50");
    EXPECT_EQ(page->hourTxt->text(), u"1.50");
    ASSERT_EQ(tab->rows().size(), 1);
    EXPECT_EQ(tab->rows().first().value(u"Hours"), u"1.50");

    // An edit of the rate keeps the full hours; the update writes the same row.
    page->rateTxt->setText(QStringLiteral("0.125"));
    Q_EMIT page->rateTxt->textEdited(page->rateTxt->text());
    // 1.5 x 0.125 is 0.1875. The expected 0.18 means the total is cut after two decimals, as
    // rounding would give 0.19.
    EXPECT_EQ(page->totTxt->text(), u"0.18");
    screen->save();
    EXPECT_EQ(db().getData(QStringLiteral("select count(*) as n from Time")).first().value(u"n"), u"1");
    EXPECT_EQ(value(QStringLiteral("select rate || ' ' || total from Time")), u"0.125 0.18");
    ASSERT_EQ(tab->rows().size(), 1);
    EXPECT_EQ(tab->rows().first().value(u"Total"), u"0.18") << "the list behind the form shows the update";
    EXPECT_EQ(tab->openKey(), r.value(u"seq")) << "and the entry stays open";
}

TEST_F(TimeOffline, AFinishBeforeItsStartInTheHourIsRefused) {
    screen->add();
    pick(page->Time0, QStringLiteral("09"));
    pick(page->Time1, QStringLiteral("45"));
    pick(page->Time2, QStringLiteral("09"));
    pick(page->Time3, QStringLiteral("15"));
    // 09:45 to 09:15 would be minus half an hour; the form shows 0 instead of a negative figure.
    EXPECT_EQ(page->hourTxt->text(), u"0");
    screen->save();
    // Only the presence of a message is checked, not its words. The form stays in adding mode, so
    // the times can be corrected and saved.
    EXPECT_FALSE(message->text().isEmpty());
    EXPECT_EQ(db().getData(QStringLiteral("select * from Time")).size(), 0);
    EXPECT_TRUE(screen->adding());

    pick(page->labourType, QString());
    // The finish is now 09:59, after the start, so the time check passes and the empty labour type
    // is what stops the save.
    pick(page->Time3, QStringLiteral("59"));
    screen->save();
    EXPECT_EQ(message->text(), timematerials::noLabourTypeText);
}

TEST_F(TimeOffline, ADateTypedInPartOrWronglyOrAFigureThatIsNoNumberIsRefused) {
    // 31-Feb-2024 has the right shape, so only a look at the calendar can turn it down. The last
    // case has a good date, which leaves the figure with two points as the cause.
    const struct {
        const char* date;
        const char* bill;
        QString refusal;
    } cases[] = {
        {"12-05", "1", QStringLiteral("Please enter valid date")},
        {"05-Mar-202", "1", QStringLiteral("Please enter valid date")},
        {"31-Feb-2024", "1", QStringLiteral("Please enter valid date")},
        {"05-Mar-2024", "1.2.3", QStringLiteral("An error has occured")},
    };
    for (const auto& c : cases) {
        screen->add();
        // Empties the box, so a message left by the case before cannot pass for this one's.
        message->ask({});
        page->dateTxt->setText(QString::fromLatin1(c.date));
        page->billTxt->setText(QString::fromLatin1(c.bill));
        Q_EMIT page->billTxt->textEdited(page->billTxt->text());
        screen->save();
        EXPECT_EQ(message->text(), c.refusal) << c.date << " " << c.bill;
        EXPECT_TRUE(db().getData(QStringLiteral("select * from Time")).isEmpty()) << c.date << " " << c.bill;
    }

    // The placeholder is no date, and ".00" is a figure.
    screen->add();
    pick(page->Time2, QStringLiteral("10"));
    page->dateTxt->setText(QStringLiteral("Select Date"));
    page->billTxt->setText(QStringLiteral(".00"));
    Q_EMIT page->billTxt->textEdited(page->billTxt->text());
    screen->save();
    const core::Rows rows = db().getData(QStringLiteral("select date from Time"));
    ASSERT_EQ(rows.size(), 1) << message->text().toStdString();
    // The placeholder is stored as an empty text, while a date typed in part is refused.
    EXPECT_EQ(rows.first().value(u"date"), u"");
}

TEST_F(TimeOffline, DeleteAsksAndNeedsTheRight) {
    // The presets alone are enough for an entry that can be saved, so no times are picked.
    screen->add();
    screen->save();
    ASSERT_EQ(tab->rows().size(), 1);
    using Kind = editing::DeleteCheck::Kind;
    // The right hangs on CheckDelTime, and unset counts as no. It is read at each call, so the
    // second check passes on the same screen.
    editing::DeleteCheck check = screen->deleteCheck();
    EXPECT_EQ(check.kind, Kind::Refused);
    EXPECT_EQ(check.message, timematerials::noDeleteTimeText);
    session.config.CheckDelTime = QStringLiteral("TRUE");
    check = screen->deleteCheck();
    ASSERT_EQ(check.kind, Kind::Ask);
    // The key is the row's seq, in the form that removeRecord takes below.
    EXPECT_EQ(check.key, value(QStringLiteral("select seq from Time"))) << "the chosen entry";

    // The database refuses: its words show and the entry stays listed.
    exec(QStringLiteral("create trigger kept before delete on Time begin select raise(abort, 'Entry locked'); end"));
    // The trigger aborts the delete in the database. The list may drop an entry only when the
    // database has done so, hence both are counted afterwards.
    screen->removeRecord(check.key);
    EXPECT_TRUE(confirm->text().contains(u"Entry locked")) << confirm->text().toStdString();
    EXPECT_EQ(tab->rows().size(), 1);
    EXPECT_EQ(db().getData(QStringLiteral("select * from Time")).size(), 1);
    exec(QStringLiteral("drop trigger kept"));

    // The same key still works after the failed try. With the list empty, deleteCheck then answers
    // NoRecord, although the right is still given.
    screen->removeRecord(check.key);
    EXPECT_TRUE(tab->rows().isEmpty());
    EXPECT_EQ(screen->deleteCheck().kind, Kind::NoRecord);
}

TEST_F(TimeOffline, ANewEntryWithoutTheLegsTypeTakesTheCustomersAndATypeChangeKeepsTypedHours) {
    // OT gets a rate other than NORMAL's 90, so the rate on the form also tells which type was
    // taken.
    put(QStringLiteral("Code"), {{QStringLiteral("type"), "Labour Type"},
                                 {QStringLiteral("CodeID"), "OT"},
                                 {QStringLiteral("codeval"), "120"}});
    // C1 offers OT. The job row below no longer has a default type and the leg's type is cleared,
    // which makes the customer the next source asked.
    put(QStringLiteral("Customer"), {{QStringLiteral("customerid"), "C1"}, {QStringLiteral("deflabtype"), "OT"}});
    package.slot(jobrecord::JobPackage::JobRow) = {tmtest::row({{"employeeid", "TECH1"}})};
    package.offQuickEntry.clear();
    jobrecord::JobContext job;
    job.myCusId = QStringLiteral("C1");
    job.BillCust = QStringLiteral("B1");
    screen->setPackage(package, job);
    screen->add();
    EXPECT_EQ(page->labourType->currentData().toString(), u"OT") << "the customer's type";
    EXPECT_EQ(page->rateTxt->text(), u"120");

    // Neither leg, job nor customer: the system's type, else the standard one.
    put(QStringLiteral("Customer"), {{QStringLiteral("customerid"), "C2"}});
    // C2 has a row but no default type in it, so the customer is asked and gives nothing.
    job.myCusId = QStringLiteral("C2");
    screen->setPackage(package, job);
    // In the first round both settings are filled and the system's NORMAL wins; in the second the
    // system's is empty and TRAVEL is left.
    for (const auto& [system, standard, expected] :
         {std::tuple{"NORMAL", "TRAVEL", "NORMAL"}, std::tuple{"", "TRAVEL", "TRAVEL"}}) {
        session.config.SystemDefLabType_config = QString::fromLatin1(system);
        session.config.DefaultStandardLabourType_config = QString::fromLatin1(standard);
        screen->add();
        EXPECT_EQ(page->labourType->currentData().toString(), QString::fromLatin1(expected)) << system;
    }

    // 09:00 to 10:00 worked out, then 3 hours typed: another type changes rate and total, not the hours.
    pick(page->Time0, QStringLiteral("09"));
    // The minutes stay as add left them. They are the same on both sides, so 9 to 10 makes exactly
    // 01.00.
    pick(page->Time2, QStringLiteral("10"));
    EXPECT_EQ(page->hourTxt->text(), u"01.00");
    page->hourTxt->setText(QStringLiteral("3"));
    Q_EMIT page->hourTxt->textEdited(page->hourTxt->text());
    // The typed 3 no longer matches the picked times. Working the hours out again from 09:00 to
    // 10:00 would turn it back into 01.00, so a type change may renew only rate and total.
    pick(page->labourType, QStringLiteral("Normal Time | NORMAL"));
    EXPECT_EQ(page->hourTxt->text(), u"3");
    EXPECT_EQ(page->rateTxt->text(), u"90");
    // The total is billed hours times rate, not the hours field times rate, so the expected figure
    // is worked out from whatever billTxt shows.
    EXPECT_EQ(page->totTxt->text(), QString::number(page->billTxt->text().toDouble() * 90));
    screen->save();
    EXPECT_EQ(value(QStringLiteral("select hours || ' ' || rate from Time")), u"3 90");
}

TEST_F(TimeOffline, TheCommentIsStampedOncePerEditAndAPhraseFollowsTheStamp) {
    // The first setting turns stamping on; the other three add date, time and user to the stamp.
    // TRUE and true both count as on.
    session.config.Stamp_Time_config = QStringLiteral("TRUE");
    session.config.DateStamp_config = QStringLiteral("true");
    session.config.TimeStamp_config = QStringLiteral("true");
    session.config.UStamp_config = QStringLiteral("true");
    screen->add();
    const int before = edits;
    // The click goes to the viewport because that is the widget where a QPlainTextEdit receives
    // its mouse events. The stamp's time is unpadded, 9:5, unlike the 09:05 on the quick time
    // legs.
    QTest::mouseClick(page->memoNotes->viewport(), Qt::LeftButton);
    EXPECT_EQ(page->memoNotes->toPlainText(), u"05-Mar-2024 9:5 TECH1 ");
    EXPECT_GT(edits, before) << "the stamp starts the edit";
    // A second click within the same edit must leave the text alone, or the comment would collect
    // a stamp per click.
    QTest::mouseClick(page->memoNotes->viewport(), Qt::LeftButton);
    pick(page->SRCmb, QStringLiteral("Arrived"));
    pick(page->SRCmb, QStringLiteral("left"));
    EXPECT_EQ(page->memoNotes->toPlainText(), u"05-Mar-2024 9:5 TECH1 Arrived on siteLeft site\n")
        << "the phrase right after the stamp stands on its line, a later one closes its line";

    screen->save();
    // The save has ended the edit, so this click stamps again. The stamp starts on a new line, and
    // as the old text already closed with a line break, an empty line lies between.
    QTest::mouseClick(page->memoNotes->viewport(), Qt::LeftButton);
    EXPECT_EQ(page->memoNotes->toPlainText(),
              u"05-Mar-2024 9:5 TECH1 Arrived on siteLeft site\n\n05-Mar-2024 9:5 TECH1 ")
        << "the next edit is stamped again";
    // With stamping off the three part settings, still true, have no effect.
    session.config.Stamp_Time_config = QStringLiteral("false");
    screen->add();
    QTest::mouseClick(page->memoNotes->viewport(), Qt::LeftButton);
    EXPECT_TRUE(page->memoNotes->toPlainText().isEmpty());
}

TEST_F(TimeOffline, WithQuickTimeAddAndDeleteComeBackOnTheSignaturePageOnly) {
    session.config.UseQuickTime_config = QStringLiteral("TRUE");
    // SetUp opened the screen before the setting was on, so it is opened again for the buttons to
    // follow it.
    screen->open();
    EXPECT_FALSE(header->addBtn->isEnabled());
    EXPECT_FALSE(header->deleteBtn->isEnabled());
    // Clicking time3 enables both buttons and clicking time2 disables adding again, so the header
    // follows the page in view and does not keep what the last page allowed.
    QTest::mouseClick(page->time3, Qt::LeftButton);
    EXPECT_TRUE(header->addBtn->isEnabled());
    EXPECT_TRUE(header->deleteBtn->isEnabled());
    QTest::mouseClick(page->time2, Qt::LeftButton);
    EXPECT_FALSE(header->addBtn->isEnabled());
}

// The record's package is the one the list reads and keeps: equipment the Job Equipment tab read again is
// offered on a new entry, and the entries read again after a save stay in the record's own package.
TEST_F(TimeOffline, TheRecordsPackageHoldsTheEquipmentOfferedAndTheEntriesReadAgain) {
    // A copy that stands for the record's own package. After keepIn the screen reads it through
    // the first callback and puts fresh rows into it through the second.
    jobrecord::JobPackage record = package;
    screen->keepIn([&record]() -> const jobrecord::JobPackage& { return record; },
                   [&record](jobrecord::JobPackage::Slot slot, core::Rows rows) { record.slot(slot) = rows; });
    // Set after keepIn and with no further setPackage, so the item can reach the form only if add
    // reads the package through the callback.
    record.slot(jobrecord::JobPackage::Equipment) = {tmtest::row({{"seq", "31"}, {"productid", "PUMP-7"}})};

    screen->add();
    EXPECT_GE(page->equipment_CB->findText(QStringLiteral("PUMP-7")), 0) << "the item added since the job opened";
    pick(page->Time0, QStringLiteral("09"));
    pick(page->Time2, QStringLiteral("10"));
    // The combo shows the productid, while the entry stores the equipment's seq: PUMP-7 becomes 31
    // in esiseq.
    pick(page->equipment_CB, QStringLiteral("PUMP-7"));
    screen->save();
    // The Time slot was not filled by the test, so this row got there through the second callback
    // when the list was read again after the save.
    ASSERT_EQ(record.slot(jobrecord::JobPackage::Time).size(), 1);
    EXPECT_EQ(record.slot(jobrecord::JobPackage::Time).first().value(u"esiseq"), u"31");
    EXPECT_EQ(screen->heldRows().size(), 1);
}
