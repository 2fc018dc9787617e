/*
 * Drives the parts page of a job against a test server: a test works the widgets as a user would,
 * waits for the server's answers, then reads the committed SevDetl line back by SQL. The fixture
 * builds the page, its list and both search pop-ups around one screen and opens the list on a job
 * before the test body runs. Answers arrive through the event loop, so a spy is set up before the
 * action it watches and lineLoaded, listed or saveEnded marks the end of a step. Text set from
 * code gives no signal of typing, so the tests emit textEdited and editingFinished themselves.
 */
#include "dbLayer/runner.h"
#include "dbLayer/sqlite.h"
#include "editing/listrecordtab.h"
#include "jobrecord/productsearch.h"
#include "onlinefixture.h"
#include "timematerials/partline.h"
#include "timematerials/partpage.h"
#include "timematerials/partsscreen.h"
#include "timematerials/suppliersearch.h"
#include "widgets/combofill.h"
#include "widgets/grid.h"
#include "widgets/searchpopup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>

using timematerials::PartPage;
using timematerials::PartsScreen;

namespace {

// The screen is handed plain pointers to both searches, which the fixture owns. Members go in
// reverse order of declaration, so the screen, declared after the searches, is destroyed before
// them; keep that order when adding members. The cover is a child of the window and is deleted
// with it.
struct PartsOnline : tmtest::Online {
    PartPage* page = new PartPage(nullptr);
    editing::ListRecordTab* tab = nullptr;
    QWidget* cover = new QWidget(&window);
    std::unique_ptr<jobrecord::ProductSearch> search;
    std::unique_ptr<timematerials::SupplierSearch> suppliers;
    std::unique_ptr<PartsScreen> screen;
    qlonglong job = 0;

    void SetUp() override {
        tmtest::Online::SetUp();
        // A job whose customer has no prices of its own: the product's first list price applies.
        job = value(QStringLiteral("SELECT min(ServCardID) AS id FROM ServCard WHERE CustomerID NOT IN "
                                   "(SELECT customerid FROM CustProdX)"))
                  .toLongLong();
        // min() over no rows still gives a row, holding null, so a database without such a job
        // shows up here as 0. A single null customerid in CustProdX would have the same effect,
        // since NOT IN then matches nothing. A failed assertion in SetUp keeps the test body from
        // running.
        ASSERT_GT(job, 0);
        editing::ListRecordTab::Options o;
        o.gridName = QStringLiteral("partDG");
        o.recordName = QStringLiteral("partDetails");
        o.gridFields = timematerials::partline::listFields({});
        tab = new editing::ListRecordTab(&window, o, page);
        // A fixed id, so that the test of order numbers can compare it with the cDevice argument
        // the server received.
        services.deviceId = [] { return QStringLiteral("5D41402A-BC4B2A76-B9719D91-1017C592"); };
        search = std::make_unique<jobrecord::ProductSearch>(
            cover, services, jobrecord::ProductSearch::Options{jobrecord::ProductSearch::Kind::Part});
        suppliers = std::make_unique<timematerials::SupplierSearch>(cover, services);
        timematerials::PartsContext c;
        c.search = search.get();
        c.suppliers = suppliers.get();
        screen = std::make_unique<PartsScreen>(*page, *tab, services, c);
        screen->setPackage(package(job), {});
        // The spy has to exist before open(), or a list that is told at once would go uncounted.
        QSignalSpy listed(screen.get(), &PartsScreen::listed);
        screen->open();
        // QSignalSpy::wait() sees only signals that come after it is called. The count is looked
        // at first, because a list already told inside open() would otherwise cost the full ten
        // seconds and then fail.
        ASSERT_TRUE(listed.size() == 1 || listed.wait(10000));
    }
    // A product id typed and left, as the user does.
    void typeProduct(const QString& id) {
        page->productTxt->setFocus();
        // setText() emits textChanged but not textEdited, which Qt keeps for the user's typing.
        // Both the typing and the leaving of the field are therefore emitted by hand.
        page->productTxt->setText(id);
        Q_EMIT page->productTxt->textEdited(id);
        Q_EMIT page->productTxt->editingFinished();
    }
};

} // namespace

// Follows one line through two saves. The first commits a new line whose product came from the
// pop-up; the second changes only its quantity and must update the list in place. The line's Seq,
// taken from the list after the first save, ties both halves together.
TEST_F(PartsOnline, AProductPickedIsPricedByTheServerAndTheLineSavedAndOpened) {
    const int before = tab->rows().size();
    // One spy serves the whole test: each wait() asks for a further signal, so the record loaded
    // by add() cannot pass for the priced one.
    QSignalSpy loaded(screen.get(), &PartsScreen::lineLoaded);
    screen->add();
    ASSERT_TRUE(loaded.wait(10000)) << "the appended record";
    page->productS->click();
    widgets::SearchPopup& popup = *search->popup();
    popup.input->setText(QStringLiteral("flt-200"));
    Q_EMIT popup.searchRequested();
    // The search must narrow to one row before the choose button is pressed, so that the button
    // can mean no other product.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.rows().size() == 1; }, 10000));
    popup.chooseButton->click();
    ASSERT_TRUE(loaded.wait(10000)) << "the priced record";
    EXPECT_EQ(page->productTxt->text(), u"FLT-200");
    EXPECT_EQ(page->priceTxt->text(), u"39.00");
    // The focus in the product id the pick filled, taken off by the Save, is no typed change.
    const qsizetype searches = server.calls(QStringLiteral("Productsearch")).size();
    page->productTxt->setFocus();
    Q_EMIT page->productTxt->editingFinished();
    // Nothing is saved yet, but the server's working record has already been written at least
    // once; the commit comes later, with save().
    const QList<testsupport::DemoCall> writes = server.calls(QStringLiteral("XMLS_UpdFields"));
    ASSERT_FALSE(writes.isEmpty());

    page->txt->setText(QStringLiteral("3"));
    Q_EMIT page->txt->textEdited(page->txt->text());
    // By hand: 3 x 39.00 is 117.00.
    EXPECT_EQ(page->totalTxt->text(), u"117.00");
    QSignalSpy listed(screen.get(), &PartsScreen::listed);
    // The saved line may be loaded before or after the list is told. The count is taken ahead of
    // the save and compared later, which holds for either order, where a plain wait() could miss a
    // signal already given.
    const qsizetype loads = loaded.size();
    screen->save();
    ASSERT_TRUE(listed.wait(10000));
    EXPECT_EQ(server.calls(QStringLiteral("Productsearch")).size(), searches) << "no lookup of the picked id";
    EXPECT_EQ(tab->rows().size(), before + 1);
    const QString seq = tab->openKey();
    ASSERT_FALSE(seq.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return loaded.size() > loads; }, 10000)) << "the new line on the form";
    // Read from the server's table and not from the page. This customer gets no discount, so
    // OrigPrice and Price are both 39.
    const core::Row saved =
        query(QStringLiteral("SELECT Productid, Qty, OrigPrice, Price FROM SevDetl WHERE Seq = %1").arg(seq)).value(0);
    EXPECT_EQ(saved.value(u"Productid"), u"FLT-200");
    EXPECT_DOUBLE_EQ(saved.value(u"Qty").toDouble(), 3);
    EXPECT_DOUBLE_EQ(saved.value(u"OrigPrice").toDouble(), 39);
    EXPECT_DOUBLE_EQ(saved.value(u"Price").toDouble(), 39);
    EXPECT_EQ(server.calls(QStringLiteral("XMLS_UpdFields")).last().value(QStringLiteral("TableName")), u"sevdetl");

    // The line edited and saved shows its new quantity in the compact list beside the form at the commit;
    // the list is not read again from the server.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tab->hasCompactLayout(); }, 10000));
    // With Qty as the only field laid out, column 0 of the compact list is the quantity, which is
    // what the check of the cell reads.
    tab->setCompactLayout({{QStringLiteral("Qty"), QStringLiteral("True")}});
    page->txt->setText(QStringLiteral("4"));
    Q_EMIT page->txt->textEdited(page->txt->text());
    // This save is awaited by saveEnded and not by listed, since the list is expected not to be
    // read again and a wait for it would time out.
    QSignalSpy ended(screen.get(), &PartsScreen::saveEnded);
    const qsizetype lists = server.calls(QStringLiteral("QORQuery_parts")).size();
    screen->save();
    ASSERT_TRUE(ended.wait(10000));
    ASSERT_TRUE(ended.first().first().toBool());
    const int shown = tab->compactList()->view()->viewRowOf(seq);
    ASSERT_GE(shown, 0);
    // Only the start of the text is compared, so the number of decimals the cell shows does not
    // matter.
    const QString cell = tab->compactList()->view()->index(shown, 0).data().toString();
    EXPECT_TRUE(cell.startsWith(u'4')) << cell.toStdString();
    // No signal tells that a request was not made, so a late list query is given a moment to turn
    // up before the calls are counted.
    QTest::qWait(200);
    EXPECT_EQ(server.calls(QStringLiteral("QORQuery_parts")).size(), lists) << "the list is not read again";
    EXPECT_EQ(tab->openKey(), seq);
    EXPECT_DOUBLE_EQ(tab->model().find(seq)->value(u"Qty").toDouble(), 4);
}

// The quantity goes in after the lookup has started and before the event loop runs again, so it is
// on the page when the priced record comes back. That record fills in the price but must leave the
// typed 3 alone, and the total is worked out from both.
TEST_F(PartsOnline, AQuantityTypedBeforeThePriceComesBackStays) {
    QSignalSpy loaded(screen.get(), &PartsScreen::lineLoaded);
    screen->add();
    ASSERT_TRUE(loaded.wait(10000));
    page->productTxt->setText(QStringLiteral("flt-200"));
    Q_EMIT page->productTxt->textEdited(page->productTxt->text());
    Q_EMIT page->productTxt->editingFinished();
    page->txt->setText(QStringLiteral("3"));
    Q_EMIT page->txt->textEdited(page->txt->text());
    ASSERT_TRUE(loaded.wait(10000)) << "the priced record";
    EXPECT_EQ(page->priceTxt->text(), u"39.00");
    EXPECT_EQ(page->txt->text(), u"3");
    EXPECT_EQ(page->totalTxt->text(), u"117.00") << "3 x 39.00";

    QSignalSpy listed(screen.get(), &PartsScreen::listed);
    screen->save();
    ASSERT_TRUE(listed.wait(10000));
    const core::Row saved =
        query(QStringLiteral("SELECT Qty, Price FROM SevDetl WHERE Seq = %1").arg(tab->openKey())).value(0);
    EXPECT_DOUBLE_EQ(saved.value(u"Qty").toDouble(), 3);
    EXPECT_DOUBLE_EQ(saved.value(u"Price").toDouble(), 39);
}

// The same rule for a quantity stepped by the spin box, whose setValue() gives its own change
// signal. The answer to the step brings back a record that knows neither the typed 45 nor the
// chosen item; both must outlive it, and the total becomes 2 x 45.00 = 90.00.
TEST_F(PartsOnline, APriceTypedAndEquipmentChosenWhileAStepIsCheckedStay) {
    QSignalSpy loaded(screen.get(), &PartsScreen::lineLoaded);
    screen->add();
    ASSERT_TRUE(loaded.wait(10000));
    typeProduct(QStringLiteral("flt-200"));
    ASSERT_TRUE(loaded.wait(10000)) << "the priced record";
    ASSERT_EQ(page->priceTxt->text(), u"39.00");
    // Two entries are the least that allow a real change below: from index 1 the choice goes to 0,
    // from any other index to 1.
    ASSERT_GT(page->equipment_CB->count(), 1) << "the job has equipment to choose";

    // The step goes to the server; before it answers, a price is typed and an item chosen.
    page->qtyValue->setValue(2);
    page->priceTxt->setText(QStringLiteral("45"));
    Q_EMIT page->priceTxt->textEdited(page->priceTxt->text());
    // An item other than the one the server's record holds.
    page->equipment_CB->setCurrentIndex(page->equipment_CB->currentIndex() == 1 ? 0 : 1);
    const QString item = page->equipment_CB->currentText();
    // The value behind the item's text is the key saved as EsiSeq. It is kept now to be compared
    // with the committed line.
    const qlonglong itemSeq = page->equipment_CB->currentData(widgets::comboValueRole).toLongLong();
    ASSERT_TRUE(loaded.wait(10000)) << "the quantity checked";
    EXPECT_EQ(page->priceTxt->text(), u"45.00");
    EXPECT_EQ(page->totalTxt->text(), u"90.00");
    EXPECT_EQ(page->equipment_CB->currentText(), item);

    QSignalSpy listed(screen.get(), &PartsScreen::listed);
    screen->save();
    ASSERT_TRUE(listed.wait(10000));
    const core::Row saved =
        query(QStringLiteral("SELECT Qty, OrigPrice, EsiSeq FROM SevDetl WHERE Seq = %1").arg(tab->openKey())).value(0);
    EXPECT_DOUBLE_EQ(saved.value(u"Qty").toDouble(), 2);
    EXPECT_DOUBLE_EQ(saved.value(u"OrigPrice").toDouble(), 45);
    EXPECT_EQ(saved.value(u"EsiSeq").toLongLong(), itemSeq);
}

// A save asked for while a lookup is out has to wait for it: the line may be committed only with
// the id, description and price the lookup brings. Typing flt-200 and saving at once must thus
// store FLT-200 at 39.
TEST_F(PartsOnline, AProductIdTypedAndSavedAtOnceIsPricedBeforeTheLineIsCommitted) {
    QSignalSpy loaded(screen.get(), &PartsScreen::lineLoaded);
    screen->add();
    ASSERT_TRUE(loaded.wait(10000)) << "the appended record";
    page->productTxt->setText(QStringLiteral("flt-200"));
    Q_EMIT page->productTxt->textEdited(page->productTxt->text());
    // Taken before the lookup starts, so that a return to edit mode caused by the product's
    // arrival would show as a higher count.
    const int before = edits;
    // Save with the field still focused: its loss of focus starts the lookup, then the save.
    Q_EMIT page->productTxt->editingFinished();
    QSignalSpy listed(screen.get(), &PartsScreen::listed);
    QSignalSpy ended(screen.get(), &PartsScreen::saveEnded);
    screen->save();
    // While the lookup ahead of it is answered, the Save is under way: the header and the list beside the
    // form take no tap meanwhile.
    EXPECT_TRUE(screen->busy());
    ASSERT_TRUE(listed.wait(10000)) << message->text().toStdString();
    // There is no wait here: by the time the list is told, the save must have reported its end,
    // and only once.
    ASSERT_EQ(ended.size(), 1);
    EXPECT_TRUE(ended.first().first().toBool());
    EXPECT_EQ(edits, before) << "the product taken leaves the save under way";
    const core::Row saved =
        query(QStringLiteral("SELECT Productid, Descrip, OrigPrice, Price FROM SevDetl WHERE Seq = %1")
                  .arg(tab->openKey()))
            .value(0);
    EXPECT_EQ(saved.value(u"Productid"), u"FLT-200");
    EXPECT_DOUBLE_EQ(saved.value(u"OrigPrice").toDouble(), 39);
    EXPECT_DOUBLE_EQ(saved.value(u"Price").toDouble(), 39);
    EXPECT_EQ(saved.value(u"Descrip"),
              value(QStringLiteral("SELECT descrip FROM product WHERE productid = 'FLT-200'")));
    // Two empty descriptions would compare equal above, so the text must also be there.
    EXPECT_FALSE(saved.value(u"Descrip").isEmpty());
}

// The typed flt begins both FLT-100 and FLT-200 but is itself no id, so the lookup cannot settle
// on a product. The save must then end as failed with the line still open for a pick. A pick made
// before the commit is taken; one made after it must change nothing.
TEST_F(PartsOnline, AnIdMatchingNoProductIsNotSavedUnpricedAndALaterPickLeavesTheSavedLineAlone) {
    const QString lines = QStringLiteral("SELECT count(*) AS n FROM SevDetl WHERE Servcardid = %1").arg(job);
    const QString linesBefore = value(lines);
    // Builds a result row from a bare product id, so the test can emit productChosen directly
    // without working the pop-up.
    auto product = [](const char* id) {
        core::Row r;
        r.set(QStringLiteral("productid"), QString::fromLatin1(id));
        return jobrecord::ProductSearch::resultRow(r);
    };
    QSignalSpy loaded(screen.get(), &PartsScreen::lineLoaded);
    screen->add();
    ASSERT_TRUE(loaded.wait(10000));
    QSignalSpy opened(search.get(), &jobrecord::ProductSearch::opened);
    page->productTxt->setText(QStringLiteral("flt"));
    Q_EMIT page->productTxt->textEdited(page->productTxt->text());
    Q_EMIT page->productTxt->editingFinished();
    const int before = edits;
    QSignalSpy ended(screen.get(), &PartsScreen::saveEnded);
    screen->save();
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_FALSE(ended.first().first().toBool());
    EXPECT_EQ(opened.size(), 1) << "the search waits for a pick";
    EXPECT_GT(edits, before) << "the line stays in edit mode";
    // The same count of the job's lines as before the save, read from the server's own table.
    EXPECT_EQ(value(lines), linesBefore) << "nothing committed at a price of 0";

    // The failed save leaves the line waiting for its product, so this pick is taken and priced
    // like any other.
    Q_EMIT search->productChosen(product("FLT-200"));
    ASSERT_TRUE(loaded.wait(10000)) << "the priced record";
    QSignalSpy listed(screen.get(), &PartsScreen::listed);
    screen->save();
    ASSERT_TRUE(listed.wait(10000)) << message->text().toStdString();
    const QString seq = tab->openKey();
    const core::Row saved =
        query(QStringLiteral("SELECT Productid, Price FROM SevDetl WHERE Seq = %1").arg(seq)).value(0);
    EXPECT_EQ(saved.value(u"Productid"), u"FLT-200");
    EXPECT_DOUBLE_EQ(saved.value(u"Price").toDouble(), 39);

    // The search left open, picked from after the line was saved.
    const qsizetype writes = server.calls(QStringLiteral("XMLS_UpdFields")).size();
    const int editsNow = edits;
    Q_EMIT search->productChosen(product("FLT-100"));
    // Nothing is expected to happen, so there is no signal to wait for; the pause gives a wrong
    // write time to reach the server before the checks.
    QTest::qWait(300);
    EXPECT_EQ(page->productTxt->text(), u"FLT-200");
    EXPECT_EQ(edits, editsNow);
    EXPECT_EQ(server.calls(QStringLiteral("XMLS_UpdFields")).size(), writes);
    EXPECT_EQ(
        query(QStringLiteral("SELECT Productid FROM SevDetl WHERE Seq = %1").arg(seq)).value(0).value(u"Productid"),
        u"FLT-200");
}

// The order reference is the user's id followed by the NextOrder number: with 12 there it would
// read SUPER112. The number is read before anything is done, expected in the reference once the
// supplier is picked, and expected to stand one higher after the save.
TEST_F(PartsOnline, ANewOrderTakesTheUsersNextOrderNumberAndMovesItOn) {
    const qlonglong next =
        value(QStringLiteral("SELECT NextOrder FROM Employ WHERE EmployeeID = 'SUPER1'")).toLongLong();
    QSignalSpy loaded(screen.get(), &PartsScreen::lineLoaded);
    screen->add();
    ASSERT_TRUE(loaded.wait(10000));
    typeProduct(QStringLiteral("flt-100"));
    ASSERT_TRUE(loaded.wait(10000));
    page->pOrder->setChecked(true);
    page->supp_search->click();
    widgets::SearchPopup& popup = *suppliers->popup();
    popup.input->setText(QStringLiteral("sup02"));
    Q_EMIT popup.searchRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.rows().size() == 1; }, 10000));
    popup.chooseButton->click();
    EXPECT_EQ(page->supplier->text(), u"SUP02");
    // The supplier's id is on the page at once, but the reference comes from a call to the server,
    // so it is polled until the field is filled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page->orderRef->text().isEmpty(); }, 10000));
    EXPECT_EQ(page->orderRef->text(), QStringLiteral("SUPER1%1").arg(next)) << "a supplier without orders";
    EXPECT_EQ(server.calls(QStringLiteral("orderRef")).last().value(QStringLiteral("cDevice")), services.deviceId())
        << "the installation's id";

    QSignalSpy listed(screen.get(), &PartsScreen::listed);
    screen->save();
    ASSERT_TRUE(listed.wait(10000));
    // The user's number may move on after the list has been told, so the table is polled and not
    // read just once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return value(QStringLiteral("SELECT NextOrder FROM Employ WHERE EmployeeID = 'SUPER1'")).toLongLong() ==
                   next + 1;
        },
        10000));
    const core::Row saved =
        query(QStringLiteral("SELECT Supplier, orderno FROM SevDetl WHERE Seq = %1").arg(tab->openKey())).value(0);
    EXPECT_EQ(saved.value(u"Supplier"), u"SUP02");
    EXPECT_EQ(saved.value(u"orderno"), QStringLiteral("SUPER1%1").arg(next));
    // The comparison minds upper and lower case: this save names the table Sevdetl, while the save
    // of a new line without an order, in the first test, sends sevdetl.
    EXPECT_EQ(server.calls(QStringLiteral("XMLS_UpdFields")).last().value(QStringLiteral("TableName")), u"Sevdetl");
    EXPECT_EQ(server.calls(QStringLiteral("QOR_TableUpdate")).last().value(QStringLiteral("tName")), u"Sevdetl")
        << "the commit names the table as its text did";
}

// Two kinds of failed answer: a plain sentence is shown to the user word for word, while an HTML
// page is replaced by a general message. In both cases the text must not end up in the reference
// field.
TEST_F(PartsOnline, AnOrderReferenceAnsweredWithTheServersErrorIsToldAndTheReferenceStays) {
    const struct {
        const char* answer;
        const char* told;
    } cases[] = {
        {"Object reference not set to an instance of an object.",
         "Object reference not set to an instance of an object."},
        {"<html><body>Service Unavailable</body></html>", "An error has occured"},
    };
    QSignalSpy loaded(screen.get(), &PartsScreen::lineLoaded);
    screen->add();
    ASSERT_TRUE(loaded.wait(10000));
    page->pOrder->setChecked(true);
    // A reference is put in beforehand, so that an answer written over it, or a field cleared by
    // the failure, would be seen.
    page->orderRef->setText(QStringLiteral("PO-7"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        testsupport::DemoBehaviour error;
        error.answer = QString::fromLatin1(c.answer);
        ASSERT_TRUE(server.script(QStringLiteral("orderRef"), error));
        QSignalSpy told(message, &frame::ConfirmBox::asked);
        // Counted anew in each round; one call more means the failed request was not repeated.
        const qsizetype asked = server.calls(QStringLiteral("orderRef")).size();
        page->supp_search->click();
        widgets::SearchPopup& popup = *suppliers->popup();
        popup.input->setText(QStringLiteral("sup02"));
        Q_EMIT popup.searchRequested();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup.rows().size() == 1; }, 10000));
        popup.chooseButton->click();
        ASSERT_TRUE(told.wait(10000));
        EXPECT_EQ(told.first().first().toString(), QString::fromLatin1(c.told));
        EXPECT_EQ(server.calls(QStringLiteral("orderRef")).size(), asked + 1);
        EXPECT_EQ(page->orderRef->text(), u"PO-7") << "not the server's words";
    }
}

// Price is OrigPrice less the discount: 106.40 - 10.64 = 95.76. Were the 10% taken a second time,
// 86.18 would come out. The line keeps the undiscounted price, the percentage and the result in
// separate fields, and total is 2 x 95.76 = 191.52.
TEST_F(PartsOnline, ACustomersPriceIsTheLinesListPriceWithItsDiscountTakenOnce) {
    // The council pays the second price level, 112.00 x 0.95 = 106.40, less its own 10% on extinguishers.
    const qlonglong council =
        value(QStringLiteral("SELECT min(ServCardID) AS id FROM ServCard WHERE CustomerID = 'C1005'")).toLongLong();
    ASSERT_GT(council, 0);
    QSignalSpy listed(screen.get(), &PartsScreen::listed);
    // The fixture has already opened its own job; the same screen is given another package and
    // opened again. The spy is made after that first list, so it counts only the council's.
    screen->setPackage(package(council), {});
    screen->open();
    ASSERT_TRUE(listed.size() == 1 || listed.wait(10000));
    QSignalSpy loaded(screen.get(), &PartsScreen::lineLoaded);
    screen->add();
    ASSERT_TRUE(loaded.wait(10000));
    typeProduct(QStringLiteral("unit-ext5"));
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(page->priceTxt->text(), u"106.40");
    EXPECT_EQ(page->discountTxt->text(), u"10.00");
    EXPECT_EQ(page->totalTxt->text(), u"95.76");
    // Once the server holds the product, the line's id can be neither retyped nor picked again, so
    // the field and its search button are both closed.
    EXPECT_TRUE(page->productTxt->isReadOnly()) << "the server took the product";
    EXPECT_FALSE(page->productS->isEnabled());

    page->qtyValue->setValue(2);
    ASSERT_TRUE(loaded.wait(10000)) << "the quantity checked";
    // By hand: 2 x 106.40 less 10% is 191.52.
    EXPECT_EQ(page->totalTxt->text(), u"191.52");
    // Three records have been loaded so far: the appended one, the priced one and the one after
    // the quantity was checked. A fourth therefore stands for the saved line being opened, whether
    // it comes before or after the list.
    screen->save();
    ASSERT_TRUE(listed.wait(10000));
    const QString seq = tab->openKey();
    const core::Row saved =
        query(QStringLiteral("SELECT OrigPrice, Price, Discount, total FROM SevDetl WHERE Seq = %1").arg(seq)).value(0);
    EXPECT_DOUBLE_EQ(saved.value(u"OrigPrice").toDouble(), 106.40);
    EXPECT_DOUBLE_EQ(saved.value(u"Price").toDouble(), 95.76);
    EXPECT_DOUBLE_EQ(saved.value(u"Discount").toDouble(), 10);
    EXPECT_DOUBLE_EQ(saved.value(u"total").toDouble(), 191.52);

    // The configured kind of new lines leaves a saved line's kind alone.
    ASSERT_TRUE(loaded.size() > 3 || loaded.wait(10000)) << "the saved line opened";
    ASSERT_TRUE(page->stock->isChecked());
    // Changed only now, with the saved stock line on the form. The step to 3 brings a fresh record
    // from the server, 3 x 95.76 = 287.28, and filling the form from it must not apply the
    // setting.
    session.config.DefaultQuatedPart = QStringLiteral("true");
    page->qtyValue->setValue(3);
    ASSERT_TRUE(loaded.wait(10000));
    EXPECT_EQ(page->totalTxt->text(), u"287.28");
    EXPECT_TRUE(page->stock->isChecked());
    EXPECT_FALSE(page->quote->isChecked());
}

// Read again for the summary the customer signs, the list keeps the kind of lines chosen, the record's
// package keeps every line, and the busy indicator is left to the page in view, whose own read may
// still be out.
TEST_F(PartsOnline, LinesReadAgainKeepTheKindChosenAndLeaveTheBusyIndicatorAlone) {
    // The two lines are written straight into the server's database, one quoted and one not, so
    // the screen knows of them only once it reads its list again.
    db::Connection connection(server.databasePath());
    dbLayer::Runner serverDb(connection);
    ASSERT_TRUE(serverDb.QOR_Insert_Query(
        QStringLiteral("insert into SevDetl(Servcardid, Productid, Qty, Quote) values (?, 'QUOTED1', 1, 1), "
                       "(?, 'ACTUAL1', 1, 0)"),
        {job, job}));
    // Sorted, so that two reads compare equal whatever order the lines come in. The column is
    // passed in because the list calls it Product and the held records productid.
    const auto products = [](const core::Rows& rows, const char* column) {
        QStringList out;
        for (const core::Row& row : rows)
            out << row.value(QString::fromLatin1(column));
        out.sort();
        return out;
    };
    QSignalSpy listed(screen.get(), &PartsScreen::listed);
    // With false only the quoted line of the two may be listed, with true only the other.
    for (const bool actual : {false, true}) {
        listed.clear();
        screen->showKind(actual);
        ASSERT_TRUE(listed.wait(10000));
        const QStringList chosen = products(tab->rows(), "Product");
        EXPECT_EQ(chosen.contains(u"QUOTED1"), !actual);
        EXPECT_EQ(chosen.contains(u"ACTUAL1"), actual);

        // Shown by the test in place of another page's read; the reread must not hide it when it
        // ends.
        tabBusy->show();
        listed.clear();
        screen->reread();
        ASSERT_TRUE(listed.wait(10000));
        EXPECT_EQ(products(tab->rows(), "Product"), chosen) << "actual: " << actual;
        // The held records are not narrowed by the kind chosen: both lines must be among them in
        // either round.
        const QStringList held = products(screen->heldRows(), "productid");
        EXPECT_TRUE(held.contains(u"QUOTED1") && held.contains(u"ACTUAL1"));
        EXPECT_FALSE(tabBusy->isHidden());
        tabBusy->hide();
    }
}
