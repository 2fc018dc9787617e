/*
 * Pins down the price of a part, the order reference for a supplier, and the rate, billable hours
 * and total of labour. Each fixture fills the code, customer and product tables with a small known
 * set, and the tests add the rows that should change the outcome before they ask db().pricing() or
 * db().labour(). Rows gather within a test, so the order of inserts, deletes and expectations
 * matters. Most values are stored as text, as the calculations have to read them.
 */
#include "fixture.h"

using namespace dbtest;
using records::JobId;

// Product P1: cost 50, list prices 100, 110, 120; type PUMP, sub-type SMALL, category SPARE.
class PartPricing : public DbTest {
protected:
    // The base SetUp comes first because put() needs the open database. Customer C1 has code 1,
    // which selects Price1, and a markup of 10. The two priorities differ in charge_p alone: empty
    // for one, the word false for the other.
    void SetUp() override {
        DbTest::SetUp();
        put(QStringLiteral("Product"), {{QStringLiteral("ProductID"), "P1"},
                                        {QStringLiteral("Descrip"), "Pump"},
                                        {QStringLiteral("Cost"), "50"},
                                        {QStringLiteral("Price1"), "100"},
                                        {QStringLiteral("Price2"), "110"},
                                        {QStringLiteral("Price3"), "120"},
                                        {QStringLiteral("costcentre"), "CC7"},
                                        {QStringLiteral("ProdType"), "PUMP"},
                                        {QStringLiteral("ProdSubTyp"), "SMALL"},
                                        {QStringLiteral("spare"), "SPARE"}});
        customer("C1", "1", "10", "1");
        put(QStringLiteral("Code"), {{QStringLiteral("type"), "Priority Code"},
                                     {QStringLiteral("CodeID"), "P-NOCHARGE"},
                                     {QStringLiteral("charge_p"), ""}});
        put(QStringLiteral("Code"), {{QStringLiteral("type"), "Priority Code"},
                                     {QStringLiteral("CodeID"), "P-FALSE"},
                                     {QStringLiteral("charge_p"), "false"}});
    }
    void customer(const char* id, const char* code, const char* markup, const char* kind) {
        put(QStringLiteral("Customer"), {{QStringLiteral("CustomerID"), id},
                                         {QStringLiteral("Code"), code},
                                         {QStringLiteral("markup"), markup},
                                         {QStringLiteral("discmarkup"), kind}});
    }
    // An empty product makes a row that applies through type and prodtype. Leaving out expiry
    // stores a default Value, which is not the same as passing an empty text: the first stays
    // valid, the second counts as expired.
    void special(const char* customer, const char* product, const char* type, const char* prodtype, const char* price,
                 const char* expiry = nullptr) {
        put(QStringLiteral("CustProdX"), {{QStringLiteral("customerid"), customer},
                                          {QStringLiteral("productid"), product},
                                          {QStringLiteral("type"), type},
                                          {QStringLiteral("prodtype"), prodtype},
                                          {QStringLiteral("price"), price},
                                          {QStringLiteral("discount"), "0"},
                                          {QStringLiteral("markup"), "0"},
                                          {QStringLiteral("Expiry"), expiry ? db::Value(expiry) : db::Value()}});
    }
    // The date is fixed, so the expiry tests do not depend on the day they run.
    dbLayer::Pricing::PartPrice priced(const char* customer = "C1", const char* priority = "") {
        return db().pricing().SetPriceEtc(QStringLiteral("P1"), QString::fromLatin1(customer),
                                          QString::fromLatin1(priority), QStringLiteral("2024-03-05"));
    }
};

TEST_F(PartPricing, WithoutSpecialPricesTheCustomersListPriceApplies) {
    const auto p = priced();
    EXPECT_DOUBLE_EQ(p.price, 100);
    EXPECT_DOUBLE_EQ(p.discount, 0) << "the markup applies only where special prices are kept";
    EXPECT_DOUBLE_EQ(p.cost, 50);
    EXPECT_EQ(p.description, QStringLiteral("Pump"));
    EXPECT_EQ(p.costCentre, QStringLiteral("CC7"));
    // The customer's code picks the list price: code 3 gives Price3, which is 120.
    customer("C3", "3", "0", "0");
    EXPECT_DOUBLE_EQ(priced("C3").price, 120);
    // Code 6 matches none of the three prices set for P1 and gives 0, unlike a customer that is
    // not found, who falls back to Price1.
    customer("C6", "6", "0", "0");
    EXPECT_DOUBLE_EQ(priced("C6").price, 0);
    EXPECT_DOUBLE_EQ(priced("NOBODY").price, 100) << "an unknown customer takes price 1";
    const auto missing = db().pricing().SetPriceEtc(u"NONE"_qs, u"C1"_qs, {}, u"2024-03-05"_qs);
    EXPECT_DOUBLE_EQ(missing.price + missing.cost, 0);
    EXPECT_EQ(missing.description, QString());
}

TEST_F(PartPricing, TheMostSpecificSpecialPriceWins) {
    // For a category the type column holds the category itself and prodtype stays empty; the two
    // rows below name the kind in type and the value in prodtype.
    special("C1", "", "SPARE", "", "70");
    special("C1", "", "Product Type", "PUMP", "80");
    // The most specific row goes in last, so taking the first row found would give 70 and fail.
    // Each delete below then uncovers the next level.
    special("C1", "P1", "Product Sub Type", "SMALL", "90");
    EXPECT_DOUBLE_EQ(priced().price, 90) << "by product id";
    exec(QStringLiteral("delete from CustProdX where price = '90'"));
    // The same sub-type as the deleted row but without a product id, so 85 can be reached through
    // the sub-type alone.
    special("C1", "", "Product Sub Type", "SMALL", "85");
    EXPECT_DOUBLE_EQ(priced().price, 85) << "by sub-type";
    exec(QStringLiteral("delete from CustProdX where price = '85'"));
    EXPECT_DOUBLE_EQ(priced().price, 80) << "by type";
    exec(QStringLiteral("delete from CustProdX where price = '80'"));
    EXPECT_DOUBLE_EQ(priced().price, 70) << "by category";
    EXPECT_DOUBLE_EQ(priced().discount, 10) << "a fixed price takes the customer's markup as discount";
}

TEST_F(PartPricing, ExpiredSpecialPricesAreIgnoredByTodaysDate) {
    // The expiry equals the date that priced() passes, so a price must expire later than that date
    // to count; 2024-03-06 below is the first day that does.
    special("C1", "P1", "", "", "60", "2024-03-05");
    special("C1", "P1", "", "", "61", "");
    EXPECT_DOUBLE_EQ(priced().price, 100) << "expired today, and an empty expiry, count as expired";
    special("C1", "P1", "", "", "62", "2024-03-06");
    EXPECT_DOUBLE_EQ(priced().price, 62);
}

TEST_F(PartPricing, ThePrioritysPartsFlag) {
    special("C1", "P1", "", "", "60");
    EXPECT_DOUBLE_EQ(priced("C1", "P-FALSE").price, 60) << "\"false\" still charges";
    // An empty flag skips the special price of 60. The list price of 100 comes back, and without
    // C1's markup as discount.
    const auto noCharge = priced("C1", "P-NOCHARGE");
    EXPECT_DOUBLE_EQ(noCharge.price, 100);
    EXPECT_DOUBLE_EQ(noCharge.discount, 0);
}

TEST_F(PartPricing, OrderReferences) {
    put(QStringLiteral("SevDetl"),
        {{QStringLiteral("Seq"), 1}, {QStringLiteral("Supplier"), "S1"}, {QStringLiteral("OrderRef"), "PO20"}});
    // As text PO20 sorts after PO100, so a plain text maximum would pick the wrong one. The
    // supplier's existing order also takes precedence over MINE.
    put(QStringLiteral("SevDetl"),
        {{QStringLiteral("Seq"), 2}, {QStringLiteral("Supplier"), "S1"}, {QStringLiteral("OrderRef"), "PO100"}});
    const auto existing = db().pricing().GetOrderRef(u"S1"_qs, u"ABC"_qs, u"MINE"_qs);
    EXPECT_EQ(existing.reference, QStringLiteral("PO100"));
    EXPECT_FALSE(existing.miNextOrder);

    // Supplier S2 has no order and NextOrder has no row yet, so the prefix stands alone and the
    // number is 0.
    const auto none = db().pricing().GetOrderRef(u"S2"_qs, u"ABC"_qs, QString());
    EXPECT_EQ(none.reference, QStringLiteral("ABC"));
    EXPECT_EQ(none.miNextOrder, 0);
    put(QStringLiteral("NextOrder"), {{QStringLiteral("NextOrder"), 57}});
    const auto made = db().pricing().GetOrderRef(u"S2"_qs, u"ABC"_qs, QString());
    EXPECT_EQ(made.reference, QStringLiteral("ABC57"));
    EXPECT_EQ(made.miNextOrder, 57);
    // Passing the reference just made returns it unchanged, so asking again does not move on to
    // ABC58.
    EXPECT_EQ(db().pricing().GetOrderRef(u"S2"_qs, u"ABC"_qs, u"ABC57"_qs).reference, QStringLiteral("ABC57"));
}

// Labour type NORMAL: 80 an hour, 15-minute steps. Priority P1 charges labour, P0 does not.
class LabourRates : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        code("Labour Type", "NORMAL", {{QStringLiteral("codeval"), "80"}, {QStringLiteral("increment"), "15"}});
        code("Labour Type", "CALLOUT",
             {{QStringLiteral("codeval"), "100"},
              {QStringLiteral("minhours"), "2"},
              {QStringLiteral("aminhours"), "true"}});
        code("Priority Code", "P1", {{QStringLiteral("charge_l"), "true"}});
        // The flag doubles as the priority's id, except that the empty one is called EMPTY.
        for (const char* flag : {"false", "", "True"})
            code("Priority Code", flag[0] ? flag : "EMPTY", {{QStringLiteral("charge_l"), flag}});
    }
    // The list is taken by value, so adding the type and id leaves the caller's list as it was.
    void code(const char* type, const char* id, dbLayer::Fields more) {
        more.append({{QStringLiteral("type"), type}, {QStringLiteral("CodeID"), id}});
        put(QStringLiteral("Code"), more);
    }
    // All entries belong to job 120 and type CALLOUT. Without an action the row stands for a
    // downloaded one.
    void entry(qint64 seq, const char* hours, const char* bill, const db::Value& action = {}) {
        put(QStringLiteral("Time"), {{QStringLiteral("Seq"), seq},
                                     {QStringLiteral("Servcardid"), 120},
                                     {QStringLiteral("Type"), "CALLOUT"},
                                     {QStringLiteral("Hours"), hours},
                                     {QStringLiteral("Bill"), bill},
                                     {QStringLiteral("userAction"), action}});
    }
};

TEST_F(LabourRates, RatesByPriorityCustomerAndLabourType) {
    dbLayer::Labour& labour = db().labour();
    // True with a capital does not charge either, whereas an unknown priority below charges the
    // full 80.
    for (const char* priority : {"false", "EMPTY", "True"})
        EXPECT_DOUBLE_EQ(labour.GetLabourRate(u"NORMAL"_qs, QString::fromLatin1(priority), u"B"_qs, u"C"_qs), 0)
            << priority;
    EXPECT_DOUBLE_EQ(labour.GetLabourRate(u"NORMAL"_qs, u"UNKNOWN"_qs, u"B"_qs, u"C"_qs), 80);
    // The customer's own rate of 70 replaces the 80 of the code table, until the bill-to customer
    // B gets a rate too.
    put(QStringLiteral("CustPriceX"),
        {{QStringLiteral("customerid"), "C"}, {QStringLiteral("labtype"), "NORMAL"}, {QStringLiteral("rate"), "70"}});
    EXPECT_DOUBLE_EQ(labour.GetLabourRate(u"NORMAL"_qs, u"P1"_qs, u"B"_qs, u"C"_qs), 70);
    put(QStringLiteral("CustPriceX"),
        {{QStringLiteral("customerid"), "B"}, {QStringLiteral("labtype"), "NORMAL"}, {QStringLiteral("rate"), "65"}});
    EXPECT_DOUBLE_EQ(labour.GetLabourRate(u"NORMAL"_qs, u"P1"_qs, u"B"_qs, u"C"_qs), 65) << "the bill-to customer's";
    EXPECT_DOUBLE_EQ(labour.GetLabourRate(u"OTHER"_qs, u"P1"_qs, u"B"_qs, u"C"_qs), 0);
}

TEST_F(LabourRates, BillHoursAndTotalsFromTheCodeTable) {
    dbLayer::Labour& labour = db().labour();
    // 80 minutes fill five steps of 15 and begin a sixth, so 90 minutes are billed.
    EXPECT_DOUBLE_EQ(labour.GetBillHours(u"9:00"_qs, u"10:20"_qs, u"NORMAL"_qs, 0, 80, 1.33, JobId{120}, 0, {}), 1.5);
    // NOCODE has no row in the code table, so the step comes from the last argument: 10 minutes
    // become one step of 30.
    EXPECT_DOUBLE_EQ(labour.GetBillHours(u"9:00"_qs, u"9:10"_qs, u"NOCODE"_qs, 0, 80, 0.16, JobId{120}, 0, u"30"_qs),
                     0.5);
    EXPECT_DOUBLE_EQ(labour.GetTotal(u"NORMAL"_qs, 1.5, 80), 120);
    // A type with usual_hrs is billed in days: 400 / 50 is 8 hours, which is 1 day, and GetTotal
    // turns it back with 1 x 8 x 50.
    code("Labour Type", "DAY", {{QStringLiteral("usual_hrs"), "8"}});
    EXPECT_DOUBLE_EQ(labour.GetBillHours({}, {}, u"DAY"_qs, 400, 50, 0, JobId{120}, 0, {}), 1);
    EXPECT_DOUBLE_EQ(labour.GetTotal(u"DAY"_qs, 1, 50), 400);
}

TEST_F(LabourRates, TheAccumulatedMinimumCountsDownloadedEntriesButNotDeletedOnes) {
    dbLayer::Labour& labour = db().labour();
    entry(5, "1.0", "2.0");           // downloaded, already billed the minimum
    entry(6, "4.0", "4.0", "delete"); // deleted: does not count
    // Entry 5 and this half hour make 1.5 hours worked against 2 already billed, so nothing is
    // left to bill and the minimum is not charged again.
    EXPECT_DOUBLE_EQ(labour.GetBillHours(u"9:00"_qs, u"9:30"_qs, u"CALLOUT"_qs, 0, 100, 0.5, JobId{120}, 0, {}), 0);
    entry(-1, "0.5", "0", "add");
    // Entries 5 and -1 hold 1.5 hours; this hour makes 2.5. Less the 2 billed, 0.5 remains and is
    // raised to minhours.
    EXPECT_DOUBLE_EQ(labour.GetBillHours(u"9:00"_qs, u"10:00"_qs, u"CALLOUT"_qs, 0, 100, 1, JobId{120}, 0, {}), 2)
        << "1.5 worked against 2 billed leaves 0.5, billed at least the minimum";
    EXPECT_DOUBLE_EQ(labour.GetBillHours(u"9:00"_qs, u"9:30"_qs, u"CALLOUT"_qs, 0, 100, 0.5, JobId{121}, 0, {}), 2)
        << "another job's first entry";
    // Without entry 5 there are 0.5 + 0.5 hours worked and nothing billed, so 1 hour is raised to
    // 2. Counting the entry against itself would give 0.
    EXPECT_DOUBLE_EQ(labour.GetBillHours(u"9:00"_qs, u"9:30"_qs, u"CALLOUT"_qs, 0, 100, 0.5, JobId{120}, 5, {}), 2)
        << "the entry itself is left out of the sums";
}
