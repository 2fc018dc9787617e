/*
 * Turns a stored layout into grid columns, puts list rows in order and writes the text of the
 * compact list's cell. Layout names are translated to row fields by fixed tables, one per kind of
 * list and a separate one for the compact cell. sortKeyOf() decides which field a column sorts by
 * and whether as number or text; both columnsFor() and sortRows() ask it, so the grid and the row
 * sorting follow the same rule. The sorting and compact functions look up column positions once in
 * the first row, which requires that the rows of a list share their columns.
 */
#include "joblist/listrows.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace joblist {

namespace {

// Lists sort and order by these; a row whose key is empty has no value.
double numberOf(const QString& text, bool* ok) {
    // The flag, not the returned 0, tells the caller that there is no value, so an empty cell
    // stays distinct from a real zero.
    if (text.isEmpty()) {
        *ok = false;
        return 0;
    }
    // Date keys and ids are plain digits: read directly, as the general number reading is slow on
    // thousands of rows. Up to 15 digits the value is exact, as the general reading gives it.
    if (text.size() <= 15) {
        qint64 value = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits) {
            *ok = true;
            return double(value);
        }
    }
    // Text that is no number clears the flag here too and is then ordered like an empty cell.
    return text.toDouble(ok);
}

} // namespace

namespace {

// Pairs the name a layout uses with the row field that carries the value.
struct Mapping {
    const char16_t* name;
    const char16_t* field;
};

// Names are compared exactly, case included, so the left side has to stay as the layouts write it.
// StageSeq and VarSeq hold the stage and variation numbers; the record keys sit in Stage_Seq and
// Var_Seq, which are not offered as columns here.
constexpr Mapping jobMapping[] = {{u"Job Name", u"JobName"},
                                  {u"JobNo", u"JobNo"},
                                  {u"Job #", u"ServiceCardID"},
                                  {u"Job Date", u"JobDate"},
                                  {u"Site Sub", u"SiteSub"},
                                  {u"Work Phone", u"WorkPhone"},
                                  {u"Status Code", u"StatusCode"},
                                  {u"Department", u"Department"},
                                  {u"Company", u"Company"},
                                  {u"Priority", u"Priority"},
                                  {u"Contact", u"Contact"},
                                  {u"Phone", u"Phone"},
                                  {u"Mobile", u"Mobile"},
                                  {u"Quote", u"Quote"},
                                  {u"Employee", u"EmployeeID"},
                                  {u"Job Type", u"jobType"},
                                  {u"Date Received", u"Received"},
                                  {u"Next Assignment", u"ass_date"},
                                  {u"Service Requested", u"servreques"},
                                  {u"Customer ID", u"customerid"},
                                  {u"Status", u"Status"},
                                  {u"Billing Customer", u"Billcust"},
                                  {u"Other 2", u"Other2"},
                                  {u"Site ID", u"SiteID"},
                                  {u"Site Adress", u"Billing"},
                                  {u"Cost %", u"StageCost"},
                                  {u"Customer Ref", u"CustRef"},
                                  {u"Stage #", u"StageSeq"},
                                  {u"Var #", u"VarSeq"}};

// JobNo is filled from servcardid in assignment rows, unlike in job rows, where it comes from
// jobno.
constexpr Mapping assignmentMapping[] = {{u"Job no", u"JobNo"},        {u"Employee", u"Employee"},
                                         {u"Date", u"JobDate"},        {u"Duration", u"Duration"},
                                         {u"Completed", u"Completed"}, {u"Stage", u"StageSeq"},
                                         {u"Var No", u"VarSeq"},       {u"Company", u"Company"},
                                         {u"Contact", u"Contact"},     {u"Site Suburb", u"Site_Suburb"},
                                         {u"Job Type", u"Job_Type"},   {u"Mobile", u"Mobile"},
                                         {u"Phone", u"Phone"},         {u"Work Phone", u"Work_Phone"}};

constexpr Mapping taskMapping[] = {{u"Job No", u"JobNo"},      {u"Employee", u"Employee"}, {u"Customer", u"Customer"},
                                   {u"Subject", u"Subject"},   {u"Note", u"Note"},         {u"Comments", u"Comments"},
                                   {u"Date", u"Date"},         {u"Due", u"Due"},           {u"Completed", u"Completed"},
                                   {u"Priority", u"Priority"}, {u"Task No", u"Seq"}};

// An empty result means an unknown name: columnsFor() then falls back to the entry's own column,
// and the compact text leaves the entry out.
template <size_t N> QString mapped(const Mapping (&table)[N], const QString& name) {
    for (const Mapping& m : table)
        if (name == QStringView(m.name))
            return QString::fromUtf16(m.field);
    return {};
}

QString fieldFor(Module module, const QString& name, bool allJobs) {
    switch (module) {
    case Module::Assignments:
        return mapped(assignmentMapping, name);
    case Module::Tasks:
        return mapped(taskMapping, name);
    case Module::Jobs:
    case Module::Quotes:
        break;
    }
    // Outside the all-jobs list these two names are treated as unknown, which leaves their columns
    // without values.
    if (!allJobs && (name == u"Stage #" || name == u"Var #"))
        return {};
    return mapped(jobMapping, name);
}

} // namespace

// Entries keep their layout order, and hidden ones still get a column with visible off, so the
// result has one column per entry plus the compact one.
QList<widgets::Column> columnsFor(Module module, const Layout& layout, bool allJobs) {
    QList<widgets::Column> columns;
    for (const LayoutEntry& entry : layout) {
        widgets::Column c;
        const QString name = entry.name();
        c.field = fieldFor(module, name, allJobs);
        if (c.field.isEmpty())
            c.field = entry.column; // no row carries it: the column stays empty
        const QString caption = entry.caption();
        c.caption = caption.isEmpty() ? name : caption;
        c.visible = entry.shownInGrid();
        if (name == u"Next Assignment" && caption.isEmpty() && module != Module::Assignments && module != Module::Tasks)
            c.width = 150;
        // A column can show one field and sort by another: JobDate shows 05-Mar  09:07 but sorts
        // by dts, which is 202403050907 for that time in 2024.
        const SortKey key = sortKeyOf(c.field);
        c.sortField = key.field;
        c.sort = key.kind == SortKind::Number ? widgets::Column::Sort::Number : widgets::Column::Sort::Text;
        // Only columns that sort by their own number are aligned right; date columns sort by
        // another field and keep the default alignment.
        if (key.kind == SortKind::Number && key.field == c.field)
            c.align = Qt::AlignRight | Qt::AlignVCenter;
        columns.append(c);
    }
    // The compact list's one column, shown only there.
    widgets::Column compact;
    compact.field = field::compact;
    compact.caption = QObject::tr("Jobs");
    compact.visible = false;
    columns.append(compact);
    return columns;
}

SortKey sortKeyOf(const QString& f) {
    // The shown dates begin with the day, so as text 05-Mar would come before 28-Feb; the paired
    // fields hold digits from year down to minute.
    static const QHash<QString, QString> dateKeys = {{QStringLiteral("JobDate"), QStringLiteral("dts")},
                                                     {QStringLiteral("ass_date"), QStringLiteral("assdate_sort")},
                                                     {QStringLiteral("Completed"), QStringLiteral("Comp")},
                                                     {QStringLiteral("Date"), QStringLiteral("DTT")},
                                                     {QStringLiteral("Due"), QStringLiteral("Duu")},
                                                     {QStringLiteral("Received"), QStringLiteral("Rec")}};
    // As text, 10 would come before 9, so these fields are compared by value.
    static const QSet<QString> numbers = {
        QStringLiteral("ServiceCardID"), QStringLiteral("JobNo"),     QStringLiteral("Seq"),
        QStringLiteral("StageSeq"),      QStringLiteral("VarSeq"),    QStringLiteral("Stage_Seq"),
        QStringLiteral("Var_Seq"),       QStringLiteral("StageCost"), QStringLiteral("Duration"),
        QStringLiteral("Stage"),         QStringLiteral("Varno")};
    if (const auto date = dateKeys.constFind(f); date != dateKeys.cend())
        return {*date, SortKind::Number};
    if (numbers.contains(f))
        return {f, SortKind::Number};
    return {f, SortKind::Text};
}

// Orders the rows by the sort key of the given field, and leaves them as they are when the list is
// empty or its rows lack that key.
void sortRows(core::Rows& rows, const QString& f, bool descending) {
    const SortKey key = sortKeyOf(f);
    const int column = rows.isEmpty() ? -1 : int(rows.first().columns().indexOf(key.field));
    if (column < 0)
        return;
    // The key of each row is worked out once, not at each comparison, and index leads back to the
    // row to move.
    struct Item {
        double number = 0;
        bool hasNumber = false;
        QString text;
        int index = 0;
    };
    std::vector<Item> items(static_cast<size_t>(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        Item& item = items[static_cast<size_t>(i)];
        item.index = i;
        const QString value = rows[i].valueAt(column);
        if (key.kind == SortKind::Number)
            item.number = numberOf(value, &item.hasNumber);
        else
            item.text = value.toCaseFolded();
    }
    // Text keys were case folded above, so capitals do not affect the order.
    const auto less = [&](const Item& a, const Item& b) {
        if (key.kind == SortKind::Text)
            return a.text < b.text;
        if (a.hasNumber != b.hasNumber)
            return !a.hasNumber; // no value sorts first
        return a.number < b.number;
    };
    // Descending swaps the arguments instead of reversing the result, so rows with equal keys keep
    // their incoming order both ways. Rows without a number then come last.
    std::stable_sort(items.begin(), items.end(),
                     [&](const Item& a, const Item& b) { return descending ? less(b, a) : less(a, b); });
    core::Rows sorted;
    sorted.reserve(rows.size());
    // Each index occurs once in items, so no row is moved from twice.
    for (const Item& item : items)
        sorted.append(std::move(rows[item.index]));
    rows = std::move(sorted);
}

// Puts the latest next assignment first and rows without one at the end. With the keys
// 202403050907, empty and 202404010800, the third row comes first, then the first, then the
// second.
void finalOrder(core::Rows& rows) {
    const int column = rows.isEmpty() ? -1 : int(rows.first().columns().indexOf(QStringLiteral("assdate_sort")));
    if (column < 0)
        return;
    std::vector<std::pair<double, int>> keys;
    keys.reserve(static_cast<size_t>(rows.size()));
    // Kept apart from the sorted keys, so undated rows stay in their incoming order.
    std::vector<int> undated;
    for (int i = 0; i < rows.size(); ++i) {
        bool ok = false;
        const double key = numberOf(rows[i].valueAt(column), &ok);
        if (ok)
            keys.emplace_back(key, i);
        else
            undated.push_back(i);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    core::Rows ordered;
    ordered.reserve(rows.size());
    for (const auto& k : keys)
        ordered.append(std::move(rows[k.second]));
    for (int i : undated)
        ordered.append(std::move(rows[i]));
    rows = std::move(ordered);
}

namespace {

// Separate from the job table because the names differ in places: here the received date is called
// Received, there Date Received.
constexpr Mapping compactMapping[] = {
    {u"Priority", u"Priority"},      {u"Department", u"Department"},   {u"Job Name", u"JobName"},
    {u"Job #", u"ServiceCardID"},    {u"Job Date", u"JobDate"},        {u"Company", u"Company"},
    {u"Contact", u"Contact"},        {u"Site Sub", u"SiteSub"},        {u"Phone", u"Phone"},
    {u"Work Phone", u"WorkPhone"},   {u"Mobile", u"Mobile"},           {u"Quote", u"Quote"},
    {u"Status Code", u"StatusCode"}, {u"Employee", u"EmployeeID"},     {u"Job Type", u"jobType"},
    {u"Received", u"Received"},      {u"Next Assignment", u"ass_date"}};

} // namespace

// Builds the cell for a single row, one field per line in layout order.
QString compactText(const core::Row& row, const Layout& compact, bool allJobs) {
    QString text;
    for (const LayoutEntry& entry : compact) {
        if (!entry.shownInCompact())
            continue;
        const QString f = mapped(compactMapping, entry.name());
        if (!f.isEmpty())
            text += row.value(f) + u'\n';
    }
    if (allJobs)
        text += row.value(field::stageNo) + u'\n' + row.value(field::varNo) + u'\n';
    // Just the last line break goes. An empty field keeps its line, so the values A and empty give
    // A followed by one break.
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Fills the compact cell of a whole list with the same lines that compactText() gives for one row.
// It does nothing when the rows have no compact column, so the order of calls is rows first, then
// this.
void writeCompactText(core::Rows& rows, const Layout& compact, bool allJobs) {
    if (rows.isEmpty())
        return;
    // Rows of one list share their columns: the fields of the cell are found once.
    const QStringList& names = rows.first().columns();
    const int column = int(names.indexOf(field::compact));
    if (column < 0)
        return;
    QList<int> picks;
    for (const LayoutEntry& entry : compact) {
        const QString f = entry.shownInCompact() ? mapped(compactMapping, entry.name()) : QString();
        if (!f.isEmpty())
            picks.append(int(names.indexOf(f)));
    }
    if (allJobs)
        picks << int(names.indexOf(field::stageNo)) << int(names.indexOf(field::varNo));
    for (core::Row& row : rows) {
        QString text;
        for (int i = 0; i < picks.size(); ++i) {
            // The break goes between fields, so nothing has to be cut off at the end.
            if (i > 0)
                text += u'\n';
            text += row.valueAt(picks[i]);
        }
        row.setValueAt(column, text);
    }
}

// Counts the marked entries of the layout; the stage and variation lines added for all jobs are
// not part of this number.
int compactLines(const Layout& compact) {
    int lines = 0;
    for (const LayoutEntry& entry : compact)
        lines += entry.shownInCompact() ? 1 : 0;
    return lines;
}

} // namespace joblist
