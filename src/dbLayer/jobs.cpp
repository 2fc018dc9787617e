/*
 * Reads and saves the main data of a job, a stage or a variation. header() picks the reader by the
 * key's level: the job has a query of its own, while stages and variations share one that returns
 * their values under the job's column names. Saves run inside Runner::write and set userAction
 * along with the data. Those for jobs update ServCard directly, and those for stages and
 * variations meet in updateSubRecord.
 */
#include "dbLayer/jobs.h"

#include "core/clock.h"
#include "dbLayer/runner.h"

namespace dbLayer {

namespace {

const QString kCustomerColumns = QStringLiteral("s.Address, s.City, s.State, s.Postalcode, s.Note, s.map_ref");

// A job's status "COMMENCED" is kept apart from a server status of that name until it is sent.
QString jobStatus(const QString& status) {
    // The match is exact and case-sensitive; any other status passes unchanged.
    return status == u"COMMENCED" ? QStringLiteral("COMMENCED_1") : status;
}

// Some values go to columns of another name: jobName to Descrip and jobNote to Notes, and
// subRecordHeader reads Descrip back as JobName. The status is stored as given, without the change
// that jobStatus makes for a job.
Fields stageLoggingFields(const records::JobLogging& logging) {
    return {{QStringLiteral("Dept"), logging.dept},
            {QStringLiteral("Duration"), logging.duration},
            {QStringLiteral("Employeeid"), logging.employeeId},
            {QStringLiteral("Jobdate"), logging.jobDate},
            {QStringLiteral("Descrip"), logging.jobName},
            {QStringLiteral("Jobtype"), logging.jobType},
            {QStringLiteral("Ordernumbe"), logging.orderNumber},
            {QStringLiteral("Priority"), logging.priority},
            {QStringLiteral("Servicecod"), logging.serviceCode},
            {QStringLiteral("Notes"), logging.jobNote},
            {QStringLiteral("Status"), logging.statusCode}};
}

// Both work columns get the same text; there is no append option as there is for a job.
Fields stageWorkFields(const records::JobWork& work) {
    return {{QStringLiteral("Commenced"), work.commenced},
            {QStringLiteral("Workperf1"), work.workPerformed},
            {QStringLiteral("Workperf"), work.workPerformed}};
}

} // namespace

QString Jobs::now() const {
    // Seconds are written as a fixed 00, so 14:07:45 is stored as 14:07:00.
    return m_clock.now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:00"));
}

core::Rows Jobs::ServCardRetrieve(records::JobId job) {
    // Stage and VarNo are fixed at 0 so that a job's row has these two columns like the row of a
    // stage or variation. The left join keeps a job whose customer is not stored, with null
    // customer columns.
    return m_runner.getData(QStringLiteral("select j.*, 0 as Stage, 0 as VarNo, %1, s.status from ServCard j "
                                           "left join Customer s on s.CustomerID = j.CustomerID where j.ServCardID = ?")
                                .arg(kCustomerColumns),
                            {job.value});
}

// The stage or variation is found by its own key alone and the job by its id, so the caller must
// pass a key of that very job for the two halves of the row to belong together. No row comes back
// when either is not stored.
core::Rows Jobs::subRecordHeader(const QString& table, const QString& keyColumn, const QString& varNo, qint64 job,
                                 qint64 key) {
    // The stage's or variation's own logging, status, acceptance and work under the job's names;
    // the job's e-mail travels along so that a Customer save of a stage keeps it.
    const QString sql = QStringLiteral(
        "select x.accepted, j.Billing, j.Commenced, x.Commenced as CommTime, x.workperf1, j.Company, j.Contact, "
        "j.CustomerID, x.CompDate as DateComp, j.Deflabtype, j.Delivery, x.Dept, x.Duration, x.EmployeeID, "
        "x.JobDate, x.Descrip as JobName, x.JobType, j.Mobile, x.OrderNumbe, j.Phone, x.Priority, j.QLabour, "
        "j.QParts, j.Quote, j.ServCardID, x.ServiceCod, j.ServiceFee, x.Notes, j.SiteID, j.SiteNote, j.SiteState, "
        "j.Sitepcode, j.SiteSub, x.Stage, x.Status as StatusCode, j.Taxamt, j.Taxcode, j.Taxrate, j.Type, "
        "%1 as VarNo, x.Workperf, j.Workphone, j.LastUpdate, %2, j.MinCharge, j.BillCust, j.email "
        "from ServCard j join %3 x on x.%4 = ? left join Customer s on s.CustomerID = j.CustomerID "
        "where j.ServCardID = ?");
    // The key is bound first because the join's placeholder comes before the one in the where
    // clause. VarNo is the literal 0 for a stage and the record's own number for a variation.
    return m_runner.getData(sql.arg(varNo, kCustomerColumns, table, keyColumn), {key, job});
}

core::Rows Jobs::ServCardRetrieveStage(records::JobId job, records::StageSeq stage) {
    return subRecordHeader(QStringLiteral("Stages"), QStringLiteral("StageSeq"), QStringLiteral("0"), job.value,
                           stage.value);
}

core::Rows Jobs::ServCardRetrieveVar(records::JobId job, records::VarSeq variation) {
    return subRecordHeader(QStringLiteral("Variatio"), QStringLiteral("VarSeq"), QStringLiteral("x.VarNo"), job.value,
                           variation.value);
}

core::Rows Jobs::header(const records::JobKey& key) {
    switch (key.level()) {
    case records::JobKey::Level::Variation:
        return ServCardRetrieveVar(key.job, key.variation);
    case records::JobKey::Level::Stage:
        return ServCardRetrieveStage(key.job, key.stage);
    case records::JobKey::Level::Job:
        break;
    }
    // The job level leaves the switch and ends here, so a key that names no stage or variation
    // reads the job itself.
    return ServCardRetrieve(key.job);
}

Jobs::NewJob Jobs::ServCardInsert(const QString& employeeId, const QString& quote, const QString& minCharge,
                                  const QString& jobdate1, const QString& defTaxCode) {
    NewJob made;
    // The id is filled in before the insert runs, so after a failure the returned id may name a
    // job that was not stored. The caller has to check the status before using the id.
    made.status = m_runner.write([&] {
        made.id = m_runner.getNextID(u"servcard");
        // The rate is copied into the job now; a later change in Code does not reach jobs already
        // made.
        const QString taxRate = m_runner.getData1(
            QStringLiteral("select codeval from Code where type = 'Tax Codes' and codeID = ?"), {defTaxCode});
        m_runner.insert(QStringLiteral("ServCard"), {{QStringLiteral("ServCardID"), made.id},
                                                     {QStringLiteral("jobno"), made.id},
                                                     {QStringLiteral("EmployeeID"), employeeId},
                                                     {QStringLiteral("Quote"), quote},
                                                     {QStringLiteral("MinCharge"), minCharge},
                                                     {QStringLiteral("jobdate1"), jobdate1},
                                                     {QStringLiteral("Accepted"), "false"},
                                                     {QStringLiteral("StatusCode"), ""},
                                                     {QStringLiteral("Type"), "S"},
                                                     {QStringLiteral("taxrate"), taxRate},
                                                     {QStringLiteral("userAction"), "add"},
                                                     {QStringLiteral("changed"), m_runner.nextChanged()}});
    });
    return made;
}

db::Status Jobs::ServCardUpdateCustomer(records::JobId job, const records::JobCustomer& customer) {
    return m_runner.write([&] {
        // markerFor works out the marker from the job's id, where updateSubRecord writes a fixed
        // one.
        m_runner.update(QStringLiteral("ServCard"),
                        {{QStringLiteral("Company"), customer.company},
                         {QStringLiteral("Customerid"), customer.customerId},
                         {QStringLiteral("Phone"), customer.phone},
                         {QStringLiteral("userAction"), markerFor(job.value)}},
                        QStringLiteral("ServCardID = ?"), {job.value});
    });
}

db::Status Jobs::ServCardUpdateSite(records::JobId job, const records::JobSite& site) {
    return m_runner.write([&] {
        // The save also sets date to the present minute. The offline job list reads that column as
        // the day of change, so the job then counts as today's.
        m_runner.update(QStringLiteral("ServCard"),
                        {{QStringLiteral("Billing"), site.billing},
                         {QStringLiteral("Contact"), site.contact},
                         {QStringLiteral("Mobile"), site.mobile},
                         {QStringLiteral("SiteID"), site.siteId},
                         {QStringLiteral("SiteNote"), site.siteNote},
                         {QStringLiteral("SiteState"), site.siteState},
                         {QStringLiteral("SitePCode"), site.sitePCode},
                         {QStringLiteral("SiteSub"), site.siteSub},
                         {QStringLiteral("WorkPhone"), site.workPhone},
                         {QStringLiteral("email"), site.email},
                         {QStringLiteral("date"), now()},
                         {QStringLiteral("userAction"), markerFor(job.value)}},
                        QStringLiteral("ServCardID = ?"), {job.value});
    });
}

db::Status Jobs::ServCardUpdateLogging(records::JobId job, const records::JobLogging& logging,
                                       bool appendToWorkPerformed) {
    // Jobdate keeps the full text and Jobdate1 only the part before the T: "2024-03-14T09:30"
    // gives "2024-03-14". A text with no T is kept whole.
    Fields fields{{QStringLiteral("Dept"), logging.dept},
                  {QStringLiteral("Duration"), logging.duration},
                  {QStringLiteral("Employeeid"), logging.employeeId},
                  {QStringLiteral("Jobdate"), logging.jobDate},
                  {QStringLiteral("date"), now()},
                  {QStringLiteral("Jobdate1"), logging.jobDate.section(u'T', 0, 0)},
                  {QStringLiteral("Jobname"), logging.jobName},
                  {QStringLiteral("Jobtype"), logging.jobType},
                  {QStringLiteral("Ordernumbe"), logging.orderNumber},
                  {QStringLiteral("Priority"), logging.priority},
                  {QStringLiteral("Servicecod"), logging.serviceCode},
                  {QStringLiteral("Servreques1"), logging.serviceRequested},
                  {QStringLiteral("Statuscode"), jobStatus(logging.statusCode)},
                  {QStringLiteral("Other"), logging.other},
                  {QStringLiteral("Other2"), logging.other2},
                  {QStringLiteral("jobnote"), logging.jobNote},
                  {QStringLiteral("groups"), logging.employeeGroup},
                  {QStringLiteral("userAction"), markerFor(job.value)}};
    // Servreques1 is written either way; with the append option, Servreques keeps its stored text.
    if (!appendToWorkPerformed)
        fields.append({QStringLiteral("Servreques"), logging.serviceRequested});
    return m_runner.write(
        [&] { m_runner.update(QStringLiteral("ServCard"), fields, QStringLiteral("ServCardID = ?"), {job.value}); });
}

// The row is found by its key alone, without the job's id. Table and key column become part of the
// SQL text, so they must be fixed names from the code; only the key and the field values are data.
db::Status Jobs::updateSubRecord(const QString& table, const QString& keyColumn, qint64 key, const Fields& fields) {
    Fields all = fields;
    // Stages and variations are never made on the device.
    all.append({QStringLiteral("userAction"), "update"});
    return m_runner.write([&] { m_runner.update(table, all, keyColumn + QStringLiteral(" = ?"), {key}); });
}

db::Status Jobs::ServCardUpdateLoggingStage(records::StageSeq stage, const records::JobLogging& logging) {
    return updateSubRecord(QStringLiteral("Stages"), QStringLiteral("StageSeq"), stage.value,
                           stageLoggingFields(logging));
}

db::Status Jobs::ServCardUpdateLoggingVar(records::VarSeq variation, const records::JobLogging& logging) {
    return updateSubRecord(QStringLiteral("Variatio"), QStringLiteral("VarSeq"), variation.value,
                           stageLoggingFields(logging));
}

db::Status Jobs::ServCardUpdateJobDetails(records::JobId job, const records::JobWork& work,
                                          const QString& commencedStatus, bool appendToWorkPerformed) {
    // Workperf1 receives the new text on each save, Workperf only without the append option. The
    // status is touched only when commenced is "true", so a save with another value keeps the
    // stored status.
    Fields fields{{QStringLiteral("Commenced"), work.commenced},
                  {QStringLiteral("Commtime"), work.commTime},
                  {QStringLiteral("Workperf1"), work.workPerformed}};
    if (!appendToWorkPerformed)
        fields.append({QStringLiteral("Workperf"), work.workPerformed});
    // An empty commenced status would blank the job's status: it sets none.
    if (work.commenced == u"true" && !commencedStatus.isEmpty()) {
        // This comparison ignores case, so "Commenced" and "COMMENCED" both become "COMMENCED_1";
        // another status is stored as given.
        const QString status =
            commencedStatus.toUpper() == u"COMMENCED" ? QStringLiteral("COMMENCED_1") : commencedStatus;
        fields.append({QStringLiteral("StatusCode"), status});
    }
    fields.append({QStringLiteral("userAction"), markerFor(job.value)});
    return m_runner.write(
        [&] { m_runner.update(QStringLiteral("ServCard"), fields, QStringLiteral("ServCardID = ?"), {job.value}); });
}

// No status is set here: a stage's Status is written by its logging save, not by its work save.
db::Status Jobs::ServCardUpdateJobDetailsStage(records::StageSeq stage, const records::JobWork& work) {
    return updateSubRecord(QStringLiteral("Stages"), QStringLiteral("StageSeq"), stage.value, stageWorkFields(work));
}

db::Status Jobs::ServCardUpdateJobDetailsVar(records::VarSeq variation, const records::JobWork& work) {
    return updateSubRecord(QStringLiteral("Variatio"), QStringLiteral("VarSeq"), variation.value,
                           stageWorkFields(work));
}

db::Status Jobs::ServCardUpdateInvoice(records::JobId job, const records::JobInvoice& invoice) {
    return m_runner.write([&] {
        // Each of these columns is overwritten with what the record holds, blank values included,
        // so the caller must fill the whole invoice and not just the changed part.
        m_runner.update(QStringLiteral("ServCard"),
                        {{QStringLiteral("Delivery"), invoice.delivery},
                         {QStringLiteral("Qlabour"), invoice.quotedLabour},
                         {QStringLiteral("Qparts"), invoice.quotedParts},
                         {QStringLiteral("ServiceFee"), invoice.serviceFee},
                         {QStringLiteral("TaxAmt"), invoice.taxAmount},
                         {QStringLiteral("MinCharge"), invoice.minCharge},
                         {QStringLiteral("userAction"), markerFor(job.value)}},
                        QStringLiteral("ServCardID = ?"), {job.value});
    });
}

QString Jobs::getservcardID() {
    // Jobs made on the device have ids below zero, so the smallest id is one of theirs when there
    // is any: among 5012, -1 and -2 it is -2. On an empty table min still gives one row, holding
    // null.
    return m_runner.getData1(QStringLiteral("select min(servcardid) as servcardid from ServCard"));
}

} // namespace dbLayer
