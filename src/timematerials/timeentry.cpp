/*
 * Converts time entries between stored rows, the texts of the form and the field lists of a save,
 * and decides their amounts, labour type and cost centre. Nothing here keeps state; each function
 * works from its arguments. Call refusal before building the fields of a save: storedDate turns a
 * wrong date into an empty one, so after that step the error can no longer be seen.
 */
#include "timematerials/timeentry.h"

#include "core/amounts.h"
#include "core/dates.h"
#include "editing/checks.h"

namespace timematerials::timeentry {

namespace {

// Matched by position with listColumns below and with the captions given to listFields, so an
// insertion must be made at the same place in all of them.
const QStringList listNames{QStringLiteral("Employee"), QStringLiteral("Date"),  QStringLiteral("Start"),
                            QStringLiteral("Finish"),   QStringLiteral("Hours"), QStringLiteral("Bill"),
                            QStringLiteral("Type")};
const QStringList listColumns{QStringLiteral("EmployeeID"), QStringLiteral("Date"),  QStringLiteral("Start"),
                              QStringLiteral("Finish"),     QStringLiteral("Hours"), QStringLiteral("Bill"),
                              QStringLiteral("Type")};

// The fields both saves write first, in their order.
remote::FieldList common(const Entry& e, const Owner& o) {
    // Amounts go out as the entry holds them, uncut; only the date is converted.
    remote::FieldList f;
    f.add(QStringLiteral("employeeid"), e.employeeId)
        .add(QStringLiteral("hours"), e.hours)
        .add(QStringLiteral("start"), e.start)
        .add(QStringLiteral("finish"), e.finish)
        .add(QStringLiteral("bill"), e.bill)
        .add(QStringLiteral("date"), storedDate(e.date))
        .add(QStringLiteral("account"), e.account)
        .add(QStringLiteral("rate"), e.rate)
        .add(QStringLiteral("total"), e.total)
        .add(QStringLiteral("taxcode"), o.taxCode)
        .add(QStringLiteral("taxrate"), o.taxRate)
        .add(QStringLiteral("servcardid"), QString::number(o.key.job.value))
        .add(QStringLiteral("Type"), e.type)
        .add(QStringLiteral("stageseq"), QString::number(o.key.stage.value))
        .add(QStringLiteral("varseq"), QString::number(o.key.variation.value))
        .add(QStringLiteral("Cost"), QStringLiteral("0"))
        .add(QStringLiteral("Stage"), QString::number(o.stage));
    return f;
}

} // namespace

// An empty date and a wrong one both give "", and refusal is what tells them apart.
QString storedDate(const QString& shown) {
    return editing::dateEntry(shown) == editing::DateEntry::Valid ? core::dateFormatDDMMYY(shown.trimmed()) : QString();
}

// The date is checked before the amounts and the first failure decides the text. An empty date
// passes, since only Invalid is refused.
std::optional<QString> refusal(const Entry& e) {
    if (editing::dateEntry(e.date) == editing::DateEntry::Invalid)
        return editing::invalidDateText;
    for (const QString* amount : {&e.hours, &e.bill, &e.rate, &e.total})
        if (!editing::amountEntryOk(*amount))
            return QStringLiteral("An error has occured");
    return std::nullopt;
}

QList<editing::ListRecordTab::Field> listFields(const QStringList& captions) {
    QList<editing::ListRecordTab::Field> fields;
    // A caption list that is too short falls back to the built-in name for the rest.
    for (qsizetype i = 0; i < listNames.size(); ++i)
        fields.append({listNames[i], listColumns[i], captions.value(i, listNames[i])});
    fields.append({QStringLiteral("Rate"), QStringLiteral("Rate"), QStringLiteral("Rate")});
    fields.append({QStringLiteral("Total"), QStringLiteral("Total"), QStringLiteral("Total")});
    return fields;
}

QString shownAmount(const QString& stored) {
    bool ok = false;
    // Text that is no number skips the number formatting and goes to converterPoint as it stands.
    const double value = stored.toDouble(&ok);
    return core::converterPoint(ok ? core::numberText(value) : stored);
}

// Only the first ten characters are tried as a day-first date, which drops a time behind it.
// Whatever fails that test goes whole to dateFormat.
QString displayDate(const QString& stored) {
    if (stored.isEmpty())
        return {};
    // The device writes a day-first date; the server a storage date or date-time.
    if (core::validDate(stored.left(10)))
        return core::dayFirstToDisplay(stored.left(10));
    return core::dateFormat(stored);
}

// The names set here are the columns of listFields, plus Seq, while the stored row is read by its
// lower-case names.
core::Row listRow(const core::Row& s) {
    core::Row r;
    r.set(QStringLiteral("Seq"), s.value(u"seq"));
    r.set(QStringLiteral("EmployeeID"), s.value(u"employeeid"));
    r.set(QStringLiteral("Date"), displayDate(s.value(u"date")));
    r.set(QStringLiteral("Start"), s.value(u"start"));
    r.set(QStringLiteral("Finish"), s.value(u"finish"));
    r.set(QStringLiteral("Hours"), shownAmount(s.value(u"hours")));
    r.set(QStringLiteral("Bill"), shownAmount(s.value(u"bill")));
    r.set(QStringLiteral("Type"), s.value(u"type"));
    r.set(QStringLiteral("Rate"), shownAmount(s.value(u"rate")));
    r.set(QStringLiteral("Total"), shownAmount(s.value(u"total")));
    return r;
}

// The one position known at the save is written as both the start and the end.
remote::FieldList newFields(const Entry& e, const Owner& o) {
    remote::FieldList f = common(e, o);
    f.add(QStringLiteral("Varno"), QString::number(o.varNo))
        .add(QStringLiteral("tscomment"), e.comment)
        .add(QStringLiteral("lat_s"), o.latitude)
        .add(QStringLiteral("long_s"), o.longitude)
        .add(QStringLiteral("lat_e"), o.latitude)
        .add(QStringLiteral("esiseq"), QString::number(e.esiseq))
        .add(QStringLiteral("long_e"), o.longitude);
    return f;
}

// Leaves the position out, so an edit sends nothing about where the entry was made.
remote::FieldList editFields(const Entry& e, const Owner& o) {
    remote::FieldList f = common(e, o);
    f.add(QStringLiteral("esiseq"), QString::number(e.esiseq))
        .add(QStringLiteral("Varno"), QString::number(o.varNo))
        .add(QStringLiteral("tscomment"), e.comment);
    return f;
}

// The user's type needs both a value and the switch: with "ORD" and an empty switch the job's type
// is returned.
QString offeredType(const QString& userType, const QString& emplabover, const QString& jobType) {
    if (!userType.isEmpty() && emplabover.compare(u"true", Qt::CaseInsensitive) == 0)
        return userType;
    return jobType;
}

// Takes the first non-empty value: "", "B1", "C1" gives "B1". The fallback is returned even when
// it is empty.
QString costCentre(const QString& employee, const QString& billTo, const QString& customer, const QString& fallback) {
    for (const QString& c : {employee, billTo, customer})
        if (!c.isEmpty())
            return c;
    return fallback;
}

// Bill "1.5" at rate "80" gives 120. An emptied field is not a number either, so clearing one
// clears the total.
QString typedTotal(const QString& bill, const QString& rate) {
    bool billOk = false;
    bool rateOk = false;
    const double b = bill.toDouble(&billOk);
    const double r = rate.toDouble(&rateOk);
    if (!billOk || !rateOk)
        return {};
    return core::amountText(b * r);
}

} // namespace timematerials::timeentry
