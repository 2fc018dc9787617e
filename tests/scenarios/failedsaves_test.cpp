#include "app/screens.h"
#include "app/shell.h"
#include "core/myglobal.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "support/demoserver.h"
#include "support/driver.h"
#include "workday.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <gtest/gtest.h>

using scenario::dayJob;
using scenario::Workday;
using testsupport::DemoBehaviour;
using testsupport::Driver;

namespace {

// How a Save does not go through.
enum class Failure {
    CallFails,     // the server answers with a fault, each re-send too, until the client gives up
    Refused,       // the server says no, with its reason
    Cut,           // the connection closes before the call takes effect, each re-send too
    LoginLost,     // the server has forgotten the login
    DeviceRefuses, // offline: the device's database refuses a write of the Save
};

struct Case {
    const char* step;      // the workday's step whose Save fails
    const char* operation; // online: the call that fails; offline: a table the Save writes
    const char* probe;     // what must stay as it was, on the server's tables or the device's
    Failure failure;
};

// The record screens' Saves of the day, each failing in every way it can.
QList<Case> cases() {
    const struct {
        const char* step;
        const char* operation;
        const char* table;
        const char* serverProbe;
        const char* deviceProbe;
        bool verdict; // the call answers a yes or no the server may refuse with
    } saves[] = {
        {"workPerformed", "QOR_SaveJob", "ServCard",
         "select coalesce(Workperf, '') from ServCard where ServCardID = %1",
         "select coalesce(Workperf, '') from ServCard where ServCardID = %1", true},
        {"timeEntry", "QOR_SaveTime", "Time", "select count(*) from Time where Servcardid = %1",
         "select count(*) from Time where Servcardid = %1", true},
        {"partLine", "QOR_TableUpdate", "SevDetl", "select count(*) from SevDetl where Servcardid = %1",
         "select count(*) from SevDetl where Servcardid = %1", true},
        {"equipment", "QOR_TableUpdate", "SevItems", "select count(*) from SevItems where ServCardID = %1",
         "select count(*) from SevItems where ServCardID = %1", true},
        {"checklist", "Update_Checklists", "SevChkList",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where "
         "ServCardID = %1",
         "select group_concat(coalesce(ChkResult, '') || '|' || coalesce(Comment, '')) from SevChkList where "
         "ServCardID = %1",
         false},
        {"payment", "QOR_TableUpdate", "Payment", "select count(*) from Payment where servcardid = %1",
         "select count(*) from Payment where servcardid = %1", true},
        {"signature", "QOR_SIGNATURE", "Signature",
         "select count(*) from signature where type = 'SERVCARD' and nkey = %1",
         "select count(*) from Signature where type = 'SERVCARD' and id = %1", false},
    };
    QList<Case> out;
    for (const auto& s : saves) {
        for (const Failure f : {Failure::CallFails, Failure::Refused, Failure::Cut, Failure::LoginLost})
            if (f != Failure::Refused || s.verdict)
                out.append({s.step, s.operation, s.serverProbe, f});
        out.append({s.step, s.table, s.deviceProbe, Failure::DeviceRefuses});
    }
    return out;
}

const char* nameOf(Failure f) {
    switch (f) {
    case Failure::CallFails:
        return "callFails";
    case Failure::Refused:
        return "refused";
    case Failure::Cut:
        return "cut";
    case Failure::LoginLost:
        return "loginLost";
    case Failure::DeviceRefuses:
        return "deviceRefuses";
    }
    return "";
}

struct FailedSaves : ::testing::TestWithParam<Case> {
    void TearDown() override { core::MyGlobal::myUserName.reset(); }
};

// What the box shown says, "" when none is shown.
QString told(Driver& d) {
    const app::Screens& s = d.shell().screens();
    for (const frame::ConfirmBox* box : {s.confirm_main, s.confirm_main_message, s.confirm_complete})
        if (box->isVisible() && !box->myTxt()->text().trimmed().isEmpty())
            return box->myTxt()->text();
    return {};
}

// What the user typed into the window's editable fields, as shown when Save is pressed.
using Typed = QList<std::pair<QPointer<QWidget>, QString>>;

Typed typedIn(QWidget* window) {
    Typed typed;
    for (QLineEdit* line : window->findChildren<QLineEdit*>())
        if (line->isVisible() && !line->isReadOnly())
            typed.append({line, line->text()});
    for (QPlainTextEdit* text : window->findChildren<QPlainTextEdit*>())
        if (text->isVisible() && !text->isReadOnly())
            typed.append({text, text->toPlainText()});
    return typed;
}

// The fields whose text is no longer what was typed, "" when every one kept it.
QString lost(const Typed& typed) {
    QString lost;
    for (const auto& [field, text] : typed) {
        if (!field)
            continue;
        const auto* line = qobject_cast<QLineEdit*>(field.data());
        const QString now = line ? line->text() : qobject_cast<QPlainTextEdit*>(field.data())->toPlainText();
        if (now != text)
            lost += field->objectName() + QStringLiteral(": '") + text + QStringLiteral("' became '") + now +
                    QStringLiteral("' ");
    }
    return lost;
}

} // namespace

// A Save that does not go through tells the user why, leaves no busy indicator, writes nothing, and
// (but for a lost login, after which the record is read afresh) keeps its edit open for another Save.
TEST_P(FailedSaves, SayWhyLeaveNothingBusyAndWriteNothing) {
    const Case& c = GetParam();
    const bool online = c.failure != Failure::DeviceRefuses;
    Driver d;
    ASSERT_TRUE(d.server().started());
    Workday day(d, online);
    for (const scenario::Step& step : day.steps()) {
        if (QLatin1String(step.name) == QLatin1String(c.step))
            break;
        ASSERT_TRUE(step.run()) << step.name;
    }
    d.shell().findChild<remote::Session*>()->retryDelay = std::chrono::milliseconds(20);
    day.setPatience(3000);
    const QString sql = QString::fromLatin1(c.probe).arg(dayJob);
    const auto probe = [&] {
        if (online)
            return day.onServer(sql);
        SqlliteMgr* local = d.shell().sqlLiteObj();
        return local ? local->getData1(sql) : QStringLiteral("no database");
    };
    ASSERT_TRUE(d.quiet());
    const QString before = probe();

    const QString operation = QString::fromLatin1(c.operation);
    DemoBehaviour behaviour;
    behaviour.times = 1 + remote::webService::maxResends;
    switch (c.failure) {
    case Failure::CallFails:
        behaviour.status = 500;
        break;
    case Failure::Refused:
        behaviour.answer = QStringLiteral("false,Locked by another user");
        break;
    case Failure::Cut:
        behaviour.drop = DemoBehaviour::Drop::Before;
        break;
    case Failure::LoginLost:
        behaviour.loseLogin = true;
        behaviour.times = 1;
        break;
    case Failure::DeviceRefuses:
        d.shell().sqlLiteObj()->connection().setFailureInjector([operation](const QString& statement) {
            return statement.contains(operation, Qt::CaseInsensitive) &&
                   !statement.trimmed().startsWith(u"select", Qt::CaseInsensitive);
        });
        break;
    }
    if (online) {
        ASSERT_TRUE(d.server().script(operation, behaviour));
    }
    Typed typed;
    auto* save = d.get<QAbstractButton>(QStringLiteral("HeaderMc.saveBtn"));
    ASSERT_TRUE(save);
    QObject::connect(save, &QAbstractButton::pressed, save, [&] { typed = typedIn(save->window()); });
    const scenario::Step* step = day.step(QString::fromLatin1(c.step));
    EXPECT_FALSE(step->run()) << "the Save went through";
    if (!online)
        d.shell().sqlLiteObj()->connection().setFailureInjector({});
    EXPECT_TRUE(Driver::waitFor([&] { return !told(d).isEmpty(); }, 10000)) << "nothing is said";
    EXPECT_TRUE(d.quiet()) << "a busy indicator stays";
    QCoreApplication::sendPostedEvents();
    d.screenshot(QStringLiteral("failed-%1-%2").arg(QLatin1String(c.step), QLatin1String(nameOf(c.failure))));
    const QString message = told(d);
    switch (c.failure) {
    case Failure::Refused:
        EXPECT_TRUE(message.contains(u"Locked by another user")) << message.toStdString();
        break;
    case Failure::DeviceRefuses:
        EXPECT_TRUE(message.startsWith(u"An error has occured")) << message.toStdString();
        break;
    case Failure::CallFails:
    case Failure::Cut:
    case Failure::LoginLost:
        break;
    }
    if (c.failure != Failure::LoginLost) {
        EXPECT_TRUE(d.visible(QStringLiteral("HeaderMc.saveBtn"))) << "the edit closed: " << message.toStdString();
        EXPECT_FALSE(typed.isEmpty()) << "Save was not pressed";
        EXPECT_EQ(lost(typed).toStdString(), "") << "what was typed is not kept for another Save";
    }
    EXPECT_EQ(probe().toStdString(), before.toStdString()) << "something was saved or half-written";
}

INSTANTIATE_TEST_SUITE_P(Day, FailedSaves, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return std::string(param.param.step) + "_" + nameOf(param.param.failure);
                         });
