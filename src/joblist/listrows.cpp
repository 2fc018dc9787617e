/*
 * Builds the rows of the job, assignment and task lists from XML answers or from rows already
 * read. Either input is first read into a Source, which holds the known columns by index, and a
 * Builder then picks the row function for the module. Those functions add values by position, so
 * their calls must stay in the order of the matching column list. Dates are stored twice, once as
 * shown and once as a sortable key, and the sorting code relies on those key columns. A missing
 * column reads as empty, and a document that cannot be parsed adds no rows.
 */
#include "joblist/listrows.h"

#include "core/formats.h"
#include "core/xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <bitset>
#include <string_view>
#include <unordered_map>

namespace joblist {

namespace {

// The columns of the answers that the lists read.
enum Src {
    // The values are indexes into sourceNames and Source, so a new entry goes at the same place in
    // both lists, with sourceCount kept last.
    sAccepted,
    sBilling,
    sVarno,
    sStage,
    sVarseq,
    sStageseq,
    sPriority,
    sSeq,
    sDept,
    sJobname,
    sServcardid,
    sJobdate,
    sCompany,
    sContact,
    sSitesub,
    sPhone,
    sWorkphone,
    sMobile,
    sQuote,
    sStatuscode,
    sStatus,
    sEmployeeid,
    sJobtype,
    sDate,
    sAssDate,
    sJobno,
    sServreques,
    sCustomerid,
    sBillcompany,
    sOther2,
    sSiteid,
    sCustref,
    sCost11,
    sDuration,
    sCompleted,
    sCustcont,
    sSubject,
    sNote,
    sComments,
    sDue,
    sourceCount
};

// Written in lower case, the form in which names are looked up. A name too many does not compile,
// but one too few leaves an empty name at the end without an error.
constexpr std::array<std::string_view, sourceCount> sourceNames = {
    "accepted",  "billing",  "varno",      "stage",      "varseq",      "stageseq",   "priority", "seq",
    "dept",      "jobname",  "servcardid", "jobdate",    "company",     "contact",    "sitesub",  "phone",
    "workphone", "mobile",   "quote",      "statuscode", "status",      "employeeid", "jobtype",  "date",
    "ass_date",  "jobno",    "servreques", "customerid", "billcompany", "other2",     "siteid",   "custref",
    "cost11",    "duration", "completed",  "custcont",   "subject",     "note",       "comments", "due"};

int sourceIndex(std::string_view name) {
    // Built at the first call and kept. The keys are views of string literals, which live as long
    // as the program.
    static const auto index = [] {
        std::unordered_map<std::string_view, int> map;
        for (int i = 0; i < sourceCount; ++i)
            map.emplace(sourceNames[static_cast<size_t>(i)], i);
        return map;
    }();
    const auto found = index.find(name);
    return found == index.end() ? -1 : found->second;
}

// One answer row by the columns the lists read.
struct Source {
    // A column that was not in the answer stays an empty string here, so reading it needs no
    // check.
    std::array<QString, sourceCount> values;
    // Tells a column that came empty from one that did not come at all; assignmentRow() needs this
    // to choose the contact.
    std::bitset<sourceCount> present;

    const QString& operator[](Src s) const { return values[s]; }
    // The value, or "0" when the column is missing or empty.
    QString orZero(Src s) const { return values[s].isEmpty() ? QStringLiteral("0") : values[s]; }
    // A key that counts only when its number column is there.
    QString keyIf(Src number, Src key) const { return values[number].isEmpty() ? QStringLiteral("0") : orZero(key); }
};

// Element names are compared as they come, so they have to be in lower case already. Unknown
// elements are skipped, and of a repeated one the last value stays.
Source readSource(const pugi::xml_node& myres) {
    Source s;
    for (const pugi::xml_node column : myres.children()) {
        const int i = sourceIndex(column.name());
        if (i < 0)
            continue;
        s.values[static_cast<size_t>(i)] = QString::fromUtf8(column.child_value());
        s.present.set(static_cast<size_t>(i));
    }
    return s;
}

Source readSource(const core::Row& row) {
    Source s;
    const QStringList& names = row.columns();
    // Bounded by both sizes, as a row may hold fewer values than it has column names.
    for (int c = 0; c < row.size() && c < names.size(); ++c) {
        // Lower-cased because local rows may spell their columns in mixed case. The bytes need a
        // variable of their own, since the view below points into them.
        const QByteArray name = names[c].toLower().toUtf8();
        const int i = sourceIndex(std::string_view(name.constData(), static_cast<size_t>(name.size())));
        if (i < 0)
            continue;
        s.values[static_cast<size_t>(i)] = row.valueAt(c);
        s.present.set(static_cast<size_t>(i));
    }
    return s;
}

// A date-time in the usual storage form, yyyy-mm-ddTHH:MM:SS with or without a zone, read once for the
// several forms a list shows of it; any other text goes through the general formats.
class Stamp {
public:
    explicit Stamp(const QString& text) : m_text(text) {
        // Tests the length and four separators, not the digits. Sixteen characters reach to the
        // end of the minutes, the furthest that the methods below read.
        m_ok = text.size() >= 16 && text[4] == u'-' && text[7] == u'-' && text[10] == u'T' && text[13] == u':';
    }
    QString dayMonth() const { // 05-Mar
        if (!m_ok)
            return core::dateFormatminusYear(m_text);
        // For 2024-03-05T09:07:00, the day is the text 05 and the month text 03 becomes the number
        // 3 for monthName().
        return part(8, 2) + u'-' + core::monthName(part(5, 2).toInt());
    }
    QString listDate() const { // 05-Mar  09:07
        // Empty text returns early, so the two general formats are not called for it.
        if (m_text.isEmpty())
            return {};
        if (!m_ok)
            return core::dateFormatminusYear(m_text) + core::timeFormat(m_text);
        return dayMonth() + QStringLiteral("  ") + part(11, 5);
    }
    QString display() const { // 05-Mar-2024
        if (!m_ok)
            return core::dateFormat(m_text);
        return dayMonth() + u'-' + part(0, 4);
    }
    QString sortKey() const { // 202403050907
        if (!m_ok)
            return core::dateFormatYYMMDDSort(m_text);
        // Twelve digits of fixed width from year to minute, so numeric order is time order.
        // Seconds and zone are left out.
        return part(0, 4) + part(5, 2) + part(8, 2) + part(11, 2) + part(14, 2);
    }

private:
    QString part(qsizetype from, qsizetype length) const { return m_text.mid(from, length); }

    // A reference, so the text must outlive the stamp; jobRow() passes values of its Source, which
    // does.
    const QString& m_text;
    bool m_ok = false;
};

// The zone a next-assignment date may carry does not belong to its sort key.
QString withoutZone(const QString& dateTime) {
    // Turns 2024-03-05T09:07:00+10:00 into 2024-03-05T09:07:00. The search is for a plus, as a
    // minus also stands between the parts of the date.
    const qsizetype plus = dateTime.indexOf(u'+');
    return plus < 0 ? dateTime : dateTime.left(plus);
}

// jobRow() adds its values in exactly this order. VarSeq and StageSeq take the numbers, Var_Seq
// and Stage_Seq the record keys.
const QStringList jobColumns = {
    QStringLiteral("Key"),          QStringLiteral("Accepted"),   QStringLiteral("Billing"),
    QStringLiteral("VarSeq"),       QStringLiteral("StageSeq"),   QStringLiteral("Var_Seq"),
    QStringLiteral("Stage_Seq"),    QStringLiteral("Priority"),   QStringLiteral("Seq"),
    QStringLiteral("Department"),   QStringLiteral("JobName"),    QStringLiteral("ServiceCardID"),
    QStringLiteral("JobDate"),      QStringLiteral("Company"),    QStringLiteral("Contact"),
    QStringLiteral("SiteSub"),      QStringLiteral("Phone"),      QStringLiteral("WorkPhone"),
    QStringLiteral("Mobile"),       QStringLiteral("Quote"),      QStringLiteral("StatusCode"),
    QStringLiteral("EmployeeID"),   QStringLiteral("jobType"),    QStringLiteral("Received"),
    QStringLiteral("Rec"),          QStringLiteral("dts"),        QStringLiteral("ass_date"),
    QStringLiteral("JobNo"),        QStringLiteral("servreques"), QStringLiteral("customerid"),
    QStringLiteral("Status"),       QStringLiteral("Billcust"),   QStringLiteral("Other2"),
    QStringLiteral("SiteID"),       QStringLiteral("CustRef"),    QStringLiteral("StageCost"),
    QStringLiteral("assdate_sort"), QStringLiteral("JobList")};

// The order assignmentRow() follows. Comp and dts are the sort keys of Completed and JobDate.
const QStringList assignmentColumns = {
    QStringLiteral("Key"),       QStringLiteral("VarSeq"),      QStringLiteral("Varno"),     QStringLiteral("StageSeq"),
    QStringLiteral("Stage"),     QStringLiteral("Var_Seq"),     QStringLiteral("Stage_Seq"), QStringLiteral("Seq"),
    QStringLiteral("JobNo"),     QStringLiteral("JobDate"),     QStringLiteral("Employee"),  QStringLiteral("Duration"),
    QStringLiteral("Completed"), QStringLiteral("Comp"),        QStringLiteral("dts"),       QStringLiteral("Company"),
    QStringLiteral("Contact"),   QStringLiteral("Site_Suburb"), QStringLiteral("Job_Type"),  QStringLiteral("Mobile"),
    QStringLiteral("Phone"),     QStringLiteral("Work_Phone")};

// The order taskRow() follows. The last three are the sort keys of Completed, Date and Due.
const QStringList taskColumns = {
    QStringLiteral("Key"),       QStringLiteral("VarSeq"),   QStringLiteral("StageSeq"), QStringLiteral("Var_Seq"),
    QStringLiteral("Stage_Seq"), QStringLiteral("Priority"), QStringLiteral("Seq"),      QStringLiteral("JobNo"),
    QStringLiteral("Date"),      QStringLiteral("Employee"), QStringLiteral("Subject"),  QStringLiteral("Note"),
    QStringLiteral("Completed"), QStringLiteral("Customer"), QStringLiteral("Comments"), QStringLiteral("Due"),
    QStringLiteral("Comp"),      QStringLiteral("DTT"),      QStringLiteral("Duu")};

// One copy of the names serves all rows of a Builder, instead of one per row.
std::shared_ptr<const QStringList> shared(const QStringList& columns) {
    return std::make_shared<const QStringList>(columns);
}

core::Row jobRow(const Source& s, const std::shared_ptr<const QStringList>& columns, const QStringList& captions) {
    // A row is a job when both numbers are empty or 0. With varno empty and stage 0 it is a job,
    // with stage 2 it is not; this decides several values below.
    const bool job =
        s[sVarno].isEmpty() && s[sStage].isEmpty() ? true : (s.orZero(sVarno) == u"0" && s.orZero(sStage) == u"0");
    core::Row r(columns);
    const QString varNo = s.orZero(sVarno);
    const QString stageNo = s.orZero(sStage);
    // A key without its number counts as none: an empty varno with varseq 417 gives 0.
    const QString varSeq = s.keyIf(sVarno, sVarseq);
    const QString stageSeq = s.keyIf(sStage, sStageseq);
    QString cost = s[sCost11];
    // This one value is listed as a cost of 0; the comparison ignores blanks around it.
    if (cost.trimmed() == u"999999999")
        cost = QStringLiteral("0");
    const QString assDate = s[sAssDate];
    // Left empty without a date, which makes finalOrder() place the row at the end.
    const QString assKey = assDate.isEmpty() ? QString() : core::datesort(withoutZone(assDate));
    r.appendValue(jobKey(s[sServcardid], stageSeq, varSeq));
    r.appendValue(s[sAccepted]);
    r.appendValue(s[sBilling]);
    r.appendValue(varNo);
    r.appendValue(stageNo);
    r.appendValue(varSeq);
    r.appendValue(stageSeq);
    r.appendValue(s[sPriority]);
    r.appendValue(s[sSeq]);
    r.appendValue(s[sDept]);
    r.appendValue(s[sJobname]);
    r.appendValue(s[sServcardid]);
    // Each stamp checks its text once and then serves both the shown date and the sort key.
    const Stamp jobDate(s[sJobdate]);
    const Stamp received(s[sDate]);
    r.appendValue(jobDate.listDate());
    r.appendValue(s[sCompany]);
    r.appendValue(s[sContact]);
    r.appendValue(s[sSitesub]);
    r.appendValue(s[sPhone]);
    r.appendValue(s[sWorkphone]);
    r.appendValue(s[sMobile]);
    r.appendValue(s[sQuote]);
    // Both kinds share the StatusCode column: a job shows its status code, a stage or variation
    // its status.
    r.appendValue(job ? s[sStatuscode] : s[sStatus]);
    r.appendValue(s[sEmployeeid]);
    r.appendValue(s[sJobtype]);
    r.appendValue(received.display());
    r.appendValue(received.sortKey());
    r.appendValue(jobDate.sortKey());
    r.appendValue(assDate.isEmpty() ? QString() : core::dateFormatminusEtime(assDate));
    r.appendValue(s[sJobno]);
    r.appendValue(foldWhiteSpace(s[sServreques]));
    r.appendValue(s[sCustomerid]);
    r.appendValue(accountCaption(s[sStatus], captions));
    r.appendValue(s[sBillcompany]);
    // The next three belong to jobs and stay empty on stages and variations; the cost after them
    // is the reverse.
    r.appendValue(job ? s[sOther2] : QString());
    r.appendValue(job ? s[sSiteid] : QString());
    r.appendValue(job ? s[sCustref] : QString());
    r.appendValue(job ? QString() : cost);
    r.appendValue(assKey);
    // Holds the place of JobList, so that the row has a value for each of its columns.
    r.appendValue(QString());
    return r;
}

core::Row assignmentRow(const Source& s, const std::shared_ptr<const QStringList>& columns) {
    core::Row r(columns);
    // Assignments are keyed by their own number alone, not by jobKey(), so several of one job stay
    // apart.
    r.appendValue(s[sSeq]);
    // The same number goes in twice, for VarSeq and for Varno; the stage number below is doubled
    // likewise.
    r.appendValue(s.orZero(sVarno));
    r.appendValue(s.orZero(sVarno));
    r.appendValue(s.orZero(sStage));
    r.appendValue(s.orZero(sStage));
    r.appendValue(s.keyIf(sVarno, sVarseq));
    r.appendValue(s.keyIf(sStage, sStageseq));
    r.appendValue(s[sSeq]);
    r.appendValue(s[sServcardid]);
    r.appendValue(core::jobDateFormat(s[sJobdate]));
    r.appendValue(s[sEmployeeid]);
    r.appendValue(core::converterPoint(s[sDuration]));
    r.appendValue(core::dateFormat(s[sCompleted]));
    r.appendValue(core::dateFormatYYMMDDSort(s[sCompleted]));
    r.appendValue(core::dateFormatYYMMDDSort(s[sJobdate]));
    r.appendValue(s[sCompany]);
    // The local list names the job's contact as the job row does.
    r.appendValue(s.present[sCustcont] ? s[sCustcont] : s[sContact]);
    r.appendValue(s[sSitesub]);
    r.appendValue(s[sJobtype]);
    r.appendValue(s[sMobile]);
    r.appendValue(s[sPhone]);
    r.appendValue(s[sWorkphone]);
    return r;
}

core::Row taskRow(const Source& s, const std::shared_ptr<const QStringList>& columns) {
    core::Row r(columns);
    r.appendValue(s[sSeq]);
    r.appendValue(s.orZero(sVarno));
    r.appendValue(s.orZero(sStage));
    r.appendValue(s.keyIf(sVarno, sVarseq));
    r.appendValue(s.keyIf(sStage, sStageseq));
    r.appendValue(s[sPriority]);
    r.appendValue(s[sSeq]);
    r.appendValue(s[sServcardid]);
    r.appendValue(core::dateFormat(s[sDate]));
    r.appendValue(s[sEmployeeid]);
    r.appendValue(s[sSubject]);
    // Line breaks in a note would spread the cell over several lines, so they become blanks.
    r.appendValue(foldWhiteSpace(s[sNote]));
    r.appendValue(core::dateFormat(s[sCompleted]));
    r.appendValue(s[sCustomerid]);
    r.appendValue(foldWhiteSpace(s[sComments]));
    r.appendValue(core::dateFormat(s[sDue]));
    r.appendValue(core::dateFormatYYMMDDSort(s[sCompleted]));
    r.appendValue(core::dateFormatYYMMDDSort(s[sDate]));
    r.appendValue(core::dateFormatYYMMDDSort(s[sDue]));
    return r;
}

// Holds what stays the same for all rows of one list. The captions are a reference and must
// outlive the builder, which both buildRows() functions ensure by keeping it local.
struct Builder {
    Module module;
    const QStringList& captions;
    std::shared_ptr<const QStringList> columns;

    Builder(Module m, const QStringList& c)
        : module(m), captions(c), columns(shared(m == Module::Assignments ? assignmentColumns
                                                 : m == Module::Tasks     ? taskColumns
                                                                          : jobColumns)) {}

    core::Row row(const Source& s) const {
        switch (module) {
        case Module::Assignments:
            return assignmentRow(s, columns);
        case Module::Tasks:
            return taskRow(s, columns);
        case Module::Jobs:
        case Module::Quotes:
            break;
        }
        // Jobs and quotes share the same row form.
        return jobRow(s, columns, captions);
    }
};

// Blank or unreadable text adds nothing and leaves the rows gathered so far in place, so one bad
// piece does not cost the others.
void appendDocument(const Builder& b, QStringView text, core::Rows& out) {
    if (text.trimmed().isEmpty())
        return;
    pugi::xml_document doc;
    if (!core::xml::parse(doc, text))
        return;
    // Takes the myres elements directly under the root, in document order.
    for (const pugi::xml_node myres : doc.document_element().children("myres"))
        out.append(b.row(readSource(myres)));
}

} // namespace

// Stage comes before variation, and an empty part counts as 0: card 1201 alone gives 1201/0/0, its
// stage key 35 gives 1201/35/0.
QString jobKey(const QString& servCardId, const QString& stageSeq, const QString& varSeq) {
    return servCardId + u'/' + (stageSeq.isEmpty() ? QStringLiteral("0") : stageSeq) + u'/' +
           (varSeq.isEmpty() ? QStringLiteral("0") : varSeq);
}

core::Rows buildRows(Module module, QStringView answer, const QStringList& statusCaptions) {
    const Builder b(module, statusCaptions);
    core::Rows rows;
    // The other modules get a single document, while a job answer is several joined together and
    // has to be split before parsing.
    if (module != Module::Jobs) {
        appendDocument(b, answer, rows);
        return rows;
    }
    // Variations first, then stages, then jobs.
    const QList<QStringView> pieces = core::xml::splitDocuments(answer);
    // Fewer than three pieces are fine, and further ones are ignored.
    for (qsizetype piece = 0; piece < pieces.size() && piece < 3; ++piece)
        appendDocument(b, pieces[piece], rows);
    return rows;
}

// Takes rows that are already read, so nothing is parsed or split; the documents are added in the
// order given.
core::Rows buildRows(Module module, const QList<core::Rows>& documents, const QStringList& statusCaptions) {
    const Builder b(module, statusCaptions);
    core::Rows rows;
    for (const core::Rows& document : documents)
        for (const core::Row& row : document)
            rows.append(b.row(readSource(row)));
    return rows;
}

// Makes the same distinction as jobRow(), but on a finished row: empty and 0 both mean that there
// is no number.
bool isJobRow(const core::Row& row) {
    const QString stage = row.value(field::stageNo);
    const QString var = row.value(field::varNo);
    return (stage.isEmpty() || stage == u"0") && (var.isEmpty() || var == u"0");
}

// Gives 00 for 0, 07 for 7 and 1-12/12 for 12; arg() fills both places of the pattern.
QString countLabel(int rows) {
    if (rows < 10)
        return QLatin1Char('0') + QString::number(rows);
    return QStringLiteral("1-%1/%1").arg(rows);
}

QString foldWhiteSpace(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Each tab or line feed gives its own blank, so two line feeds become two blanks. A
        // carriage return with a line feed starts a run below and becomes one.
        if (c == u'\t' || c == u'\n') {
            out += u' ';
            continue;
        }
        if (!c.isSpace()) {
            out += c;
            continue;
        }
        // A run that begins with another white space character becomes one blank as a whole.
        while (i + 1 < text.size() && text[i + 1].isSpace())
            ++i;
        out += u' ';
    }
    return out;
}

QString accountCaption(const QString& status, const QStringList& statusCaptions) {
    bool ok = false;
    const int n = status.toInt(&ok);
    // Comparing with the number written back accepts the plain form alone: 3 passes, 03 does not.
    if (!ok || n < 1 || n > 8 || status != QString::number(n))
        return {};
    // Status 1 takes the first caption; a list that is too short gives an empty text.
    return statusCaptions.value(n - 1);
}

} // namespace joblist
