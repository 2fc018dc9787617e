/*
 * Checks deletion from a list tab in two steps: first what the question would be for the current
 * choice, then the delete itself against the fixture's test database. Rows reach the tab as parsed
 * XML and records reach the database separately, so a test decides which listed rows have a record
 * behind them. The results are read from both sides, the tab's rows and choice and the table's
 * contents.
 */
#include "core/xml.h"
#include "dbLayer/fixture.h"
#include "editing/listdelete.h"
#include "editing/listrecordtab.h"
#include "widgets/grid.h"

#include <QLabel>

#include <gtest/gtest.h>

using editing::DeleteCheck;
using editing::ListRecordTab;

namespace {

class ListDeleteTest : public dbtest::DbTest {
protected:
    std::unique_ptr<ListRecordTab> tab;

    void SetUp() override {
        DbTest::SetUp();
        ListRecordTab::Options o;
        o.gridName = QStringLiteral("AssDg");
        o.gridFields = {{QStringLiteral("Employee"), QStringLiteral("EmployeeID"), QStringLiteral("Employee")}};
        tab = std::make_unique<ListRecordTab>(nullptr, o, new QLabel);
        tab->setGridLayout({{QStringLiteral("Employee"), QStringLiteral("True")}});
    }
    // The outer element gives several myres elements the single root that XML requires. The parse
    // result is dereferenced unchecked, so the text passed in must be well formed.
    void rows(const QString& myres) {
        tab->setRows(*core::xml::parseRows(QStringLiteral("<d>") + myres + QStringLiteral("</d>")));
    }
    // The database comes as a function capturing the fixture, so the result must be used within
    // the test that made it.
    editing::RowDelete offline(const QString& table, const QString& key) {
        return {table, key, false, {}, [this] { return &db(); }, nullptr};
    }
};

} // namespace

TEST_F(ListDeleteTest, WhatDeleteAsksAbout) {
    EXPECT_EQ(editing::listDeleteCheck(*tab).kind, DeleteCheck::Kind::NoRecord);
    rows(QStringLiteral("<myres><Seq>4</Seq></myres><myres><Seq>6</Seq></myres>"));
    tab->grid()->selectKey(QStringLiteral("6"));
    // Seq 4 is the first row, so a key of 6 shows that the check follows the choice and not the
    // position.
    const DeleteCheck ask = editing::listDeleteCheck(*tab);
    EXPECT_EQ(ask.kind, DeleteCheck::Kind::Ask);
    EXPECT_EQ(ask.key, QStringLiteral("6"));
    const DeleteCheck refused =
        editing::listDeleteCheck(*tab, QStringLiteral("User do not have permission to delete time record"));
    EXPECT_EQ(refused.kind, DeleteCheck::Kind::Refused);
    EXPECT_EQ(refused.message, QStringLiteral("User do not have permission to delete time record"));
    // With rows and none chosen, a user without the right is told so; one with it finds no record.
    tab->forgetSelection();
    EXPECT_EQ(editing::listDeleteCheck(*tab, QStringLiteral("User do not have permission to delete time record")).kind,
              DeleteCheck::Kind::Refused);
    EXPECT_EQ(editing::listDeleteCheck(*tab).kind, DeleteCheck::Kind::NoRecord);
}

TEST_F(ListDeleteTest, OfflineDeviceRowsGoAndDownloadedRowsWaitForTheUpload) {
    // The two records differ in userAction: -3 is marked as added on the device, so its delete
    // removes the record; 8 has no pending action, so its record stays and is marked "delete"
    // instead. Seq 9 is listed without any record in the table.
    put(QStringLiteral("Assignment"), {{QStringLiteral("Seq"), -3}, {QStringLiteral("userAction"), "add"}});
    put(QStringLiteral("Assignment"), {{QStringLiteral("Seq"), 8}, {QStringLiteral("userAction"), ""}});
    rows(QStringLiteral("<myres><Seq>-3</Seq></myres><myres><Seq>8</Seq></myres><myres><Seq>9</Seq></myres>"));
    QStringList messages;
    const auto refused = [&](const QString& m) { messages << m; };

    editing::deleteFromTab(*tab, offline(QStringLiteral("assignment"), QStringLiteral("-3")), refused);
    editing::deleteFromTab(*tab, offline(QStringLiteral("assignment"), QStringLiteral("8")), refused);
    EXPECT_EQ(count(QStringLiteral("Assignment"), QStringLiteral("Seq = -3")), 0);
    EXPECT_EQ(value(QStringLiteral("select userAction from Assignment where Seq = 8")), QStringLiteral("delete"));
    EXPECT_TRUE(messages.isEmpty());
    // Both rows leave the list although record 8 is still in the table, and the choice moves on to
    // the row that is left.
    ASSERT_EQ(tab->rows().size(), 1);
    EXPECT_EQ(tab->selectedKey(), QStringLiteral("9"));

    // A delete the database refuses keeps the row and says why.
    editing::deleteFromTab(*tab, offline(QStringLiteral("Customer"), QStringLiteral("9")), refused);
    EXPECT_EQ(tab->rows().size(), 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("An error has occured\n")));
}
