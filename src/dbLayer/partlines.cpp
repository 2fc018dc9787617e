/*
 * Reads, adds and edits part lines in the SevDetl table. fieldsOf gives the columns that insert
 * and update have in common; SevDetlInsert adds those set only at creation, and SevDetlUpdate
 * takes one away. Both name UserAction as the marker column for the runner. The reads return whole
 * rows, either one by seq or a list for a job key and kind.
 */
#include "dbLayer/partlines.h"

#include "dbLayer/runner.h"

namespace dbLayer {

namespace {

// A column added here is written by both insert and update; one that must stay as first stored
// belongs in SevDetlInsert instead, as orseq, siteid and accno do.
Fields fieldsOf(const records::PartLine& p) {
    return {{QStringLiteral("Cost"), p.cost},           {QStringLiteral("Descrip"), p.description},
            {QStringLiteral("Discount"), p.discount},   {QStringLiteral("Note"), p.note},
            {QStringLiteral("OrigPrice"), p.origPrice}, {QStringLiteral("Price"), p.price},
            {QStringLiteral("Productid"), p.productId}, {QStringLiteral("Qty"), p.qty},
            {QStringLiteral("Quote"), p.quote},         {QStringLiteral("Servcardid"), p.key.job.value},
            {QStringLiteral("Stage"), p.stage},         {QStringLiteral("Stageseq"), p.key.stage.value},
            {QStringLiteral("Taxcode"), p.taxCode},     {QStringLiteral("Taxrate"), p.taxRate},
            {QStringLiteral("Varno"), p.varNo},         {QStringLiteral("Varseq"), p.key.variation.value},
            {QStringLiteral("Supplier"), p.supplier},   {QStringLiteral("OrderRef"), p.orderRef},
            {QStringLiteral("total"), p.total},         {QStringLiteral("Account"), p.account},
            {QStringLiteral("request"), p.request},     {QStringLiteral("esiseq"), p.esiseq},
            {QStringLiteral("refno"), p.refno}};
}

} // namespace

// Applies no deletion filter, unlike PartRetrieveAll, so a line marked deleted can still be read
// by its seq.
core::Rows PartLines::PartRetrieve(qint64 seq) {
    return m_runner.getData(QStringLiteral("select * from SevDetl where seq = ?"), {seq});
}

// Job, stage and variation must all match, so a job's list does not take in lines stored under
// other stage or variation numbers. A null quote satisfies neither condition in SQL and appears in
// neither list.
core::Rows PartLines::PartRetrieveAll(const records::JobKey& key, Kind kind) {
    const QString quote = kind == Kind::Actual ? QStringLiteral("quote <> 'true'") : QStringLiteral("quote = 'true'");
    return m_runner.getData(QStringLiteral("select * from SevDetl where Servcardid = ? and Stageseq = ? and "
                                           "Varseq = ? and %1 and %2")
                                .arg(notDeleted(), quote),
                            {key.job.value, key.stage.value, key.variation.value});
}

db::Status PartLines::SevDetlInsert(const records::PartLine& line) {
    return m_runner.write([&] {
        // The account number comes from the product's row at the time of the insert, not from the
        // line passed in, and is read within the same write.
        const QString accountNumber =
            m_runner.getData1(QStringLiteral("select a_accno from Product where productid = ?"), {line.productId});
        Fields fields = fieldsOf(line);
        fields.append({{QStringLiteral("orseq"), line.orseq},
                       {QStringLiteral("siteid"), line.siteId},
                       {QStringLiteral("accno"), accountNumber}});
        m_runner.insertAdded(QStringLiteral("SevDetl"), fields, line.seq, Runner::Count::Next,
                             QStringLiteral("UserAction"));
    });
}

db::Status PartLines::SevDetlUpdate(const records::PartLine& line) {
    Fields fields = fieldsOf(line);
    // The line's note is the server's; an edit on the device does not replace it.
    fields.removeIf([](const Field& field) { return field.column == u"Note"; });
    // The seq selects the row to change and is not itself among the fields written.
    return m_runner.updateBySeq(QStringLiteral("SevDetl"), fields, line.seq, QStringLiteral("UserAction"));
}

} // namespace dbLayer
