/*
 * Checks how layout rows become grid columns, and how the search popup opens, asks for a search,
 * selects and chooses. The helpers write XML and parse it with core::xml, so the popup gets rows
 * of the program's own type. The fixture puts a popup into a real, active window; the tests then
 * call it or send it key and mouse events, and watch its signals. Rows come from setRows, since
 * searchRequested is only counted here and nothing answers it.
 */
#include "core/xml.h"
#include "widgets/grid.h"
#include "widgets/searchpopup.h"
#include "widgets/theme.h"

#include <QDir>

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace widgets;

namespace {

core::Rows layout(const QString& rowsXml) {
    return *core::xml::parseRows(QStringLiteral("<data>") + rowsXml + QStringLiteral("</data>"));
}

QString layoutRow(const QString& column, const QString& visibility, int position) {
    return QStringLiteral("<myres><Column>%1</Column><Visibility>%2</Visibility><Position>%3</Position></myres>")
        .arg(column, visibility)
        .arg(position);
}

// Numbers the customers from 0, so the row at index 4 holds C4 and Firm 4; the tests tell rows
// apart by this.
core::Rows customers(int count) {
    QString xml = QStringLiteral("<data>");
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("<myres><CustId>C%1</CustId><Company>Firm %1</Company></myres>").arg(i);
    return *core::xml::parseRows(xml + QStringLiteral("</data>"));
}

SearchPopup::Options customerOptions() {
    SearchPopup::Options o;
    o.name = QStringLiteral("bgSearch");
    o.upArrowName = QStringLiteral("upArrow_cus");
    o.downArrowName = QStringLiteral("downArrow_cus");
    o.columns = {{QStringLiteral("City"), QStringLiteral("city")},
                 {QStringLiteral("Company"), QStringLiteral("orgname")},
                 {QStringLiteral("Customer ID"), QStringLiteral("customerid")}};
    // An index counted from 0: 2 is Customer ID, whose second string, customerid, is what column()
    // must return after opening.
    o.defaultColumn = 2;
    o.fields = customerSearchFields();
    return o;
}

struct SearchPopupTest : ::testing::Test {
    QWidget window;
    SearchPopup* popup = nullptr;
    void SetUp() override {
        window.resize(1024, 600);
        window.setStyleSheet(theme::styleSheet());
        popup = new SearchPopup(&window, customerOptions());
        window.show();
        // Keyboard focus needs an active window, and hasFocus is checked below; a failure here
        // keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

// The positions 9, 1, 2, 3, 0 disagree with the order of the rows, so the test would fail if the
// columns were sorted by position.
TEST(SearchLayout, NamesCaptionsAndVisibilityFollowTheFileOrder) {
    const auto columns =
        searchLayoutColumns(layout(layoutRow(QStringLiteral("Company - Firm name"), QStringLiteral("True"), 9) +
                                   layoutRow(QStringLiteral("Unknown - X"), QStringLiteral("True"), 1) +
                                   layoutRow(QStringLiteral("Surname -"), QStringLiteral("True"), 2) +
                                   layoutRow(QStringLiteral("Address - Street - old"), QStringLiteral("true"), 3) +
                                   layoutRow(QStringLiteral("Department"), QStringLiteral("True"), 0)),
                            customerSearchFields());
    ASSERT_EQ(columns.size(), 4) << "an unknown name makes no column";
    // The caption is what follows the first dash, up to a second one, with its leading space kept;
    // when nothing follows, the name itself serves. The spelling true in lower case does not count
    // as True, so Address is hidden.
    const QList<std::tuple<QString, QString, bool>> expected{
        {QStringLiteral("Company"), QStringLiteral(" Firm name"), true},
        {QStringLiteral("LastName"), QStringLiteral("Surname"), true},
        {QStringLiteral("Address"), QStringLiteral(" Street"), false},
        {QStringLiteral("Department"), QStringLiteral("Department"), true},
    };
    for (int i = 0; i < columns.size(); ++i) {
        EXPECT_EQ(columns[i].field, std::get<0>(expected[i])) << i;
        EXPECT_EQ(columns[i].caption, std::get<1>(expected[i])) << i;
        EXPECT_EQ(columns[i].visible, std::get<2>(expected[i])) << i;
    }
}

TEST_F(SearchPopupTest, OpeningResetsTheColumnAndEnterOrTabSearches) {
    QSignalSpy searches(popup, &SearchPopup::searchRequested);
    // Moves away from the default column first, so that the check below shows open() putting it
    // back.
    popup->columnCombo->setCurrentIndex(1);
    popup->open(QStringLiteral("ACME"));
    EXPECT_EQ(popup->text(), QStringLiteral("ACME"));
    EXPECT_EQ(popup->column(), QStringLiteral("customerid"));
    QTest::keyClick(popup->input, Qt::Key_Return);
    QTest::keyClick(popup->input, Qt::Key_Tab);
    EXPECT_EQ(searches.count(), 2);
    EXPECT_TRUE(popup->input->hasFocus()) << "Tab searches instead of leaving the field";
    QTest::mouseClick(popup->searchButton, Qt::LeftButton);
    EXPECT_EQ(searches.count(), 3);
}

TEST_F(SearchPopupTest, ChoosingTakesTheSelectedRowAndNeedsOne) {
    QStringList chosen;
    QObject::connect(popup, &SearchPopup::chosen, popup,
                     [&chosen](const core::Row& row) { chosen.append(row.value(u"CustId")); });
    popup->open({});
    QTest::mouseClick(popup->chooseButton, Qt::LeftButton);
    EXPECT_EQ(chosen.count(), 0) << "nothing is chosen from an empty result";

    popup->setRows(customers(3));
    ASSERT_NE(popup->selectedRow(), nullptr) << "the first result is selected";
    EXPECT_EQ(popup->selectedRow()->value(u"CustId"), QStringLiteral("C0"));
    QTableView* table = popup->grid->table();
    const QRect second = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, second.center());
    // One entry after a click and a double click means that the plain click selects without
    // choosing.
    EXPECT_EQ(chosen, QStringList{QStringLiteral("C1")}) << "the row double-clicked";
    QTest::mouseClick(popup->chooseButton, Qt::LeftButton);
    EXPECT_EQ(chosen.size(), 2);
}

TEST_F(SearchPopupTest, ALayoutReplacesTheColumnsAndKeepsRowsAndSelection) {
    popup->setRows(customers(9));
    // isVisibleTo leaves the popup's own state out: this test never calls open(), and the arrows
    // count as visible if showing the popup would show them.
    EXPECT_TRUE(popup->grid->upArrow()->isVisibleTo(popup)) << "nine rows show the arrows";
    popup->grid->selectKey(popup->grid->view()->keyAt(4));
    popup->setColumns(searchLayoutColumns(
        layout(layoutRow(QStringLiteral("Company - Name"), QStringLiteral("True"), 1)), customerSearchFields()));
    EXPECT_EQ(popup->rows().size(), 9);
    EXPECT_EQ(popup->grid->table()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(" Name"));
    ASSERT_NE(popup->selectedRow(), nullptr);
    // The new layout has no CustId column, yet the selected row still carries the value: a layout
    // changes what is shown, not what the rows hold.
    EXPECT_EQ(popup->selectedRow()->value(u"CustId"), QStringLiteral("C4"));
    if (const QString folder = qEnvironmentVariable("VARNOCK_SHOTS"); !folder.isEmpty())
        window.grab().save(QDir(folder).filePath(QStringLiteral("searchpopup.png")));
    popup->setRows(customers(8));
    EXPECT_FALSE(popup->grid->upArrow()->isVisibleTo(popup)) << "eight do not";
}
