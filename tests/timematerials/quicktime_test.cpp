/*
 * Checks the quick time rules without a database or a server. The first two tests call the plain
 * functions: three legs and a context become the online text and the offline document, which are
 * parsed back and compared, and the on-site labour type is followed through its fallbacks. The
 * others load a package with one running timer into the page and click its buttons, while
 * headerSave merely counts, so the number of saves behind a click can be checked. The clock stands
 * at 09:05, so stamped times are known in advance.
 */
#include "core/xml.h"
#include "screenfixture.h"
#include "timematerials/quicklegs.h"
#include "timematerials/quicktimepage.h"
#include "timematerials/quicktimescreen.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <pugixml.hpp>

using timematerials::QuickTimePage;
using timematerials::QuickTimeScreen;
namespace quick = timematerials::quick;

namespace {

using Fields = QList<QMap<QString, QString>>;

// The field rows of a save text, each as its children by name.
Fields rowsOf(const QString& document) {
    pugi::xml_document doc;
    // A failed parse is reported together with the text, but the function goes on, so the caller
    // may get an empty or short list and relies on its own size assertion to stop.
    EXPECT_TRUE(core::xml::parse(doc, document)) << document.toStdString();
    Fields rows;
    // Takes only the root's direct children named field. If a name occurs twice within one field,
    // the later value replaces the earlier in the map.
    for (const pugi::xml_node field : doc.document_element().children("field")) {
        QMap<QString, QString> values;
        for (const pugi::xml_node child : field.children())
            values.insert(QString::fromUtf8(child.name()), core::xml::text(child));
        rows << values;
    }
    return rows;
}

// The position here is that of the moment of saving. It differs from the start positions in the
// legs, so a test can tell which of the two went into a row.
quick::SaveContext context() {
    quick::SaveContext c;
    c.user = QStringLiteral("TECH1");
    c.key = {records::JobId{10412}, records::StageSeq{0}, records::VarSeq{0}};
    c.myStage = 0;
    c.latitude = QStringLiteral("51.5");
    c.longitude = QStringLiteral("-0.12");
    c.today = QDate(2024, 3, 5);
    return c;
}

} // namespace

TEST(QuickLegs, AVisitHalfDoneGivesAnEntryARunningTimerAndAnEmptyOne) {
    quick::Legs legs;
    // The legs cover three states: finished, running from a stored timer with its day and number,
    // and empty. The note holds markup characters on purpose, to show that they survive the trip.
    legs[0] = {"08:10", "08:40", "TRAVEL", "M25 <slow> & wet", "", "", "51.4", "-0.3"};
    legs[1] = {"08:41", "", "NORMAL", "", "2024-03-04", "77", "51.49", "-0.11"};
    legs[2] = {"", "", "TRAVEL", "", "", "", "", ""};

    // The markup travels as text: read once as text, then as the rows.
    const QString online = core::xml::unescape(quick::onlineText(legs, context()));
    ASSERT_TRUE(online.startsWith(u"<replaceFields><field><start>")) << online.toStdString();
    const Fields sent = rowsOf(online);
    // Even the empty leg gives a row. The finished leg goes to Time, the running and the empty one
    // to EMPTIMER.
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[0]["table"], u"Time");
    EXPECT_EQ(sent[0]["start"], u"08:10");
    EXPECT_EQ(sent[0]["note"], u"M25 <slow> & wet");
    EXPECT_EQ(sent[0]["lat_s"], u"51.4") << "where the timer was started";
    EXPECT_EQ(sent[0]["lat_e"], u"51.5") << "where it was finished";
    EXPECT_EQ(sent[0]["stage"], u"0");
    EXPECT_EQ(sent[1]["table"], u"EMPTIMER");
    EXPECT_EQ(sent[1]["start"], u"2024-03-04T08:41") << "a loaded timer keeps its day";
    EXPECT_EQ(sent[1]["lat_s"], u"51.49") << "and where it began";
    EXPECT_EQ(sent[1]["Seq"], u"77");
    // A running timer has no end position yet, and the stage goes out with the finished row.
    EXPECT_FALSE(sent[1].contains(QStringLiteral("lat_e")));
    EXPECT_FALSE(sent[1].contains(QStringLiteral("stage")));
    EXPECT_EQ(sent[2]["table"], u"EMPTIMER");
    EXPECT_EQ(sent[2]["start"], u"");
    // Without a start of its own the leg takes the position of the context.
    EXPECT_EQ(sent[2]["lat_s"], u"51.5");
    for (int i = 0; i < 3; ++i) {
        // labtype carries the leg's index, 0 to 2, and not a labour type such as TRAVEL.
        EXPECT_EQ(sent[i]["labtype"], QString::number(i));
        EXPECT_EQ(sent[i]["JobType"], u"S");
        EXPECT_EQ(sent[i]["servcardid"], u"10412");
        EXPECT_EQ(sent[i]["employeeid"], u"TECH1");
    }

    // The offline document is parsed as it stands, with no unescape before it, because it is
    // escaped one layer less than the online text.
    const Fields local = rowsOf(quick::offlineDocument(legs, context()));
    ASSERT_EQ(local.size(), 3);
    EXPECT_EQ(local[1]["start"], u"08:41") << "the device keeps the time alone";
    EXPECT_FALSE(local[0].contains(QStringLiteral("stage")));
}

TEST(QuickLegs, LabourTypesFallBackInOrder) {
    struct Case {
        quick::OnSiteDefaults defaults;
        QString customer;
        QString expected;
    } cases[] = {
        {{"OT", "TRUE", "NORMAL"}, "APPR", "OT"},
        {{"OT", "false", "NORMAL"}, "APPR", "NORMAL"},
        {{"", "true", ""}, "APPR", "APPR"},
        {{"OT", "false", ""}, "", "SYS"},
    };
    for (const Case& c : cases) {
        // With the flag at TRUE the user's OT wins over NORMAL; at false NORMAL is taken. An empty
        // result means that neither applied, and the fallback then takes the first filled value of
        // customer, system and standard. In the last case OT is switched off and both the third
        // default and the customer are empty, which leaves SYS.
        QString type = quick::onSiteType(c.defaults);
        if (type.isEmpty())
            type = quick::onSiteFallback(c.customer, QStringLiteral("SYS"), QStringLiteral("STD"));
        EXPECT_EQ(type, c.expected) << c.defaults.userType.toStdString() << " " << c.customer.toStdString();
    }
    EXPECT_EQ(quick::onSiteFallback({}, {}, QStringLiteral("STD")), u"STD");
}

namespace {

// The tab on a job with a customer, online; every save is counted, none is sent.
struct QuickTab : ::testing::Test, tmtest::Screens {
    QuickTimePage* page = new QuickTimePage(&window);
    // Nothing is sent or read again on a save, so several clicks in one test work on the same page
    // contents.
    int saves = 0;
    // The callback reads this at each call, so a test can empty it after the screen is built.
    QString customer = QStringLiteral("C1003");
    std::unique_ptr<QuickTimeScreen> screen;

    void SetUp() override {
        timematerials::QuickTimeContext c;
        c.confirm = confirm;
        c.dispatch = &dispatch;
        c.customerId = [this] { return customer; };
        // The job has a work date from the start and needs no commencing, so no commence callback
        // is set.
        c.workDate = [] { return QStringLiteral("05-Mar-2024"); };
        c.headerSave = [this] { ++saves; };
        screen = std::make_unique<QuickTimeScreen>(*page, services, c);
        // The only stored timer belongs to leg 0, as its type "0" says; its labour type is empty
        // and its number is 31. Legs 1 and 2 have no row and show what the defaults give.
        jobrecord::JobPackage package;
        package.key = {records::JobId{10412}, {}, {}};
        package.slot(jobrecord::JobPackage::JobRow) = {tmtest::row({{"deflabtype", "NORMAL"}})};
        package.slot(jobrecord::JobPackage::QuickTime) = {tmtest::row({{"type", "0"},
                                                                       {"timer", "2024-03-05T08:10:00"},
                                                                       {"note", "Left depot"},
                                                                       {"labtype", ""},
                                                                       {"seq", "31"},
                                                                       {"lat_s", "51.4"},
                                                                       {"long_s", "-0.3"}})};
        screen->setPackage(package, {});
    }
    QuickTimePage::Leg& leg(int i) { return page->legs[static_cast<size_t>(i)]; }
};

} // namespace

TEST_F(QuickTab, LoadsRunningTimersWithTheirOwnTypeAndTheDefaultsElsewhere) {
    EXPECT_EQ(leg(0).start->text(), u"08:10");
    EXPECT_TRUE(QuickTimePage::isStamped(leg(0).startButton));
    EXPECT_EQ(leg(0).comment->toPlainText(), u"Left depot");
    // A stored empty type is kept and not filled from a default, since defaults are for legs
    // without a timer. Leg 1 then gets NORMAL from the job row and leg 2 TRAVEL from the
    // configuration.
    EXPECT_EQ(leg(0).type->currentText(), u"") << "a timer without a type shows none";
    EXPECT_EQ(leg(1).type->currentData().toString(), u"NORMAL") << "the job's default";
    EXPECT_EQ(leg(2).type->currentData().toString(), u"TRAVEL");
    EXPECT_TRUE(leg(1).start->text().isEmpty());
    // The number stays with the leg so that a save can name the stored timer, as Seq does in the
    // online text.
    EXPECT_EQ(screen->legs()[0].timerSeq, u"31");
}

TEST_F(QuickTab, StartingOnSiteFinishesTravelToAndSavesOnce) {
    // Hour and minute both have one digit, so the padding to 09:05 is put to the test.
    clock.set(QDateTime(QDate(2024, 3, 5), QTime(9, 5)));
    leg(1).startButton->click();
    EXPECT_EQ(leg(0).finish->text(), u"09:05") << "never 9:5";
    EXPECT_EQ(leg(1).start->text(), u"09:05");
    EXPECT_EQ(saves, 1);
    // The flag is expected after a click that also finished the leg before it. The next test,
    // where that leg had no start and so got no finish, expects false.
    EXPECT_TRUE(screen->employeeBlankError());
    const quick::Legs legs = screen->legs();
    EXPECT_EQ(legs[1].timerDate, u"2024-03-05") << "a new start runs from today";

    // Travel from while on site has a start: on site finishes too, still one save.
    leg(2).startButton->click();
    EXPECT_EQ(leg(1).finish->text(), u"09:05");
    EXPECT_EQ(saves, 2);
}

TEST_F(QuickTab, AFinishWithoutItsStartMarksTheStartAndSavesNothing) {
    leg(1).finishButton->click();
    EXPECT_TRUE(QuickTimePage::isMissing(leg(1).start));
    EXPECT_TRUE(leg(1).finish->text().isEmpty());
    EXPECT_EQ(saves, 0);

    // Travel from, with on site never started: on site is marked, travel from starts and saves once.
    leg(2).startButton->click();
    EXPECT_TRUE(QuickTimePage::isMissing(leg(1).start));
    EXPECT_TRUE(leg(1).finish->text().isEmpty());
    EXPECT_EQ(leg(2).start->text(), u"09:05");
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(screen->employeeBlankError());
}

TEST_F(QuickTab, ReplacingAStartAsksFirst) {
    // The click itself changes nothing while a start is present; the stamp and the save wait for
    // OK.
    leg(0).startButton->click();
    EXPECT_EQ(confirm->text(), u"Do you want to replace travel to start time?");
    confirm->cancelButton()->click();
    EXPECT_EQ(leg(0).start->text(), u"08:10");
    EXPECT_EQ(saves, 0);

    leg(0).startButton->click();
    confirm->okButton()->click();
    EXPECT_EQ(leg(0).start->text(), u"09:05");
    EXPECT_EQ(saves, 1);
    // The timer's stored 51.4 is given up for the fixture's current position, whose latitude is 0.
    EXPECT_EQ(screen->legs()[0].latStart, u"0") << "a replaced start is taken where it is pressed";
}

TEST_F(QuickTab, PermissionTypeAndCustomerStopTheSave) {
    // The setting is read at the click, so clearing it further down lifts the refusal for the rest
    // of the test. The refusal comes before the stamp, and the start stays empty.
    session.config.CheckEditJob = QStringLiteral("false");
    leg(1).startButton->click();
    EXPECT_EQ(message->text(), timematerials::noEditPermissionText);
    EXPECT_TRUE(leg(1).start->text().isEmpty());
    session.config.CheckEditJob.clear();

    // A finished leg without a labour type: nothing goes, the edit stays open.
    QSignalSpy ended(screen.get(), &timematerials::QuickTimeScreen::saveEnded);
    leg(0).finishButton->click();
    tmtest::Screens::choose(leg(0).type, QString());
    // The finish press above may have given an answer of its own, so the spy is emptied to count
    // the explicit save alone.
    ended.clear();
    screen->save();
    EXPECT_EQ(message->text(), timematerials::needLabourTypeText);
    ASSERT_EQ(ended.size(), 1);
    EXPECT_FALSE(ended.first().first().toBool()) << "the save is told it failed";

    // A finish on a job without a customer: refused, and the finish times go.
    customer.clear();
    leg(0).finishButton->click();
    ended.clear();
    screen->save();
    EXPECT_EQ(message->text(), timematerials::needCustomerText);
    // With its finish gone the leg has to be finished again once the job has a customer.
    EXPECT_TRUE(leg(0).finish->text().isEmpty());
    ASSERT_EQ(ended.size(), 1);
    EXPECT_FALSE(ended.first().first().toBool());
}

TEST_F(QuickTab, ClearAndPhrasesEditWithoutSaving) {
    edits = 0;
    page->legs[1].clearFinish->click();
    EXPECT_EQ(edits, 0) << "an empty time has nothing to clear";
    page->legs[0].clearStart->click();
    EXPECT_TRUE(leg(0).start->text().isEmpty());
    EXPECT_EQ(edits, 1);

    // choose looks entries up by their data, so the data is the phrase's long text and not its
    // short name. The phrase goes on a new line below the existing comment.
    tmtest::Screens::choose(leg(0).phrase, QStringLiteral("Left site"));
    EXPECT_EQ(leg(0).comment->toPlainText(), u"Left depot\nLeft site");
    EXPECT_EQ(saves, 0);
}
