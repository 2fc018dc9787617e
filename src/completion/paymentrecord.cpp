/*
 * Turns a snapshot of the Payment tab's inputs into the records that are stored. payKind sorts the
 * payment type, chosen() empties the panels that do not belong to it, and three builders fill the
 * server's payment record, its receipt or the device's row. Each builder calls chosen() first and
 * may then read a field from a panel of another type, knowing it is empty. No state is kept
 * between calls.
 */
#include "completion/paymentrecord.h"

namespace completion {

PayKind payKind(bool blankItem, const QString& codeval2) {
    if (blankItem)
        return PayKind::Blank;
    // The flag separates text that is no number from a number without a kind of its own, though
    // both end as Transfer: " 2 " is trimmed and gives Cheque, while "abc" and "7" give Transfer.
    bool number = false;
    const int value = codeval2.trimmed().toInt(&number);
    if (!number)
        return PayKind::Transfer;
    switch (value) {
    case 1:
        return PayKind::Cash;
    case 2:
        return PayKind::Cheque;
    case 3:
        return PayKind::Card;
    case 4:
        return PayKind::BankAccount;
    case 5:
        return PayKind::Reference;
    default:
        return PayKind::Transfer;
    }
}

PaymentInputs PaymentInputs::chosen() const {
    PaymentInputs out = *this;
    const Panel empty;
    // Each line compares the same kind, so at most one panel keeps its text, and for Blank none
    // does. The fields outside the panels, such as note and paid, are copied unchanged.
    out.cash = kind == PayKind::Cash ? cash : empty;
    out.cheque = kind == PayKind::Cheque ? cheque : empty;
    out.credit = kind == PayKind::Card ? credit : empty;
    out.bankAc = kind == PayKind::BankAccount ? bankAc : empty;
    out.bpay = kind == PayKind::Reference ? bpay : empty;
    out.eft = kind == PayKind::Transfer ? eft : empty;
    return out;
}

remote::FieldList paymentRecord(const PaymentInputs& all) {
    const PaymentInputs in = all.chosen();
    remote::FieldList f;
    f.add(QStringLiteral("customerid"), in.customerId);
    switch (in.kind) {
    case PayKind::Card:
        f.add(QStringLiteral("refno"), in.credit.card);
        break;
    case PayKind::Cheque:
        f.add(QStringLiteral("refno"), in.cheque.cheq);
        break;
    case PayKind::BankAccount:
        f.add(QStringLiteral("refno"), in.bankAc.acc);
        break;
    default:
        // Only Cash has text here. Blank, Reference and Transfer also arrive at this line and send
        // an empty refno, since their cash panel was emptied; the reference of the last two goes
        // into cashRecord.
        f.add(QStringLiteral("refno"), in.cash.ref);
        break;
    }
    f.add(QStringLiteral("amount"), in.outstanding)
        .add(QStringLiteral("txndate"), QString())
        .add(QStringLiteral("details"), in.note);
    switch (in.kind) {
    case PayKind::Card:
        f.add(QStringLiteral("accname"), in.credit.cardHolder)
            .add(QStringLiteral("authorisno"), in.credit.authorisation)
            .add(QStringLiteral("expirydate"), in.credit.expiry);
        break;
    case PayKind::Cheque:
    case PayKind::BankAccount: {
        const PaymentInputs::Panel& names = in.kind == PayKind::Cheque ? in.cheque : in.bankAc;
        // Both kinds send the same six fields. For a cheque the bankAc panel is empty, so
        // authorisno, expirydate and bsb go out without a value but keep their place in the order.
        f.add(QStringLiteral("accname"), names.accname)
            .add(QStringLiteral("authorisno"), in.bankAc.authorisation)
            .add(QStringLiteral("expirydate"), in.bankAc.expir)
            .add(QStringLiteral("bsb"), in.bankAc.bsb)
            .add(QStringLiteral("bank"), names.bank)
            .add(QStringLiteral("branch"), names.branch);
        break;
    }
    default:
        break;
    }
    f.add(QStringLiteral("paytype"), in.payTypeLabel).add(QStringLiteral("loggedby"), in.user);
    return f;
}

remote::FieldList cashRecord(const PaymentInputs& all, qint64 job, const QString& paySeq, const QString& today) {
    const PaymentInputs in = all.chosen();
    const bool transfer = in.kind == PayKind::Transfer;
    remote::FieldList f;
    f.add(QStringLiteral("customerid"), in.customerId)
        .add(QStringLiteral("refno"), transfer ? in.eft.ref : in.bpay.reference)
        .add(QStringLiteral("details"), in.note)
        .add(QStringLiteral("bank"), transfer ? in.eft.bank : in.bankAc.bank)
        .add(QStringLiteral("branch"), transfer ? in.eft.branch : in.bankAc.branch)
        .add(QStringLiteral("paytype"), in.payTypeId)
        .add(QStringLiteral("servcardid"), QString::number(job))
        .add(QStringLiteral("payseq"), paySeq)
        .add(QStringLiteral("paidamt"), in.paid)
        .add(QStringLiteral("loggedby"), in.user)
        .add(QStringLiteral("datepaid"), today);
    return f;
}

records::Payment localPayment(const PaymentInputs& all, qint64 job, const QString& today) {
    const PaymentInputs in = all.chosen();
    records::Payment p;
    p.job = records::JobId{job};
    p.customerId = in.customerId;
    p.amount = in.paid;
    p.details = in.note;
    p.payType = in.payTypeId;
    p.loggedBy = in.user;
    p.datePaid = today;
    switch (in.kind) {
    case PayKind::Cheque:
    case PayKind::Cash:
        p.refno = in.kind == PayKind::Cheque ? in.cheque.cheq : in.cash.ref;
        // Cash shares this branch because its cheque panel is empty: apart from refno, the fields
        // set here stay blank for it.
        p.accName = in.cheque.accname;
        p.authorisNo = in.bankAc.authorisation;
        p.expiryDate = in.bankAc.expir;
        p.bsb = in.bankAc.bsb;
        p.bank = in.cheque.bank;
        p.branch = in.cheque.branch;
        break;
    case PayKind::BankAccount:
        p.refno = in.bankAc.acc;
        p.accName = in.bankAc.accname;
        p.authorisNo = in.bankAc.authorisation;
        p.expiryDate = in.bankAc.expir;
        p.bsb = in.bankAc.bsb;
        p.bank = in.bankAc.bank;
        p.branch = in.bankAc.branch;
        break;
    default: {
        const bool transfer = in.kind == PayKind::Transfer;
        p.refno = transfer ? in.eft.ref : in.kind == PayKind::Reference ? in.bpay.reference : in.credit.card;
        // The card fields are empty for Blank, Reference and Transfer, so the one branch serves
        // all four kinds without mixing their text.
        p.accName = in.credit.cardHolder;
        p.authorisNo = in.credit.authorisation;
        p.expiryDate = in.credit.expiry;
        p.bsb = in.bankAc.bsb;
        p.bank = transfer ? in.eft.bank : in.bankAc.bank;
        p.branch = transfer ? in.eft.branch : in.bankAc.branch;
        break;
    }
    }
    return p;
}

} // namespace completion
