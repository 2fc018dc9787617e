/*
 * Reads and writes rows of the Time table through the shared runner. One mapping supplies the
 * columns common to insert and update, and the insert alone adds the four position columns. Reads
 * go either by a single seq or by the job, stage and variation together.
 */
#include "dbLayer/timeentries.h"

#include "dbLayer/runner.h"

namespace dbLayer {

namespace {

// The positions are missing on purpose: TimeUpdate writes exactly this list, so adding them here
// would let an edit overwrite them.
Fields fieldsOf(const records::TimeEntry& t) {
    // An unselected cost-centre list gives "null", which means none.
    const QString account = t.account == u"null" ? QString() : t.account;
    return {{QStringLiteral("Bill"), t.bill},
            {QStringLiteral("cost"), t.cost},
            {QStringLiteral("customerid"), t.customerId},
            {QStringLiteral("Date"), t.date},
            {QStringLiteral("Employeeid"), t.employeeId},
            {QStringLiteral("Finish"), t.finish},
            {QStringLiteral("Hours"), t.hours},
            {QStringLiteral("Rate"), t.rate},
            {QStringLiteral("Servcardid"), t.key.job.value},
            {QStringLiteral("Stage"), t.stage},
            {QStringLiteral("Stageseq"), t.key.stage.value},
            {QStringLiteral("Start"), t.start},
            {QStringLiteral("Taxcode"), t.taxCode},
            {QStringLiteral("Taxrate"), t.taxRate},
            {QStringLiteral("TScomment"), t.comment},
            {QStringLiteral("Total"), t.total},
            {QStringLiteral("Type"), t.type},
            {QStringLiteral("Varno"), t.varNo},
            {QStringLiteral("Varseq"), t.key.variation.value},
            {QStringLiteral("Account"), account},
            {QStringLiteral("esiseq"), t.esiseq}};
}

} // namespace

core::Rows TimeEntries::TimeRetrieve(qint64 seq) {
    return m_runner.getData(QStringLiteral("select * from Time where seq = ?"), {seq});
}

// All three parts must match: with job 12, stage 0, variation 0, an entry of job 12 under stage 3
// is not returned. The notDeleted() text follows the last "and", and the three values fill the
// three placeholders before it.
core::Rows TimeEntries::TimeRetrieveAll(const records::JobKey& key) {
    return m_runner.getData(
        QStringLiteral("select * from Time where Servcardid = ? and Stageseq = ? and Varseq = ? and ") + notDeleted(),
        {key.job.value, key.stage.value, key.variation.value});
}

db::Status TimeEntries::TimeInsert(const records::TimeEntry& entry) {
    Fields fields = fieldsOf(entry);
    fields.append({{QStringLiteral("lat_s"), entry.latStart},
                   {QStringLiteral("long_s"), entry.longStart},
                   {QStringLiteral("lat_e"), entry.latEnd},
                   {QStringLiteral("long_e"), entry.longEnd}});
    // Unlike a task, a new entry takes Count::Next, as Time is one of the tables listed in
    // SqlliteMgr::dbTables_sequence().
    return m_runner.write(
        [&] { m_runner.insertAdded(QStringLiteral("Time"), fields, entry.seq, Runner::Count::Next); });
}

db::Status TimeEntries::TimeUpdate(const records::TimeEntry& entry) {
    return m_runner.updateBySeq(QStringLiteral("Time"), fieldsOf(entry), entry.seq);
}

} // namespace dbLayer
