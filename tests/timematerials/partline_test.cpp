/*
 * Checks the arithmetic of a parts line and the field lists written for it, on plain values
 * without a database or server. The first test covers totals, unit prices, valid quantities and
 * the row a list shows; the second pins the column order by kind and then the values that depend
 * on the kind.
 */
#include "screenfixture.h"
#include "timematerials/partline.h"

namespace pl = timematerials::partline;

TEST(PartLineRules, TotalsAreAmountsAndThePriceIsTheirShare) {
    EXPECT_EQ(pl::total(QStringLiteral("3"), QStringLiteral("19.90"), QStringLiteral("0")), u"59.70");
    EXPECT_EQ(pl::total(QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("10")), u"45.00");
    // The discount is a percentage of the whole line: 3 x 10 is 30, less 15% leaves 25.50.
    EXPECT_EQ(pl::total(QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("15")), u"25.50");
    // The share keeps full precision so that it multiplies back to the total; cut to 3.33, three
    // of them would make only 9.99.
    EXPECT_EQ(pl::unitPrice(QStringLiteral("10.00"), QStringLiteral("3")), u"3.3333333333333335");
    EXPECT_EQ(pl::unitPrice(QStringLiteral("10.00"), QStringLiteral("2")), u"5");
    EXPECT_EQ(pl::unitPrice(QStringLiteral("100"), QStringLiteral("4")), u"25");
    for (const char* bad : {"0", "0.00", "", "."})
        EXPECT_FALSE(pl::validQuantity(QString::fromLatin1(bad))) << bad;
    EXPECT_TRUE(pl::validQuantity(QStringLiteral("0.5")));

    const core::Row shown = pl::listRow(tmtest::row({{"seq", "4"},
                                                     {"productid", "P"},
                                                     {"qty", "10"},
                                                     {"origprice", "2.999"},
                                                     {"discount", "10"},
                                                     {"descrip", "Bag\n\t filter"}}));
    // The price is cut, not rounded to 3.00, while the total uses the full price: 10 x 2.999 less
    // 10% is 26.991, where 2.99 would give 26.91.
    EXPECT_EQ(shown.value(u"Price"), u"2.99");
    EXPECT_EQ(shown.value(u"Qty"), u"10.00");
    EXPECT_EQ(shown.value(u"Total"), u"26.99");
    EXPECT_EQ(shown.value(u"Description"), u"Bag filter");
}

TEST(PartLineRules, EachKindWritesItsFieldsInTheServersOrder) {
    const pl::Line line{"FLT-100", "Filter", "2", "14.5", "10", "6.2", "26.10", "CC", "R1", "SUP", "ORD-1", 9, "VAN"};
    const pl::Owner owner{{records::JobId{10412}, {}, {}}, 0, 0, "DEPOT"};
    // Compares the names as one string because order counts and location can occur twice. For a
    // stock line, adding puts refno before productid and changing puts it after.
    auto names = [&](pl::Kind kind, bool adding) {
        QStringList n;
        const remote::FieldList list = pl::fields(kind, adding, line, owner);
        for (const auto& [column, value] : list.fields())
            n << column;
        return n.join(u',');
    };
    const QString amounts = QStringLiteral("Qty,Price,OrigPrice,Cost,Discount,supplier,orderno,stageseq,varseq,Stage,"
                                           "esiseq,Varno");
    EXPECT_EQ(names(pl::Kind::Stock, true),
              QStringLiteral("Descrip,Account,refno,productid,") + amounts + QStringLiteral(",location"));
    EXPECT_EQ(names(pl::Kind::Stock, false),
              QStringLiteral("Descrip,Account,productid,refno,") + amounts + QStringLiteral(",location"));
    EXPECT_EQ(names(pl::Kind::PurchaseOrder, true),
              QStringLiteral("Descrip,location,refno,Account,productid,") + amounts + QStringLiteral(",location"));
    EXPECT_EQ(names(pl::Kind::Requisition, true), QStringLiteral("Descrip,refno,location,Account,productid,") +
                                                      amounts + QStringLiteral(",request,location"));
    EXPECT_EQ(names(pl::Kind::Quote, false), QStringLiteral("Descrip,location,Account,productid,refno,") + amounts +
                                                 QStringLiteral(",quote,location"));

    const remote::FieldList requisition = pl::fields(pl::Kind::Requisition, true, line, owner);
    // The trailing space is part of the value here; the row stored offline holds .t. without it.
    EXPECT_EQ(requisition.value(u"request"), u".t. ");
    EXPECT_EQ(requisition.value(u"supplier"), QString()) << "only an order has a supplier";
    // Read by position, as both entries are named location: the first is the owner's, the last the
    // line's own.
    EXPECT_EQ(requisition.fields()[2].second, u"DEPOT");
    EXPECT_EQ(requisition.fields().last().second, u"VAN");
    const remote::FieldList order = pl::fields(pl::Kind::PurchaseOrder, false, line, owner);
    EXPECT_EQ(order.value(u"orderno"), u"ORD-1");
    // Total over quantity, 26.10 / 2, while OrigPrice stays the price before the discount.
    EXPECT_EQ(order.value(u"Price"), u"13.05");
    EXPECT_EQ(order.value(u"OrigPrice"), u"14.5");
}
