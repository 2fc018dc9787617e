/*
 * Reads, searches and saves rows of SevItems through the shared Runner. Both saves build their
 * columns with one function, so an insert and an update write the same set, while the row's seq
 * travels beside it as the key. Listing and searching leave out rows marked deleted; reading by
 * seq does not.
 */
#include "dbLayer/equipment.h"

#include "dbLayer/runner.h"
#include "dbLayer/search.h"

namespace dbLayer {

namespace {

// Every field listed is written, blank ones included, so an update needs a fully filled record or
// it overwrites stored values. ServCardID is among them: the item's job is saved too.
Fields fieldsOf(const records::EquipmentItem& e) {
    return {{QStringLiteral("Assetno"), e.assetNo},
            {QStringLiteral("installed"), e.installed},
            {QStringLiteral("Comments"), e.comments},
            {QStringLiteral("Counter1"), e.counter1},
            {QStringLiteral("Counter2"), e.counter2},
            {QStringLiteral("Counter3"), e.counter3},
            {QStringLiteral("Counter4"), e.counter4},
            {QStringLiteral("Counter5"), e.counter5},
            {QStringLiteral("Descrip"), e.description},
            {QStringLiteral("Manuf"), e.manufacturer},
            {QStringLiteral("Model"), e.model},
            {QStringLiteral("Productid"), e.productId},
            {QStringLiteral("Qty"), e.qty},
            {QStringLiteral("SerialNum"), e.serialNum},
            {QStringLiteral("ServCardID"), e.job.value},
            {QStringLiteral("ServDesc"), e.serviceRequested},
            {QStringLiteral("JobType"), e.jobType},
            {QStringLiteral("Location"), e.location},
            {QStringLiteral("Master"), e.master},
            {QStringLiteral("Revision"), e.revision},
            {QStringLiteral("ServiceCod"), e.serviceCode},
            {QStringLiteral("Valid2Date"), e.valid2Date},
            {QStringLiteral("Version"), e.version},
            {QStringLiteral("Workedon"), e.workedOn},
            {QStringLiteral("fault"), e.fault},
            {QStringLiteral("action"), e.action}};
}

// The columns of the full list, so that a searched row shows as much as a listed one.
const QString kGridColumns = QStringLiteral(
    "seq, productid, location, serialnum, assetno, qty, version, master, walkorder, descrip, workedon, manuf, equtype");

} // namespace

core::Rows Equipment::EquipmentRetrieve(qint64 seq) {
    return m_runner.getData(QStringLiteral("select * from SevItems where seq = ?"), {seq});
}

core::Rows Equipment::EquipmentRetrieveAll(records::JobId job) {
    return m_runner.getData(QStringLiteral("select * from SevItems where ServCardID = ? and ") + notDeleted(),
                            {job.value});
}

core::Rows Equipment::equipmentSearch(int index, records::JobId job, const QString& column, const QString& text) {
    const QString where = QStringLiteral("ServCardID = ? and ") + notDeleted();
    // Index 0 ignores column and text, so the column is not checked there.
    if (index == 0)
        return m_runner.getData(QStringLiteral("select %1 from SevItems where %2").arg(kGridColumns, where),
                                {job.value});
    // The column name becomes part of the statement, where it cannot be bound, so it has to be one
    // of these five.
    static const QStringList columns{QStringLiteral("assetno"), QStringLiteral("location"), QStringLiteral("master"),
                                     QStringLiteral("productid"), QStringLiteral("serialnum")};
    const QString by = search::column(columns, column);
    // %3 serves both the filter and the order, and rowid settles ties between equal values. The
    // escape clause lets the pattern hold a literal % or _ after a backslash. The job is bound
    // first and the pattern second, in the order of the placeholders.
    return m_runner.getData(
        QStringLiteral("select %1 from SevItems where %2 and %3 like ? escape '\\' order by %3 collate anycase, "
                       "rowid")
            .arg(kGridColumns, where, by),
        {job.value, search::pattern(text, search::Match::Contains)});
}

db::Status Equipment::EquipmentInsert(const records::EquipmentItem& item) {
    return m_runner.write(
        [&] { m_runner.insertAdded(QStringLiteral("SevItems"), fieldsOf(item), item.seq, Runner::Count::Next); });
}

db::Status Equipment::SevItemsUpdate(const records::EquipmentItem& item) {
    return m_runner.updateBySeq(QStringLiteral("SevItems"), fieldsOf(item), item.seq);
}

} // namespace dbLayer
