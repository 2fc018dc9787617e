/*
 * Checks the product search by itself, first against the test server and then on a local database.
 * Online, a search is answered later, so the tests poll the pop-up's rows or the server's calls;
 * offline, the rows are read straight after the action. In both, the search runs from a typed text
 * or from a value picked in a combo, and the category narrows what it finds.
 */
#include "dbLayer/fixture.h"
#include "jobrecord/productsearch.h"
#include "onlinefixture.h"
#include "widgets/grid.h"
#include "widgets/searchpopup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using jobrecord::ProductSearch;

namespace {

// Keeps the order of the rows, so a comparison with a list checks the order as well.
QStringList products(const widgets::SearchPopup& popup) {
    QStringList ids;
    for (const core::Row& row : popup.rows())
        ids << row.value(u"Product");
    return ids;
}

// setCurrentIndex() does not emit activated, which Qt keeps for a choice by the user, so it is
// emitted by hand. The assertion leaves only this function: a missing label fails the test, but
// the caller goes on.
void pick(QComboBox* combo, const QString& label) {
    const int index = combo->findText(label);
    ASSERT_GE(index, 0) << label.toStdString();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

struct SearchOnline : tmtest::Online {
    QWidget* cover = new QWidget(&window);
    std::unique_ptr<ProductSearch> search;
    void SetUp() override {
        tmtest::Online::SetUp();
        search = std::make_unique<ProductSearch>(cover, services, ProductSearch::Options{ProductSearch::Kind::Part});
    }
    widgets::SearchPopup& popup() { return *search->popup(); }
};

} // namespace

TEST_F(SearchOnline, OpensOnTheTypedIdInCapitalsAndNarrowsByCategory) {
    search->open(QStringLiteral("flt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup().rows().isEmpty(); }, 10000));
    EXPECT_EQ(products(popup()), (QStringList{"FLT-100", "FLT-200"}));
    EXPECT_EQ(server.calls(QStringLiteral("Productsearch")).last().value(QStringLiteral("cValue")), u"FLT");
    EXPECT_TRUE(popup().selectedRow());

    popup().input->setText(QStringLiteral("v"));
    pick(search->part, QStringLiteral("Consumables"));
    // The expected answer is empty, so the rows cannot tell that it has come. The second call is
    // awaited instead, the first being that of open(); setting the text alone starts none.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.calls(QStringLiteral("Productsearch")).size() == 2; }, 10000));
    QTest::qWait(50);
    EXPECT_TRUE(products(popup()).isEmpty()) << "no consumable begins with V";
    pick(search->part, QStringLiteral("Spare Parts"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup().rows().size() == 2; }, 10000));
    // The server is sent a code and not the label: Spare Parts goes out as S.
    EXPECT_EQ(server.calls(QStringLiteral("Productsearch")).last().value(QStringLiteral("cCategory")), u"S");

    QSignalSpy chosen(search.get(), &ProductSearch::productChosen);
    // No row was clicked: the pop-up keeps one selected after a search, and the choose button
    // takes it.
    popup().chooseButton->click();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().first().value<core::Row>().value(u"Product"), u"VLV-BALL22");
    EXPECT_TRUE(popup().isHidden());
}

// A full id, here in small letters, goes to the callback without the pop-up being shown. PMP is no
// complete id, so the pop-up opens on it and the callback is not called again.
TEST_F(SearchOnline, ATypedIdIsTakenWhenItIsExactlyOneProduct) {
    core::Rows taken;
    const auto take = [&](const core::Row& result) -> std::optional<remote::RuleRequest> {
        taken.append(result);
        return std::nullopt;
    };
    search->lookUp(QStringLiteral("pmp-2560"), false, take, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !taken.isEmpty(); }, 10000));
    EXPECT_EQ(taken.first().value(u"Description"), u"Circulating pump 25-60");
    EXPECT_TRUE(popup().isHidden());

    search->lookUp(QStringLiteral("PMP"), false, take, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup().isHidden() && !popup().rows().isEmpty(); }, 10000));
    EXPECT_EQ(popup().input->text(), u"PMP") << "the pop-up searches on what was typed";
    EXPECT_EQ(taken.size(), 1);
}

namespace {

// Joins a database fixture with the screens' one. The database is handed over, the deployment set
// to Device and the records put in before the search is built.
struct SearchOffline : dbtest::DbTest, tmtest::Screens {
    QWidget* cover = new QWidget(&window);
    std::unique_ptr<ProductSearch> search;
    void SetUp() override {
        dbtest::DbTest::SetUp();
        database = m_db.get();
        session.deploymentType = QStringLiteral("Device");
        for (const auto& [id, model, spare] : {std::tuple{"PMP-1", "CP25", "S"}, std::tuple{"PMP-2", "CP32", "X"}})
            put(QStringLiteral("Product"), {{QStringLiteral("productid"), id},
                                            {QStringLiteral("descrip"), "Pump\n\tbig"},
                                            {QStringLiteral("model"), model},
                                            {QStringLiteral("spare"), spare}});
        // ZX9 stands only in the Model table, while the product's own record says CP25, so finding
        // PMP-1 by ZX9 proves that the extra models are searched.
        put(QStringLiteral("Model"), {{QStringLiteral("productid"), "PMP-1"}, {QStringLiteral("model"), "ZX9"}});
        search = std::make_unique<ProductSearch>(cover, services, ProductSearch::Options{ProductSearch::Kind::Part});
    }
    widgets::SearchPopup& popup() { return *search->popup(); }
};

} // namespace

TEST_F(SearchOffline, ListSearchesPickAValueAndTheCategoryNarrows) {
    search->open({});
    EXPECT_TRUE(popup().rows().isEmpty()) << "nothing is searched without a text";
    pick(popup().columnCombo, QStringLiteral("Model"));
    EXPECT_TRUE(search->inputCB->isVisibleTo(&popup()));
    EXPECT_FALSE(popup().input->isVisibleTo(&popup()));
    search->model_equip->click();
    QStringList models;
    for (int i = 0; i < search->inputCB->count(); ++i)
        models << search->inputCB->itemText(i);
    EXPECT_EQ(models, (QStringList{"Select", "ZX9"})) << "the device's extra models";
    pick(search->inputCB, QStringLiteral("ZX9"));
    EXPECT_EQ(products(popup()), QStringList{"PMP-1"});
    // The line break and tab in the stored description come out as one space.
    EXPECT_EQ(popup().rows().first().value(u"Description"), u"Pump big");

    pick(popup().columnCombo, QStringLiteral("Product ID"));
    popup().input->setText(QStringLiteral("pmp"));
    // findText() wants the exact label, so the spelling must match the combo's. The category
    // stands for X in the spare field, which leaves PMP-2 of the two pumps.
    pick(search->part, QStringLiteral("Expensess"));
    EXPECT_EQ(products(popup()), QStringList{"PMP-2"});
    // Both pumps come back although the category had left only one.
    popup().showAllButton->click();
    EXPECT_EQ(products(popup()).size(), 2);
    EXPECT_FALSE(popup().containsCheck->isChecked());
}
