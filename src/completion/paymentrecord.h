#pragma once

#include "records/payment.h"
#include "remote/fields.h"

namespace completion {

// The kind of a payment type, by its code's second value: 1 cash, 2 cheque, 3 card, 4 bank account,
// 5 payment reference, any other a transfer. Blank: the combo's empty first item, no type at all.
enum class PayKind { Blank, Cash, Cheque, Card, BankAccount, Reference, Transfer };
PayKind payKind(bool blankItem, const QString& codeval2);

// What the Payment tab's inputs hold. Only the panel of the chosen type counts: the others read as
// empty, whatever was typed there before the type was changed.
struct PaymentInputs {
    struct Panel {
        QString ref, accname, cheq, bank, branch, card, cardHolder, expiry, authorisation, acc, bsb, expir, reference;
    };
    PayKind kind = PayKind::Blank;
    Panel cash, cheque, credit, bankAc, bpay, eft; // as typed; see chosen()
    QString note;
    QString paid;         // the amount paid as typed
    QString outstanding;  // the outstanding text as shown, with its "$"
    QString payTypeLabel; // the chosen type's text, "" for the blank item
    QString payTypeId;    // its code id
    QString customerId;
    QString user;

    // The inputs with every panel but the chosen one's emptied.
    PaymentInputs chosen() const;
};

// The server's payment record, in the order the server reads its fields.
remote::FieldList paymentRecord(const PaymentInputs& inputs);
// The receipt that carries the amount paid; a card number never goes into it.
remote::FieldList cashRecord(const PaymentInputs& inputs, qint64 job, const QString& paySeq, const QString& today);
// The row the device keeps of a payment taken offline.
records::Payment localPayment(const PaymentInputs& inputs, qint64 job, const QString& today);

} // namespace completion
