/*
 * Checks the sums of a job's invoice and the records made from a payment. JobFigures::fromJobRow
 * reads the job's own amounts, calculate joins them with the part and labour lines and what was
 * paid, and the resulting texts are compared in a fixed order. The payment tests fill the inputs
 * of every panel with that panel's own tag, so that a value in a record tells which panel it came
 * from. Three results are made from the same inputs: the payment record, the cash record and the
 * payment kept on the device.
 */
#include "completion/invoice.h"
#include "completion/paymentrecord.h"

#include <gtest/gtest.h>

namespace completion {
namespace {

// Values are given as text, amounts and flags included, so the code under test does the parsing.
core::Row row(std::initializer_list<std::pair<const char*, const char*>> values) {
    core::Row r;
    for (const auto& [column, value] : values)
        r.set(QString::fromLatin1(column), QString::fromLatin1(value));
    return r;
}

struct InvoiceCase {
    const char* name;
    core::Row job;
    bool online;
    QList<InvoiceLine> parts;
    QList<InvoiceLine> labour;
    double paid;
    QStringList expected; // parts, hours, labour, fee, delivery, sub-total, tax, total, paid, owing
};

TEST(Invoice, AddsUpAsWorkedOutByHand) {
    // Offline, the first case taxes each amount by itself: 10 on the parts, 5 on the labour and 3
    // on fee and delivery make 18, so 180 + 18 - 50 leaves 148. In the second, the quoted 250
    // replaces lines of 140, and its tax is 25 at the job's 10 %, not the lines' 20 %. Online, the
    // third total is 180 + 18 = 198 from the job row, although the lines add up to 3.
    const InvoiceCase cases[] = {
        {"offline lines each add their own tax",
         row({{"servicefee", "20"}, {"delivery", "10"}, {"taxrate", "10"}}),
         false,
         {{100, 10}},
         {{50, 10}},
         50,
         {"100.00", "3.50", "50.00", "20.00", "10.00", "180.00", "18.00", "198.00", "50.00", "148.00"}},
        {"offline quoted parts replace the lines and take the job's rate",
         row({{"qparts", "250"}, {"taxrate", "10"}}),
         false,
         {{100, 20}, {40, 20}},
         {},
         0,
         {"250.00", "3.50", "0.00", "0.00", "0.00", "250.00", "25.00", "275.00", "0.00", "275.00"}},
        {"online the total is the server's, the sub-total the device's",
         row({{"sctotal", "180"}, {"taxamt", "18"}, {"lbhours", "2.5"}}),
         true,
         {{1, 0}},
         {{2, 0}},
         0,
         {"1.00", "2.50", "2.00", "0.00", "0.00", "3.00", "18.00", "198.00", "0.00", "198.00"}},
        {"rounding brings the total to whole cents, halves up",
         row({{"sctotal", "99.996"}, {"checkround", "true"}, {"rounding", "0"}}),
         true,
         {},
         {},
         0,
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "100.00", "0.00", "100.00"}},
        {"sums carry no binary noise",
         row({{"sctotal", "110.10"}}),
         true,
         {},
         {},
         100,
         {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "110.10", "100.00", "10.10"}},
    };
    for (const InvoiceCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The 3.5 hours reach the invoice only offline; online the hours come from lbhours, and
        // are 0.00 where the row has none.
        const JobFigures figures = JobFigures::fromJobRow(c.job, c.online, 3.5);
        // Joined into one text so that a failure shows all ten figures side by side.
        EXPECT_EQ(calculate(figures, c.parts, c.labour, c.paid).texts().join(u' '), c.expected.join(u' '));
    }
}

TEST(Invoice, RoundingBelongsToTheJobThatAsksForIt) {
    // 10.004 becomes 10.50 here, where rounding to the nearest half would give 10.00. The flag is
    // read without regard to case: "TRUE" here, "true" in the table above.
    const Invoice rounded = calculate(
        JobFigures::fromJobRow(row({{"sctotal", "10.004"}, {"checkround", "TRUE"}, {"rounding", "0.5"}}), true), {}, {},
        0);
    EXPECT_EQ(rounded.texts()[Invoice::Total], QStringLiteral("10.50"));
    const Invoice plain = calculate(
        JobFigures::fromJobRow(row({{"sctotal", "10.004"}, {"checkround", ""}, {"rounding", "0.5"}}), true), {}, {}, 0);
    EXPECT_EQ(plain.texts()[Invoice::Total], QStringLiteral("10.00"));
}

// Only the kind differs from one call to the next; the panels hold the same texts, so a wrong
// value in a record can come only from choosing the wrong panel.
PaymentInputs typedEverywhere(PayKind kind) {
    PaymentInputs in;
    in.kind = kind;
    const auto panel = [](const QString& tag) {
        PaymentInputs::Panel p;
        for (QString* field : {&p.ref, &p.accname, &p.cheq, &p.bank, &p.branch, &p.card, &p.cardHolder, &p.expiry,
                               &p.authorisation, &p.acc, &p.bsb, &p.expir, &p.reference})
            *field = tag;
        return p;
    };
    in.cash = panel(QStringLiteral("cash"));
    in.cheque = panel(QStringLiteral("cheque"));
    in.credit = panel(QStringLiteral("card"));
    in.bankAc = panel(QStringLiteral("bank"));
    in.bpay = panel(QStringLiteral("bpay"));
    in.eft = panel(QStringLiteral("eft"));
    in.paid = QStringLiteral("12.50");
    // Written as the screen shows it, sign and space included: the payment record carries this
    // text unchanged as its amount.
    in.outstanding = QStringLiteral("$ 2.30");
    // Label and id differ on purpose: the payment record takes the label, while the cash record
    // and the device's payment take the id.
    in.payTypeLabel = QStringLiteral("Label");
    in.payTypeId = QStringLiteral("ID");
    return in;
}

// Whole "column=value" entries let a test tell an empty column ("refno=") from one that is
// missing.
QStringList columns(const remote::FieldList& fields) {
    QStringList out;
    for (const auto& [column, value] : fields.fields())
        out << column + u'=' + value;
    return out;
}

// Every panel holds text, as when the user typed in one and then chose another type: only the chosen
// panel's inputs may travel, and a card number never reaches the receipt.
TEST(PaymentRecord, OnlyTheChosenPanelTravels) {
    struct Case {
        PayKind kind;
        QStringList payment;
        QStringList cash;
        QString localRef, localBank;
    };
    // Where the reference goes depends on the kind: for Reference and Transfer the payment
    // record's refno is empty and the cash record carries it; for the other four it is the other
    // way round. The lists name only the entries that matter, not the whole record.
    const Case cases[] = {
        {PayKind::Card,
         {"refno=card", "accname=card", "authorisno=card", "expirydate=card"},
         {"refno=", "bank=", "branch="},
         "card",
         ""},
        {PayKind::Cheque,
         {"refno=cheque", "accname=cheque", "authorisno=", "expirydate=", "bsb=", "bank=cheque", "branch=cheque"},
         {"refno=", "bank=", "branch="},
         "cheque",
         "cheque"},
        {PayKind::BankAccount,
         {"refno=bank", "accname=bank", "authorisno=bank", "expirydate=bank", "bsb=bank", "bank=bank", "branch=bank"},
         {"refno=", "bank=bank", "branch=bank"},
         "bank",
         "bank"},
        {PayKind::Reference, {"refno="}, {"refno=bpay", "bank=", "branch="}, "bpay", ""},
        {PayKind::Transfer, {"refno="}, {"refno=eft", "bank=eft", "branch=eft"}, "eft", "eft"},
        {PayKind::Cash, {"refno=cash"}, {"refno=", "bank=", "branch="}, "cash", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        const PaymentInputs in = typedEverywhere(c.kind);
        const QStringList payment = columns(paymentRecord(in));
        for (const QString& expected : c.payment)
            EXPECT_TRUE(payment.contains(expected)) << qPrintable(expected) << " in " << qPrintable(payment.join(u' '));
        EXPECT_TRUE(payment.contains(QStringLiteral("amount=$ 2.30")));
        EXPECT_TRUE(payment.contains(QStringLiteral("paytype=Label")));
        const QStringList cash = columns(cashRecord(in, 7, QStringLiteral("41"), QStringLiteral("5-3-2024")));
        for (const QString& expected : c.cash)
            EXPECT_TRUE(cash.contains(expected)) << qPrintable(expected) << " in " << qPrintable(cash.join(u' '));
        // Matters for the Card kind, whose panel is tagged "card": the cash record must repeat
        // none of its inputs, under whatever column.
        EXPECT_FALSE(cash.join(u' ').contains(QLatin1String("=card")));
        EXPECT_TRUE(cash.contains(QStringLiteral("payseq=41")));
        EXPECT_TRUE(cash.contains(QStringLiteral("paidamt=12.50")));
        EXPECT_TRUE(cash.contains(QStringLiteral("paytype=ID")));
        // The device's payment keeps the reference for every kind, also where the payment record
        // leaves it empty, and its amount is what was paid (12.50), not what is outstanding
        // (2.30).
        const records::Payment local = localPayment(in, 7, QStringLiteral("5-3-2024"));
        EXPECT_EQ(local.refno, c.localRef);
        EXPECT_EQ(local.bank, c.localBank);
        EXPECT_EQ(local.amount, QStringLiteral("12.50"));
        EXPECT_EQ(local.payType, QStringLiteral("ID"));
    }
}

TEST(PaymentRecord, KindFollowsTheCodesSecondValue) {
    // The first argument wins over the code: with it set, "1" gives Blank.
    EXPECT_EQ(payKind(true, QStringLiteral("1")), PayKind::Blank);
    EXPECT_EQ(payKind(false, QStringLiteral("3")), PayKind::Card);
    // Codes without a kind of their own, empty and non-numeric ones included, fall back to
    // Transfer instead of failing.
    for (const char* transfer : {"0", "6", "", "x"})
        EXPECT_EQ(payKind(false, QString::fromLatin1(transfer)), PayKind::Transfer) << transfer;
}

} // namespace
} // namespace completion
