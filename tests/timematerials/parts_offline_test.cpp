/*
 * Runs the Parts tab against a local database: the tests type into the page, choose a kind and
 * save, then read SevDetl back. SetUp joins the page, the list tab, the two searches and the
 * screen, and load() hands the screen a package read from the database. A bad quantity is reported
 * through confirm, while a missing order reference or another bad number is reported through
 * message, so the tests check the one that applies. Configuration is set before open(), which
 * applies it.
 */
#include "dbLayer/fixture.h"
#include "editing/listrecordtab.h"
#include "jobrecord/productsearch.h"
#include "screenfixture.h"
#include "timematerials/partline.h"
#include "timematerials/partpage.h"
#include "timematerials/partsscreen.h"
#include "timematerials/suppliersearch.h"
#include "widgets/form.h"
#include "widgets/searchpopup.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using timematerials::PartPage;
using timematerials::PartsScreen;

namespace {

// The Parts tab offline on job 120 of customer C1; the pump lists at 185.00 and costs 96.00.
struct PartsOffline : dbtest::DbTest, tmtest::Screens {
    PartPage* page = new PartPage(nullptr);
    editing::ListRecordTab* tab = nullptr;
    QWidget* cover = new QWidget(&window);
    QRadioButton* actual = new QRadioButton(&window);
    QRadioButton* quoted = new QRadioButton(&window);
    std::unique_ptr<jobrecord::ProductSearch> search;
    std::unique_ptr<timematerials::SupplierSearch> suppliers;
    // Declared after the searches, whose raw pointers its context carries: members are destroyed
    // in reverse order, so the screen goes first.
    std::unique_ptr<PartsScreen> screen;

    void SetUp() override {
        dbtest::DbTest::SetUp();
        // Taken only after the base SetUp has run; the pointer is borrowed and the fixture keeps
        // the ownership.
        database = m_db.get();
        session.deploymentType = QStringLiteral("Device");
        put(QStringLiteral("Product"), {{QStringLiteral("productid"), "PMP-2560"},
                                        {QStringLiteral("descrip"), "Circulating pump"},
                                        {QStringLiteral("cost"), "96"},
                                        {QStringLiteral("price1"), "185"}});
        editing::ListRecordTab::Options o;
        o.gridName = QStringLiteral("partDG");
        o.recordName = QStringLiteral("partDetails");
        o.gridFields = timematerials::partline::listFields({});
        tab = new editing::ListRecordTab(&window, o, page);
        search = std::make_unique<jobrecord::ProductSearch>(
            cover, services, jobrecord::ProductSearch::Options{jobrecord::ProductSearch::Kind::Part});
        timematerials::PartsContext c;
        c.customerId = [] { return QStringLiteral("C1"); };
        c.siteId = [] { return QStringLiteral("S1"); };
        c.search = search.get();
        suppliers = std::make_unique<timematerials::SupplierSearch>(cover, services);
        c.suppliers = suppliers.get();
        c.actual = actual;
        c.quoted = quoted;
        screen = std::make_unique<PartsScreen>(*page, *tab, services, c);
        load();
    }
    // The job as it opens: its actual lines in its package.
    void load() {
        // In SQL a null quote is not "<> 'true'" either, so a line that a test puts in must set
        // quote to be listed as an actual one.
        jobrecord::JobPackage package;
        package.online = false;
        package.key = {records::JobId{120}, {}, {}};
        package.slot(jobrecord::JobPackage::Parts) =
            db().getData(QStringLiteral("select * from SevDetl where quote <> 'true'"));
        screen->setPackage(package, {});
        screen->open();
    }
    // Stands in for a user's entry: setText alone emits no textEdited, and editingFinished tells
    // the page that the field was left. setText also passes by any validator, so tests about
    // single keystrokes use QTest::keyClicks instead.
    void type(QLineEdit* edit, const QString& text) {
        edit->setText(text);
        Q_EMIT edit->textEdited(text);
        Q_EMIT edit->editingFinished();
    }
    // Gives an empty Row when nothing is stored, which is how the tests see that a save was
    // refused. The query has no order, so it suits tests that store a single line.
    core::Row stored() { return db().getData(QStringLiteral("select * from SevDetl")).value(0); }
};

} // namespace

// Follows one line from add() through pricing, discount and save to a second save. The saved price
// is the line's share after discount, 471.75 / 3 = 157.25, while origprice keeps the 185 of the
// product.
TEST_F(PartsOffline, ATypedProductIsPricedSteppedAndSavedWithItsShareOfTheTotal) {
    screen->add();
    // A new line's quantity is the plain 1, its amounts two decimals.
    EXPECT_EQ(page->txt->text(), u"1");
    EXPECT_EQ(page->qtyValue->value(), 1);
    EXPECT_EQ(page->priceTxt->text(), u"0.00");
    EXPECT_EQ(page->totalTxt->text(), u"0.00");
    EXPECT_TRUE(page->stock->isChecked());
    type(page->productTxt, QStringLiteral("pmp-2560"));
    // The id typed in lower case is replaced by the one the product is stored under.
    EXPECT_EQ(page->productTxt->text(), u"PMP-2560");
    EXPECT_EQ(page->txt->text(), u"1") << "pricing leaves the quantity as it reads";
    EXPECT_EQ(page->priceTxt->text(), u"185.00");
    EXPECT_EQ(page->descriptArea->toPlainText(), u"Circulating pump");
    page->qtyValue->setValue(3);
    // Setting the spin box rewrites the text with two decimals, unlike the plain 1 of a new line;
    // the row still stores 3.
    EXPECT_EQ(page->txt->text(), u"3.00");
    type(page->discountTxt, QStringLiteral("15"));
    // By hand: 3 x 185.00 less 15% is 471.75.
    EXPECT_EQ(page->totalTxt->text(), u"471.75");
    screen->save();
    const core::Row r = stored();
    EXPECT_EQ(r.value(u"qty"), u"3");
    EXPECT_EQ(r.value(u"origprice"), u"185");
    EXPECT_EQ(r.value(u"price"), u"157.25");
    EXPECT_EQ(r.value(u"total"), u"471.75");
    EXPECT_EQ(r.value(u"cost"), u"96");
    EXPECT_EQ(r.value(u"siteid"), u"S1");
    EXPECT_EQ(r.value(u"orseq"), u"0");
    EXPECT_EQ(tab->openKey(), r.value(u"seq")) << "the new line opens";
    // Once saved, the line keeps its product: the field can no longer be typed in.
    EXPECT_TRUE(page->productTxt->isReadOnly());

    // An edit of the saved line writes the same row, and the list behind the form shows it.
    page->qtyValue->setValue(4);
    screen->save();
    EXPECT_EQ(stored().value(u"qty"), u"4");
    ASSERT_EQ(tab->rows().size(), 1);
    EXPECT_EQ(tab->rows().first().value(u"Qty"), u"4.00");
    EXPECT_EQ(tab->openKey(), r.value(u"seq")) << "and the line stays open";
}

// The form totals the price it shows, so 2 x 10.12 gives 20.24 and not the 20.25 of 2 x 10.125.
// The looked-up price was never typed over, so origprice still stores all three decimals, and
// price is 20.24 / 2.
TEST_F(PartsOffline, APriceOfThreeDecimalsTotalsAsItShowsAndKeepsItsFullValue) {
    put(QStringLiteral("Product"), {{QStringLiteral("productid"), "WSH-10"}, {QStringLiteral("price1"), "10.125"}});
    screen->add();
    page->qtyValue->setValue(2);
    type(page->productTxt, QStringLiteral("WSH-10"));
    EXPECT_EQ(page->priceTxt->text(), u"10.12");
    // By hand: 2 x 10.12 is 20.24.
    EXPECT_EQ(page->totalTxt->text(), u"20.24");
    screen->save();
    const core::Row r = stored();
    EXPECT_EQ(r.value(u"origprice"), u"10.125");
    EXPECT_EQ(r.value(u"price"), u"10.12");
    EXPECT_EQ(r.value(u"total"), u"20.24");
}

TEST_F(PartsOffline, ALineAddedWhileTheQuotesAreListedOpensItselfOrNone) {
    for (const auto& [seq, quote] : {std::pair{5, "false"}, std::pair{6, "true"}})
        put(QStringLiteral("SevDetl"), {{QStringLiteral("seq"), seq},
                                        {QStringLiteral("servcardid"), 120},
                                        {QStringLiteral("stageseq"), 0},
                                        {QStringLiteral("varseq"), 0},
                                        {QStringLiteral("productid"), "PMP-2560"},
                                        {QStringLiteral("qty"), "1"},
                                        {QStringLiteral("quote"), quote}});
    load();
    // click() is used because setChecked() would not emit clicked.
    quoted->click();
    ASSERT_EQ(tab->rows().size(), 1) << "the quote line alone";
    // Goes back to the quotes before adding, since the previous save left the actual lines listed.
    // The kind is chosen last, just before the save.
    auto addLine = [this](QRadioButton* kind) {
        quoted->click();
        screen->add();
        type(page->productTxt, QStringLiteral("PMP-2560"));
        kind->setChecked(true);
        screen->save();
    };
    // The list read again holds the actual lines only: the new quote is not among them, and the
    // actual line that is must not open in its place.
    addLine(page->quote);
    EXPECT_FALSE(tab->recordShown());
    addLine(page->stock);
    ASSERT_TRUE(tab->recordShown());
    // An added line gets a seq below those already stored, so the lowest one is the line just
    // saved, not 5, 6 or the quote added before it.
    EXPECT_EQ(tab->openKey(), value(QStringLiteral("select min(seq) from SevDetl")));
}

// A typed price loses its further decimals for good: 9.999 is cut to 9.99, not rounded to 10.00,
// and origprice stores that. A looked-up price that nobody retypes keeps its full value.
TEST_F(PartsOffline, APriceTypedIsSavedAsItShowsOnceLeft) {
    screen->add();
    type(page->productTxt, QStringLiteral("PMP-2560"));
    page->priceTxt->clear();
    QTest::keyClicks(page->priceTxt, QStringLiteral("9.999"));
    Q_EMIT page->priceTxt->editingFinished();
    EXPECT_EQ(page->priceTxt->text(), u"9.99");
    screen->save();
    EXPECT_EQ(stored().value(u"origprice"), u"9.99");
}

TEST_F(PartsOffline, ADiscountCostOrTotalThatIsNoNumberIsRefused) {
    for (QLineEdit* field : {page->discountTxt, page->costCheckInput, page->totalTxt}) {
        screen->add();
        type(page->productTxt, QStringLiteral("PMP-2560"));
        // Comes before the bad entry so that the text checked after the save belongs to this field
        // and not to the one before.
        message->ask({});
        type(field, QStringLiteral("1.2.3"));
        screen->save();
        EXPECT_EQ(message->text(), u"An error has occured") << field->objectName().toStdString();
        EXPECT_TRUE(stored().values().isEmpty());
    }
}

// The quantity keeps every character typed: "1,5" is refused, never read as 15.
TEST_F(PartsOffline, AQuantityWithACommaIsRefusedAsTypedNotReadAsAnotherNumber) {
    screen->add();
    type(page->productTxt, QStringLiteral("PMP-2560"));
    for (const char* typed : {"1,5", "1.2.3", "abc"}) {
        page->txt->clear();
        QTest::keyClicks(page->txt, QString::fromLatin1(typed));
        // Checked before the save: a field that dropped the comma would show 15 here, and the save
        // would then accept a wrong quantity.
        EXPECT_EQ(page->txt->text(), QString::fromLatin1(typed));
        screen->save();
        EXPECT_EQ(confirm->text(), timematerials::invalidQuantityText) << typed;
        EXPECT_TRUE(stored().values().isEmpty()) << typed;
        confirm->hide();
    }
    // The same unsaved line is used again: a refusal leaves the form as it was, and a valid
    // quantity is enough to save it.
    page->txt->clear();
    QTest::keyClicks(page->txt, QStringLiteral("1.5"));
    screen->save();
    EXPECT_EQ(stored().value(u"qty").toDouble(), 1.5);
}

// One line is refused for its quantity, then for its missing order reference, and at last saved as
// a requisition. The second half opens it again and saves it with a new reference, which must
// change neither its kind nor a column written from elsewhere.
TEST_F(PartsOffline, KindsAreCheckedStoredAndKeptOnTheirNextSave) {
    screen->add();
    type(page->productTxt, QStringLiteral("PMP-2560"));
    page->txt->setText(QString());
    Q_EMIT page->txt->textEdited(QString());
    screen->save();
    EXPECT_EQ(confirm->text(), timematerials::invalidQuantityText);
    type(page->txt, QStringLiteral("2"));
    page->pOrder->setChecked(true);
    screen->save();
    EXPECT_EQ(message->text(), timematerials::needOrderText);
    EXPECT_TRUE(stored().values().isEmpty());

    page->requisition->setChecked(true);
    screen->save();
    ASSERT_EQ(stored().value(u"request"), u".t.");
    // Written straight to the row, past the form, so the later save must leave the note alone.
    exec(QStringLiteral("update SevDetl set Note = 'From the server'"));
    ASSERT_TRUE(tab->openRow(tab->openKey()));
    EXPECT_TRUE(page->requisition->isChecked()) << "a requisition opens as one";
    // The kind is fixed once the line is saved, so the other kinds cannot be chosen.
    EXPECT_FALSE(page->stock->isEnabled());
    const int before = edits;
    page->refno->clear();
    // Real key presses are needed here, as the edit begins with the typing itself.
    QTest::keyClicks(page->refno, QStringLiteral("R-7"));
    EXPECT_GT(edits, before) << "typing the reference starts the edit";
    screen->save();
    EXPECT_EQ(stored().value(u"request"), u".t.");
    EXPECT_EQ(stored().value(u"note"), u"From the server");
    EXPECT_EQ(stored().value(u"refno"), u"R-7");
}

// The settings are texts, compared without regard to case, and an empty one hides nothing. Note
// that disable_requ works against its name: "FALSE" takes the requisition out, while "true" leaves
// it in. Stock and quote stay in every case.
TEST_F(PartsOffline, TheConfigurationLeavesPurchaseOrdersRequisitionsAndTheCostOut) {
    struct Case {
        const char* hideOrder;
        const char* hideRequisition;
        const char* disableRequisition;
        bool order;
        bool requisition;
    };
    for (const Case& c :
         {Case{"", "", "", true, true}, Case{"TRUE", "", "", false, true}, Case{"false", "true", "", true, false},
          Case{"", "false", "FALSE", true, false}, Case{"", "", "true", true, true}}) {
        session.config.HidePurchaseOrder = QString::fromLatin1(c.hideOrder);
        session.config.HideRequisition = QString::fromLatin1(c.hideRequisition);
        session.config.disable_requ = QString::fromLatin1(c.disableRequisition);
        screen->open();
        const std::string which = std::string(c.hideOrder) + '/' + c.hideRequisition + '/' + c.disableRequisition;
        // isHidden() tells what was set on the widget itself; isVisible() would also be false
        // while a parent is not shown.
        EXPECT_EQ(!page->pOrder->isHidden(), c.order) << which;
        EXPECT_EQ(!page->requisition->isHidden(), c.requisition) << which;
        EXPECT_FALSE(page->stock->isHidden());
        EXPECT_FALSE(page->quote->isHidden());
    }
    // Hides first and shows again after, so that open() must also undo an earlier setting on the
    // same page.
    for (const bool hidden : {true, false}) {
        session.config.HideCost = hidden ? QStringLiteral("True") : QString();
        screen->open();
        EXPECT_EQ(page->costCheck->isHidden(), hidden);
        EXPECT_EQ(page->part1Container->label(QStringLiteral("costPair"))->isHidden(), hidden);
    }
}

// Pins the order of the steps in a save: the quantity is checked first, then the order counter
// moves, then the reference is required. A refused order therefore uses up a number, taking the
// counter from 57 to 58, and the successful save takes it to 59.
TEST_F(PartsOffline, ARefusedQuantityLeavesTheOrderCounterARefusedOrderMovesIt) {
    exec(QStringLiteral("insert into NextOrder(NextOrder) values ('57')"));
    screen->add();
    type(page->productTxt, QStringLiteral("PMP-2560"));
    page->pOrder->setChecked(true);
    // Choosing a supplier fills in a reference ending in the counter's 57, without moving the
    // counter yet.
    Q_EMIT suppliers->chosen(QStringLiteral("SUP01"));
    ASSERT_EQ(page->orderRef->text(), u"TECH157");
    auto counter = [this] { return value(QStringLiteral("select NextOrder from NextOrder")); };

    type(page->txt, QStringLiteral("0"));
    screen->save();
    EXPECT_EQ(confirm->text(), timematerials::invalidQuantityText);
    EXPECT_EQ(counter(), u"57") << "nothing past the quantity runs";

    type(page->txt, QStringLiteral("1"));
    type(page->orderRef, QString());
    screen->save();
    EXPECT_EQ(message->text(), timematerials::needOrderText);
    EXPECT_EQ(counter(), u"58") << "a refused order moves it all the same";

    type(page->orderRef, QStringLiteral("TECH157"));
    screen->save();
    EXPECT_EQ(counter(), u"59");
    // The reference is stored as it stands in the field and does not follow the counter.
    EXPECT_EQ(stored().value(u"orderref"), u"TECH157");
}

// The addresses run against the ids, S1 at A2 and S2 at A1, so the order of the result shows which
// column it was sorted by.
TEST_F(PartsOffline, SuppliersByAddressAreSearchedInAddressOrderAndAllListedByTheirId) {
    put(QStringLiteral("Customer"),
        {{QStringLiteral("customerid"), "S1"}, {QStringLiteral("type"), "2"}, {QStringLiteral("address"), "A2 Road"}});
    put(QStringLiteral("Customer"),
        {{QStringLiteral("customerid"), "S2"}, {QStringLiteral("type"), "2"}, {QStringLiteral("address"), "A1 Road"}});
    widgets::SearchPopup& popup = *suppliers->popup();
    auto ids = [&] {
        QStringList found;
        for (const core::Row& r : popup.rows())
            found << r.value(u"CustId");
        return found.join(u',');
    };
    suppliers->open(QString());
    EXPECT_EQ(ids(), QString()) << "no text finds nothing";
    // The signals are emitted as the popup would on a user's choice; the search then matches and
    // sorts by address.
    Q_EMIT popup.columnChanged(QStringLiteral("address"));
    popup.input->setText(QStringLiteral("a"));
    Q_EMIT popup.searchRequested();
    EXPECT_EQ(ids(), u"S2,S1");
    Q_EMIT popup.showAllRequested();
    EXPECT_EQ(ids(), u"S1,S2");
}
