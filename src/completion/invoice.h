#pragma once

#include "core/row.h"

#include <QStringList>

namespace completion {

// The figures of a job row that its invoice starts from, online or offline.
struct JobFigures {
    QString customerId;
    QString payType;
    double quotedParts = 0;  // not 0: the parts lines are replaced by this amount
    double quotedLabour = 0; // likewise for the labour lines
    double delivery = 0;
    double serviceFee = 0;
    double taxRate = 0;     // the job's rate; offline only
    double baseTax = 0;     // the tax before parts and labour
    double labourHours = 0; // online the server's figure; offline the sum of the billed hours
    double serverTotal = 0; // online: the server's sub-total; the total is it plus the tax it charged
    bool rounding = false;
    double roundingAmount = 0;
    bool online = true;

    // Reads the job row as the job loader answers it. Offline the billed hours come from the time rows.
    static JobFigures fromJobRow(const core::Row& job, bool online, double billedHours = 0);
};

// A line of the parts or the labour: its total and the tax rate it carries (offline only).
struct InvoiceLine {
    double total = 0;
    double taxRate = 0;
};

// The ten invoice values, as the Complete tab shows them and the Payment tab reads the amount owing.
struct Invoice {
    enum Index { Parts, LabourHours, Labour, ServiceFee, Delivery, SubTotal, Tax, Total, Paid, Owing, Count };
    double values[Count] = {};

    double owing() const { return values[Owing]; }
    // Each value with two decimals, cut and not rounded.
    QStringList texts() const;
};

// One invoice of a job: quoted amounts replace their lines, offline every line adds its own tax, online
// the total is the server's; with rounding on, the total is brought to whole cents (halves up) after the
// rounding amount was added, and the amount owing follows from it.
Invoice calculate(const JobFigures& job, const QList<InvoiceLine>& parts, const QList<InvoiceLine>& labour,
                  double paid);

// The lines of query rows: column `total`, and `taxrate` when the rows have one.
QList<InvoiceLine> invoiceLines(const core::Rows& rows);

} // namespace completion
