#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "remote/session.h"
#include "signatures/signaturepanel.h"
#include "support/demoserver.h"
#include "support/driver.h"
#include "workday.h"

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::DemoBehaviour;
using testsupport::Driver;

// Online, a record's signature is part of the record's Save, a new record's or an edited one's: the
// Save ends only when the signature is stored too. A signature call that does not go through, or that
// loses the login, is told and keeps the edit open with the drawing and the name; the next Save stores
// the signature under the record, which the server holds once.
namespace {

enum class Failure { CallFails, Cut, LoginLost };

struct Kind {
    const char* name;
    QStringList open;     // the presses that show the tab
    const char* fill;     // a press before the fields, then what is typed
    const char* field;    // a text field the record keeps
    const char* page;     // the signature page's button
    const char* panel;    // the signature panel on it
    const char* type;     // the signature's type on the server
    const char* count;    // the job's records of this kind on the server
    const char* newest;   // the seq of the job's last record of this kind
    bool time = false;    // a time entry: its times and labour type are chosen first
    bool product = false; // an equipment item: its product is picked first
};

const Kind kinds[] = {
    {"equipment",
     {"tabMc.tb1", "jobTabs.tb3"},
     "d1",
     "datafields.serialTxt",
     "d5",
     "equipmentSignaturePanel",
     "EQUIPMENT",
     "select count(*) from SevItems where ServCardID = %1",
     "select max(seq) from SevItems where ServCardID = %1",
     false,
     true},
    {"assignment",
     {"tabMc.tb1", "jobTabs.tb4"},
     "d1",
     "assignmentForm.reff",
     "d4",
     "assignmentSignaturePanel",
     "ASSIGNMENT",
     "select count(*) from Assignment where ServCardID = %1",
     "select max(seq) from Assignment where ServCardID = %1"},
    {"time",
     {"tabMc.tb2", "jobDetailTabs.tb3"},
     "time1",
     "timeDetails.memoNotes",
     "time3",
     "timeSignaturePanel",
     "TIME",
     "select count(*) from Time where Servcardid = %1",
     "select max(seq) from Time where Servcardid = %1",
     true},
};

struct Case {
    const Kind* kind;
    Failure failure;
    bool edited = false; // the record is saved once before it is signed, so that the signature's Save edits it
};

QList<Case> cases() {
    QList<Case> out;
    for (const Kind& k : kinds) {
        for (const Failure f : {Failure::CallFails, Failure::Cut, Failure::LoginLost})
            out.append({&k, f});
        out.append({&k, Failure::CallFails, true});
    }
    return out;
}

const char* nameOf(Failure f) {
    switch (f) {
    case Failure::CallFails:
        return "callFails";
    case Failure::Cut:
        return "cut";
    case Failure::LoginLost:
        return "loginLost";
    }
    return "";
}

struct SignedRecords : ::testing::TestWithParam<Case> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

bool settle(Driver& d) {
    return Driver::waitFor([&] { return d.idle(); }, 10000);
}

bool fill(Driver& d, const Kind& k, const QString& text) {
    if (!d.press(QString::fromLatin1(k.fill)))
        return false;
    if (k.product &&
        !scenario::pickProduct(d, QStringLiteral("datafields.productSearch"), QStringLiteral("UNIT-BLR30")))
        return false;
    // The finish first, so that the start is never after it.
    if (k.time && !(d.choose(QStringLiteral("timeDetails.Time2"), QStringLiteral("10")) && settle(d) &&
                    d.choose(QStringLiteral("timeDetails.Time3"), QStringLiteral("30")) && settle(d) &&
                    d.choose(QStringLiteral("timeDetails.Time0"), QStringLiteral("09")) && settle(d) &&
                    d.choose(QStringLiteral("timeDetails.labourType"), QStringLiteral("Normal")) && settle(d)))
        return false;
    const QString field = QString::fromLatin1(k.field);
    return d.quiet() && d.press(field) && d.type(field, text);
}

} // namespace

TEST_P(SignedRecords, ARecordsSaveEndsOnlyWithItsSignatureStored) {
    const Case& c = GetParam();
    const Kind& k = *c.kind;
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, true);
    for (const char* step : {"logIn", "openJob", "accept"})
        ASSERT_TRUE(day.step(QString::fromLatin1(step))->run()) << step;
    d.shell().findChild<remote::Session*>()->retryDelay = std::chrono::milliseconds(20);
    const auto onServer = [&](const char* sql) { return day.onServer(QString::fromLatin1(sql).arg(dayJob)); };
    const QString signatures =
        QStringLiteral("select count(*) from signature where type = '%1'").arg(QLatin1String(k.type));
    const QString recordsBefore = onServer(k.count);
    const QString signaturesBefore = day.onServer(signatures);

    for (const QString& press : k.open)
        ASSERT_TRUE(d.press(press) && settle(d)) << press.toStdString();
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settle(d));
    ASSERT_TRUE(fill(d, k, QStringLiteral("Signed on site")));
    if (c.edited) {
        ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
        ASSERT_TRUE(Driver::waitFor([&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")); }));
        ASSERT_TRUE(d.quiet());
    }
    const QString panel = QString::fromLatin1(k.panel);
    ASSERT_TRUE(d.press(QString::fromLatin1(k.page)) && settle(d));
    ASSERT_TRUE(d.draw(panel + QStringLiteral(".signature")));
    ASSERT_TRUE(d.type(panel + QStringLiteral(".nameTxt"), QStringLiteral("Helen Stroud")));
    ASSERT_TRUE(d.quiet());

    DemoBehaviour behaviour;
    switch (c.failure) {
    case Failure::CallFails:
        behaviour.status = 500;
        break;
    case Failure::Cut:
        behaviour.drop = DemoBehaviour::Drop::Before;
        break;
    case Failure::LoginLost:
        behaviour.loseLogin = true;
        break;
    }
    ASSERT_TRUE(d.server().script(QStringLiteral("QOR_SIGNATURE"), behaviour));
    scenario::Boxes boxes(d);
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    const QStringList said = boxes.afterFailure();
    EXPECT_TRUE(d.quiet()) << "a busy indicator stays";
    // One box, with the words of what went wrong: a lost login is told as such, and only once.
    EXPECT_EQ(
        said.join(QStringLiteral(" | ")).toStdString(),
        (c.failure == Failure::LoginLost ? remote::sessionTimedOutText : remote::unableToConnectText).toStdString());
    d.screenshot(QStringLiteral("signed-%1-%2").arg(QLatin1String(k.name), QLatin1String(nameOf(c.failure))));
    EXPECT_EQ(d.server().calls(QStringLiteral("QOR_SIGNATURE")).size(), 1);
    EXPECT_EQ(onServer(k.count).toInt(), recordsBefore.toInt() + 1) << "the record itself is stored";
    EXPECT_EQ(day.onServer(signatures), signaturesBefore);
    EXPECT_TRUE(boxes.acknowledge()) << "no box to answer";
    ASSERT_TRUE(d.quiet());
    EXPECT_FALSE(day.messageShown());
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "the edit closed";
    auto* pad = d.get<signatures::SignaturePanel>(panel);
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->isVisible()) << "the signature page is no longer shown";
    EXPECT_TRUE(pad->changed()) << "the drawing is gone";
    EXPECT_EQ(pad->signer(), QStringLiteral("Helen Stroud"));

    // The next Save stores the signature under the record the first one made, and the record once.
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    EXPECT_TRUE(Driver::waitFor(
        [&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")) && !day.messageShown(); }, 15000));
    ASSERT_TRUE(d.quiet());
    EXPECT_EQ(onServer(k.count).toInt(), recordsBefore.toInt() + 1) << "the record is stored twice";
    const QString record = onServer(k.newest);
    EXPECT_EQ(day.onServer(signatures).toInt(), signaturesBefore.toInt() + 1);
    EXPECT_EQ(day.onServer(QStringLiteral("select signedby from signature where type = '%1' and nkey = %2")
                               .arg(QLatin1String(k.type), record)),
              QStringLiteral("Helen Stroud"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, SignedRecords, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.kind->name) + "_" + nameOf(param.param.failure) +
                                    (param.param.edited ? "_edited" : "");
                         });

namespace {

struct Unnamed {
    const Kind* kind;
    bool online;
};

QList<Unnamed> unnamedCases() {
    QList<Unnamed> out;
    for (const Kind& k : kinds)
        for (const bool online : {true, false})
            out.append({&k, online});
    return out;
}

struct UnnamedSignature : ::testing::TestWithParam<Unnamed> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// The text of the box that shows, "" when none does.
QString shownMessage(Driver& d) {
    for (const frame::ConfirmBox* box : d.client().window().findChildren<frame::ConfirmBox*>())
        if (box->isVisible())
            return box->text();
    return {};
}

} // namespace

// A drawing without its signer's name is not stored, online or offline, and says so; the record's Save
// stores the record all the same. The message's OK returns to the edit with the drawing, and once the name
// is typed the next Save stores the signature under that record, which is stored once.
TEST_P(UnnamedSignature, TheRecordIsStoredAndItsSignatureOnceTheNameIsTyped) {
    const Unnamed& c = GetParam();
    const Kind& k = *c.kind;
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, c.online);
    for (const char* step : {"logIn", "openJob", "accept"})
        ASSERT_TRUE(day.step(QString::fromLatin1(step))->run()) << step;
    // The records and signatures where this mode keeps them: the server's tables, or the device's.
    const auto stored = [&](const QString& sql) {
        return c.online ? day.onServer(sql) : d.shell().sqlLiteObj()->getData1(sql);
    };
    const auto records = [&] { return stored(QString::fromLatin1(k.count).arg(dayJob)).toInt(); };
    const QString signatures =
        QStringLiteral("select count(*) from signature where type = '%1'").arg(QLatin1String(k.type));
    const int recordsBefore = records();
    const int signaturesBefore = stored(signatures).toInt();

    for (const QString& press : k.open)
        ASSERT_TRUE(d.press(press) && settle(d)) << press.toStdString();
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.addBtn")) && settle(d));
    ASSERT_TRUE(fill(d, k, QStringLiteral("Signed on site")));
    const QString panel = QString::fromLatin1(k.panel);
    ASSERT_TRUE(d.press(QString::fromLatin1(k.page)) && settle(d));
    ASSERT_TRUE(d.draw(panel + QStringLiteral(".signature")));
    ASSERT_TRUE(d.quiet());

    scenario::Boxes boxes(d);
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    EXPECT_EQ(boxes.afterFailure(), QStringList{QStringLiteral("Please enter name for signature")});
    EXPECT_EQ(records(), recordsBefore + 1) << "the record itself is not stored";
    EXPECT_EQ(stored(signatures).toInt(), signaturesBefore) << "a signature without its name is stored";
    EXPECT_TRUE(boxes.acknowledge()) << "no box to answer";
    ASSERT_TRUE(d.quiet());
    EXPECT_FALSE(day.messageShown());
    d.screenshot(QStringLiteral("signed-%1-unnamed%2").arg(QLatin1String(k.name), c.online ? "" : "-offline"));
    EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "the edit did not come back";
    auto* pad = d.get<signatures::SignaturePanel>(panel);
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->isVisible()) << "the signature page is no longer shown";
    EXPECT_TRUE(pad->changed()) << "the drawing is gone";

    ASSERT_TRUE(d.type(panel + QStringLiteral(".nameTxt"), QStringLiteral("Helen Stroud")));
    ASSERT_TRUE(d.press(QStringLiteral("HeaderMc.saveBtn")));
    EXPECT_TRUE(Driver::waitFor(
        [&] { return d.idle() && !d.visible(QStringLiteral("HeaderMc.saveBtn")) && !day.messageShown(); }, 15000))
        << shownMessage(d).toStdString();
    ASSERT_TRUE(d.quiet());
    EXPECT_EQ(records(), recordsBefore + 1) << "the record is stored twice";
    EXPECT_EQ(stored(signatures).toInt(), signaturesBefore + 1);
    // A new record is the device's lowest key offline, the server's highest online.
    const QString record =
        stored(QString::fromLatin1(k.newest).replace(QStringLiteral("max("), c.online ? "max(" : "min(").arg(dayJob));
    EXPECT_EQ(stored(QStringLiteral("select signedby from signature where type = '%1' and %2 = %3")
                         .arg(QLatin1String(k.type), c.online ? "nkey" : "id", record)),
              QStringLiteral("Helen Stroud"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnnamedSignature, ::testing::ValuesIn(unnamedCases()),
                         [](const ::testing::TestParamInfo<Unnamed>& param) {
                             return std::string(param.param.kind->name) + (param.param.online ? "_online" : "_offline");
                         });
