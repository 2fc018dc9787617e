/*
 * Checks how a login is understood, from the raw answer text to the values a session takes from
 * it. The answer is split into parts, and the configuration, the code lists and the captions are
 * each read from their own XML. The last test needs no answer: it fills a Session with employee
 * rows by hand and asks which row counts as the user's own. No server or file is involved.
 */
#include "core/xml.h"
#include "state/codelists.h"
#include "state/loginanswer.h"
#include "state/loginconfig.h"
#include "state/session.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace state;

namespace {
// Joins the parts with the separator the answer uses. The caption store further down has one that
// is spelled differently, so the two must not be made alike.
QString answerOf(const QStringList& parts) {
    return parts.join(QStringLiteral("xmlseprator"));
}
// Each login value is chosen to show one reading rule: an empty number, a flag in capitals, a
// lower-case code, a flag kept as sent, and a date with a time.
const QString config = QStringLiteral(
    "<root><login><CusSerNoRows></CusSerNoRows><Stamp_Jobnotes>TRUE</Stamp_Jobnotes><DefaultEquipment>ab1</"
    "DefaultEquipment>"
    "<Hideother1>true</Hideother1><syncfreqency>2</syncfreqency><ServerDate>2026-12-28T00:00:00</ServerDate></login>"
    "<employees><employ><employeeid>TECH1</employeeid></employ></employees></root>");
} // namespace

TEST(LoginAnswer, ErrorTextsFollowTheirForm) {
    struct Case {
        const char* answer;
        LoginAnswer::Kind kind;
        const char* message;
    };
    // With colons, the message is the text between the first and the second one, or up to the end
    // if there is just one: "E1:No such user" gives "No such user". Without a colon the whole
    // answer is the message, even if it is XML, except that a lone 1 means out of date.
    const Case cases[] = {
        {"false", LoginAnswer::Kind::Message, "false"},
        {"E12:Invalid user name or password:extra", LoginAnswer::Kind::Message, "Invalid user name or password"},
        {"E1:No such user", LoginAnswer::Kind::Message, "No such user"},
        {"1", LoginAnswer::Kind::OutOfDate, ""},
        {"<root><nologin/></root>", LoginAnswer::Kind::Message, "<root><nologin/></root>"},
    };
    for (const Case& c : cases) {
        const LoginAnswer a = LoginAnswer::parse(QString::fromUtf8(c.answer));
        EXPECT_EQ(a.kind, c.kind) << c.answer;
        EXPECT_EQ(a.message, QString::fromUtf8(c.message)) << c.answer;
    }
}

TEST(LoginAnswer, ShortAnswerWithConfigurationLogsInWithEmptyCaptionSets) {
    // Four parts are enough for a login: the configuration, the code rows, an empty part and the
    // captions of the Job set. A set the answer does not carry stays empty and does not fail the
    // login.
    const LoginAnswer a = LoginAnswer::parse(answerOf(
        {config, QStringLiteral("<d><myres><type>Department</type><codeid>D1</codeid></myres></d>"),
         QStringLiteral("<d/>"),
         QStringLiteral("<myres><caption>Service requested</caption></myres><myres><caption>Date</caption></myres>")}));
    ASSERT_EQ(a.kind, LoginAnswer::Kind::Success);
    EXPECT_EQ(a.codes.size(), 1);
    EXPECT_EQ(a.captions.captions(CaptionSets::Job),
              (QStringList{QStringLiteral("Service requested"), QStringLiteral("Date")}));
    EXPECT_TRUE(a.captions.sets[CaptionSets::Hra].isEmpty());
    // Every set is stored, the empty ones too, each ending with the store's separator.
    EXPECT_EQ(a.captions.labels_str().split(QStringLiteral("xmlseperator")).size(), CaptionSets::Count + 1);
}

TEST(LoginConfig, SettingsAreReadAsTheirKindSays) {
    pugi::xml_document doc;
    ASSERT_TRUE(core::xml::parse(doc, config));
    const LoginConfig c = LoginConfig::read(doc.document_element());
    // The element is there but empty, and the setting falls back to 10.
    EXPECT_EQ(c.CusSerNoRows, QStringLiteral("10"));
    EXPECT_EQ(c.Stamp_Jobnotes_config, QStringLiteral("true"));
    EXPECT_EQ(c.Default_Equipment, QStringLiteral("AB1"));
    EXPECT_EQ(c.Hideother1, QStringLiteral("true")) << "kept as sent: only \"True\" hides";
    EXPECT_EQ(c.syncfreqency, 2);
    // The date becomes one number, year first, so 2026-12-28T00:00:00 reads as 20261228 and the
    // time is dropped.
    EXPECT_EQ(c.servwerDate, 20261228);
    EXPECT_EQ(c.model_equip_sele, QString()) << "a missing key reads as empty";
    EXPECT_TRUE(on(QStringLiteral("TRUE")));
    EXPECT_FALSE(on(QString()));
}

TEST(CodeLists, TypesMatchExactlyAndKeepTheirOrder) {
    // The second row differs from the first only by the small t in "type", so a comparison that
    // ignores case would give three labour rows.
    const auto rows = core::xml::parseRows(
        QStringLiteral("<d><myres><type>Labour Type</type><codeid>L2</codeid></myres><myres><type>Labour "
                       "type</type><codeid>X</codeid></myres>"
                       "<myres><type>Tax Codes</type><codeid>T</codeid></myres><myres><type>Labour "
                       "Type</type><codeid>L1</codeid></myres></d>"));
    CodeLists lists;
    lists.getCodeId(*rows);
    const core::Rows& labour = lists.list(QStringLiteral("Labour Type"));
    ASSERT_EQ(labour.size(), 2);
    EXPECT_EQ(labour[0].value(u"codeid"), QStringLiteral("L2"));
    EXPECT_EQ(labour[1].value(u"codeid"), QStringLiteral("L1"));
    // Labour Type is the only type here with two rows, so the size shows that number 9 and the
    // name lead to the same list.
    EXPECT_EQ(lists.list(9).size(), 2);
    // Loading no rows at all must clear what the first load left.
    lists.getCodeId({});
    EXPECT_TRUE(lists.list(9).isEmpty()) << "every list is replaced";
}

// The labour type, service area and part location all come from one row of the login's employees.
TEST(Session, TheUsersDefaultsComeFromOneEmployeeRow) {
    struct Case {
        const char* name;
        QStringList ids;
        const char* login;
        const char* own; // the id whose row gives the defaults, "" for none
    };
    // In the first case the names differ in case, but a single row is taken without comparing.
    // With several rows the login name must match exactly: for B among b and B, a comparison that
    // ignores case would stop at the wrong row. If none matches, the first row counts.
    const Case cases[] = {
        {"a single row under another name is still the user's", {"tech1"}, "TECH1", "tech1"},
        {"a supervisor's own row, wherever it stands", {"A", "B", "C"}, "B", "B"},
        {"no row of the login name: the first", {"A", "B"}, "TECH1", "A"},
        {"the name matches exactly", {"b", "B"}, "B", "B"},
        {"no rows at all", {}, "TECH1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        session.varUserNam = QString::fromLatin1(c.login);
        for (const QString& id : c.ids) {
            // Each value starts with the id of its row, such as B-LAB, so it shows which row it
            // came from.
            core::Row row;
            row.set(QStringLiteral("employeeid"), id);
            row.set(QStringLiteral("deflabtype"), id + QStringLiteral("-LAB"));
            row.set(QStringLiteral("area"), id + QStringLiteral("-AREA"));
            row.set(QStringLiteral("defloc"), id + QStringLiteral("-LOC"));
            session.logged_EMP_ID.append(row);
        }
        const core::Row own = session.ownEmployee();
        EXPECT_EQ(own.value(u"employeeid"), QLatin1String(c.own));
        // Cutting at the hyphen gives the id back, B from B-AREA. With no rows the value is empty,
        // and so is the part before the hyphen, which matches the empty id expected.
        for (const char* column : {"deflabtype", "area", "defloc"})
            EXPECT_EQ(own.value(QString::fromLatin1(column)).section(u'-', 0, 0), QLatin1String(c.own)) << column;
    }
}
