#include "core/myglobal.h"
#include "dbLayer/sqlite.h"
#include "support/driver.h"
#include "workday.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::DemoBehaviour;
using testsupport::Driver;

namespace {

const QString serverError = QStringLiteral("Object reference not set to an instance of an object.");

QString textOf(Driver& d, const char* path) {
    if (const auto* line = d.get<QLineEdit>(QString::fromLatin1(path)))
        return line->text();
    if (const auto* memo = d.get<QPlainTextEdit>(QString::fromLatin1(path)))
        return memo->toPlainText();
    return QStringLiteral("(no field)");
}

// A finger's tap into a text area: on its page of text, where the tap lands.
bool tapInto(Driver& d, const char* path) {
    auto* area = d.get<QPlainTextEdit>(QString::fromLatin1(path));
    if (!area || !area->isVisible())
        return false;
    QTest::mouseClick(area->viewport(), Qt::LeftButton, {}, area->viewport()->rect().center());
    return true;
}

// A read whose rows the next write is made of, answered with the server's error.
struct LookUp {
    const char* name;
    std::function<bool(Driver&, Workday&)> prepare; // up to the moment before the read
    const char* asks;                               // the query answered with the error: the one that asks this
    std::function<bool(Driver&, Workday&)> act;     // what the technician does that reads
    const char* field;                              // what was typed, which must still show
    QString typed;
    const char* probe; // the server's column that the error must not change, or that the Save wrote
    // After the box: what the server holds then, and what the technician's next step stores.
    std::function<void(Driver&, Workday&, const QString& probe, const QString& before)> then;
    const char* setting = nullptr;      // a statement on the server's tables before the day
    const char* operation = "QORQuery"; // the call that asks it
};

const QString work = QStringLiteral("Replaced the zone valve; heating back on.");
const QString more = QStringLiteral("Flushed the system.");

bool workPerformedTab(Driver& d, Workday& day) {
    return d.press(QStringLiteral("tabMc.tb2")) && day.settle() && d.press(QStringLiteral("jobDetailTabs.tb2")) &&
           day.settle() && tapInto(d, "workPerformed.workPTextArea") &&
           d.type(QStringLiteral("workPerformed.workPTextArea"), work);
}

bool saveWork(Driver&, Workday& day) {
    return day.save();
}

bool customerTyped(Driver& d, Workday& day) {
    return d.press(QStringLiteral("tabMc.tb1")) && day.settle() && d.press(QStringLiteral("jobTabs.tb1")) &&
           day.settle() && d.press(QStringLiteral("customerPage.ipCustomer")) &&
           d.type(QStringLiteral("customerPage.ipCustomer"), QStringLiteral("C1003"));
}

bool leaveCustomerId(Driver& d, Workday& day) {
    return d.press(QStringLiteral("address_site_lbl")) && day.settle() &&
           d.press(QStringLiteral("customerPage.ipContact2")) && day.settle();
}

bool leaveProductId(Driver& d, Workday& day) {
    return d.press(QStringLiteral("datafields.serialTxt")) && day.settle();
}

const char* customerProbe = "select coalesce(CustomerID, '') from ServCard where ServCardID = %1";

// Taken for "no such customer", the error emptied the id and sent the customer rule with none.
void customerThen(Driver& d, Workday& day, const QString& probe, const QString& before) {
    EXPECT_EQ(day.onServer(probe).toStdString(), before.toStdString());
    EXPECT_TRUE(d.server().calls(QStringLiteral("QOR_Sclucodeid_LostFocus")).isEmpty())
        << "the customer rule ran without its row";
    // Typed again once the server is well, the same id is looked up and taken.
    ASSERT_TRUE(d.type(QStringLiteral("customerPage.ipCustomer"), QStringLiteral("C1003")) && leaveCustomerId(d, day));
    EXPECT_FALSE(d.server().calls(QStringLiteral("QOR_Sclucodeid_LostFocus")).isEmpty())
        << "the id typed again was not looked up";
}

const char* workProbe = "select coalesce(Workperf, '') from ServCard where ServCardID = %1";

const LookUp lookUps[] = {
    // A customer id typed and left: its row fills the job's customer.
    {"customerId", customerTyped, "select * from customer where customerid = 'C1003'", leaveCustomerId,
     "customerPage.ipCustomer", QStringLiteral("C1003"), customerProbe, customerThen},
    // The same when the first of its reads, whether there is such a customer, fails.
    {"customerIdFirstRead", customerTyped, "customerid like 'C1003'", leaveCustomerId, "customerPage.ipCustomer",
     QStringLiteral("C1003"), customerProbe, customerThen},
    // A new equipment item's product id typed and left: the product's row fills the item.
    {"equipmentProduct",
     [](Driver& d, Workday& day) {
         return d.press(QStringLiteral("tabMc.tb1")) && d.press(QStringLiteral("jobTabs.tb3")) && day.settle() &&
                d.press(QStringLiteral("HeaderMc.addBtn")) && day.settle() &&
                d.type(QStringLiteral("datafields.productId"), QStringLiteral("UNIT-BLR30"));
     },
     "UNIT-BLR30", leaveProductId, "datafields.productId", QStringLiteral("UNIT-BLR30"),
     "select count(*) from SevItems where ServCardID = %1",
     [](Driver& d, Workday& day, const QString& probe, const QString& before) {
         EXPECT_EQ(day.onServer(probe).toStdString(), before.toStdString());
         // Left again once the server is well, the same id is looked up.
         const qsizetype asked = d.server().calls(QStringLiteral("Productsearch")).size();
         ASSERT_TRUE(d.type(QStringLiteral("datafields.productId"), QStringLiteral("UNIT-BLR30")) &&
                     leaveProductId(d, day));
         EXPECT_GT(d.server().calls(QStringLiteral("Productsearch")).size(), asked)
             << "the id typed again was not looked up";
     },
     nullptr, "Productsearch"},
    // The work text saved, then read back. Taken for no text, the error blanked the tab, and the next Save
    // wrote the blank over the work.
    {"workPerformed", workPerformedTab, "select workperf from servcard", saveWork, "workPerformed.workPTextArea", work,
     workProbe,
     [](Driver& d, Workday& day, const QString& probe, const QString&) {
         // Saved once, and the next Save writes the text as it now reads rather than a blank with a word.
         EXPECT_EQ(day.onServer(probe).toStdString(), work.toStdString());
         ASSERT_TRUE(d.type(QStringLiteral("workPerformed.workPTextArea"), work + u' ' + more));
         EXPECT_TRUE(day.save());
         EXPECT_EQ(day.onServer(probe).toStdString(), (work + u' ' + more).toStdString());
     }},
    // The same where new work is added to the stored text: the new work shows after it, and is not left to be
    // added a second time by the next Save.
    {"workPerformedAppended", workPerformedTab, "select workperf from servcard", saveWork,
     "workPerformed.workPTextArea1", work, workProbe,
     [](Driver& d, Workday& day, const QString& probe, const QString&) {
         EXPECT_EQ(textOf(d, "workPerformed.workPTextArea").toStdString(), "") << "saved work left to add again";
         EXPECT_EQ(day.onServer(probe).count(work), 1);
         ASSERT_TRUE(d.press(QStringLiteral("workPerformed.All_work")) && tapInto(d, "workPerformed.workPTextArea") &&
                     d.type(QStringLiteral("workPerformed.workPTextArea"), more));
         EXPECT_TRUE(day.save());
         // The server adds what the Save sends: the new words alone.
         const QList<testsupport::DemoCall> writes = d.server().calls(QStringLiteral("XMLS_UpdFields_work"));
         ASSERT_FALSE(writes.isEmpty());
         const QString sent = writes.last().parameters.value(0).second;
         EXPECT_TRUE(sent.contains(more) && !sent.contains(work)) << sent.toStdString();
     },
     "update LoginSetting set value = 'True' where name = 'AppendToWorkPerformed'"},
};

struct FailedLookUps : ::testing::TestWithParam<LookUp> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

} // namespace

// The server's error in place of the rows that a write is made of is told in its own words; what was typed
// stays, and nothing is written from the rows that did not come.
TEST_P(FailedLookUps, AnErrorIsToldAndWritesNothing) {
    const LookUp& c = GetParam();
    Driver d;
    ASSERT_TRUE(d.server().started());
    if (c.setting) {
        db::Connection server(d.server().databasePath());
        db::Statement(server, QString::fromLatin1(c.setting)).step();
    }
    Workday day(d, true);
    for (const scenario::Step& step : day.steps()) {
        ASSERT_TRUE(step.run()) << step.name;
        if (QLatin1String(step.name) == QLatin1String("accept"))
            break;
    }
    ASSERT_TRUE(c.prepare(d, day));
    ASSERT_TRUE(day.settle());
    const QString probe = QString::fromLatin1(c.probe).arg(dayJob);
    const QString before = day.onServer(probe);

    const QString query = QString::fromLatin1(c.operation);
    DemoBehaviour failed;
    failed.answer = serverError;
    failed.holding = QString::fromLatin1(c.asks);
    ASSERT_TRUE(d.server().script(query, failed));
    scenario::Boxes boxes(d);
    c.act(d, day);
    const QStringList told = boxes.afterFailure();
    EXPECT_TRUE(d.idle()) << "a busy indicator stays";
    d.screenshot(QStringLiteral("failed-lookup-") + QString::fromLatin1(c.name));
    bool asked = false;
    for (const testsupport::DemoCall& call : d.server().calls(query))
        asked = asked || call.parameters.value(0).second.contains(failed.holding, Qt::CaseInsensitive);
    ASSERT_TRUE(asked) << "the read was never asked";

    EXPECT_EQ(told.join(u" | ").toStdString(), serverError.toStdString());
    EXPECT_TRUE(textOf(d, c.field).contains(c.typed)) << "what was typed is gone: " << textOf(d, c.field).toStdString();
    EXPECT_TRUE(boxes.acknowledge());
    ASSERT_TRUE(day.settle());
    c.then(d, day, probe, before);
}

INSTANTIATE_TEST_SUITE_P(Day, FailedLookUps, ::testing::ValuesIn(lookUps),
                         [](const ::testing::TestParamInfo<LookUp>& param) { return std::string(param.param.name); });

namespace {

// A form whose product id is typed and left: on a new equipment item and on a new part line.
struct ProductForm {
    const char* name;
    std::function<bool(Driver&, Workday&)> add; // the new record's form, shown
    const char* field;
    const char* leaveFor; // a field of the same page that a finger moves to
    const char* description;
    const char* table; // the server's table of the form's records
    // A Save asks again an id whose product never reached the record: a part line is not stored unpriced.
    // An equipment item's Save stores what the form shows.
    bool saveAsksAgain;
};

const ProductForm productForms[] = {
    {"equipment",
     [](Driver& d, Workday& day) {
         return d.press(QStringLiteral("tabMc.tb1")) && d.press(QStringLiteral("jobTabs.tb3")) && day.settle() &&
                d.press(QStringLiteral("HeaderMc.addBtn")) && day.settle();
     },
     "datafields.productId", "datafields.serialTxt", "datafields.descTxt", "SevItems", false},
    {"part",
     [](Driver& d, Workday& day) {
         return d.press(QStringLiteral("tabMc.tb2")) && day.settle() && d.press(QStringLiteral("jobDetailTabs.tb4")) &&
                day.settle() && d.press(QStringLiteral("HeaderMc.addBtn")) && day.settle();
     },
     "partDetails.productTxt", "partDetails.txt", "partDetails.descriptArea", "SevDetl", true},
};

// The day's job, accepted, with a new record's form open.
struct ProductLookUps : ::testing::TestWithParam<ProductForm> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }

    bool open(Driver& d, Workday& day) {
        for (const scenario::Step& step : day.steps()) {
            if (!step.run())
                return false;
            if (QLatin1String(step.name) == QLatin1String("accept"))
                break;
        }
        return GetParam().add(d, day);
    }
    static bool typeAndLeave(Driver& d, const QString& id) {
        const ProductForm& f = GetParam();
        return d.type(QString::fromLatin1(f.field), id) && d.press(QString::fromLatin1(f.leaveFor));
    }
};

const QString replaced = QStringLiteral("UNIT-BLR30");
const QString current = QStringLiteral("UNIT-AC35");
const QString currentDescription = QStringLiteral("Split system air conditioner 3.5kW");

} // namespace

// An id typed, left, then replaced by another before its answer came: the late answer, found or the server's
// error, is about nothing the technician still asks. It tells nothing and takes nothing; the form shows the
// product typed last.
TEST_P(ProductLookUps, AReplacedIdsLateAnswerIsDropped) {
    for (const bool error : {true, false}) {
        SCOPED_TRACE(error ? "answered with the server's error" : "found");
        Driver d;
        ASSERT_TRUE(d.server().started());
        Workday day(d, true);
        ASSERT_TRUE(open(d, day));
        DemoBehaviour late;
        late.delayMs = 2500;
        if (error)
            late.answer = serverError;
        late.holding = replaced;
        ASSERT_TRUE(d.server().script(QStringLiteral("Productsearch"), late));
        scenario::Boxes boxes(d);
        ASSERT_TRUE(typeAndLeave(d, replaced));
        // The technician does not wait for it.
        ASSERT_TRUE(d.press(QStringLiteral("tab_preloader_mc.cancelBtn_mc")));
        ASSERT_TRUE(typeAndLeave(d, current));
        const QStringList told = boxes.afterFailure(4000);
        EXPECT_TRUE(told.isEmpty()) << told.join(u" | ").toStdString();
        EXPECT_TRUE(d.idle()) << "a busy indicator stays";
        EXPECT_EQ(textOf(d, GetParam().field).toStdString(), current.toStdString());
        EXPECT_EQ(textOf(d, GetParam().description).toStdString(), currentDescription.toStdString());
        core::MyGlobal::myUserName.reset();
    }
}

// A look-up that the link gave up on found nothing out: the same id typed again is asked again, and taken.
TEST_P(ProductLookUps, AnUnansweredIdIsLookedUpWhenTypedAgain) {
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    ASSERT_TRUE(open(d, day));
    DemoBehaviour lost;
    lost.drop = DemoBehaviour::Drop::Before;
    lost.times = -1;
    ASSERT_TRUE(d.server().script(QStringLiteral("Productsearch"), lost));
    scenario::Boxes boxes(d);
    ASSERT_TRUE(typeAndLeave(d, current));
    const QStringList told = boxes.afterFailure();
    ASSERT_EQ(told.size(), 1) << told.join(u" | ").toStdString();
    EXPECT_TRUE(told.first().contains(QStringLiteral("Unable to connect"))) << told.first().toStdString();
    EXPECT_TRUE(boxes.acknowledge());
    ASSERT_TRUE(day.settle());
    EXPECT_EQ(textOf(d, GetParam().field).toStdString(), current.toStdString());

    // The link is back; the technician types the same id again.
    ASSERT_TRUE(d.server().reset());
    ASSERT_TRUE(typeAndLeave(d, current));
    ASSERT_TRUE(d.quiet());
    EXPECT_FALSE(d.server().calls(QStringLiteral("Productsearch")).isEmpty()) << "the id was not asked again";
    EXPECT_EQ(textOf(d, GetParam().description).toStdString(), currentDescription.toStdString());
}

// A Save pressed while the typed id is being looked up, and the look-up answered with the server's error, or the
// login lost once the id was found but before the server completed the record from it: the Save stores nothing
// (with a lost login it ends as lost, and the login is renewed once), the form stays in its edit, the id is asked
// again (typed again, or at the part line's next Save), and the next Save stores the product.
TEST_P(ProductLookUps, ASaveWaitsForTheLookUpAndStoresNothingWhenItFails) {
    const ProductForm& f = GetParam();
    for (const bool loginLost : {false, true}) {
        SCOPED_TRACE(loginLost ? "the login lost before the product reached the record"
                               : "the server's error in place of the product");
        Driver d;
        ASSERT_TRUE(d.server().started());
        Workday day(d, true);
        ASSERT_TRUE(open(d, day));
        const QString table = QString::fromLatin1(f.table);
        const QString stored = QStringLiteral("select count(*) from %1 where ServCardID = %2").arg(table, dayJob);
        const QString before = day.onServer(stored);
        DemoBehaviour search;
        search.delayMs = 1500;
        if (!loginLost)
            search.answer = serverError;
        ASSERT_TRUE(d.server().script(QStringLiteral("Productsearch"), search));
        DemoBehaviour lost;
        lost.loseLogin = true;
        lost.holding = current;
        if (loginLost) {
            ASSERT_TRUE(d.server().script(QStringLiteral("XMLS_UpdFields"), lost));
        }
        scenario::Boxes boxes(d);
        ASSERT_TRUE(typeAndLeave(d, current) && d.press(QStringLiteral("HeaderMc.saveBtn")));
        const QStringList told = boxes.afterFailure(loginLost ? 4000 : 15000);
        if (!loginLost) {
            EXPECT_EQ(told.join(u" | ").toStdString(), serverError.toStdString());
        }
        EXPECT_EQ(day.onServer(stored).toStdString(), before.toStdString())
            << "stored without its product; told: " << told.join(u" | ").toStdString();
        for (int i = 0; i < told.size(); ++i)
            EXPECT_TRUE(boxes.acknowledge());
        ASSERT_TRUE(day.settle());
        EXPECT_EQ(d.server().calls(QStringLiteral("Login")).size(), loginLost ? 2 : 1);
        EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "the edit was left";
        EXPECT_EQ(textOf(d, f.field).toStdString(), current.toStdString());

        const qsizetype asked = d.server().calls(QStringLiteral("Productsearch")).size();
        if (!f.saveAsksAgain) {
            ASSERT_TRUE(typeAndLeave(d, current) && d.quiet());
        }
        EXPECT_TRUE(day.save());
        EXPECT_GT(d.server().calls(QStringLiteral("Productsearch")).size(), asked) << "the id was not asked again";
        EXPECT_EQ(day.onServer(QStringLiteral("select Productid || ': ' || coalesce(Descrip, '') from %1 where "
                                              "ServCardID = %2 order by Seq desc")
                                   .arg(table, dayJob))
                      .toStdString(),
                  (current + QStringLiteral(": ") + currentDescription).toStdString());
        core::MyGlobal::myUserName.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Day, ProductLookUps, ::testing::ValuesIn(productForms),
                         [](const ::testing::TestParamInfo<ProductForm>& param) {
                             return std::string(param.param.name);
                         });
