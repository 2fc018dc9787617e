/*
 * Builds the upload's XML by appending to strings. Values pass through element(), which escapes
 * them, while row tags and column names go out as they are. serverStatus() and maskCards() change
 * the rows in place, so they must run before rows() turns those rows into text. Column lookups
 * there ignore case, and a row without the column is left alone.
 */
#include "sync/dataset.h"

#include "core/xml.h"

namespace synchro::dataset {

namespace {

void element(QString& out, QStringView name, QStringView value) {
    out += u'<';
    out += name;
    out += u'>';
    out += core::xml::escape(value);
    out += u"</";
    out += name;
    out += u'>';
}

// The first match wins. Callers must test for -1 before using the index, since a row need not
// carry every column.
int columnIndex(const core::Row& row, QStringView name) {
    for (int i = 0; i < row.size(); ++i) {
        if (row.columns()[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

} // namespace

QString coordinate(double value) {
    if (value == 0)
        return QStringLiteral("0");
    // Eight decimals turn 51.5 into "51.50000000", which the loop cuts back to "51.5". For 120 the
    // loop stops at the point, leaving "120.", so the zero of 120 itself survives.
    QString text = QString::number(value, 'f', 8);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

QString latlong(const QString& employee, double latitude, double longitude, const QDateTime& when) {
    QString out = QStringLiteral("<Latlong>");
    element(out, u"employee", employee);
    element(out, u"Latitude", coordinate(latitude));
    element(out, u"Longitude", coordinate(longitude));
    // The seconds are always written as 00: 14:05:37 goes out as 14:05:00.
    element(out, u"datetime", when.toString(QStringLiteral("yyyy-MM-ddTHH:mm:00")));
    out += u"</Latlong>";
    return out;
}

QString rows(const QString& tag, const core::Rows& rows) {
    QString out;
    for (const core::Row& row : rows) {
        out += u'<';
        out += tag;
        out += u'>';
        for (int i = 0; i < row.size(); ++i)
            element(out, row.columns()[i], row.valueAt(i));
        out += u"</";
        out += tag;
        out += u'>';
    }
    return out;
}

void serverStatus(core::Rows& jobs) {
    for (core::Row& job : jobs) {
        const int status = columnIndex(job, u"StatusCode");
        if (status >= 0)
            job.setValueAt(status,
                           job.valueAt(status).replace(QStringLiteral("COMMENCED_1"), QStringLiteral("COMMENCED")));
    }
}

void maskCards(core::Rows& payments, const QSet<QString>& cardTypes) {
    for (core::Row& payment : payments) {
        const int type = columnIndex(payment, u"paytype");
        if (type < 0 || !cardTypes.contains(payment.valueAt(type)))
            continue;
        const int number = columnIndex(payment, u"refno");
        if (number >= 0) {
            QString digits;
            for (const QChar c : payment.valueAt(number)) {
                if (c.isDigit())
                    digits += c;
            }
            // Separators are dropped before the cut: "12-34 56 78" becomes "12345678" and then
            // "5678". A number of four digits or fewer keeps them all.
            payment.setValueAt(number, digits.right(4));
        }
        const int expiry = columnIndex(payment, u"expirydate");
        if (expiry >= 0)
            payment.setValueAt(expiry, QString());
    }
}

QString open() {
    return QStringLiteral("<DATASET>");
}

QString close() {
    return QStringLiteral("</DATASET>");
}

QString forRequest(const QString& document) {
    return core::xml::escape(document);
}

} // namespace synchro::dataset
