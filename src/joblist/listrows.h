#pragma once

#include "core/layout.h"
#include "core/row.h"
#include "widgets/rowsmodel.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rows and columns of the job centre's lists, made from the server's or the local database's
// answer: pure functions, so that what a list shows can be checked without a screen.
namespace joblist {

// The lists of the module combo, by its position.
enum class Module { Jobs = 0, Assignments = 1, Tasks = 2, Quotes = 3 };

using core::Layout;
using core::LayoutEntry;
using core::readLayout;

// Row fields the screens read back.
namespace field {
inline const QString key = QStringLiteral("Key");
inline const QString compact = QStringLiteral("JobList");
inline const QString servCardId = QStringLiteral("ServiceCardID");
inline const QString stageSeq = QStringLiteral("Stage_Seq"); // the stage's key
inline const QString varSeq = QStringLiteral("Var_Seq");     // the variation's key
inline const QString stageNo = QStringLiteral("StageSeq");   // the stage's number
inline const QString varNo = QStringLiteral("VarSeq");       // the variation's number
inline const QString accepted = QStringLiteral("Accepted");
inline const QString seq = QStringLiteral("Seq");
inline const QString jobNo = QStringLiteral("JobNo");
inline const QString quote = QStringLiteral("Quote");
} // namespace field

// A job, stage or variation is named by its three keys; an assignment or a task by its Seq.
QString jobKey(const QString& servCardId, const QString& stageSeq, const QString& varSeq);

// The rows of an answer of the module. A job list's answer is three documents joined by
// "xmlseprator" (variations, stages, jobs), merged in that order; the others are one document. A
// piece that is missing or is not a document has no rows. statusCaptions names the account
// statuses "1" to "8".
core::Rows buildRows(Module module, QStringView answer, const QStringList& statusCaptions);
// The same from rows already read (the local database's).
core::Rows buildRows(Module module, const QList<core::Rows>& documents, const QStringList& statusCaptions);

// A job row has stage and variation numbers of 0; the others are stages and variations of that job.
bool isJobRow(const core::Row& row);

// "00" to "09" below ten rows, "1-n/n" from ten.
QString countLabel(int rows);

// Tabs, line feeds and runs of other white space as the list shows them in one line.
QString foldWhiteSpace(const QString& text);

// The caption of an account status "1" to "8"; "" for any other text.
QString accountCaption(const QString& status, const QStringList& statusCaptions);

// The columns of the list: one per layout entry, in order. A name the list does not know gives an
// empty column under its caption. "Stage #" and "Var #" show only under the "All Jobs" filter.
QList<widgets::Column> columnsFor(Module module, const Layout& layout, bool allJobs);

// How a row field is ordered.
enum class SortKind { Text, Number };
struct SortKey {
    QString field;
    SortKind kind;
};
SortKey sortKeyOf(const QString& field);

// Sorts stably by the field's key, so that rows with equal keys keep their order. Text sorts without
// regard to case; numbers and dates by value, rows without a value first when ascending.
void sortRows(core::Rows& rows, const QString& field, bool descending);

// The order every list is shown in at first: the latest next assignment first, rows without one
// after all dated rows, each group in its previous order.
void finalOrder(core::Rows& rows);

// The text of a job's compact cell: the visible fields of the compact layout, one a line.
QString compactText(const core::Row& row, const Layout& compact, bool allJobs);
// Rows with their compact cell written.
void writeCompactText(core::Rows& rows, const Layout& compact, bool allJobs);
// The number of lines a compact cell has.
int compactLines(const Layout& compact);

} // namespace joblist
