#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "joblist/jobcentre.h"
#include "joblist/jobscreens.h"
#include "support/driver.h"
#include "sync/synchronisation.h"
#include "widgets/grid.h"
#include "workday.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using scenario::Workday;
using testsupport::Driver;

// What a technician types into the fields of a job, online and offline then synchronised: quotes, markup,
// the end of a CDATA section, the word that joins the server's documents, an emoji, right-to-left words
// and 9,000 characters. It stays whole on the device and on the server, and every list and record that
// carries it still reads the rest of its answer.
namespace {

// A job of TECH1's under way, with equipment, two assignments, time and parts.
const QString busyJob = QStringLiteral("10408");

const QString awkward = QStringLiteral("O'Brien \"Q\" & <b>Co</b> ]]> xmlseprator \U0001F600 שלום عليكم");

QString longText() {
    QString text;
    while (text.size() < 9000)
        text += awkward + u' ';
    return text.left(9000);
}

bool pressAll(Driver& d, Workday& day, const QStringList& presses) {
    for (const QString& press : presses)
        if (!d.press(press) || !day.settle())
            return false;
    return true;
}

bool openJob(Driver& d, Workday& day, const QString& job) {
    const QString search = QStringLiteral("HeaderMc.searchjob");
    if (!d.type(search, job))
        return false;
    QTest::keyClick(d.find(search), Qt::Key_Return);
    return Driver::waitFor([&] {
               return d.visible(QStringLiteral("HeaderMc.jobNum")) &&
                      d.get<QLabel>(QStringLiteral("HeaderMc.jobNum"))->text() == job;
           }) &&
           day.settle() && d.quiet();
}

int rowsOf(Driver& d, const QString& grid) {
    auto* g = d.get<widgets::Grid>(grid);
    return g ? g->table()->model()->rowCount() : -1;
}

struct TypedText : ::testing::Test {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    // The site contact and a new time entry's comment of the busy job, typed and saved.
    static bool typeIntoTheJob(Driver& d, Workday& day, const QString& contact, const QString& comment) {
        return openJob(d, day, busyJob) && pressAll(d, day, {"tabMc.tb1", "jobTabs.tb1", "address_site_lbl"}) &&
               d.press(QStringLiteral("customerPage.ipContact2")) &&
               d.type(QStringLiteral("customerPage.ipContact2"), contact) && day.save() &&
               pressAll(d, day, {"tabMc.tb2", "jobDetailTabs.tb3", "HeaderMc.addBtn"}) &&
               d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && day.settle() &&
               d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && day.settle() &&
               d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && day.settle() &&
               d.type(QStringLiteral("timeDetails.memoNotes"), comment) && day.save();
    }

    // The job as the server answers it again: every job of the list, the record with every piece of its
    // package in its place, the typed text as it was typed.
    static void expectWhole(Driver& d, Workday& day, int listed, const QString& contact, const QString& comment) {
        EXPECT_EQ(day.onServer(QStringLiteral("select Contact from ServCard where ServCardID = %1").arg(busyJob)),
                  contact);
        EXPECT_EQ(day.onServer(QStringLiteral("select TScomment from Time where Servcardid = %1 order by Seq desc "
                                              "limit 1")
                                   .arg(busyJob)),
                  comment);
        ASSERT_TRUE(!d.visible(QStringLiteral("HeaderMc.listView")) ||
                    (d.press(QStringLiteral("HeaderMc.listView")) && day.settle()));
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.refreshBtn")) && day.settle() && d.quiet());
        EXPECT_EQ(d.shell().jobScreens().centre().model().rowCount(), listed) << "every job is listed";
        ASSERT_TRUE(openJob(d, day, busyJob));
        EXPECT_FALSE(day.messageShown());
        ASSERT_TRUE(pressAll(d, day, {"tabMc.tb1", "jobTabs.tb1", "address_site_lbl"}));
        EXPECT_EQ(d.get<QLineEdit>(QStringLiteral("customerPage.ipContact2"))->text(), contact);
        ASSERT_TRUE(pressAll(d, day, {"tabMc.tb1", "jobTabs.tb3"}));
        EXPECT_EQ(
            rowsOf(d, QStringLiteral("EqDg")),
            day.onServer(QStringLiteral("select count(*) from SevItems where ServCardID = %1").arg(busyJob)).toInt());
        ASSERT_TRUE(pressAll(d, day, {"tabMc.tb2", "jobDetailTabs.tb3"}));
        EXPECT_EQ(rowsOf(d, QStringLiteral("timeDG")),
                  day.onServer(QStringLiteral("select count(*) from Time where Servcardid = %1 and "
                                              "coalesce(Stageseq, 0) = 0 and coalesce(Varseq, 0) = 0")
                                   .arg(busyJob))
                      .toInt());
    }
};

TEST_F(TypedText, StaysWholeOnline) {
    Driver d;
    Workday day(d, true);
    ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
    const int listed = d.shell().jobScreens().centre().model().rowCount();
    const QString comment = longText();
    ASSERT_TRUE(typeIntoTheJob(d, day, awkward, comment));
    expectWhole(d, day, listed, awkward, comment);
}

TEST_F(TypedText, StaysWholeOfflineThenSynchronised) {
    Driver d;
    Workday day(d, false);
    ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
    const int listed = d.shell().jobScreens().centre().model().rowCount();
    const QString comment = longText();
    ASSERT_TRUE(typeIntoTheJob(d, day, awkward, comment));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.listView")) && day.settle());
    ASSERT_TRUE(d.choose(QStringLiteral("HeaderMc.InventoryCB"), QStringLiteral("Sync")) &&
                Driver::waitFor([&] { return d.visible(QStringLiteral("Syn_main.Yes")); }) &&
                d.press(QStringLiteral("Syn_main.Yes")));
    ASSERT_TRUE(Driver::waitFor([&] { return !d.shell().synchronisation().running() && d.idle(); }, 30000) &&
                d.quiet());
    // The device holds it as typed, and what came back down from the server too.
    expectWhole(d, day, listed, awkward, comment);
}

// A customer whose name has letters outside A to Z is found by any part of it, in any letter case, by the
// Customer tab's search online (the server's query) and offline (the device's).
struct Letters : ::testing::TestWithParam<bool> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

TEST_P(Letters, SearchesIgnoreTheCaseOfEveryLetter) {
    Driver d;
    {
        db::Connection server(d.server().databasePath());
        server.exec(QStringLiteral("INSERT INTO Customer (CustomerID, type, orgname, lastname, city) VALUES "
                                   "('MUELLER', 1, 'Müller Ñúñez Bäckerei Straße', 'Müller', 'Zürich')"));
    }
    Workday day(d, GetParam());
    ASSERT_TRUE(day.step(QStringLiteral("logIn"))->run());
    ASSERT_TRUE(openJob(d, day, busyJob) && pressAll(d, day, {"tabMc.tb1", "jobTabs.tb1", "cusSearch"}));
    ASSERT_TRUE(d.choose(QStringLiteral("bgSearch.cId"), QStringLiteral("Company")));
    const struct {
        const char16_t* typed;
        bool contains;
        bool found;
    } searches[] = {
        {u"Müller", false, true},    {u"müller ñúñez", false, true}, {u"MÜLLER", false, true},
        {u"Bäckerei", true, true},   {u"BÄCKEREI", true, true},      {u"ñúÑEZ", true, true},
        {u"Bäckerei", false, false}, {u"straße", true, true},        {u"STRASSE", true, true},
    };
    const QString grid = QStringLiteral("bgSearch.searchDataGrid");
    for (const auto& search : searches) {
        const QString typed = QString::fromUtf16(search.typed);
        ASSERT_TRUE(d.setChecked(QStringLiteral("bgSearch.check"), search.contains));
        ASSERT_TRUE(d.type(QStringLiteral("bgSearch.searchInput"), typed));
        ASSERT_TRUE(d.press(QStringLiteral("bgSearch.custSearch")) && day.settle() && d.quiet());
        auto* results = d.get<widgets::Grid>(grid);
        ASSERT_TRUE(results);
        QStringList shown;
        for (int row = 0; row < results->table()->model()->rowCount(); ++row)
            for (int column = 0; column < results->table()->model()->columnCount(); ++column)
                shown << results->table()->model()->index(row, column).data().toString();
        EXPECT_EQ(shown.join(u'|').contains(u"Müller Ñúñez Bäckerei"), search.found)
            << typed.toStdString() << (search.contains ? " (contains)" : " (begins with)");
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, Letters, ::testing::Values(true, false),
                         [](const auto& mode) { return mode.param ? "Online" : "Offline"; });

} // namespace
