#include "fixture.h"

#include "dbLayer/layouts.h"

#include <pugixml.hpp>

using namespace dbtest;

class Runners : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        exec(QStringLiteral("insert into Customer (CustomerID, orgname, type) values (?, ?, 1)"),
             {QStringLiteral("C1"), QStringLiteral("Smith & Sons <Pty> \"Ltd\" 'x'")});
        exec(QStringLiteral("insert into Customer (CustomerID, orgname, type) values (?, NULL, 1)"),
             {QStringLiteral("C2")});
    }
};

TEST_F(Runners, ReadsNameColumnsInLowerCaseAndGiveValuesBackUnchanged) {
    const core::Rows rows =
        db().getData(QStringLiteral("select CustomerID, orgname, type as Kind from Customer order by rowid"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].columns(),
              (QStringList{QStringLiteral("customerid"), QStringLiteral("orgname"), QStringLiteral("kind")}));
    EXPECT_EQ(rows[0].value(u"orgname"), QStringLiteral("Smith & Sons <Pty> \"Ltd\" 'x'"));
    EXPECT_EQ(rows[1].value(u"orgname"), QString()) << "NULL reads as an empty value";
    EXPECT_EQ(rows[1].value(u"kind"), QStringLiteral("1"));
}

TEST_F(Runners, AColumnNamedTwiceKeepsTheLaterValue) {
    const core::Rows rows = db().getData(
        QStringLiteral("select c.orgname, d.CustomerID as orgname from Customer c, Customer d where c.CustomerID = "
                       "'C1' and d.CustomerID = 'C2'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].size(), 1);
    EXPECT_EQ(rows[0].value(u"orgname"), QStringLiteral("C2"));
}

TEST_F(Runners, NoRowsAndWritesGiveAnEmptyResult) {
    EXPECT_TRUE(
        db().getData(QStringLiteral("select * from Customer where CustomerID = ?"), {QStringLiteral("X")}).isEmpty());
    EXPECT_TRUE(
        db().getData(QStringLiteral("update Customer set city = ? where CustomerID = 'C1'"), {QStringLiteral("Perth")})
            .isEmpty());
    EXPECT_EQ(value(QStringLiteral("select city from Customer where CustomerID = 'C1'")), QStringLiteral("Perth"));
}

TEST_F(Runners, OneValueReadJoinsTheLastRow) {
    EXPECT_EQ(value(QStringLiteral("select CustomerID, type from Customer order by rowid")), QStringLiteral("C21"));
    EXPECT_EQ(value(QStringLiteral("select orgname from Customer where CustomerID = 'C2'")), QString());
    EXPECT_EQ(value(QStringLiteral("select orgname from Customer where CustomerID = 'none'")), QString());
}

TEST_F(Runners, AReadOfAMissingColumnThrowsTheDatabasesError) {
    try {
        db().getData(QStringLiteral("select nosuch from Customer"));
        FAIL() << "no error";
    } catch (const db::Error& error) {
        EXPECT_TRUE(error.message().contains(u"nosuch"));
    }
}

TEST_F(Runners, ARefusedWriteIsReportedAndChangesNothing) {
    const QString before = dump({QStringLiteral("Customer")});
    const db::Status status =
        db().QOR_Insert_Query(QStringLiteral("update Customer set nosuch = ? where CustomerID = 'C1'"), {1});
    EXPECT_FALSE(status.ok());
    EXPECT_TRUE(status.error.contains(u"nosuch"));
    EXPECT_EQ(dump({QStringLiteral("Customer")}), before);
}

TEST_F(Runners, WritesKeepAngleBracketsAndQuotesOfTypedText) {
    const QString typed = QStringLiteral("see <note> > 5 and it's \"done\"");
    ASSERT_TRUE(
        db().QOR_Insert_Query(QStringLiteral("update Customer set note = ? where CustomerID = 'C1'"), {typed}).ok());
    EXPECT_EQ(value(QStringLiteral("select note from Customer where CustomerID = 'C1'")), typed);
}

TEST_F(Runners, TheCustomerIdIsUnique) {
    EXPECT_FALSE(db().QOR_Insert_Query(QStringLiteral("insert into Customer (CustomerID) values ('C1')")).ok());
    EXPECT_EQ(count(QStringLiteral("Customer")), 2);
}

TEST_F(Runners, NextDeviceIdIsBelowZeroAndBelowEveryExistingId) {
    struct Case {
        const char* table;
        std::vector<int> ids;
        qint64 next;
    };
    const Case cases[] = {
        {"sevdetl", {}, -1},         {"sevdetl", {12, 40}, -1}, {"sevdetl", {-3, 7, 12}, -4}, {"SEVDETL", {-3, 7}, -4},
        {"servcard", {-1, 100}, -2}, {"nosuchtable", {}, -1},   {"Time", {-9}, -10},          {"sevchklist", {-2}, -3},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        const bool known = table.toLower() != u"nosuchtable";
        const QString key = table.toLower() == u"servcard" ? QStringLiteral("servcardid") : QStringLiteral("seq");
        if (known) {
            exec(QStringLiteral("delete from ") + table);
            for (int id : c.ids)
                exec(QStringLiteral("insert into %1 (%2) values (?)").arg(table, key), {id});
        }
        EXPECT_EQ(db().getNextID(table), c.next) << c.table;
    }
}

TEST(Layouts, FilesAreFoundByTheirExactName) {
    pugi::xml_document config;
    ASSERT_TRUE(config.load_string(
        "<login_config><login/><lastuser/><dsData>"
        "<TextFile filename=\"Job Centre.txt\"><Row><Column>jobno -Job</Column><Visibility>True</Visibility>"
        "<Position>1</Position></Row></TextFile>"
        "<TextFile filename=\"CJob Centre.txt\"><Row><Column>company</Column><Visibility>true</Visibility>"
        "<Position>1</Position></Row><Row><Column>phone</Column><Visibility>False</Visibility></Row></TextFile>"
        "</dsData></login_config>"));
    EXPECT_STREQ(dbLayer::getconfig(u"CJob Centre.txt", config).attribute("filename").value(), "CJob Centre.txt");
    EXPECT_FALSE(dbLayer::getconfig(u"cjob centre.txt", config));
    EXPECT_FALSE(dbLayer::getconfig(u"Task.txt", config.document_element()));

    const core::Rows rows = dbLayer::layoutRows(u"CJob Centre.txt", config);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].value(u"Column"), QStringLiteral("company"));
    EXPECT_EQ(rows[1].value(u"Visibility"), QStringLiteral("False"));
    EXPECT_EQ(rows[1].value(u"Position"), QString());
    EXPECT_TRUE(dbLayer::layoutRows(u"Parts.txt", config).isEmpty());
}
