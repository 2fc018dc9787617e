/*
 * Checks assignments from the inside out: first the functions that work on times, dates and field
 * lists, then the form alone, then the whole tab over the local database and over a server. The
 * tab fixtures put a job key and its assignment rows in the shared package before they build the
 * tab, then show the window and open it. Tests select a row by key, open it with Return, edit the
 * widgets and save, then compare the form with what was stored or sent. The expected stamps rest
 * on a fixed present moment, 5 March 2024 at 09:07:03.
 */
#include "editing/checks.h"
#include "jobrecord/assignmentfields.h"
#include "jobrecord/assignmentform.h"
#include "jobrecord/assignmentstab.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "support/demoserver.h"
#include "tabfixture.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace jobrecord;
namespace as = jobrecord::assignment;
using tabfixture::row;

TEST(AssignmentTimes, DurationAndFinish) {
    // The duration is in decimal hours, so its fraction has to be multiplied by 60: 1.05 is 0.05 x
    // 60 = 3 minutes, not 5. 1.333 gives 19.98, which must round to 20 rather than be cut to 19.
    // An empty text counts as no time.
    struct Case {
        const char* duration;
        int hours, minutes;
    };
    for (const Case& c : {Case{"1.5", 1, 30}, Case{"1.50", 1, 30}, Case{"1.05", 1, 3}, Case{"1.333", 1, 20},
                          Case{"2", 2, 0}, Case{"", 0, 0}}) {
        EXPECT_EQ(as::durationHours(QString::fromLatin1(c.duration)), c.hours) << c.duration;
        EXPECT_EQ(as::durationMinutes(QString::fromLatin1(c.duration)), c.minutes) << c.duration;
    }
    // 10:45 plus half an hour carries into the next hour. 23:30 plus one hour passes midnight and
    // comes back as 0:30, with nothing in the pair to tell that the day changed.
    EXPECT_EQ(as::finishTime(10, 45, QStringLiteral("0.50")), std::make_pair(11, 15));
    EXPECT_EQ(as::finishTime(23, 30, QStringLiteral("1.00")), std::make_pair(0, 30));
    // A stamp has no leading zeros, while dateTime() keeps the two digits it is given. With an
    // empty date dateTime() still returns the time part, from the T on.
    EXPECT_EQ(as::stampOf(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3))), u"2024-3-5T9:7:3");
    EXPECT_EQ(as::dateTime(QString(), QStringLiteral("08"), QStringLiteral("00")), u"T08:00:00");
}

TEST(AssignmentSaves, CheckTheDatesAndSendTheirFields) {
    as::Values v;
    // One set of values goes through four combinations: a bad date alone, a bad date with a good
    // completion date, no date with a good completion date, and no date with an impossible one.
    // Only the third passes, so an empty date is accepted but a wrong one in either field is
    // refused.
    v.date = QStringLiteral("bad");
    v.completionDate.clear();
    EXPECT_FALSE(as::allAssignmentDatesPass(v)) << "a bad date is refused with no completion date too";
    v.completionDate = QStringLiteral("05-Mar-2024");
    EXPECT_FALSE(as::allAssignmentDatesPass(v));
    v.date.clear();
    EXPECT_TRUE(as::allAssignmentDatesPass(v));
    v.completionDate = QStringLiteral("99-Mar-2024");
    EXPECT_FALSE(as::allAssignmentDatesPass(v));

    v.date = QStringLiteral("05-Mar-2024");
    v.startHour = QStringLiteral("09");
    v.startMinute = QStringLiteral("30");
    v.completionDate = QStringLiteral("5-Mar-2024");
    v.completionHour = QStringLiteral("14");
    v.completionMinute = QStringLiteral("30");
    v.jobNum = QStringLiteral("121");
    v.stageKey = QStringLiteral("31");
    const remote::FieldList added = as::newAllAssignment(v);
    EXPECT_EQ(added.size(), 14);
    EXPECT_EQ(added.value(u"jobdate"), u"2024-03-05T09:30:00");
    EXPECT_EQ(added.value(u"completed"), u"2024-03-05T14:30:00");
    // The two saves write the completion differently. From 5-Mar-2024 a new assignment sends
    // 2024-03-05, while a change keeps the day first and as typed and turns the month into a
    // number, giving 5-03-2024.
    EXPECT_EQ(as::changedAllAssignment(v).value(u"completed"), u"5-03-2024T14:30:00");
    EXPECT_EQ(as::changedAllAssignment(v).fields().at(7).first, u"servcardid");
    // v.stageKey holds 31, but a Job tab assignment takes its stage from the job key passed in,
    // here 7.
    EXPECT_EQ(as::jobTabAssignment(v, {{{5}, {7}, {0}}, 2, 0}).value(u"stageseq"), u"7");
    EXPECT_EQ(as::changedJobTabAssignment(v).size(), 9);

    // A new row carries who assigned it; the job choice "0" puts it on no job, stage or variation.
    v.jobNum.clear();
    // stageKey still holds 31, yet the stage comes out as 0 together with the job when the job
    // number is empty. The empty duration becomes 0 in a new row; in the changed row below it
    // stays empty.
    const records::Assignment local = as::localAllAssignment(v, -1, true, QStringLiteral("TECH1"));
    EXPECT_EQ(local.key.job.value, 0);
    EXPECT_EQ(local.key.stage.value, 0);
    EXPECT_EQ(local.duration, u"0");
    EXPECT_EQ(local.asgby, u"TECH1");
    EXPECT_EQ(as::localAllAssignment(v, 4, false, {}).duration, u"");
}

TEST(AssignmentGrid, ShowsDatesAndHoursAsTheTechnicianReadsThem) {
    const core::Rows rows = as::tabRows({row({{"seq", "7"},
                                              {"jobdate", "2024-03-05T09:30:00"},
                                              {"duration", "1.5"},
                                              {"completed", "2024-03-06T14:00:00"}}),
                                         row({{"seq", "8"}, {"jobdate", ""}, {"duration", ""}, {"completed", ""}})});
    // The start shows date and time with two spaces between them, the completion its date alone.
    // Hours get two decimals, so 1.5 reads 1.50.
    EXPECT_EQ(rows[0].value(u"JobDate"), u"05-Mar-2024  09:30");
    EXPECT_EQ(rows[0].value(u"Duration"), u"1.50");
    EXPECT_EQ(rows[0].value(u"Completed"), u"06-Mar-2024");
    for (const char16_t* c : {u"JobDate", u"Completed"})
        EXPECT_EQ(rows[1].value(c), u"") << "nothing is shown for what is not there";
    EXPECT_EQ(rows[1].value(u"Duration"), u".00") << "no hours read as the form and the other lists show them";
}

namespace {

// The form in its two kinds, offline and without the tab around it. s is declared first and so
// destroyed last, which keeps the window and the services alive for as long as the forms that were
// given them.
struct Form : ::testing::Test {
    tabfixture::Surroundings s{false};
    std::unique_ptr<AssignmentForm> jobForm;
    std::unique_ptr<AssignmentForm> allForm;

    void SetUp() override {
        ASSERT_TRUE(s.ready());
        // The phrase is in the session before the forms are built; it is then the entry at index 1
        // of noteMemo, which the phrase test chooses.
        s.session.Scripts_LogIn_XML = {row({{"script", "B"}, {"scriptmemo", "Bravo"}})};
        jobForm = std::make_unique<AssignmentForm>(&s.window, AssignmentForm::Kind::JobTab, *s.services);
        allForm = std::make_unique<AssignmentForm>(&s.window, AssignmentForm::Kind::AllAssignments, *s.services);
    }
    // Acts as a user's pick. setCurrentIndex() alone does not emit activated(), so whatever
    // listens to that signal would not run.
    void choose(QComboBox* combo, int index) {
        combo->setCurrentIndex(index);
        Q_EMIT combo->activated(index);
    }
};

} // namespace

TEST_F(Form, LoadsARowIntoEitherFormWithItsFinish) {
    // The finish is the start plus the duration: 09:30 and 1.5 hours make 11:00. In the minute
    // boxes a minute stands four places further on than its value, so 00 is at index 4 and 30 at
    // index 34.
    const core::Row r = row({{"jobdate", "2024-03-05T09:30:00"},
                             {"duration", "1.5"},
                             {"acknowledg", "2024-3-5T9:7:3"},
                             {"completed", "2024-03-05T11:00:00"},
                             {"servcardid", "121"}});
    for (AssignmentForm* f : {jobForm.get(), allForm.get()}) {
        f->load(r);
        EXPECT_EQ(f->duration->text(), u"1.50");
        EXPECT_EQ(f->Time2->currentText(), u"11");
        EXPECT_EQ(f->Time3->currentIndex(), 4);
        EXPECT_EQ(f->Time1->currentIndex(), 34);
        EXPECT_TRUE(f->ack_checkBox->isChecked());
        EXPECT_EQ(f->dateTxt->text(), u"05-Mar-2024");
    }
    EXPECT_EQ(allForm->cdateTxt->text(), u"05-Mar-2024");
    EXPECT_EQ(jobForm->values().completed, u"2024-03-05T11:00:00");
    // Leaving the duration twice keeps one set of entries and the held start.
    jobForm->Time0->setCurrentIndex(3);
    jobForm->changeFTHand();
    jobForm->changeFTHand();
    // There are 24 hours, and 60 minutes with four entries ahead of them; a second fill added to
    // the first would double these counts. The hour set to index 3 above has gone back to the
    // loaded 09.
    EXPECT_EQ(jobForm->Time0->count(), 24);
    EXPECT_EQ(jobForm->Time1->count(), 64);
    EXPECT_EQ(jobForm->Time0->currentText(), u"09");
}

TEST_F(Form, FlagsStampTheMomentAndPhrasesJoinTheNote) {
    jobForm->load(core::Row());
    jobForm->ack_checkBox->click();
    // A tick records the present moment in the unpadded form of stampOf(); the next click empties
    // it again.
    EXPECT_EQ(jobForm->values().acknowledged, u"2024-3-5T9:7:3");
    jobForm->ack_checkBox->click();
    EXPECT_EQ(jobForm->values().acknowledged, u"");
    allForm->load(core::Row());
    allForm->Completed_check->click();
    EXPECT_EQ(allForm->cdateTxt->text(), u"05-Mar-2024");
    // The completion is put together from the date, hour and minute, so the seconds of the moment
    // are lost: 09:07:03 becomes 09:07:00.
    EXPECT_EQ(as::completionValue(allForm->values(), false), u"2024-03-05T09:07:00");
    allForm->Completed_check->click();
    EXPECT_EQ(allForm->cdateTxt->text(), u"");
    EXPECT_EQ(allForm->Time5->currentText(), u"00");

    jobForm->serviceRequ->setPlainText(QStringLiteral("A"));
    allForm->serviceRequ->setPlainText(QStringLiteral("A"));
    choose(jobForm->noteMemo, 1);
    choose(allForm->noteMemo, 1);
    // The two kinds join a phrase differently. The job tab's form adds it directly after the text
    // and ends it with a line break; the other puts the line break in front.
    EXPECT_EQ(jobForm->serviceRequ->toPlainText(), u"ABravo\n");
    EXPECT_EQ(allForm->serviceRequ->toPlainText(), u"A\nBravo");
}

TEST_F(Form, OfflineATimeChangeWorksTheDurationOut) {
    jobForm->load(core::Row());
    QSignalSpy edited(jobForm.get(), &AssignmentForm::edited);
    // A start of 09:00 and a finish of 10:30 give 01.50, with two digits before the point. The
    // plain index changes do not count as edits; the final choice, which emits activated(), does,
    // so edited comes once.
    jobForm->Time0->setCurrentIndex(9);
    jobForm->Time2->setCurrentIndex(10);
    choose(jobForm->Time3, 34);
    EXPECT_EQ(jobForm->duration->text(), u"01.50");
    EXPECT_EQ(edited.count(), 1);
}

TEST_F(Form, ANewAssignmentInheritsNothingOfTheLastOne) {
    // A record is loaded first so that there is something to leave behind. On an empty form the
    // checks would pass without prepareNew() clearing anything.
    jobForm->load(row({{"acknowledg", "2024-3-5T9:7:3"}, {"completed", "x"}, {"statuscode", "DONE"}}));
    jobForm->prepareNew(QStringLiteral("TECH2"), {}, QStringLiteral("500"));
    EXPECT_FALSE(jobForm->ack_checkBox->isChecked());
    EXPECT_FALSE(jobForm->Completed_check->isChecked());
    const as::Values v = jobForm->values();
    EXPECT_EQ(v.acknowledged, u"");
    EXPECT_EQ(v.completed, u"");
    EXPECT_EQ(v.status, u"");
    EXPECT_EQ(v.employee, u"TECH2");
    EXPECT_EQ(jobForm->job->text(), u"500");
}

namespace {

// The tab over the local database, job 500 with two assignments.
struct OfflineAssignments : ::testing::Test {
    tabfixture::Surroundings s{false};
    std::unique_ptr<AssignmentsTab> tab;

    void SetUp() override {
        ASSERT_TRUE(s.ready());
        s.storeLayout(QStringLiteral("Assignment.txt"), {"Employee", "Date"});
        s.storeLayout(QStringLiteral("CAssignment.txt"), {"Employee|true"});
        for (const auto& [seq, emp] : {std::pair{21, "TECH1"}, std::pair{22, "TECH2"}}) {
            // Asgby, ackby and primary get values that the test of a change looks for afterwards.
            // primary is an SQL keyword, hence the brackets around the column name.
            const db::Status put = s.db().QOR_Insert_Query(
                QStringLiteral("insert into Assignment (Seq, ServCardID, Stageseq, Varseq, EmployeeID, Jobdate, "
                               "Duration, Asgby, ackby, [primary]) values (?, 500, 0, 0, ?, "
                               "'2024-03-01T08:00:00', '2', 'BOSS', 'OLD', 'YES')"),
                {seq, emp});
            ASSERT_TRUE(put.ok()) << put.error.toStdString();
        }
        // The key comes first because it selects the rows put into the slot, and the slot is
        // filled before the tab is built and opened.
        s.package.key = records::JobKey{{500}, {0}, {0}};
        s.package.slot(JobPackage::Assignments) = s.db().assignments().AssignmentRetrieveAll(s.package.key);
        tab = std::make_unique<AssignmentsTab>(s.container, *s.services, s.open());
        s.window.show();
        tab->open();
    }
    // Reads the assignment from the database itself, past the form. Where no such row exists
    // value(0) gives an empty row, so an empty seq tells that the assignment is gone.
    core::Row stored(qint64 seq) { return s.db().assignments().AssignmentRetrieve(seq).value(0); }
};

} // namespace

// A date typed impossible or in part, or a duration that is no number, stays shown as typed and is
// refused at Save with its message; nothing garbled is stored, and a good value then is.
TEST_F(OfflineAssignments, ADateOrDurationTypedWrongIsRefusedAndNeverStored) {
    tab->AssDg->selectKey(QStringLiteral("22"));
    QTest::keyClick(tab->AssDg->table(), Qt::Key_Return);
    ASSERT_EQ(tab->shownKey(), u"22");
    // The wrong dates are an impossible day, a year one digit short and a missing separator. Among
    // the wrong durations, 1e3 is a number to many parsers, yet it has to be refused as well.
    const struct {
        QLineEdit* field;
        const char* column;
        QString message;
        QStringList wrong;
        const char* good;
        const char* stored; // as the Saves before left it
        const char* storedGood;
    } cases[] = {
        {tab->form->dateTxt->textField(),
         "jobdate",
         as::enterValidDateText,
         {QStringLiteral("31-02-2024"), QStringLiteral("05-03-202"), QStringLiteral("0503-2024")},
         "05-03-2024",
         "2024-03-01T08:00:00",
         "2024-03-05T08:00:00"},
        {tab->form->duration,
         "duration",
         editing::invalidAmountText,
         {QStringLiteral("1,5"), QStringLiteral("1.2.3"), QStringLiteral("abc"), QStringLiteral("1e3")},
         "1.5",
         "2.00",
         "1.5"},
    };
    // The cases share one row and depend on their order. The duration was inserted as 2, but
    // saving the good date also writes the duration as the form shows it, so the second case finds
    // 2.00. The date's Save changes the day and keeps the time, 08:00.
    for (const auto& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        for (const QString& typed : c.wrong) {
            c.field->clear();
            QTest::keyClicks(c.field, typed);
            // The field neither drops nor corrects characters while they are typed; the refusal
            // waits for Save.
            EXPECT_EQ(c.field->text(), typed);
            EXPECT_EQ(s.saveOffline(*tab), editing::OfflineSave::Held) << typed.toStdString();
            EXPECT_EQ(s.message->text(), c.message) << typed.toStdString();
            EXPECT_EQ(stored(22).value(column), QString::fromLatin1(c.stored)) << typed.toStdString();
            s.message->hide(); // as its OK does
        }
        c.field->clear();
        QTest::keyClicks(c.field, QString::fromLatin1(c.good));
        EXPECT_EQ(s.saveOffline(*tab), editing::OfflineSave::Saved) << c.column;
        EXPECT_EQ(stored(22).value(column), QString::fromLatin1(c.storedGood)) << c.column;
    }
}

TEST_F(OfflineAssignments, AChangeKeepsWhoAssignedItAndAnAddOpensTheNewRow) {
    ASSERT_EQ(tab->rows()->rowCount(), 2);
    EXPECT_EQ(tab->rows()->find(QStringLiteral("21"))->value(u"JobDate"), u"01-Mar-2024  08:00");
    s.shot(QStringLiteral("assignment-offline-grid"));
    tab->AssDg->selectKey(QStringLiteral("22"));
    QTest::keyClick(tab->AssDg->table(), Qt::Key_Return);
    ASSERT_EQ(tab->shownKey(), u"22");
    EXPECT_EQ(widgets::comboValue(tab->form->empId), u"TECH2");
    tab->form->reff->setText(QStringLiteral("R-9"));
    s.saveOffline(*tab);
    // The reference alone was edited. The user is TECH1, so finding BOSS shows that a change does
    // not put the user's name over whoever assigned it; ackby, primary and the start come through
    // untouched too.
    const core::Row changed = stored(22);
    EXPECT_EQ(changed.value(u"reference"), u"R-9");
    EXPECT_EQ(changed.value(u"asgby"), u"BOSS");
    EXPECT_EQ(changed.value(u"ackby"), u"OLD");
    EXPECT_EQ(changed.value(u"primary"), u"YES");
    EXPECT_EQ(changed.value(u"jobdate"), u"2024-03-01T08:00:00");

    tab->add();
    tab->form->duration->clear();
    s.saveOffline(*tab);
    // The row added offline gets seq -1, apart from the positive numbers of the rows inserted
    // above, and the tab stays on it after the Save. Its cleared duration is stored as 0, and its
    // start is the present day at midnight.
    EXPECT_EQ(tab->shownKey(), u"-1");
    const core::Row added = stored(-1);
    EXPECT_EQ(added.value(u"asgby"), u"TECH1");
    EXPECT_EQ(added.value(u"ackby"), u"") << "as the online Save leaves it";
    EXPECT_EQ(added.value(u"duration"), u"0");
    EXPECT_EQ(added.value(u"jobdate"), u"2024-03-05T00:00:00");

    // The database refuses the delete: its words show and the assignment stays.
    ASSERT_TRUE(s.db()
                    .QOR_Insert_Query(QStringLiteral("create trigger kept before delete on Assignment begin "
                                                     "select raise(abort, 'Assignment locked'); end"))
                    .ok());
    // The trigger aborts the delete: SQLite undoes the statement and hands back the text given to
    // raise(), which the message shows under a line of its own.
    tab->remove();
    EXPECT_EQ(s.message->text(), u"An error has occured\nAssignment locked");
    EXPECT_EQ(stored(-1).value(u"seq"), u"-1");
    // The trigger has to go before the second attempt, which then deletes the row and brings the
    // list back to the two it started with.
    ASSERT_TRUE(s.db().QOR_Insert_Query(QStringLiteral("drop trigger kept")).ok());

    tab->remove();
    EXPECT_TRUE(stored(-1).value(u"seq").isEmpty());
    EXPECT_EQ(tab->rows()->rowCount(), 2);
    tab->AssDg->selectKey(QStringLiteral("21"));
    QTest::keyClick(tab->AssDg->table(), Qt::Key_Return);
    s.shot(QStringLiteral("assignment-offline-record"));
}

// The note is read and written with the assignment's details; the More page shows it again, and what is
// written on either page is the note saved.
TEST_F(OfflineAssignments, TheNoteIsOnTheDetailsPageAndTheMorePageShowsItToo) {
    tab->AssDg->selectKey(QStringLiteral("21"));
    QTest::keyClick(tab->AssDg->table(), Qt::Key_Return);
    ASSERT_EQ(tab->shownKey(), u"21");
    ASSERT_TRUE(tab->form->serviceRequ->isVisible()) << "the note is on the details page";
    ASSERT_TRUE(tab->form->noteMemo->isVisible());
    EXPECT_TRUE(tab->form->detail1->isAncestorOf(tab->form->serviceRequ));
    EXPECT_TRUE(tab->form->detail1->label(QStringLiteral("serviceRequ"))->isVisible());
    QTest::mouseClick(tab->form->serviceRequ->viewport(), Qt::LeftButton);
    // Read after the click, so that the rise below comes from the typing and not from entering the
    // box.
    const int before = s.edits;
    QTest::keyClicks(tab->form->serviceRequ, QStringLiteral("Gate code 4411"));
    EXPECT_GT(s.edits, before) << "typing the note starts the edit";

    QTest::mouseClick(tab->pageButtons[1], Qt::LeftButton);
    // moreServiceRequ is a second box that carries the same object name as the one on the details
    // page, so the name alone does not tell them apart.
    QPlainTextEdit* more = tab->form->moreServiceRequ;
    ASSERT_TRUE(more && more->isVisible());
    ASSERT_TRUE(tab->form->moreNoteMemo->isVisible());
    EXPECT_EQ(more->objectName(), u"serviceRequ");
    EXPECT_TRUE(more->toPlainText().contains(u"Gate code 4411")) << "the More page shows the same note";
    s.shot(QStringLiteral("assignment-more-page"));
    QTest::mouseClick(more->viewport(), Qt::LeftButton);
    // The click leaves the cursor where it lands; moving it to the end makes the new text follow
    // the first part.
    more->moveCursor(QTextCursor::End);
    QTest::keyClicks(more, QStringLiteral(", dog"));
    // What is typed on the More page reaches the details box before any Save, so the Save below
    // stores the whole note.
    EXPECT_TRUE(tab->form->serviceRequ->toPlainText().endsWith(u"Gate code 4411, dog"));
    s.saveOffline(*tab);
    EXPECT_TRUE(stored(21).value(u"note").endsWith(u"Gate code 4411, dog"));

    // Another assignment's note shows on both pages.
    ASSERT_TRUE(tab->list->openRow(QStringLiteral("22")));
    // Both boxes have to follow the record. Text left over from 21 in either of them could end up
    // in the note of 22.
    EXPECT_EQ(more->toPlainText(), tab->form->serviceRequ->toPlainText());
    EXPECT_FALSE(more->toPlainText().contains(u"Gate code"));
}

TEST_F(OfflineAssignments, TheListScrollsByItsOwnStepAndTheCompactListLeadsBackToIt) {
    EXPECT_EQ(tabfixture::arrowStep(*tab->list, 13), 200);
    // A double click on the compact list goes back to the grid.
    tabfixture::doubleClickCompact(*tab->list, QStringLiteral("2"));
    EXPECT_FALSE(tab->recordShown());
}

namespace {

// The tab against a server. Answers come through the event loop, so the tests wait up to ten
// seconds for a signal or a state instead of reading the form straight away.
struct OnlineAssignments : ::testing::Test {
    tabfixture::Surroundings s{true};
    std::unique_ptr<AssignmentsTab> tab;

    void SetUp() override {
        ASSERT_TRUE(s.ready());
        s.li->session.retryDelay = std::chrono::milliseconds(20);
        s.session.codes.getCodeId({row({{"type", "Assignment Type"}, {"codeid", "ATT"}, {"codetext", "Attend"}}),
                                   row({{"type", "Assignment Type"}, {"codeid", "FOL"}, {"codetext", "Follow-up"}})});
        // Asks the server for jobs that have an assignment with stage and variation 0 and takes
        // the first one returned, so the tests are not tied to a job number. The spy can be
        // attached after the call because the answer comes through the event loop, which runs in
        // wait().
        auto* job = remote::QORQuery(s.li->session,
                                     QStringLiteral("select servcardid from Assignment where stageseq = 0 and "
                                                    "varseq = 0 group by servcardid having count(*) >= 1"),
                                     &s.window);
        QSignalSpy found(job, &remote::webService::onDataLoad);
        ASSERT_TRUE(found.wait(10000));
        s.package.key = records::JobKey{{job->rows()->value(0).value(u"servcardid").toLongLong()}, {0}, {0}};
        auto* rows = remote::QORQuery(s.li->session, as::tabStatement(s.package.key), &s.window);
        QSignalSpy listed(rows, &remote::webService::onDataLoad);
        ASSERT_TRUE(listed.wait(10000));
        s.package.slot(JobPackage::Assignments) = *rows->rows();
        tab = std::make_unique<AssignmentsTab>(s.container, *s.services, s.open());
        s.window.show();
        QSignalSpy shown(tab.get(), &AssignmentsTab::listed);
        tab->open();
        // The list may be ready before open() returns or only later. wait() sees just the signals
        // that come while it runs, so the count is looked at first.
        ASSERT_TRUE(shown.count() > 0 || shown.wait(10000));
    }
    // The list's first row, opened by Enter; true once its record is in the form.
    bool openFirstRow() {
        QSignalSpy loaded(tab.get(), &AssignmentsTab::recordLoaded);
        tab->AssDg->selectKey(tab->rows()->keyAt(0));
        QTest::keyClick(tab->AssDg->table(), Qt::Key_Return);
        return loaded.wait(10000);
    }
};

} // namespace

TEST_F(OnlineAssignments, AStartChangeTakesTheServersDurationAndKeepsTheUsersChoices) {
    ASSERT_TRUE(openFirstRow());
    // The user picks another type, then moves the finish to two and a half hours after 08:00.
    tab->form->typeDD->setCurrentIndex(tab->form->typeDD->findData(QStringLiteral("FOL"), widgets::comboValueRole));
    // The hour boxes go by the hour itself and the minute boxes by the minute plus four: 8 and 4
    // are 08:00, 10 and 34 are 10:30, which makes 2.50 hours. As with a user's pick, activated()
    // on the last box sets off the calculation.
    tab->form->Time0->setCurrentIndex(8);
    tab->form->Time1->setCurrentIndex(4);
    tab->form->Time2->setCurrentIndex(10);
    tab->form->Time3->setCurrentIndex(34);
    Q_EMIT tab->form->Time3->activated(34);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->form->duration->text() == u"2.50"; }, 10000))
        << tab->form->duration->text().toStdString();
    EXPECT_EQ(widgets::comboValue(tab->form->typeDD), u"FOL");

    QSignalSpy saved(tab.get(), &editing::RecordScreen::saveEnded);
    tab->save();
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_TRUE(saved.last().first().toBool());
}

// Online too, a duration that is no number is refused at Save with the edit kept, and nothing is sent.
TEST_F(OnlineAssignments, ADurationThatIsNoNumberIsRefusedAndNothingSent) {
    ASSERT_TRUE(openFirstRow());
    tab->form->duration->clear();
    QTest::keyClicks(tab->form->duration, QStringLiteral("1,5"));
    EXPECT_EQ(tab->form->duration->text(), u"1,5");
    // Opening the row has already used the server, so it is reset to let the empty list of calls
    // below speak for the Save alone.
    ASSERT_TRUE(s.li->server.reset());
    QSignalSpy saved(tab.get(), &editing::RecordScreen::saveEnded);
    tab->save();
    // Nothing is waited for here: the refusal comes inside save(), so the signal has been counted
    // by the time it returns.
    ASSERT_EQ(saved.count(), 1);
    EXPECT_FALSE(saved.first().first().toBool());
    EXPECT_EQ(s.message->text(), editing::invalidAmountText);
    EXPECT_FALSE(s.tabBusy->isVisible());
    EXPECT_TRUE(s.li->server.calls().isEmpty()) << "the duration was sent";
    EXPECT_EQ(tab->form->duration->text(), u"1,5");
}

TEST_F(OnlineAssignments, ANewAssignmentIsCommittedAndOpens) {
    const int before = tab->rows()->rowCount();
    tab->add();
    // The form is filled once the tab is no longer busy, so that nothing arriving late from add()
    // replaces the entries.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.tabBusy->isVisible(); }, 10000));
    EXPECT_EQ(tab->form->job->text(), QString::number(s.package.key.job.value));
    tab->form->empId->setCurrentIndex(tab->form->empId->findData(QStringLiteral("TECH1"), widgets::comboValueRole));
    tab->form->reff->setText(QStringLiteral("NEW-1"));
    QSignalSpy saved(tab.get(), &editing::RecordScreen::saveEnded);
    tab->save();
    ASSERT_TRUE(saved.wait(10000));
    EXPECT_TRUE(saved.last().first().toBool());
    // Three results are awaited in turn: the list gains a row, a record key is shown, and the form
    // holds the new reference. The key alone would not do, since any open record has one; the
    // reference tells the new row from the others.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->rows()->rowCount() == before + 1; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->shownKey().isEmpty(); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->form->reff->text() == u"NEW-1"; }, 10000))
        << "the new row, not the last one, opens";
    const auto writes = s.li->server.calls(QStringLiteral("XMLS_UpdFields"));
    ASSERT_FALSE(writes.isEmpty());
    EXPECT_EQ(writes.last().value(QStringLiteral("Icommit")), u"true");
    EXPECT_FALSE(s.li->server.calls(QStringLiteral("QOR_TableUpdate")).isEmpty());
}
