#include "fixture.h"

using namespace dbtest;
using records::JobId;

namespace {

QStringList column(const core::Rows& rows, const char16_t* name) {
    QStringList out;
    for (const core::Row& row : rows)
        out.append(row.value(name));
    return out;
}

} // namespace

class Searches : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        customer("C1", 1, "Smithers", "NORTH");
        customer("C2", 1, "smith", "SOUTH");
        customer("C3", 1, "Blacksmith", "NORTH");
        customer("C4", 1, "O'Smith 50%", "NORTH");
        customer("S1", 2, "Smith Supplies", "NORTH");
        product("P1", "Pump", "PUMP", "SPARE", "X-100");
        product("P2", "Valve", "VALVE", "SPARE", "Y-200");
        product("P3", "Pump seal", "PUMP", "KIT", "Z-300");
        put(QStringLiteral("Model"), {{QStringLiteral("productid"), "P3"}, {QStringLiteral("model"), "X-150"}});
    }
    void customer(const char* id, int type, const char* lastname, const char* area) {
        put(QStringLiteral("Customer"), {{QStringLiteral("CustomerID"), id},
                                         {QStringLiteral("type"), type},
                                         {QStringLiteral("lastname"), lastname},
                                         {QStringLiteral("area"), area}});
    }
    void product(const char* id, const char* descrip, const char* type, const char* category, const char* model) {
        put(QStringLiteral("Product"), {{QStringLiteral("ProductID"), id},
                                        {QStringLiteral("Descrip"), descrip},
                                        {QStringLiteral("ProdType"), type},
                                        {QStringLiteral("spare"), category},
                                        {QStringLiteral("model"), model}});
    }
};

TEST_F(Searches, CustomersByTheBeginningOrAnyPartOfAColumn) {
    dbLayer::Customers& customers = db().customers();
    EXPECT_EQ(column(customers.customerSearch(false, {}, u"lastname"_qs, u"SMI"_qs, false), u"customerid"),
              (QStringList{QStringLiteral("C2"), QStringLiteral("C1")}));
    EXPECT_EQ(column(customers.customerSearch(true, {}, u"LastName"_qs, u"SMITH"_qs, false), u"customerid"),
              (QStringList{QStringLiteral("C3"), QStringLiteral("C4"), QStringLiteral("C2"), QStringLiteral("C1")}));
    EXPECT_EQ(column(customers.customerSearch(true, u"NORTH"_qs, u"lastname"_qs, u"SMITH"_qs, true), u"customerid"),
              (QStringList{QStringLiteral("C3"), QStringLiteral("C4"), QStringLiteral("C1")}));
    EXPECT_EQ(customers.customerSearchAll().size(), 4);
    EXPECT_TRUE(customers.customerSearch(true, {}, u"lastname"_qs, {}, false).isEmpty());
}

TEST_F(Searches, TypedQuotesAreTextAndTypedWildcardsMatchAsWildcards) {
    dbLayer::Customers& customers = db().customers();
    EXPECT_EQ(column(customers.customerSearch(true, {}, u"lastname"_qs, u"O'S"_qs, false), u"customerid"),
              QStringList{QStringLiteral("C4")});
    EXPECT_EQ(column(customers.siteSearch(true, u"lastname"_qs, u"50%"_qs), u"customerid"),
              QStringList{QStringLiteral("C4")});
    EXPECT_EQ(customers.siteSearch(false, u"lastname"_qs, u"%"_qs).size(), 4) << "the user's % matches anything";
    EXPECT_EQ(column(customers.siteSearch(false, u"lastname"_qs, u"_LACK"_qs), u"customerid"),
              QStringList{QStringLiteral("C3")});
    EXPECT_THROW(customers.siteSearch(false, u"lastname = '' or 1 = 1 --"_qs, u"x"_qs), db::Error);
}

TEST_F(Searches, SitesAreCustomersAndSuppliersAreNot) {
    EXPECT_EQ(column(db().customers().siteSearch(false, u"lastname"_qs, u"SMITH"_qs), u"customerid"),
              (QStringList{QStringLiteral("C2"), QStringLiteral("C1")}));
    EXPECT_EQ(column(db().customers().supplierSearch(u"lastname"_qs, u"SMITH"_qs, false), u"customerid"),
              QStringList{QStringLiteral("S1")});
    put(QStringLiteral("Customer"), {{QStringLiteral("CustomerID"), "S2"}, {QStringLiteral("type"), 2}});
    EXPECT_EQ(column(db().customers().supplierSearch(u"lastname"_qs, {}, false), u"customerid"),
              (QStringList{QStringLiteral("S2"), QStringLiteral("S1")}))
        << "no text: every supplier, also one without a last name";
    EXPECT_EQ(db().customers().CustomerRetrieve(u"C3"_qs).value(0).value(u"lastname"), QStringLiteral("Blacksmith"));
}

TEST_F(Searches, Products) {
    dbLayer::Products& products = db().products();
    EXPECT_EQ(products.Productsearch(u"P2"_qs, u"descrip"_qs, u"PUMP"_qs, false, {}, {}, false).size(), 3)
        << "no search: every product";
    EXPECT_EQ(column(products.Productsearch(u"P2"_qs, {}, {}, false, {}, {}, true), u"productid"),
              QStringList{QStringLiteral("P2")});
    EXPECT_EQ(column(products.Productsearch({}, u"model"_qs, u"X-1"_qs, false, u"PUMP"_qs, {}, true), u"productid"),
              (QStringList{QStringLiteral("P1"), QStringLiteral("P3")}))
        << "by its model or one of its extra models";
    EXPECT_EQ(
        column(products.Productsearch({}, u"model"_qs, u"X-1"_qs, false, u"PUMP"_qs, u"KIT"_qs, true), u"productid"),
        QStringList{QStringLiteral("P3")});
    EXPECT_EQ(column(products.Productsearch({}, u"descrip"_qs, u"SEAL"_qs, true, {}, {}, true), u"productid"),
              QStringList{QStringLiteral("P3")});
    EXPECT_EQ(products.ProductRetrieve(u"P1"_qs).value(0).value(u"descrip"), QStringLiteral("Pump"));
}

TEST_F(Searches, TheEquipmentGridLeavesOutDeletedItems) {
    for (const auto& [seq, serial, action] :
         {std::tuple{1, "SN-100", ""}, std::tuple{2, "SN-200", ""}, std::tuple{3, "SN-101", "delete"}}) {
        put(QStringLiteral("SevItems"), {{QStringLiteral("Seq"), seq},
                                         {QStringLiteral("ServCardID"), 120},
                                         {QStringLiteral("SerialNum"), serial},
                                         {QStringLiteral("userAction"), *action ? db::Value(action) : db::Value()}});
    }
    EXPECT_EQ(column(db().equipment().equipmentSearch(0, JobId{120}, {}, {}), u"seq"),
              (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(column(db().equipment().equipmentSearch(5, JobId{120}, u"serialnum"_qs, u"10"_qs), u"seq"),
              QStringList{QStringLiteral("1")});
}

// Every search ignores the case of every letter, not only of A to Z, typed in capitals or as it stands.
TEST_F(Searches, LettersOutsideAToZInAnyCase) {
    customer("C9", 1, "Müller Ñúñez", "NORTH");
    customer("S9", 2, "Ørsted Ænergi", "NORTH");
    product("P9", "Sèche-linge Ærø", "DRYER", "SPARE", "Ω-9");
    put(QStringLiteral("SevItems"), {{QStringLiteral("Seq"), 9},
                                     {QStringLiteral("ServCardID"), 120},
                                     {QStringLiteral("Location"), "Küche, Straße 3"}});
    dbLayer::Customers& customers = db().customers();
    for (const char16_t* typed : {u"MÜLLER", u"müller ñúñez", u"Müller"})
        EXPECT_EQ(column(customers.customerSearch(false, {}, u"lastname"_qs, QString::fromUtf16(typed), false),
                         u"customerid"),
                  QStringList{QStringLiteral("C9")})
            << QString::fromUtf16(typed).toStdString();
    EXPECT_EQ(column(customers.siteSearch(true, u"lastname"_qs, u"ÑÚÑEZ"_qs), u"customerid"),
              QStringList{QStringLiteral("C9")});
    EXPECT_EQ(column(customers.supplierSearch(u"lastname"_qs, u"ørsted æ"_qs, false), u"customerid"),
              QStringList{QStringLiteral("S9")});
    EXPECT_EQ(column(db().products().Productsearch({}, u"descrip"_qs, u"SÈCHE-LINGE ÆRØ"_qs, false, {}, {}, true),
                     u"productid"),
              QStringList{QStringLiteral("P9")});
    EXPECT_EQ(column(db().products().Productsearch({}, u"model"_qs, u"ω"_qs, true, {}, {}, true), u"productid"),
              QStringList{QStringLiteral("P9")});
    EXPECT_EQ(column(db().equipment().equipmentSearch(2, JobId{120}, u"location"_qs, u"KÜCHE"_qs), u"seq"),
              QStringList{QStringLiteral("9")});
    EXPECT_TRUE(customers.customerSearch(false, {}, u"lastname"_qs, u"ÑÚÑEZ"_qs, false).isEmpty())
        << "begins with is not contains";
}

// Searches pass the typed text in capitals, where "ß" becomes "SS"; the results stand in the order of
// their column whatever the case of its letters.
TEST_F(Searches, CapitalsOfEveryLetterAndTheOrderOfTheirResults) {
    customer("C8", 1, "Großmann Straße", "NORTH");
    customer("C7", 1, "MÜLLER2", "NORTH");
    customer("C6", 1, "müller1", "NORTH");
    customer("C5", 1, "Mzz", "NORTH");
    dbLayer::Customers& customers = db().customers();
    EXPECT_EQ(
        column(customers.customerSearch(false, {}, u"lastname"_qs, u"GROSSMANN STRASSE"_qs, false), u"customerid"),
        QStringList{QStringLiteral("C8")});
    EXPECT_EQ(column(customers.siteSearch(true, u"lastname"_qs, u"STRASSE"_qs), u"customerid"),
              QStringList{QStringLiteral("C8")});
    EXPECT_EQ(column(customers.customerSearch(false, {}, u"lastname"_qs, u"M"_qs, false), u"lastname"),
              (QStringList{QStringLiteral("Mzz"), QStringLiteral("müller1"), QStringLiteral("MÜLLER2")}));
}

// The LIKE that folds every letter keeps SQLite's own rules: NULL, numbers as text, '%', '_' and ESCAPE.
TEST_F(Searches, LikeKeepsItsRules) {
    const struct {
        const char* expression;
        const char* result;
    } cases[] = {
        {"'Ärger' like 'ä_ger'", "1"},
        {"'Ärger' like 'ä%'", "1"},
        {"'a_b' like 'a\\_b' escape '\\'", "1"},
        {"'axb' like 'a\\_b' escape '\\'", "0"},
        {"'A%' like 'AA%' escape 'A'", "1"},
        {"'BA' like 'AA%' escape 'A'", "0"},
        {"12 like '1%'", "1"},
        {"ifnull(null like 'a', 'null')", "null"},
        {"ifnull('a' like null, 'null')", "null"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            column(db().runner().getData(QStringLiteral("select %1 as r").arg(QString::fromUtf8(c.expression))), u"r"),
            QStringList{QString::fromLatin1(c.result)})
            << c.expression;
}
