#pragma once

#include "core/row.h"

#include <QDateTime>
#include <QSet>
#include <QString>

// The upload dataset: the device's changed rows as one XML text for the upload call.
//
// The dataset is first written as a well-formed document whose values are escaped, and that whole
// text is then escaped once more, because the request carries it as character data. So a value
// holding "&" or "<" can neither break the request nor add an element of its own.
namespace synchro::dataset {

// The position part: who sends, where the device was last seen (0 before the first fix) and when.
QString latlong(const QString& employee, double latitude, double longitude, const QDateTime& when);

// One table's rows: an element named by the tag per row, one element per column named as the row
// names it, NULL and empty values as empty elements. "" without rows.
QString rows(const QString& tag, const core::Rows& rows);

// A commenced job's status is kept on the device as "COMMENCED_1"; the server knows it as
// "COMMENCED". Only the status column changes.
void serverStatus(core::Rows& jobs);

// For backup files, which lie readable in the documents folder: a card payment keeps the last four
// digits of its card number and no expiry date. cardTypes are the payment type codes of card payments.
void maskCards(core::Rows& payments, const QSet<QString>& cardTypes);

// Opening and closing of the root.
QString open();
QString close();

// The text as the request carries it: the whole document escaped once.
QString forRequest(const QString& document);

// A coordinate as the server reads it: plain decimal notation, never an exponent.
QString coordinate(double value);

} // namespace synchro::dataset
