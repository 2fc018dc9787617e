/*
 * Tests the equipment part of a job record at three depths: the plain functions that shape, check
 * and order an item's values, the tab over a local database, and the tab over a demo server. The
 * two fixtures each start a job with two items, open the tab and leave its list showing. The tests
 * then work the widgets much as a user would, save, and read the result back from the database or
 * the server rather than from the form. Offline a result can be checked right after the call,
 * while most online steps are awaited through a signal or a polled condition.
 */
#include "editing/checks.h"
#include "editing/listrecordtab.h"
#include "jobrecord/equipmentfields.h"
#include "jobrecord/equipmentform.h"
#include "jobrecord/equipmenttab.h"
#include "jobrecord/productsearch.h"
#include "remote/query.h"
#include "remote/recordqueue.h"
#include "remote/webservice.h"
#include "support/demoserver.h"
#include "tabfixture.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"
#include "widgets/searchpopup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace jobrecord;
namespace eq = jobrecord::equipment;
using tabfixture::row;

// A counter is changed when the part after its first dot is longer than the allowed decimals;
// otherwise the text stays exactly as typed, even when it is no number. That leaves the refusal of
// bad text to eq::check at the save.
TEST(EquipmentCounter, IsCutTowardZeroOnlyPastTheAllowedDecimals) {
    struct Case {
        const char* typed;
        int decimals;
        const char* kept;
    };
    // With two decimals, "1.23.4" has just two digits between its dots and is left alone, while
    // "1.234.5" has three, is read as a number, fails and becomes 0. A cut value also loses its
    // trailing zeros, so "12.300" gives 12.3. "4.350" guards against cutting through binary
    // arithmetic, where 4.35 times 100 falls just below 435 and would give 4.34. With 0 decimals
    // nothing is cut, and "-0.001" ends as 0 without a sign.
    const Case cases[] = {{"12.345", 2, "12.34"},     {"12.3", 2, "12.3"},     {"12.", 2, "12."},
                          {"12.300", 2, "12.3"},      {"4.350", 2, "4.35"},    {"1.234567", 4, "1.2345"},
                          {"1.234567", 5, "1.23456"}, {"-7.899", 2, "-7.89"},  {"1.23456789", 0, "1.23456789"},
                          {"1.234.5", 2, "0"},        {"1.23.4", 2, "1.23.4"}, {"3000000.12345", 3, "3000000.123"},
                          {"abc.123", 2, "0"},        {"-0.001", 2, "0"}};
    for (const Case& c : cases)
        EXPECT_EQ(eq::trimCounter(QString::fromLatin1(c.typed), c.decimals), QString::fromLatin1(c.kept))
            << c.typed << " with " << c.decimals;
}

TEST(EquipmentRows, ShowWhatTheGridNeeds) {
    // The description must fit one grid line, so each run of tabs, line breaks and spaces becomes
    // one space. The worked-on flag is read in capitals here, and an empty one counts as No.
    const core::Row r = eq::listRow(row({{"seq", "7"},
                                         {"productid", "AC-200"},
                                         {"descrip", "Split\tunit\n\n  outdoor"},
                                         {"workedon", "TRUE"},
                                         {"walkorder", "10"}}));
    EXPECT_EQ(r.value(u"Seq"), u"7");
    EXPECT_EQ(r.value(u"Description"), u"Split unit outdoor");
    EXPECT_EQ(r.value(u"WorkedOn"), u"Yes");
    EXPECT_EQ(eq::listRow(row({{"workedon", ""}})).value(u"WorkedOn"), u"No");

    // A layout entry is a field name, optionally followed by " - " and a caption, with a flag
    // beside it. Customer is no equipment field and is dropped, so the five entries give four
    // columns and the compact text makes the fifth. That puts Asset No at index 1, Description at
    // 2 and Walk Order at 3.
    const core::Layout layout = {{QStringLiteral("Serial No - Serial"), QStringLiteral("True")},
                                 {QStringLiteral("Customer"), QStringLiteral("True")},
                                 {QStringLiteral("Asset No"), QStringLiteral("true")},
                                 {QStringLiteral("Description - "), QStringLiteral("True")},
                                 {QStringLiteral("Walk Order"), QStringLiteral("True")}};
    // Numbered captions show which default a column took. "Description - " has nothing after its
    // dash, so the column falls back to its default, E9.
    QStringList captions;
    for (int i = 0; i < 27; ++i)
        captions << QStringLiteral("E%1").arg(i);
    editing::ListRecordTab::Options o;
    o.gridFields = eq::gridFields(captions);
    o.compactFields = eq::compactFields();
    editing::ListRecordTab tab(nullptr, o, nullptr);
    tab.setGridLayout(layout);
    const QList<widgets::Column> columns = tab.model().columns();
    ASSERT_EQ(columns.size(), 5) << "four known names and the compact text";
    EXPECT_EQ(columns[0].field, u"SerialNo");
    EXPECT_EQ(columns[0].caption, u"Serial");
    EXPECT_FALSE(columns[1].visible) << "a lower-case true hides a grid column";
    EXPECT_EQ(columns[2].caption, u"E9");
    EXPECT_EQ(columns[2].width, 90);
    EXPECT_EQ(columns[3].sort, widgets::Column::Sort::Number);

    // Unlike the grid, the compact list takes its flag in any letter case: "true" and "TRUE" both
    // show their field. Product and Serial No make the two lines.
    tab.setCompactLayout({{QStringLiteral("Product"), QStringLiteral("true")},
                          {QStringLiteral("Worked On"), QStringLiteral("True")},
                          {QStringLiteral("Serial No"), QStringLiteral("TRUE")}});
    tab.setRows({eq::listRow(row({{"seq", "1"}, {"productid", "P1"}, {"serialnum", "S9"}}))});
    EXPECT_EQ(tab.compactLines(), 2) << "the compact list knows no worked-on field";
}

// Stored dates come either year first with a time or day first with or without leading zeros, so
// 7-3-2014 is the seventh of March. An empty date stays empty instead of turning into some default
// day.
TEST(EquipmentDates, StoredInEitherFormShowInDisplayForm) {
    EXPECT_EQ(eq::storedToDisplay(QStringLiteral("2014-03-07T10:20:00")), u"07-Mar-2014");
    EXPECT_EQ(eq::storedToDisplay(QStringLiteral("7-3-2014")), u"07-Mar-2014");
    EXPECT_EQ(eq::storedToDisplay(QStringLiteral("07-03-2014")), u"07-Mar-2014");
    EXPECT_EQ(eq::storedToDisplay(QString()), u"");
}

// The three kinds of save differ in which columns they send and in what order, and the positions
// checked here pin that order.
TEST(EquipmentSave, SendsEachKindInItsOrder) {
    const core::Row form = row({{"productid", "P1"},
                                {"descrip", "Unit <A&B>"},
                                {"valid2date", "07-Jan-2024"},
                                {"installed", "05-Mar-2020"},
                                {"workedon", "true"},
                                {"servdesc", "x"},
                                {"comments", "y"}});
    // Takes the column names in the order they will be sent; the values are checked apart from
    // them.
    const auto columns = [](const remote::FieldList& l) {
        QStringList c;
        for (const auto& f : l.fields())
            c << f.first;
        return c;
    };
    const remote::FieldList added = eq::saveFields(form, QStringLiteral("12"), eq::Save::New);
    EXPECT_EQ(columns(added).mid(0, 7),
              (QStringList{"productid", "descrip", "fault", "action", "manuf", "jobtype", "servicecod"}));
    // The positions are counted from 0. A new item sends fault and action ahead of manuf, which
    // therefore stands at 4, while an existing item has manuf at 2.
    EXPECT_EQ(columns(added).indexOf(u"itemseq"), 14);
    EXPECT_EQ(columns(added).size(), 26);
    // The form's 07-Jan-2024 goes out as 07-01-2024, day first. The description's markup
    // characters are still as typed in the field list, so any escaping has to come after this step
    // and must not be done twice.
    EXPECT_EQ(added.value(u"valid2date"), u"07-01-2024");
    EXPECT_EQ(added.value(u"descrip"), u"Unit <A&B>");
    const remote::FieldList existing = eq::saveFields(form, QStringLiteral("12"), eq::Save::Existing);
    EXPECT_EQ(columns(existing).indexOf(u"manuf"), 2);
    EXPECT_EQ(columns(existing).indexOf(u"itemseq"), 13);
    // The checklist page sends 24 columns against the 26 of a new item, and the service request is
    // not among them. The last argument names texts changed before the page was switched; those
    // are sent after all, so comments goes along while servdesc stays out.
    const remote::FieldList onChecklist = eq::saveFields(form, {}, eq::Save::ChecklistPage);
    EXPECT_EQ(columns(onChecklist).size(), 24);
    EXPECT_EQ(columns(onChecklist).indexOf(u"itemseq"), 16);
    EXPECT_FALSE(columns(onChecklist).contains(u"servdesc"));
    const remote::FieldList typedOnChecklist = eq::saveFields(form, {}, eq::Save::ChecklistPage, {"comments"});
    EXPECT_EQ(typedOnChecklist.value(u"comments"), u"y") << "changed comments are not lost on the checklist page";
    EXPECT_FALSE(columns(typedOnChecklist).contains(u"servdesc"));

    // The row has two faults, an empty product and a bad date, and the missing product is the one
    // reported. The order of the checks decides which message the user reads first.
    EXPECT_EQ(eq::check(row({{"productid", ""}, {"valid2date", "xx"}})), eq::noProductText);
    EXPECT_EQ(eq::check(row({{"productid", "P"}, {"valid2date", "45-Jan-2024"}})), eq::badDateText);
    // 31-Feb-2013 has the right form but is no day of the calendar, so the check must look at the
    // date itself and not just its pattern. An empty date is allowed, and a year of three digits
    // is not.
    EXPECT_EQ(eq::check(row({{"productid", "P"}, {"valid2date", "31-Feb-2013"}})), eq::badDateText);
    EXPECT_EQ(eq::check(row({{"productid", "P"}, {"valid2date", ""}})), std::nullopt);
    EXPECT_EQ(eq::check(row({{"productid", "P"}, {"installed", "05-03-202"}})), eq::badDateText);
    // Nine cases: each number column with a comma, a second dot and plain letters. The "1.23.4"
    // that trimCounter leaves as typed is caught here.
    for (const char* column : {"qty", "counter1", "counter5"})
        for (const char* typed : {"1,5", "1.23.4", "abc"})
            EXPECT_EQ(eq::check(row({{"productid", "P"}, {column, typed}})), editing::invalidAmountText)
                << column << " " << typed;
    EXPECT_EQ(eq::check(row({{"productid", "P"}, {"counter3", "12.34"}})), std::nullopt);
    // The local database gets its dates year first, so the 07-Jan-2024 that is sent to the server
    // as 07-01-2024 is kept on the device as 2024-01-07.
    EXPECT_EQ(eq::localItem(form, -1, records::JobId{5}).valid2Date, u"2024-01-07");
}

TEST(EquipmentMaintenance, DescribesAPickedItemByTheSetting) {
    // The setting picks what becomes of the description: 1 takes the first text, 3 the second, 2
    // joins both with a space, and 0 leaves the old one. The join does not look whether the second
    // text is empty, hence the trailing space in "Pump ".
    EXPECT_EQ(eq::maintainedDescription("1", "Pump", "Line 1", "old"), u"Pump");
    EXPECT_EQ(eq::maintainedDescription("2", "Pump", "", "old"), u"Pump ");
    EXPECT_EQ(eq::maintainedDescription("3", "Pump", "Line 1", "old"), u"Line 1");
    EXPECT_EQ(eq::maintainedDescription("0", "Pump", "Line 1", "old"), u"old");
    // Details may run over several lines; the search grid shows the first one as the description.
    const core::Rows rows = eq::maintenanceRows({row({{"itemseq", "4"}, {"details", "first\nsecond"}})});
    EXPECT_EQ(rows[0].value(u"Description"), u"first");
    // The search's columns follow the same layout rules as the main grid: the caption stands after
    // the dash, and a lower-case true hides the column.
    const QList<widgets::Column> columns = eq::maintenanceColumns(
        {{QStringLiteral("Serial # - Serial No."), QStringLiteral("True")}, {QStringLiteral("Model"), "true"}});
    EXPECT_EQ(columns[0].caption, u"Serial No.");
    EXPECT_FALSE(columns[1].visible);
}

namespace {

// The tab over the local database, with job 500's two items.
struct OfflineEquipment : ::testing::Test {
    // Members are destroyed in reverse order, so the tab goes before the surroundings whose
    // container and services it was built with. Keep this order when adding members.
    tabfixture::Surroundings s{false};
    std::unique_ptr<EquipmentTab> tab;

    // A fatal failure in here makes the test framework skip the test body, so the tests can take
    // an open tab with its two rows for granted.
    void SetUp() override {
        ASSERT_TRUE(s.ready());
        // Two decimals are what the counter test below relies on: typing 12.345 must end as 12.34.
        s.session.config.CounterDec = 2;
        // The order matters to the tests: Walk Order is the third column, so the sort test reaches
        // it as index 2.
        s.storeLayout(QStringLiteral("Equipment.txt"), {"Product", "Serial No - Serial", "Walk Order"});
        s.storeLayout(QStringLiteral("CEquipment.txt"), {"Product|true", "Serial No|true"});
        // The worked-on tick is stored in either letter case.
        for (const auto& [seq, product, serial, walk, worked] :
             {std::tuple{11, "PUMP", "S-B", "10", "True"}, std::tuple{12, "FAN", "S-A", "9", "true"}}) {
            // The values follow the column list, in which the tick comes before the walk order,
            // the other way round from the tuple above. Both items get a day-first installed date,
            // which the tests expect to see as 07-Mar-2014 and to find year first after a save.
            const db::Status put =
                s.db().QOR_Insert_Query(QStringLiteral("insert into SevItems (Seq, ServCardID, Productid, SerialNum, "
                                                       "installed, Workedon, walkorder) values "
                                                       "(?, 500, ?, ?, '7-3-2014', ?, ?)"),
                                        {seq, product, serial, worked, walk});
            ASSERT_TRUE(put.ok()) << put.error.toStdString();
        }
        s.package.key = records::JobKey{{500}, {0}, {0}};
        s.package.online = false;
        s.package.slot(JobPackage::Equipment) = s.db().equipment().EquipmentRetrieveAll(records::JobId{500});
        tab = std::make_unique<EquipmentTab>(s.container, *s.services, s.open());
        // Qt reports a child widget as visible only when its window is shown, so the window has to
        // come up before the checks on visibility and focus.
        s.window.show();
        tab->open();
    }
    // Reads the database afresh, so a value seen here was really stored. For an item that does not
    // exist it returns an empty row, which is how the delete test tells that the item is gone.
    core::Row stored(const QString& seq) { return s.db().equipment().EquipmentRetrieve(seq.toLongLong()).value(0); }
    // Looks a control up by its own name, which can differ from the column it fills: the control
    // "quantity" holds the column "qty".
    QLineEdit* field(widgets::Form* form, const char* name) {
        return form->controlAs<QLineEdit>(QString::fromLatin1(name));
    }
};

} // namespace

// After a sort the position of a row in the grid no longer matches its position in the list, so
// opening has to go by the key. The test then follows a counter and a quantity from the keys typed
// to the stored row.
TEST_F(OfflineEquipment, OpensTheRowOfItsKeyAfterASortAndSavesIt) {
    ASSERT_EQ(tab->rows()->rowCount(), 2);
    // Sorted by walk order the fan (9) comes before the pump (10).
    QTableView* table = tab->EqDg->table();
    // The walk order sorts as a number: 9 comes before 10, where a text sort would put "10" first.
    // Item 12 moves to the top, so opening the first listed row by its index would show the wrong
    // item.
    table->horizontalHeader()->setSortIndicator(2, Qt::AscendingOrder);
    EXPECT_EQ(tab->EqDg->view()->keyAt(0), u"12");
    tab->EqDg->selectKey(QStringLiteral("11"));
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_TRUE(tab->recordShown());
    EXPECT_EQ(tab->shownKey(), u"11");
    EXPECT_EQ(tab->datafields->value(QStringLiteral("productid")), u"PUMP");
    EXPECT_EQ(tab->datafields->value(QStringLiteral("installed")), u"07-Mar-2014");
    EXPECT_TRUE(tab->datafields->detail2->controlAs<QCheckBox>(QStringLiteral("work"))->isChecked());
    EXPECT_EQ(tab->smallGrid->currentKey(), u"11");

    QLineEdit* counter = field(tab->datafields->detail2, "counter1");
    counter->setFocus();
    // Each character arrives as a key press of its own. The text is whole up to 12.34, and the 5
    // that would be a third decimal is cut off again.
    QTest::keyClicks(counter, QStringLiteral("12.345"));
    EXPECT_EQ(counter->text(), u"12.34");
    EXPECT_GT(s.edits, 1) << "every change reaches the edit, and restarts its warning";
    QLineEdit* quantity = field(tab->datafields->detail2, "quantity");
    quantity->clear();
    quantity->setFocus();
    // Dropping the comma would silently turn 2,5 into 25, ten times as much, so the field keeps
    // what was typed and leaves the refusal to the save.
    QTest::keyClicks(quantity, QStringLiteral("2,5"));
    EXPECT_EQ(quantity->text(), u"2,5") << "no character is dropped so that the number changes";
    s.saveOffline(*tab);
    EXPECT_EQ(s.message->text(), editing::invalidAmountText);
    // An accepted save marks the row with its action, so an empty useraction shows that the
    // refused one wrote nothing at all.
    EXPECT_EQ(stored(QStringLiteral("11")).value(u"useraction"), u"") << "a quantity that is no number was stored";
    s.message->hide(); // as its OK does
    quantity->clear();
    QTest::keyClicks(quantity, QStringLiteral("25"));
    // The counter typed before the refused save is still in the form and is stored now together
    // with the corrected quantity.
    s.saveOffline(*tab);
    const core::Row saved = stored(QStringLiteral("11"));
    EXPECT_EQ(saved.value(u"counter1"), u"12.34");
    EXPECT_EQ(saved.value(u"qty"), u"25");
    // The date was not touched, yet the save rewrites it: 7-3-2014 in the table becomes
    // 2014-03-07.
    EXPECT_EQ(saved.value(u"installed"), u"2014-03-07");
    EXPECT_EQ(saved.value(u"useraction"), u"update");
    EXPECT_EQ(tab->shownKey(), u"11");
}

TEST_F(OfflineEquipment, AQuantityTappedAnywhereTakesTheCaretAtItsEnd) {
    tab->EqDg->selectKey(QStringLiteral("11"));
    QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    ASSERT_TRUE(tab->recordShown());
    // The quantity sits on the service page, and the click below needs it to be visible.
    QTest::mouseClick(tab->datafields->pageButtons[EquipmentForm::Service], Qt::LeftButton);
    QLineEdit* quantity = field(tab->datafields->detail2, "quantity");
    ASSERT_TRUE(quantity->isVisible());
    tab->datafields->setValue(QStringLiteral("qty"), QStringLiteral("125"));
    // A field can take the keyboard focus only in an active window, so the test waits until the
    // window system has activated it.
    s.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&s.window));
    // The focus is put into another field first, so that the tap really brings it into the
    // quantity.
    field(tab->datafields->detail2, "masterSerial")->setFocus();
    // A tap before the first digit, as a finger lands.
    QTest::mouseClick(quantity, Qt::LeftButton, {}, QPoint(4, quantity->height() / 2));
    ASSERT_TRUE(quantity->hasFocus());
    // The caret may be moved after the click itself has been handled, so its place is polled for
    // up to a second. The end of "125" is position 3; a 0 typed there gives 1250, while one typed
    // at the tap would give 0125.
    ASSERT_TRUE(QTest::qWaitFor([&] { return quantity->cursorPosition() == 3; }, 1000));
    QTest::keyClicks(quantity, QStringLiteral("0"));
    EXPECT_EQ(quantity->text(), u"1250");
}

TEST_F(OfflineEquipment, AProductTakenByItsTypedIdKeepsTheLinesOfItsDescription) {
    // The line break and the two spaces are there on purpose: listRow folds such white space for
    // the grid, but the item must take the product's description unchanged.
    const QString description = QStringLiteral("Booster pump\nStainless  housing");
    ASSERT_TRUE(
        s.db()
            .QOR_Insert_Query(QStringLiteral("insert into Product (productid, descrip, model) values (?, ?, ?)"),
                              {QStringLiteral("BP-7"), description, QStringLiteral("B7")})
            .ok());
    tab->add();
    auto* product = field(tab->datafields->detail1, "productId");
    product->setFocus();
    QTest::keyClicks(product, QStringLiteral("BP-7"));
    // Typing by itself does not finish an edit; Qt sends this signal on Return or when the focus
    // leaves. The local lookup is done by the time the signal returns, so the values can be
    // checked at once.
    Q_EMIT product->editingFinished();
    EXPECT_EQ(tab->datafields->value(QStringLiteral("productid")), u"BP-7");
    EXPECT_EQ(tab->datafields->value(QStringLiteral("descrip")), description);
    EXPECT_EQ(tab->datafields->value(QStringLiteral("model")), u"B7");
}

TEST_F(OfflineEquipment, AnAddOpensTheNewItemAndADeleteRemovesIt) {
    tab->add();
    ASSERT_TRUE(tab->adding());
    EXPECT_EQ(tab->datafields->value(QStringLiteral("qty")), u"1");
    // The date is the same fixed day that the text stamps carry further down, not the day the test
    // runs on.
    EXPECT_EQ(tab->datafields->value(QStringLiteral("valid2date")), u"05-Mar-2024");
    // Without a product the save is held: a message shows, and the form stays in adding so that
    // the user can complete the item.
    EXPECT_EQ(s.saveOffline(*tab), editing::OfflineSave::Held);
    EXPECT_TRUE(s.message->isVisible());
    EXPECT_EQ(s.message->text(), eq::noProductText);
    EXPECT_TRUE(tab->adding());
    s.message->hide(); // read and put away

    tab->datafields->setValue(QStringLiteral("productid"), QStringLiteral("NEWONE"));
    s.saveOffline(*tab);
    EXPECT_FALSE(tab->adding());
    // The item added on the device gets the key -1, which cannot meet the fixture's 11 and 12.
    EXPECT_EQ(tab->shownKey(), u"-1") << "the new item opens, not the last row of the grid";
    EXPECT_EQ(stored(QStringLiteral("-1")).value(u"productid"), u"NEWONE");
    EXPECT_EQ(stored(QStringLiteral("-1")).value(u"useraction"), u"add");

    // The database refuses the delete: its words show and the item stays.
    ASSERT_TRUE(s.db()
                    .QOR_Insert_Query(QStringLiteral("create trigger kept before delete on SevItems begin "
                                                     "select raise(abort, 'Item locked'); end"))
                    .ok());
    // The trigger's abort cancels the delete and passes its own words on, which the tab shows
    // below its general line. The item must stay both stored and open.
    tab->remove();
    EXPECT_EQ(s.message->text(), u"An error has occured\nItem locked");
    EXPECT_EQ(stored(QStringLiteral("-1")).value(u"productid"), u"NEWONE");
    EXPECT_EQ(tab->shownKey(), u"-1");
    // While the trigger exists every delete on the table fails, so it has to go before the second
    // try.
    ASSERT_TRUE(s.db().QOR_Insert_Query(QStringLiteral("drop trigger kept")).ok());

    tab->remove();
    EXPECT_TRUE(stored(QStringLiteral("-1")).value(u"seq").isEmpty());
    // The added item is gone and the fixture's two are left. With no item open any more, the
    // record closes.
    EXPECT_EQ(tab->rows()->rowCount(), 2);
    EXPECT_FALSE(tab->recordShown());
}

TEST_F(OfflineEquipment, TheListScrollsByItsOwnStepAndTheCompactListKeepsTheItemOpen) {
    EXPECT_EQ(tabfixture::arrowStep(*tab->list, 11), 180);
    // A double click on the compact list does nothing: the item stays open beside it.
    tabfixture::doubleClickCompact(*tab->list, QStringLiteral("2"));
    EXPECT_TRUE(tab->recordShown());
    EXPECT_EQ(tab->shownKey(), u"2");
}

TEST_F(OfflineEquipment, TheGridSearchKeepsTheWholeJobForTheOtherForms) {
    // The index is a place in the search's own list of columns, not in the grid layout, which has
    // three columns here. A new entry ahead of it would shift this number.
    tab->equipGridSearch->setCurrentIndex(5); // Serial
    tab->equipGridSearchInput->setText(QStringLiteral("s-a"));
    tab->search->click();
    ASSERT_EQ(tab->rows()->rowCount(), 1);
    EXPECT_EQ(tab->rows()->keyAt(0), u"12");
    EXPECT_EQ(tab->rows()->rows().first().value(u"WorkedOn"), u"Yes") << "a found row has the list's columns";
    // The grid now shows one row, but the list handed to the other forms still has both items.
    // Filtering that list as well would take the hidden item out of their choices.
    EXPECT_EQ(tab->EqMainArr_PT().size(), 2);
    tab->EqDg->selectKey(QStringLiteral("12"));
    QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    s.shot(QStringLiteral("equipment-offline-record"));
}

TEST_F(OfflineEquipment, AnAddAfterASearchOpensTheNewItemNotAHiddenOne) {
    tab->equipGridSearch->setCurrentIndex(5); // Serial
    tab->equipGridSearchInput->setText(QStringLiteral("s-a"));
    tab->search->click();
    ASSERT_EQ(tab->rows()->rowCount(), 1);
    tab->add();
    tab->datafields->setValue(QStringLiteral("productid"), QStringLiteral("NEWONE"));
    EXPECT_EQ(s.saveOffline(*tab), editing::OfflineSave::Saved);
    // The save brings the whole list back: the two items of the fixture and the new one. Compared
    // with the one row shown before, both 11 and -1 look new, so the tab must not pick whichever
    // unfamiliar key it meets first.
    EXPECT_EQ(tab->rows()->rowCount(), 3);
    EXPECT_EQ(tab->shownKey(), u"-1") << "the item the search hid is not the new one";
}

TEST_F(OfflineEquipment, TheTextsAreStampedOncePerEditAndTheServiceRequestPlacesItsPhrasesReversed) {
    auto& c = s.session.config;
    // The flags are written in three different letter cases on purpose, since each of them has to
    // count as set.
    c.Stamp_Servreq_config = QStringLiteral("True");
    c.Stamp_Comments_config = QStringLiteral("TRUE");
    c.DateStamp_config = c.TimeStamp_config = c.UStamp_config = QStringLiteral("true");
    s.session.Scripts_LogIn_XML = {row({{"script", "ARR"}, {"scriptmemo", "Arrived"}}),
                                   row({{"script", "LFT"}, {"scriptmemo", "Left"}})};
    tab->EqDg->selectKey(QStringLiteral("11"));
    QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    ASSERT_TRUE(tab->recordShown());
    EquipmentForm& form = *tab->datafields;
    form.pageButtons[EquipmentForm::Texts]->click();
    auto* request = form.detail3->controlAs<QPlainTextEdit>(QStringLiteral("serviceRequ"));
    auto* comments = form.detail3->controlAs<QPlainTextEdit>(QStringLiteral("comments"));
    // Setting the index from code does not send activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand.
    const auto choose = [](QComboBox* combo, const char* label) {
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(label)));
        Q_EMIT combo->activated(combo->currentIndex());
    };
    // Hour and minute carry no leading zero, and the stamp ends in a space so that the text can
    // follow on the same line.
    const QString stamp = QStringLiteral("05-Mar-2024 9:7 TECH1 ");

    const int before = s.edits;
    // The click goes to the viewport because that is the widget inside a text edit which receives
    // the mouse.
    QTest::mouseClick(comments->viewport(), Qt::LeftButton);
    EXPECT_EQ(comments->toPlainText(), stamp);
    EXPECT_GT(s.edits, before) << "the stamp starts the edit";
    // A second click within the same edit must not add a second stamp; the text compared below has
    // just one.
    QTest::mouseClick(comments->viewport(), Qt::LeftButton);
    choose(form.comentDD, "ARR");
    choose(form.comentDD, "LFT");
    EXPECT_EQ(comments->toPlainText(), stamp + QStringLiteral("ArrivedLeft\n"))
        << "a phrase right after the stamp stays on its line; a later one ends its own";

    // The request has not been clicked yet, so choosing a phrase is enough to stamp it. The line
    // break falls the other way round from the comments: after the first phrase and not after the
    // second.
    choose(form.serviceDD, "ARR");
    choose(form.serviceDD, "LFT");
    EXPECT_EQ(request->toPlainText(), stamp + QStringLiteral("Arrived\nLeft"))
        << "the service request's first phrase ends its line, a later one does not";
    s.shot(QStringLiteral("equipment-stamped-texts"));

    ASSERT_EQ(s.saveOffline(*tab), editing::OfflineSave::Saved);
    EXPECT_EQ(stored(QStringLiteral("11")).value(u"comments"), stamp + QStringLiteral("ArrivedLeft\n"));
    form.pageButtons[EquipmentForm::Texts]->click();
    // The save ended the edit, so the text may be stamped again. It ended in "Left" without a line
    // break, and one is put in before the new stamp.
    QTest::mouseClick(request->viewport(), Qt::LeftButton);
    EXPECT_EQ(request->toPlainText(), stamp + QStringLiteral("Arrived\nLeft\n") + stamp)
        << "after the save the next click stamps again, on a new line";

    // Without its setting a text gets no stamp, and a phrase on an empty request still ends its line.
    tab->cancel();
    c.Stamp_Servreq_config = QStringLiteral("false");
    form.setValue(QStringLiteral("servdesc"), QString());
    form.pageButtons[EquipmentForm::Texts]->click();
    QTest::mouseClick(request->viewport(), Qt::LeftButton);
    EXPECT_TRUE(request->toPlainText().isEmpty());
    choose(form.serviceDD, "ARR");
    EXPECT_EQ(request->toPlainText(), QStringLiteral("Arrived\n"));
}

namespace {

struct OnlineEquipment : ::testing::Test {
    // Declared before the tab so that it outlives it, as in the offline fixture.
    tabfixture::Surroundings s{true};
    std::unique_ptr<EquipmentTab> tab;
    qint64 job = 0;

    void SetUp() override {
        ASSERT_TRUE(s.ready());
        // A short pause between attempts keeps a test from standing still when a call has to be
        // repeated.
        s.li->session.retryDelay = std::chrono::milliseconds(20);
        // A job of the demo server with two items.
        QSignalSpy none(&s.li->session, &remote::Session::unableToConnect);
        // The job must have exactly two items, for the tests switch between the first and the
        // second and expect three after an add. The ordering makes the choice the same on each run
        // over the same data.
        auto* call = remote::QORQuery(s.li->session,
                                      QStringLiteral("select servcardid, count(*) as n from SevItems group by "
                                                     "servcardid having count(*) = 2 order by servcardid"),
                                      &s.window);
        // The answer arrives through the event loop, which first runs inside the wait, so the spy
        // can be set up after the call was made.
        QSignalSpy answered(call, &remote::webService::onDataLoad);
        ASSERT_TRUE(answered.wait(10000));
        job = call->rows()->value(0).value(u"servcardid").toLongLong();
        // With no such job the first row is empty and its number reads as 0, which stops the setup
        // here rather than in some later test.
        ASSERT_GT(job, 0);
        auto* rows = remote::QORQuery(s.li->session, eq::listStatement(job) + QStringLiteral(" "), &s.window);
        QSignalSpy listed(rows, &remote::webService::onDataLoad);
        ASSERT_TRUE(listed.wait(10000));
        s.package.key = records::JobKey{{job}, {0}, {0}};
        s.package.slot(JobPackage::Equipment) = *rows->rows();
        tab = std::make_unique<EquipmentTab>(s.container, *s.services, s.open());
        s.window.show();
        QSignalSpy shown(tab.get(), &EquipmentTab::listed);
        tab->open();
        ASSERT_TRUE(shown.wait(10000));
    }
    // Runs the action and waits up to ten seconds for an item to be loaded. The wait counts
    // signals that come after the action has returned, so the action has to be one that loads
    // through the server.
    bool loaded(const std::function<void()>& action) {
        QSignalSpy spy(tab.get(), &EquipmentTab::recordLoaded);
        action();
        return spy.wait(10000);
    }
};

} // namespace

TEST_F(OnlineEquipment, SwitchesItemsBySeekAndSavesTheShownOne) {
    ASSERT_EQ(tab->rows()->rowCount(), 2);
    const QString first = tab->rows()->keyAt(0);
    const QString second = tab->rows()->keyAt(1);
    ASSERT_TRUE(loaded([&] {
        tab->EqDg->selectKey(first);
        QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    }));
    EXPECT_FALSE(tab->datafields->value(QStringLiteral("eqhist")).isNull());
    // Selecting in the compact list is enough to change the open item, with no Return as in the
    // main grid.
    ASSERT_TRUE(loaded([&] { tab->smallGrid->selectKey(second); }));
    EXPECT_EQ(tab->shownKey(), second);
    // The angle brackets check that the value survives the trip to the server and back when it is
    // sent as markup.
    tab->datafields->setValue(QStringLiteral("location"), QStringLiteral("Roof <east>"));
    QSignalSpy saved(tab.get(), &editing::RecordScreen::saveEnded);
    tab->save();
    ASSERT_TRUE(saved.wait(10000)) << s.message->text().toStdString();
    // The signal's first argument tells whether the save went through; its arrival alone proves
    // nothing.
    EXPECT_TRUE(saved.first().first().toBool());
    const auto writes = s.li->server.calls(QStringLiteral("XMLS_UpdFields"));
    ASSERT_FALSE(writes.isEmpty());
    // Asks the server itself, since the form would show the typed value even if nothing had been
    // written.
    auto* check = remote::QORQuery(
        s.li->session, QStringLiteral("select location from SevItems where seq = %1").arg(second), &s.window);
    QSignalSpy read(check, &remote::webService::onDataLoad);
    ASSERT_TRUE(read.wait(10000));
    EXPECT_EQ(check->rows()->value(0).value(u"location"), u"Roof <east>");
}

// A delete the server refuses without a word keeps the item and still says that it did not go.
TEST_F(OnlineEquipment, ADeleteRefusedWithoutAWordSaysItDidNotGo) {
    const QString item = tab->rows()->keyAt(0);
    testsupport::DemoBehaviour refused;
    // The answer has nothing after the false, so there are no words of the server to show and the
    // tab has to fall back on its general text.
    refused.answer = QStringLiteral("false");
    ASSERT_TRUE(s.li->server.script(QStringLiteral("QOR_Delete"), refused));
    QSignalSpy removed(tab.get(), &EquipmentTab::removed);
    tab->removeRecord(item);
    ASSERT_TRUE(removed.wait(10000));
    EXPECT_FALSE(removed.first().first().toBool());
    EXPECT_TRUE(s.message->isVisible());
    EXPECT_EQ(s.message->text(), remote::anErrorHasOccuredText);
    EXPECT_NE(tab->rows()->find(item), nullptr);
}

TEST_F(OnlineEquipment, TheGridSearchFindsByTheChosenColumnInCapitals) {
    const QString second = tab->rows()->keyAt(1);
    // The row is copied, not just pointed to, because the search replaces the rows it came from.
    const core::Row listed = *tab->rows()->find(second);
    tab->equipGridSearch->setCurrentIndex(5); // Serial
    // The serial is typed in small letters and must still be found, so the search has to bring it
    // to capitals first.
    tab->equipGridSearchInput->setText(listed.value(u"SerialNo").toLower());
    QSignalSpy shown(tab.get(), &EquipmentTab::listed);
    tab->search->click();
    ASSERT_TRUE(shown.wait(10000));
    ASSERT_EQ(tab->rows()->rowCount(), 1);
    EXPECT_EQ(tab->rows()->keyAt(0), second);
    EXPECT_FALSE(tab->rows()->rows().first().value(u"walkorder").isEmpty()) << "the maintained item's walk order";
}

TEST_F(OnlineEquipment, ANewItemFromMaintenanceIsCommittedWithItsLink) {
    s.package.slot(JobPackage::JobRow) = {};
    // The fixture fills just the equipment slot of the package. The job's site and customer are
    // read into the job's slot here, before the add and the maintenance search.
    auto* site = remote::QORQuery(
        s.li->session, QStringLiteral("select siteid, customerid from ServCard where servcardid = %1").arg(job),
        &s.window);
    QSignalSpy got(site, &remote::webService::onDataLoad);
    ASSERT_TRUE(got.wait(10000));
    s.package.slot(JobPackage::JobRow) = *site->rows();
    tab->add();
    // The add talks to the server, and the form is left alone until the busy sign has gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.tabBusy->isVisible(); }, 10000));
    tab->datafields->pageButtons[EquipmentForm::Maintenance]->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->datafields->maintenanceRows->rowCount() > 0; }, 10000));
    EXPECT_FALSE(tab->smallGrid->isVisible()) << "the search takes the compact list's place";
    QStringList headers;
    for (const widgets::Column& c : tab->datafields->maintenanceRows->columns())
        if (c.visible)
            headers << c.caption;
    EXPECT_EQ(headers, (QStringList{"Product ID", "Description", "Serial No.", "Asset #", "Model", "Master Serial #"}))
        << "the server's layout names the search's columns";
    // The key is noted before the pick, as the pick leaves the search. It is compared later with
    // the key sent in the commit.
    const QString item = tab->datafields->maintenanceGrid->currentKey();
    tab->datafields->maintenancePick->click();
    // A new item starts without a serial number, so a filled one shows that the picked record has
    // arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tab->datafields->value("serialnum").isEmpty(); }, 10000));
    EXPECT_EQ(tab->datafields->page(), EquipmentForm::Identity);
    ASSERT_GT(tab->list->compactLines(), 0);
    EXPECT_TRUE(tab->smallGrid->isVisible()) << "page 1 has the compact list beside it again";
    // The focus lands in the product id the pick filled, and the Save takes it off: a pick is no typed
    // change, so no lookup replaces what the record brought.
    const QString description = tab->datafields->value(QStringLiteral("descrip"));
    const QString model = tab->datafields->value(QStringLiteral("model"));
    auto* field = tab->datafields->detail1->controlAs<QLineEdit>(QStringLiteral("productId"));
    field->setFocus();
    Q_EMIT field->editingFinished();
    QSignalSpy saved(tab.get(), &editing::RecordScreen::saveEnded);
    tab->save();
    ASSERT_TRUE(saved.wait(10000));
    // The end of the save comes before the list is read again. Both the third row and the open
    // item are awaited, because the checks below use the new item's key.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->rows()->rowCount() == 3 && !tab->shownKey().isEmpty(); }, 10000));
    EXPECT_TRUE(s.li->server.calls(QStringLiteral("Productsearch")).isEmpty());
    const auto commits = s.li->server.calls(QStringLiteral("QOR_TableUpdate"));
    ASSERT_FALSE(commits.isEmpty());
    // The last value of the commit is the key of the maintained item, and this is what links the
    // new item to it.
    EXPECT_EQ(commits.last().parameters.last().second, item);
    auto* check = remote::QORQuery(
        s.li->session, QStringLiteral("select descrip, model from SevItems where seq = %1").arg(tab->shownKey()),
        &s.window);
    QSignalSpy read(check, &remote::webService::onDataLoad);
    ASSERT_TRUE(read.wait(10000));
    EXPECT_EQ(check->rows()->value(0).value(u"descrip"), description);
    EXPECT_EQ(check->rows()->value(0).value(u"model"), model);
    EXPECT_FALSE(tab->rows()->find(tab->shownKey()) == nullptr);
    EXPECT_EQ(s.package.slot(JobPackage::Equipment).size(), 3)
        << "the items read again stay in the record's package, which the Time and Parts tabs offer";
    s.shot(QStringLiteral("equipment-online-added"));
}

TEST_F(OnlineEquipment, ATypedProductIdIsAppliedToTheNewItem) {
    auto* product =
        remote::QORQuery(s.li->session, QStringLiteral("select productid from product order by productid"), &s.window);
    QSignalSpy got(product, &remote::webService::onDataLoad);
    ASSERT_TRUE(got.wait(10000));
    const QString id = product->rows()->value(0).value(u"productid");
    ASSERT_FALSE(id.isEmpty());
    tab->add();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.tabBusy->isVisible(); }, 10000));
    auto* field = tab->datafields->detail1->controlAs<QLineEdit>(QStringLiteral("productId"));
    field->setFocus();
    field->clear();
    // The product ids in the data are in capitals. Typing one in small letters and finding it
    // unchanged shows that the field converts while typing.
    QTest::keyClicks(field, id.toLower());
    EXPECT_EQ(field->text(), id) << "typed in capitals";
    Q_EMIT field->editingFinished();
    // Both conditions are needed: the busy sign may not be up yet right after the signal, so its
    // absence alone could end the wait before the item was even asked for.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !s.li->server.calls(QStringLiteral("QOR_ToXML")).isEmpty() && !s.tabBusy->isVisible(); }, 10000));
    const auto writes = s.li->server.calls(QStringLiteral("XMLS_UpdFields"));
    ASSERT_FALSE(writes.isEmpty());
    // The id is written to the server's item first and the item is read back afterwards, so the
    // form shows what the server made of it.
    EXPECT_TRUE(writes.last().value(QStringLiteral("valStr")).contains(id));
    EXPECT_EQ(tab->datafields->value(QStringLiteral("productid")), id);
    EXPECT_GE(s.edits, 1) << "taking a product is a change of the item";
}

TEST_F(OnlineEquipment, AProductIdTypedAndSavedAtOnceSavesTheProductWithWhatWasTyped) {
    // Products without a model or description are left out, because comparing two empty values at
    // the end would prove nothing.
    auto* product = remote::QORQuery(
        s.li->session,
        QStringLiteral("select productid, descrip, model from product where model <> '' and descrip <> '' "
                       "order by productid"),
        &s.window);
    QSignalSpy got(product, &remote::webService::onDataLoad);
    ASSERT_TRUE(got.wait(10000));
    const core::Row chosen = product->rows()->value(0);
    ASSERT_FALSE(chosen.value(u"model").isEmpty());
    tab->add();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.tabBusy->isVisible(); }, 10000));
    // Entered before the product is taken, this value shows that the lookup adds to the form and
    // does not start it over.
    tab->datafields->setValue(QStringLiteral("serialnum"), QStringLiteral("SN-77"));
    auto* field = tab->datafields->detail1->controlAs<QLineEdit>(QStringLiteral("productId"));
    field->setFocus();
    field->clear();
    QTest::keyClicks(field, chosen.value(u"productid"));
    // Save with the field still focused: its loss of focus starts the lookup, and the edit mode is left.
    Q_EMIT field->editingFinished();
    // The lookup is still on its way when the edit mode ends. The save has to wait for its answer,
    // and that answer must not open a new edit, which the unchanged count proves.
    s.editing = false;
    const int edits = s.edits;
    QSignalSpy saved(tab.get(), &editing::RecordScreen::saveEnded);
    tab->save();
    ASSERT_TRUE(saved.wait(10000)) << s.message->text().toStdString();
    ASSERT_TRUE(saved.first().first().toBool());
    EXPECT_EQ(s.edits, edits) << "the product taken leaves the save under way";
    // The new item's key is not at hand here, so it is found as the highest one in the table.
    auto* check =
        remote::QORQuery(s.li->session,
                         QStringLiteral("select productid, descrip, model, serialnum from SevItems where seq = "
                                        "(select max(seq) from SevItems)"),
                         &s.window);
    QSignalSpy read(check, &remote::webService::onDataLoad);
    ASSERT_TRUE(read.wait(10000));
    const core::Row item = check->rows()->value(0);
    EXPECT_EQ(item.value(u"productid"), chosen.value(u"productid"));
    EXPECT_EQ(item.value(u"descrip"), chosen.value(u"descrip"));
    EXPECT_EQ(item.value(u"model"), chosen.value(u"model"));
    EXPECT_EQ(item.value(u"serialnum"), u"SN-77") << "what the user typed stays";
}

// An installed date typed in part stays as typed and is refused; the device keeps the date it held.
TEST_F(OfflineEquipment, AnInstalledDateTypedInPartIsRefusedAndNeverStored) {
    tab->EqDg->selectKey(QStringLiteral("11"));
    QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    ASSERT_EQ(tab->shownKey(), u"11");
    const QString before = stored(QStringLiteral("11")).value(u"installed");
    // The date control wraps a text field, and typing has to go into that one.
    QLineEdit* date = tab->datafields->detail1->controlAs<widgets::DateField>(QStringLiteral("inst_date"))->textField();
    // The first is incomplete and the second names a day that February does not have. Both stay in
    // the field as typed, so the user can see what was refused.
    for (const char* typed : {"05-03-202", "31-02-2024"}) {
        date->clear();
        QTest::keyClicks(date, QString::fromLatin1(typed));
        EXPECT_EQ(date->text(), QString::fromLatin1(typed));
        EXPECT_EQ(s.saveOffline(*tab), editing::OfflineSave::Held) << typed;
        EXPECT_EQ(s.message->text(), eq::badDateText) << typed;
        EXPECT_EQ(stored(QStringLiteral("11")).value(u"installed"), before) << typed;
        s.message->hide(); // as its OK does
    }
    date->clear();
    QTest::keyClicks(date, QStringLiteral("05-03-2024"));
    EXPECT_EQ(s.saveOffline(*tab), editing::OfflineSave::Saved);
    // The typed date is read day first: 05-03-2024 is the fifth of March and not the third of May.
    EXPECT_EQ(stored(QStringLiteral("11")).value(u"installed"), u"2024-03-05");
}

TEST_F(OnlineEquipment, ALateAnswerForTheItemLeftIsDropped) {
    const QString first = tab->rows()->keyAt(0);
    const QString second = tab->rows()->keyAt(1);
    ASSERT_TRUE(loaded([&] { ASSERT_TRUE(tab->list->openRow(first)); }));
    // Noted before the switch, so the form can be compared at the end with what the list said
    // about the second item.
    const QString secondSerial = tab->rows()->find(second)->value(u"SerialNo");
    // The first item's reading is slow; the user has moved to the second meanwhile.
    testsupport::DemoBehaviour slow;
    slow.delayMs = 800;
    ASSERT_TRUE(s.li->server.script(QStringLiteral("QORQuery"), slow));
    tab->datafields->setValue(QStringLiteral("serialnum"), QStringLiteral("typed"));
    tab->cancel(); // the first item is read again, slowly
    ASSERT_TRUE(loaded([&] { tab->smallGrid->selectKey(second); }));
    // The first item's answer comes after the second's and fills nothing.
    QSignalSpy more(tab.get(), &EquipmentTab::recordLoaded);
    // The wait of 1500 ms is longer than the 800 ms delay, so the late answer has had time to
    // come. No further load may be reported for it.
    EXPECT_FALSE(more.wait(1500));
    EXPECT_EQ(tab->shownKey(), second);
    // Neither the text typed into the first item nor that item's own serial may have got into the
    // second one.
    EXPECT_EQ(tab->datafields->value(QStringLiteral("serialnum")), secondSerial);
}

// Every save writes both dates, so the check holds whichever page Save is pressed on.
TEST_F(OnlineEquipment, ADateThatIsNoDateIsRefusedFromEveryPage) {
    const QString first = tab->rows()->keyAt(0);
    ASSERT_TRUE(loaded([&] { ASSERT_TRUE(tab->list->openRow(first)); }));
    for (const auto& [column, typed] : {std::pair{"valid2date", "45-Jan-2024"}, std::pair{"installed", "05-03-202"}})
        for (const EquipmentForm::Page page :
             {EquipmentForm::Identity, EquipmentForm::Maintenance, EquipmentForm::Checklist}) {
            tab->datafields->setValue(QString::fromLatin1(column), QString::fromLatin1(typed));
            tab->datafields->showPage(page);
            QSignalSpy saved(tab.get(), &editing::RecordScreen::saveEnded);
            tab->save();
            // The refusal comes before anything is sent, so the signal has already arrived when
            // the save returns and there is nothing to wait for.
            ASSERT_EQ(saved.count(), 1) << column << " on page " << page;
            EXPECT_FALSE(saved.first().first().toBool());
            EXPECT_EQ(s.message->text(), eq::badDateText);
            EXPECT_TRUE(s.li->server.calls(QStringLiteral("XMLS_UpdFields")).isEmpty()) << column << " " << page;
            // Puts a good date back, so each round has one fault. After the loop both columns hold
            // the fifth of March, which the last save relies on.
            tab->datafields->setValue(QString::fromLatin1(column), QStringLiteral("05-Mar-2024"));
        }
    tab->datafields->showPage(EquipmentForm::Checklist);
    QSignalSpy saved(tab.get(), &editing::RecordScreen::saveEnded);
    tab->save();
    ASSERT_TRUE(saved.wait(10000)) << s.message->text().toStdString();
    EXPECT_TRUE(saved.first().first().toBool());
    const QString sent = s.li->server.calls(QStringLiteral("XMLS_UpdFields")).last().value(QStringLiteral("valStr"));
    // Each date may go out year first or day first, so both forms are counted together. Two hits
    // mean that both dates were sent, although the checklist page was the one showing.
    EXPECT_EQ(sent.count(QStringLiteral("2024-03-05")) + sent.count(QStringLiteral("05-03-2024")), 2)
        << sent.toStdString();
}

TEST_F(OnlineEquipment, AnItemTheServerWillNotOpenShowsWhyAndTheGridStays) {
    const QString first = tab->rows()->keyAt(0);
    testsupport::DemoBehaviour locked;
    // The answer has three parts split by commas: the refusal, the reason and an addition. The
    // message shows the middle one alone.
    locked.answer = QStringLiteral("false,Line is locked,by TECH2");
    ASSERT_TRUE(s.li->server.script(QStringLiteral("QOR_Seek"), locked));
    tab->EqDg->selectKey(first);
    QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.message->text() == u"Line is locked"; }, 10000));
    EXPECT_FALSE(tab->recordShown()) << "the item is not opened";
    EXPECT_TRUE(tab->EqDg->isVisible());
    EXPECT_FALSE(s.tabBusy->isVisible());
    // The same item is tried again with no change to the script, and this time it opens; the
    // refused try must not leave the tab stuck.
    ASSERT_TRUE(loaded([&] { ASSERT_TRUE(tab->list->openRow(first)); })) << "once free, it opens";
    EXPECT_EQ(tab->shownKey(), first);
}

// A product taken for an item keeps what the user typed: a pick from the search keeps the model, a typed
// id brings its own, and the comments typed before still go with a save from the checklist page.
TEST_F(OnlineEquipment, TakingAProductKeepsWhatTheUserTyped) {
    auto* product = remote::QORQuery(
        s.li->session, QStringLiteral("select productid, model from product where model <> '' order by productid"),
        &s.window);
    QSignalSpy got(product, &remote::webService::onDataLoad);
    ASSERT_TRUE(got.wait(10000));
    const core::Row withModel = product->rows()->value(0);
    ASSERT_FALSE(withModel.value(u"model").isEmpty());
    const QString first = tab->rows()->keyAt(0);
    ASSERT_TRUE(loaded([&] { ASSERT_TRUE(tab->list->openRow(first)); }));
    // Waits for the item read back after the product was applied.
    const auto readBack = [&](qsizetype before) {
        return QTest::qWaitFor(
            [&] { return s.li->server.calls(QStringLiteral("QOR_ToXML")).size() > before && !s.tabBusy->isVisible(); },
            10000);
    };
    tab->datafields->setValue(QStringLiteral("comments"), QStringLiteral("Belt worn <replace>"));
    tab->datafields->setValue(QStringLiteral("model"), QStringLiteral("MK TYPED"));
    core::Row picked;
    // A picked row uses the names of the search's columns, such as Product, and not the item's
    // column names such as productid.
    picked.set(QStringLiteral("Product"), withModel.value(u"productid"));
    picked.set(QStringLiteral("Description"), QStringLiteral("Picked"));
    picked.set(QStringLiteral("Model"), withModel.value(u"model"));
    auto reads = s.li->server.calls(QStringLiteral("QOR_ToXML")).size();
    Q_EMIT tab->products->popup()->chosen(picked);
    ASSERT_TRUE(readBack(reads));
    // The picked row does carry a model, so the typed one stays because the pick leaves the field
    // alone and not for want of a value.
    EXPECT_EQ(tab->datafields->value(QStringLiteral("model")), u"MK TYPED") << "a pick keeps the item's model";
    EXPECT_EQ(tab->datafields->value(QStringLiteral("comments")), u"Belt worn <replace>");

    auto* field = tab->datafields->detail1->controlAs<QLineEdit>(QStringLiteral("productId"));
    field->setText(withModel.value(u"productid") + QStringLiteral("X"));
    Q_EMIT field->editingFinished(); // no such product: the search opens
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->products->popup()->isVisibleTo(&s.window); }, 10000));
    // The search has to be closed before the next id is typed, or it would still lie over the
    // form.
    tab->products->close();
    reads = s.li->server.calls(QStringLiteral("QOR_ToXML")).size();
    field->setText(withModel.value(u"productid"));
    Q_EMIT field->editingFinished();
    ASSERT_TRUE(readBack(reads));
    EXPECT_EQ(tab->datafields->value(QStringLiteral("model")), withModel.value(u"model"))
        << "a typed id found exactly brings its model";

    // A save from the checklist page leaves the comments out unless they were changed. They were
    // typed before two products were applied and the item was read again, so the tab must remember
    // that change all the way through.
    tab->datafields->showPage(EquipmentForm::Checklist);
    QSignalSpy saved(tab.get(), &editing::RecordScreen::saveEnded);
    tab->save();
    ASSERT_TRUE(saved.wait(10000)) << s.message->text().toStdString();
    ASSERT_TRUE(saved.first().first().toBool());
    auto* check = remote::QORQuery(
        s.li->session, QStringLiteral("select comments from SevItems where seq = %1").arg(first), &s.window);
    QSignalSpy read(check, &remote::webService::onDataLoad);
    ASSERT_TRUE(read.wait(10000));
    EXPECT_EQ(check->rows()->value(0).value(u"comments"), u"Belt worn <replace>");
}

TEST_F(OnlineEquipment, EveryChangeReachesTheEditAndWithoutTheRightToEditAProductWritesNothing) {
    const QString first = tab->rows()->keyAt(0);
    ASSERT_TRUE(loaded([&] {
        tab->EqDg->selectKey(first);
        QTest::keyClick(tab->EqDg->table(), Qt::Key_Return);
    }));
    // Each change, not only the first, restarts the unsaved-work warning.
    QLineEdit* location = tab->datafields->detail1->controlAs<QLineEdit>(QStringLiteral("location"));
    ASSERT_TRUE(location);
    location->setFocus();
    QTest::keyClicks(location, QStringLiteral("ab"));
    // Two keys make two calls. A form that reported just its first change would stop at one, and
    // the warning would run on while the user types.
    EXPECT_EQ(s.edits, 2);

    // The right to edit is refused: neither a typed nor a picked product reaches the server.
    s.editing = false;
    // The replacement counts the request but does not turn editing on, which is how a refused
    // right looks to the tab.
    s.services->startEdit = [this] { ++s.edits; };
    const QString description = tab->datafields->value(QStringLiteral("descrip"));
    // Clears the calls recorded so far. Opening the item has already caused some, and the checks
    // below must see just those that follow.
    ASSERT_TRUE(s.li->server.reset());
    auto* productId = tab->datafields->detail1->controlAs<QLineEdit>(QStringLiteral("productId"));
    productId->setFocus();
    productId->clear();
    QTest::keyClicks(productId, QStringLiteral("FAN"));
    Q_EMIT productId->editingFinished();
    core::Row picked;
    picked.set(QStringLiteral("Product"), QStringLiteral("PUMP"));
    picked.set(QStringLiteral("Description"), QStringLiteral("Picked pump"));
    Q_EMIT tab->products->productChosen(picked);
    // A call that must not happen gives no signal to wait for, so the test allows half a second in
    // which one would show up.
    QTest::qWait(500);
    EXPECT_TRUE(s.li->server.calls(QStringLiteral("XMLS_UpdFields")).isEmpty());
    EXPECT_TRUE(s.li->server.calls(QStringLiteral("QOR_Seek")).isEmpty());
    // The typed and the picked product would each have brought a description of their own; the old
    // one shows that neither was taken into the form.
    EXPECT_EQ(tab->datafields->value(QStringLiteral("descrip")), description);
}
