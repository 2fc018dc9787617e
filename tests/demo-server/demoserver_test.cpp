#include "support/demoserver.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstring>
#include <tuple>

QT_BEGIN_NAMESPACE
// Readable failures: gtest prints a QString as its text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using testsupport::DemoBehaviour;
using testsupport::DemoServer;

namespace {

const char* ns = "http://varnock.example.com/ws/";

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

struct SoapAnswer {
    int status = 0;
    QString result;
    QByteArray cookie; // "name=value" of a Set-Cookie, or empty
    bool fault = false;
};

const char* local(const char* name) {
    const char* colon = std::strchr(name, ':');
    return colon ? colon + 1 : name;
}

pugi::xml_node child(const pugi::xml_node& parent, const char* name) {
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling())
        if (std::strcmp(local(node.name()), name) == 0)
            return node;
    return {};
}

// A SOAP 1.1 call written by hand, as any client would post it.
SoapAnswer call(const DemoServer& server, const QString& operation, const QList<QPair<QString, QString>>& parameters,
                const QByteArray& cookie = {}) {
    QString body =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                       "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><%1 xmlns=\"%2\">")
            .arg(operation, QLatin1String(ns));
    for (const auto& [name, value] : parameters)
        body += QStringLiteral("<%1>%2</%1>").arg(name, escaped(value));
    body += QStringLiteral("</%1></soap:Body></soap:Envelope>").arg(operation);
    QList<QPair<QByteArray, QByteArray>> headers = {{"Content-Type", "text/xml; charset=utf-8"},
                                                    {"SOAPAction", QByteArray(ns) + operation.toUtf8()}};
    if (!cookie.isEmpty())
        headers.append({"Cookie", cookie});
    const auto reply = server.request("POST", QStringLiteral("/ws.asmx"), body.toUtf8(), headers);
    SoapAnswer answer;
    answer.status = reply.status;
    answer.cookie = reply.header("Set-Cookie").split(';').value(0);
    pugi::xml_document doc;
    if (reply.status == 0 ||
        !doc.load_buffer(reply.body.constData(), reply.body.size(), pugi::parse_default | pugi::parse_ws_pcdata))
        return answer;
    const pugi::xml_node soapBody = child(doc.document_element(), "Body");
    answer.fault = bool(child(soapBody, "Fault"));
    const pugi::xml_node result = child(child(soapBody, (operation + QStringLiteral("Response")).toUtf8().constData()),
                                        (operation + QStringLiteral("Result")).toUtf8().constData());
    answer.result = QString::fromUtf8(result.text().get());
    return answer;
}

QList<QPair<QString, QString>> loginParameters(const QString& user, const QString& password,
                                               const QString& minimum = QStringLiteral("1.69")) {
    return {{QStringLiteral("userName"), user},
            {QStringLiteral("password"), password},
            {QStringLiteral("isPDAUser"), QStringLiteral("true")},
            {QStringLiteral("clientVersion"), QStringLiteral("1.72")},
            {QStringLiteral("minimumVersion"), minimum},
            {QStringLiteral("fullClientVersion"), QStringLiteral("1.72.4")}};
}

QString query(const DemoServer& server, const QByteArray& cookie, const QString& sql) {
    return call(server, QStringLiteral("QORQuery"), {{QStringLiteral("cSQL"), sql}}, cookie).result;
}

int rowCount(const QString& rows) {
    return static_cast<int>(rows.count(QLatin1String("<myres>")));
}

class DemoServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.started()) << server.log().toStdString(); }

    QByteArray logIn(const QString& user = QStringLiteral("TECH1")) {
        const SoapAnswer answer = call(server, QStringLiteral("Login"), loginParameters(user, QStringLiteral("demo")));
        EXPECT_FALSE(answer.cookie.isEmpty()) << answer.result.left(200).toStdString();
        return answer.cookie;
    }

    DemoServer server;
};

// The description is what a standard client reads: every operation of the port type has a request element
// with its parameters in order and a response whose first element is the result.
TEST_F(DemoServerTest, DescribesEveryOperationInTheServersForm) {
    const auto lower = server.request("GET", QStringLiteral("/ws.asmx?wsdl"));
    const auto upper = server.request("GET", QStringLiteral("/ws.asmx?WSDL"));
    // A client that keeps a typed "?wsdl" in the address asks behind it.
    const auto kept = server.request("GET", QStringLiteral("/ws.asmx?wsdl?WSDL"));
    ASSERT_EQ(lower.status, 200);
    EXPECT_EQ(lower.body, upper.body);
    EXPECT_EQ(lower.body, kept.body);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_buffer(lower.body.constData(), lower.body.size()));
    const pugi::xml_node root = doc.child("wsdl:definitions");
    ASSERT_TRUE(root);
    EXPECT_STREQ(root.attribute("targetNamespace").value(), ns);
    EXPECT_STREQ(root.attribute("xmlns:tns").value(), ns);
    EXPECT_STREQ(root.attribute("xmlns:s").value(), "http://www.w3.org/2001/XMLSchema");
    EXPECT_STREQ(root.attribute("xmlns:soap").value(), "http://schemas.xmlsoap.org/wsdl/soap/");
    const pugi::xml_node schema = root.child("wsdl:types").child("s:schema");
    const pugi::xml_node portType = root.find_child_by_attribute("wsdl:portType", "name", "VarnockServiceSoap");
    ASSERT_TRUE(portType);

    QStringList operations;
    for (const pugi::xml_node operation : portType.children("wsdl:operation")) {
        const QString name = QString::fromUtf8(operation.attribute("name").value());
        operations << name;
        const pugi::xml_node request = schema.find_child_by_attribute("s:element", "name", name.toUtf8().constData());
        EXPECT_TRUE(request.child("s:complexType").child("s:sequence")) << name.toStdString();
        const pugi::xml_node response = schema.find_child_by_attribute(
            "s:element", "name", (name + QStringLiteral("Response")).toUtf8().constData());
        const pugi::xml_node result = response.child("s:complexType").child("s:sequence").first_child();
        EXPECT_EQ(QString::fromUtf8(result.attribute("name").value()), name + QStringLiteral("Result"));
        EXPECT_STREQ(result.attribute("type").value(), "s:string");
        const pugi::xml_node bound =
            root.child("wsdl:binding").find_child_by_attribute("wsdl:operation", "name", name.toUtf8().constData());
        EXPECT_EQ(QString::fromUtf8(bound.child("soap:operation").attribute("soapAction").value()),
                  QLatin1String(ns) + name);
    }
    for (const char* needed : {"Login", "Logout", "GetLogoPath", "session_ping", "update_emp_location", "QORQuery",
                               "QORQuery_Update", "QORQuery_parts", "QORQuery_Time_Tot", "LastError", "GetFiles"})
        EXPECT_TRUE(operations.contains(QLatin1String(needed))) << needed;

    QStringList loginParams;
    for (const pugi::xml_node param : schema.find_child_by_attribute("s:element", "name", "Login")
                                          .child("s:complexType")
                                          .child("s:sequence")
                                          .children())
        loginParams << QString::fromUtf8(param.attribute("name").value());
    EXPECT_EQ(loginParams.join(QLatin1Char(',')),
              QStringLiteral("userName,password,isPDAUser,clientVersion,minimumVersion,fullClientVersion"));
    EXPECT_TRUE(QString::fromUtf8(
                    root.child("wsdl:service").child("wsdl:port").child("soap:address").attribute("location").value())
                    .startsWith(QLatin1String("http://127.0.0.1:")));
}

TEST_F(DemoServerTest, TechnicianLogsInWithFourteenPartsAndOutAgain) {
    const SoapAnswer answer =
        call(server, QStringLiteral("Login"), loginParameters(QStringLiteral("tech1"), QStringLiteral("demo")));
    ASSERT_EQ(answer.status, 200);
    ASSERT_TRUE(answer.cookie.startsWith("VarnockSession=")) << answer.result.left(200).toStdString();
    const QStringList parts = answer.result.split(QStringLiteral("xmlseprator"));
    ASSERT_EQ(parts.size(), 14);

    pugi::xml_document config;
    ASSERT_TRUE(config.load_string(parts[0].toUtf8().constData()));
    const pugi::xml_node login = config.document_element().child("login");
    EXPECT_STREQ(login.child_value("serverVersion"), "1.72");
    EXPECT_STREQ(login.child_value("emp_name"), "Robin Ashdown");
    EXPECT_STREQ(login.child_value("Lockemployeeid"), "True");
    const auto employees = config.document_element().child("employees").children("employ");
    EXPECT_EQ(std::distance(employees.begin(), employees.end()), 1);
    EXPECT_STREQ(config.document_element().child("employees").child("employ").child_value("employeeid"), "TECH1");

    // Code rows cover the fixed code types; caption sets come in their fixed order and sizes.
    for (const char* type : {"Labour Type", "Status Code", "Payment Type", "Check List", "Assignment Status"})
        EXPECT_TRUE(parts[1].contains(QStringLiteral("<type>%1</type>").arg(QLatin1String(type)))) << type;
    const int captionCounts[] = {15, 18, 27, 9, 2, 10, 11, 10, 8};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rowCount(parts[3 + i]), captionCounts[i]) << "caption set " << i;
    EXPECT_EQ(rowCount(parts[13]), 9);
    EXPECT_FALSE(parts[3].startsWith(QLatin1String("<data>")));
    EXPECT_TRUE(parts[12].contains(QLatin1String("<employeeid>TECH2</employeeid>")));

    EXPECT_EQ(rowCount(query(server, answer.cookie,
                             QStringLiteral("select servcardid from servcard where employeeid = 'TECH1'"))),
              16);
    EXPECT_EQ(call(server, QStringLiteral("Logout"), {}, answer.cookie).result, QStringLiteral("true"));
    EXPECT_EQ(query(server, answer.cookie, QStringLiteral("select 1 from servcard")),
              QStringLiteral("Authentication Required"));
    EXPECT_EQ(query(server, {}, QStringLiteral("select 1 from servcard")), QStringLiteral("Authentication Required"));
}

TEST_F(DemoServerTest, SupervisorSeesEveryEmployeeOwnRowFirst) {
    const SoapAnswer answer =
        call(server, QStringLiteral("Login"), loginParameters(QStringLiteral("SUPER1"), QStringLiteral("demo")));
    pugi::xml_document config;
    ASSERT_TRUE(config.load_string(answer.result.section(QStringLiteral("xmlseprator"), 0, 0).toUtf8().constData()));
    const auto employees = config.document_element().child("employees").children("employ");
    EXPECT_EQ(std::distance(employees.begin(), employees.end()), 5);
    EXPECT_STREQ(config.document_element().child("employees").child("employ").child_value("employeeid"), "SUPER1");
}

TEST_F(DemoServerTest, RefusedLoginsAnswerAMessageAndNoCookie) {
    struct Case {
        const char* user;
        const char* password;
        const char* minimum;
        const char* expected; // a regular expression for the whole answer
    } cases[] = {
        {"TECH1", "Demo", "1.69", "^\\d+:[^:]+$"},
        {"NOBODY", "demo", "1.69", "^\\d+:[^:]+$"},
        {"", "", "1.69", "^\\d+:[^:]+$"},
        {"TECH1", "demo", "9.99", "^1$"},
    };
    QString refusal;
    for (const Case& c : cases) {
        const SoapAnswer answer =
            call(server, QStringLiteral("Login"),
                 loginParameters(QLatin1String(c.user), QLatin1String(c.password), QLatin1String(c.minimum)));
        EXPECT_EQ(answer.status, 200);
        EXPECT_TRUE(answer.cookie.isEmpty()) << c.user;
        EXPECT_TRUE(QRegularExpression(QLatin1String(c.expected)).match(answer.result).hasMatch())
            << c.user << ": " << answer.result.toStdString();
        if (QLatin1String(c.expected) != QLatin1String("^1$")) {
            // A wrong password and an unknown user read the same, so that names cannot be guessed.
            EXPECT_TRUE(refusal.isEmpty() || refusal == answer.result);
            refusal = answer.result;
        }
    }
    const QString password = QStringLiteral("p&<w>\"d");
    DemoServer other({QStringLiteral("--password"), password});
    ASSERT_TRUE(other.started());
    EXPECT_FALSE(
        call(other, QStringLiteral("Login"), loginParameters(QStringLiteral("TECH1"), password)).cookie.isEmpty());
    EXPECT_TRUE(call(other, QStringLiteral("Login"), loginParameters(QStringLiteral("TECH1"), QStringLiteral("demo")))
                    .cookie.isEmpty());
}

// The generic query reads in the company's dialect, and nothing it is sent can change or reveal what it must not.
TEST_F(DemoServerTest, GenericQueryTranslatesTheDialectAndStaysReadOnly) {
    const QByteArray cookie = logIn();
    const QString reports =
        query(server, cookie,
              QStringLiteral("SELECT repname, desc, default FROM reports WHERE reptype = 'JOB CARDS' AND "
                             "jobtype # 'C' AND detail = .t. AND visible = .t. AND varnock = .t. order by desc"));
    EXPECT_EQ(rowCount(reports), 2);
    EXPECT_TRUE(reports.contains(QLatin1String("<desc>Job Card</desc><default>true</default>")));
    EXPECT_EQ(query(server, cookie, QStringLiteral("select count(*) from servcard where quote = .t.")),
              QStringLiteral("<data><myres><cnt>3</cnt></myres></data>"));
    EXPECT_EQ(rowCount(query(server, cookie, QStringLiteral("select top 2 jobno from servcard order by jobno"))), 2);
    EXPECT_EQ(query(server, cookie, QStringLiteral("select count(*) from servcard where !quote and jobno == '10401'")),
              QStringLiteral("<data><myres><cnt>1</cnt></myres></data>"));
    EXPECT_EQ(query(server, cookie, QStringLiteral("select sum(total) from time where servcardid = 10401")),
              QStringLiteral("<data><myres><sum_total>175.00</sum_total></myres></data>"));
    const QString checklist = query(
        server, cookie,
        QStringLiteral(
            "select ch.seq, q.Descrip, GETFIELD('chklgrp','sortseq','chklistid',q.chklistid,'group=SevChkList.group') "
            "AS gsortseq from SevChkList ch join checklist q on ch.CheckSeq = q.seq where ch.ServCardID = 10401 "
            "and ch.asgseq = 0 order by ch.group, gsortseq, q.ChkListID, q.SortSeq"));
    EXPECT_EQ(rowCount(checklist), 7);
    EXPECT_TRUE(query(server, cookie,
                      QStringLiteral("select signedby, cast(DECOMPRESS(signature) as M) AS signature from "
                                     "signature where nkey=1 and type = 'CHECKLIST'"))
                    .startsWith(QLatin1String("<data")));

    const QString count = query(server, cookie, QStringLiteral("select count(*) from servcard"));
    for (const char* refused :
         {"delete from servcard", "update servcard set jobname = 'x'", "select 1; delete from servcard",
          "select * from WebUser", "select pwhash from webuser", "attach database '/tmp/x.db' as x",
          "pragma writable_schema = 1", "select * from nosuchtable"})
        EXPECT_EQ(query(server, cookie, QLatin1String(refused)), QStringLiteral("<data />")) << refused;
    EXPECT_EQ(query(server, cookie, QStringLiteral("select count(*) from servcard")), count);
    EXPECT_FALSE(call(server, QStringLiteral("LastError"), {}, cookie).result.isEmpty());

    // The one update form changes only what it is sent for.
    const QList<QPair<QString, QString>> nextOrder = {
        {QStringLiteral("cSQL"), QStringLiteral("update employ set NextOrder = 1002 where employeeid = 'TECH1'")},
        {QStringLiteral("cTable"), QStringLiteral("employ")}};
    EXPECT_EQ(call(server, QStringLiteral("QORQuery_Update"), nextOrder, cookie).result, QStringLiteral("true"));
    EXPECT_EQ(call(server, QStringLiteral("QORQuery_Update"),
                   {{QStringLiteral("cSQL"), QStringLiteral("update employ set name = 'x'")},
                    {QStringLiteral("cTable"), QStringLiteral("employ")}},
                   cookie)
                  .result,
              QStringLiteral("false"));
    EXPECT_EQ(query(server, cookie, QStringLiteral("select NextOrder, name from employ where employeeid = 'TECH1'")),
              QStringLiteral("<data><myres><nextorder>1002</nextorder><name>Robin Ashdown</name></myres></data>"));
}

// A completed stage or variation reads back as the client asks for it: its completion date under the
// server's name, as the device's upload sends it.
TEST_F(DemoServerTest, ACompletedStageOrVariationAnswersItsCompletionDate) {
    const QByteArray cookie = logIn();
    for (const auto& [table, key, parameter] :
         {std::tuple{"stages", "stageseq", "nStageSeq"}, std::tuple{"variatio", "varseq", "nVarSeq"}}) {
        const QString open =
            query(server, cookie,
                  QStringLiteral("select top 1 %1, servcardid from %2 where status <> 'COMPLETE' order by %1")
                      .arg(QLatin1String(key), QLatin1String(table)));
        const QRegularExpressionMatch found =
            QRegularExpression(QStringLiteral("<%1>(\\d+)</%1><servcardid>(\\d+)</servcardid>").arg(QLatin1String(key)))
                .match(open);
        ASSERT_TRUE(found.hasMatch()) << open.toStdString();
        QList<QPair<QString, QString>> parameters{{QStringLiteral("nServCardID"), found.captured(2)},
                                                  {QStringLiteral("nStageSeq"), QStringLiteral("0")},
                                                  {QStringLiteral("nVarSeq"), QStringLiteral("0")},
                                                  {QStringLiteral("cDateTime"), QStringLiteral("2026-12-29T10:30:00")}};
        for (auto& [name, value] : parameters)
            if (name == QLatin1String(parameter))
                value = found.captured(1);
        EXPECT_TRUE(call(server, QStringLiteral("JobComplete"), parameters, cookie).result.startsWith(u"true"));
        EXPECT_EQ(query(server, cookie,
                        QStringLiteral("select status, datecomp from %1 where %2 = %3")
                            .arg(QLatin1String(table), QLatin1String(key), found.captured(1))),
                  QStringLiteral("<data><myres><status>COMPLETE</status><datecomp>2026-12-29T10:30:00</datecomp>"
                                 "</myres></data>"))
            << table;
    }
}

TEST_F(DemoServerTest, SupportFilesHoldTheListLayouts) {
    const QByteArray cookie = logIn();
    pugi::xml_document files;
    ASSERT_TRUE(files.load_string(call(server, QStringLiteral("GetFiles"), {}, cookie).result.toUtf8().constData()));
    const pugi::xml_node data = files.child("dsData");
    for (const char* name :
         {"Job Centre.txt", "CJob Centre.txt", "Task.txt", "Assignment.txt", "Equipment.txt", "Parts.txt", "Time.txt",
          "Customer - Site - Supplier Search.txt", "Part - Equipment Search.txt"})
        EXPECT_TRUE(data.find_child_by_attribute("TextFile", "filename", name).child("Row").child("Column")) << name;
    EXPECT_STREQ(
        data.find_child_by_attribute("TextFile", "filename", "Job Centre.txt").child("Row").child_value("Column"),
        "Job #");
    EXPECT_EQ(std::strlen(data.child("Sync").child_value("LastSync")), 19u);
}

TEST_F(DemoServerTest, HooksRecordCallsAndScriptTheirAnswers) {
    const QByteArray cookie = logIn();
    ASSERT_TRUE(server.reset());
    const QList<QPair<QString, QString>> ping = {{QStringLiteral("userName"), QStringLiteral("TECH1")},
                                                 {QStringLiteral("password"), QStringLiteral("a&b<c")}};
    EXPECT_EQ(call(server, QStringLiteral("session_ping"), ping, cookie).result, QStringLiteral("true"));

    DemoBehaviour text;
    text.answer = QStringLiteral("false,Scripted <refusal>");
    text.times = 2;
    ASSERT_TRUE(server.script(QStringLiteral("session_ping"), text));
    EXPECT_EQ(call(server, QStringLiteral("session_ping"), ping, cookie).result, *text.answer);
    EXPECT_EQ(call(server, QStringLiteral("session_ping"), ping, cookie).result, *text.answer);
    EXPECT_EQ(call(server, QStringLiteral("session_ping"), ping, cookie).result, QStringLiteral("true"));

    DemoBehaviour status;
    status.status = 503;
    ASSERT_TRUE(server.script(QStringLiteral("session_ping"), status));
    EXPECT_EQ(call(server, QStringLiteral("session_ping"), ping, cookie).status, 503);

    DemoBehaviour slow;
    slow.delayMs = 300;
    ASSERT_TRUE(server.script(QStringLiteral("session_ping"), slow));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(call(server, QStringLiteral("session_ping"), ping, cookie).result, QStringLiteral("true"));
    EXPECT_GE(clock.elapsed(), 300);

    const auto calls = server.calls();
    ASSERT_EQ(calls.size(), 6);
    EXPECT_EQ(calls[0].index, 1);
    EXPECT_EQ(calls[0].operation, QStringLiteral("session_ping"));
    EXPECT_EQ(calls[0].value(QStringLiteral("password")), QStringLiteral("a&b<c"));
    EXPECT_TRUE(calls[0].loggedIn);
    EXPECT_EQ(calls[4].outcome, QStringLiteral("status"));
    EXPECT_EQ(server.calls(QStringLiteral("Login")).size(), 0);
}

// A connection lost before the call took effect leaves nothing behind; one lost after it leaves the effect.
TEST_F(DemoServerTest, HooksLoseConnectionsAndLogins) {
    const QByteArray cookie = logIn();
    auto report = [&](const char* latitude) {
        return call(server, QStringLiteral("update_emp_location"),
                    {{QStringLiteral("userName"), QStringLiteral("TECH1")},
                     {QStringLiteral("latitude"), QLatin1String(latitude)},
                     {QStringLiteral("longitude"), QStringLiteral("2.5")},
                     {QStringLiteral("localTime"), QStringLiteral("2026-01-05T10:20:00")}},
                    cookie);
    };
    DemoBehaviour before;
    before.drop = DemoBehaviour::Drop::Before;
    DemoBehaviour after;
    after.drop = DemoBehaviour::Drop::After;
    ASSERT_TRUE(server.script(QStringLiteral("update_emp_location"), before));
    ASSERT_TRUE(server.script(QStringLiteral("update_emp_location"), after));
    EXPECT_EQ(report("51.1").status, 0);
    EXPECT_EQ(report("51.2").status, 0);
    EXPECT_EQ(report("51.3").result, QStringLiteral("true"));
    EXPECT_EQ(query(server, cookie, QStringLiteral("select latitude from LocationReport order by seq")),
              QStringLiteral(
                  "<data><myres><latitude>51.2</latitude></myres><myres><latitude>51.3</latitude></myres></data>"));
    const auto calls = server.calls(QStringLiteral("update_emp_location"));
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[0].outcome, QStringLiteral("dropped-before"));
    EXPECT_EQ(calls[1].outcome, QStringLiteral("dropped-after"));

    DemoBehaviour lose;
    lose.loseLogin = true;
    ASSERT_TRUE(server.script(QStringLiteral("QORQuery"), lose));
    EXPECT_EQ(query(server, cookie, QStringLiteral("select 1")), QStringLiteral("Authentication Required"));
    EXPECT_EQ(query(server, cookie, QStringLiteral("select 1")), QStringLiteral("Authentication Required"));

    DemoBehaviour badDescription;
    badDescription.answer = QStringLiteral("<wsdl:definitions");
    ASSERT_TRUE(server.script(QStringLiteral("wsdl"), badDescription));
    EXPECT_EQ(server.request("GET", QStringLiteral("/ws.asmx?wsdl")).body, QByteArray("<wsdl:definitions"));
    EXPECT_TRUE(server.request("GET", QStringLiteral("/ws.asmx?wsdl")).body.contains("VarnockServiceSoap"));
    EXPECT_EQ(server.calls(QStringLiteral("wsdl")).size(), 2);
}

TEST(DemoServerData, AnExistingFileKeepsItsDataAndLogins) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kept.db"));
    {
        DemoServer first(path, {});
        ASSERT_TRUE(first.started());
        const QByteArray cookie =
            call(first, QStringLiteral("Login"), loginParameters(QStringLiteral("TECH1"), QStringLiteral("demo")))
                .cookie;
        EXPECT_EQ(call(first, QStringLiteral("update_emp_location"),
                       {{QStringLiteral("userName"), QStringLiteral("TECH1")},
                        {QStringLiteral("latitude"), QStringLiteral("48.5")},
                        {QStringLiteral("longitude"), QStringLiteral("1")},
                        {QStringLiteral("localTime"), QStringLiteral("x")}},
                       cookie)
                      .result,
                  QStringLiteral("true"));
    }
    DemoServer second(path, {});
    ASSERT_TRUE(second.started());
    const QByteArray cookie =
        call(second, QStringLiteral("Login"), loginParameters(QStringLiteral("TECH1"), QStringLiteral("demo"))).cookie;
    ASSERT_FALSE(cookie.isEmpty());
    EXPECT_EQ(query(second, cookie, QStringLiteral("select latitude from LocationReport")),
              QStringLiteral("<data><myres><latitude>48.5</latitude></myres></data>"));
    EXPECT_EQ(query(second, cookie, QStringLiteral("select count(*) from servcard")),
              QStringLiteral("<data><myres><cnt>32</cnt></myres></data>"));
}

} // namespace

// The server works out a quick-time leg as the device does offline: a finish in an earlier hour is on the
// next day, hours and hundredths are cut, and the rate is the bill-to customer's, else the customer's, else
// the labour type's. Its upper() and LIKE know every letter.
TEST_F(DemoServerTest, WorksOutWhatTheDeviceWorksOut) {
    const QByteArray cookie = logIn();
    const QString job = QStringLiteral("10408");
    const QString leg = QStringLiteral("<replaceFields><field><start>23:30</start><finish>00:40</finish><Type>NORMAL"
                                       "</Type><note>Night call</note><table>Time</table><labtype>1</labtype>"
                                       "<servcardid>%1</servcardid><stageseq>0</stageseq><varseq>0</varseq>"
                                       "<stage>0</stage></field></replaceFields>")
                            .arg(job);
    ASSERT_TRUE(call(server, QStringLiteral("AddQuickTime"), {{QStringLiteral("cXML"), escaped(leg)}}, cookie)
                    .result.startsWith(u"true"));
    const auto value = [&](const QString& sql) {
        const QString rows = query(server, cookie, sql);
        const qsizetype open = rows.indexOf(u'>', rows.indexOf(QLatin1String("<myres>")) + 7);
        return rows.mid(open + 1, rows.indexOf(u'<', open) - open - 1);
    };
    EXPECT_EQ(
        value(QStringLiteral("select hours from time where servcardid = %1 and tscomment = 'Night call'").arg(job)),
        QStringLiteral("1.16"));
    const QString expected = [&] {
        for (const char* customer : {"billcust", "customerid"}) {
            const QString own = value(QStringLiteral("select x.rate from servcard j join custpricex x on x.customerid "
                                                     "= j.%1 and x.labtype = 'NORMAL' where j.servcardid = %2")
                                          .arg(QLatin1String(customer), job));
            if (!own.isEmpty())
                return own;
        }
        return value(QStringLiteral("select codeval from code where type = 'Labour Type' and codeid = 'NORMAL'"));
    }();
    EXPECT_EQ(value(QStringLiteral("select rate from time where servcardid = %1 and tscomment = 'Night call'").arg(job))
                  .toDouble(),
              expected.toDouble());

    EXPECT_EQ(value(QStringLiteral("select upper('müller ñúñez') as u from servcard limit 1")),
              QStringLiteral("MÜLLER ÑÚÑEZ"));
    for (const char* like :
         {"'Bäckerei' like '%ÄCK%'", "'Großmann Straße' like 'GROSSMANN STRASSE'", "'A%' like 'AA%' escape 'A'"})
        EXPECT_EQ(value(QStringLiteral("select count(*) from servcard where %1").arg(QString::fromUtf8(like))),
                  value(QStringLiteral("select count(*) from servcard")))
            << like;
}
