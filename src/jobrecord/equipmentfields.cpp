/*
 * Converts equipment items between the shapes the job record needs: server rows into grid rows,
 * form rows into a save list or a local item, and search choices into SQL text. The functions hold
 * no state between calls apart from constant tables, and none runs a query itself: the statements
 * are returned as text and the answers come in as rows. Column names tie them together, so a name
 * built by listRow or maintenanceRows must match the one that gridFields or maintenanceColumns
 * refers to. A form row is expected to carry dates as display text; check tests it, while
 * saveFields and localItem convert without testing.
 */
#include "jobrecord/equipmentfields.h"

#include "core/dates.h"
#include "editing/checks.h"
#include "remote/query.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace jobrecord::equipment {

namespace {

// An empty date stays empty and doesn't reach the formatter. localItem uses this year-first form;
// saveFields uses dayFirst below, which has the same rule for empty text.
QString storage(const QString& display) {
    return display.isEmpty() ? QString() : core::dateFormatYYMMDD(display);
}

QString dayFirst(const QString& display) {
    return display.isEmpty() ? QString() : core::dateFormatDDMMYY(display);
}

} // namespace

// Each run of white space, line breaks included, becomes one space, so a description of several
// lines fits one grid cell. Nothing is trimmed: a leading or trailing run leaves one space.
QString collapseWhiteSpace(const QString& text) {
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    QString out = text;
    return out.replace(runs, QStringLiteral(" "));
}

// Values are appended by position, so the order of the appends must follow the column list
// exactly: eight copied values, then the description, the worked-on mark and the last three. A
// column added in one place only would shift the values after it.
core::Row listRow(const core::Row& a) {
    // Built once and shared by all rows, so a long list doesn't carry a copy of the names per row.
    static const auto columns = std::make_shared<const QStringList>(QStringList{
        QStringLiteral("Product"), QStringLiteral("Location"), QStringLiteral("SerialNo"), QStringLiteral("AssetNo"),
        QStringLiteral("Qty"), QStringLiteral("Version"), QStringLiteral("Master"), QStringLiteral("Seq"),
        QStringLiteral("Description"), QStringLiteral("WorkedOn"), QStringLiteral("walkorder"), QStringLiteral("manuf"),
        QStringLiteral("equtype")});
    core::Row r(columns);
    for (const char16_t* c :
         {u"productid", u"location", u"serialnum", u"assetno", u"qty", u"version", u"master", u"seq"})
        r.appendValue(a.value(c));
    r.appendValue(collapseWhiteSpace(a.value(u"descrip")));
    // Case is ignored here, so "True" and "true" both show Yes. Anything else, an empty value
    // included, shows No.
    r.appendValue(a.value(u"workedon").compare(u"true", Qt::CaseInsensitive) == 0 ? QStringLiteral("Yes")
                                                                                  : QStringLiteral("No"));
    for (const char16_t* c : {u"walkorder", u"manuf", u"equtype"})
        r.appendValue(a.value(c));
    return r;
}

core::Rows listRows(const core::Rows& answer) {
    core::Rows rows;
    rows.reserve(answer.size());
    for (const core::Row& a : answer)
        rows.append(listRow(a));
    return rows;
}

// The numbers are positions in the caller's caption list, which has an order of its own. A
// position beyond the end of the list gives an empty caption, not an error, so a short or empty
// list is allowed. The second string of each entry is the column name in listRow's rows. Walk
// order is marked to sort as a number, since as text "10" would come before "2".
QList<editing::ListRecordTab::Field> gridFields(const QStringList& captions) {
    const auto c = [&](int i) { return captions.value(i); };
    return {{QStringLiteral("Product"), QStringLiteral("Product"), c(0)},
            {QStringLiteral("Location"), QStringLiteral("Location"), c(5)},
            {QStringLiteral("Serial No"), QStringLiteral("SerialNo"), c(8)},
            {QStringLiteral("Asset No"), QStringLiteral("AssetNo"), c(1)},
            {QStringLiteral("Qty"), QStringLiteral("Qty"), c(11)},
            {QStringLiteral("Version"), QStringLiteral("Version"), c(6)},
            {QStringLiteral("Master"), QStringLiteral("Master"), c(10)},
            {QStringLiteral("Description"), QStringLiteral("Description"), c(9), 90},
            {QStringLiteral("Worked On"), QStringLiteral("WorkedOn"), c(22)},
            {QStringLiteral("Walk Order"), QStringLiteral("walkorder"), QStringLiteral("Walk Order"), -1,
             widgets::Column::Sort::Number},
            {QStringLiteral("Manufacturer"), QStringLiteral("manuf"), QStringLiteral("Manufacturer")},
            {QStringLiteral("Equipment Type"), QStringLiteral("equtype"), QStringLiteral("Equipment Type")}};
}

// The cut is by position, Product to Description, so a field inserted before Description in
// gridFields would push Description out of this list. Passing no captions leaves the captions of
// these eight empty.
QList<editing::ListRecordTab::Field> compactFields() {
    // The compact list knows the first eight of the grid's names.
    return gridFields({}).mid(0, 8);
}

// Shortens a reading to at most the given number of decimals and leaves it as typed when there is
// nothing to cut. With two decimals "12.3456" becomes "12.34", while "12.5", "12." and "12" come
// back unchanged. With zero or negative decimals no text is touched, even one with a fraction.
QString trimCounter(const QString& text, int decimals) {
    if (decimals <= 0)
        return text;
    const qsizetype point = text.indexOf(u'.');
    if (point < 0 || point == text.size() - 1)
        return text;
    // Decimals are counted up to a second point, if there is one. With two decimals "1.2.345"
    // counts one place and is returned as it is, but "1.234.5" counts three, fails the pattern
    // below and becomes "0".
    const qsizetype next = text.indexOf(u'.', point + 1);
    const qsizetype places = (next < 0 ? text.size() : next) - point - 1;
    if (places <= decimals)
        return text;
    // Cut as decimal text, so that no whole part is too large and no digit is rounded.
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d*)\\.(\\d*)\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    // Both digit groups may be empty in the pattern, so a point with only spaces around it matches
    // too and has to be turned into "0" here.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return QStringLiteral("0");
    QString whole = m.captured(2);
    // The lookahead keeps the last digit: "007" becomes "7" and "000" becomes "0". A text such as
    // ".567" has no whole part at all and is given its zero next.
    whole.remove(QRegularExpression(QStringLiteral("^0+(?=\\d)")));
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString fraction = m.captured(3).left(decimals);
    // Zeros are stripped after the cut, so "1.2004" at three decimals gives "1.2", and "3.001" at
    // two loses its fraction and its point.
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    // A value cut down to nothing drops its minus: "-0.004" at two decimals gives "0", not "-0". A
    // plus sign is dropped in every case that reaches this point.
    const bool zero = whole == u"0" && fraction.isEmpty();
    return (m.captured(1) == u"-" && !zero ? QStringLiteral("-") : QString()) + whole +
           (fraction.isEmpty() ? QString() : u'.' + fraction);
}

// Reads a stored date in either order of its parts: "2024-03-05T00:00:00" and "05-03-2024" both
// give 5 March 2024. Blank text gives an empty result, and whatever can't be read as three dashed
// parts is left to core::dateFormat.
QString storedToDisplay(const QString& stored) {
    const QString date = stored.trimmed().left(10);
    if (date.isEmpty())
        return {};
    // A date written day first (as older saves of the installation date did) has its year last.
    static const QRegularExpression dayFirstForm(QStringLiteral("^\\d{1,2}-\\d{1,2}-\\d{4}"));
    const QString text = stored.trimmed().section(u'T', 0, 0);
    const QStringList parts = text.split(u'-');
    if (parts.size() != 3)
        return core::dateFormat(stored.trimmed());
    const bool yearLast = dayFirstForm.match(text).hasMatch();
    // A part that is not a plain number converts to 0, which makes the date invalid. So
    // "2024-03-05 10:00", whose last part still holds the time, takes the fallback on the next
    // line.
    const QDate day(parts[yearLast ? 2 : 0].toInt(), parts[1].toInt(), parts[yearLast ? 0 : 2].toInt());
    return day.isValid() ? core::displayDate(day) : core::dateFormat(stored.trimmed());
}

// Builds the columns of a save from the form row. The three kinds send the same columns in
// different orders, which is why two stretches are written out per kind; the exception is the two
// long texts at the end. The item sequence comes from the caller, not from the form.
remote::FieldList saveFields(const core::Row& f, const QString& itemSeq, Save kind, const QStringList& changed) {
    const auto v = [&](const char16_t* column) { return f.value(column); };
    const QString valid2 = dayFirst(v(u"valid2date"));
    const QString installed = dayFirst(v(u"installed"));
    remote::FieldList l;
    l.add(QStringLiteral("productid"), v(u"productid")).add(QStringLiteral("descrip"), v(u"descrip"));
    switch (kind) {
    case Save::New:
        l.add(QStringLiteral("fault"), v(u"fault"))
            .add(QStringLiteral("action"), v(u"action"))
            .add(QStringLiteral("manuf"), v(u"manuf"))
            .add(QStringLiteral("jobtype"), v(u"jobtype"));
        break;
    case Save::Existing:
        l.add(QStringLiteral("manuf"), v(u"manuf"))
            .add(QStringLiteral("fault"), v(u"fault"))
            .add(QStringLiteral("action"), v(u"action"))
            .add(QStringLiteral("jobtype"), v(u"jobtype"));
        break;
    case Save::ChecklistPage:
        l.add(QStringLiteral("manuf"), v(u"manuf"))
            .add(QStringLiteral("jobtype"), v(u"jobtype"))
            .add(QStringLiteral("fault"), v(u"fault"))
            .add(QStringLiteral("action"), v(u"action"));
        break;
    }
    // Common to all kinds, and placed between the two switches to hold its position in the order.
    l.add(QStringLiteral("servicecod"), v(u"servicecod"))
        .add(QStringLiteral("location"), v(u"location"))
        .add(QStringLiteral("serialnum"), v(u"serialnum"))
        .add(QStringLiteral("master"), v(u"master"))
        .add(QStringLiteral("model"), v(u"model"))
        .add(QStringLiteral("qty"), v(u"qty"))
        .add(QStringLiteral("counter2"), v(u"counter2"));
    switch (kind) {
    case Save::New:
        l.add(QStringLiteral("counter4"), v(u"counter4"))
            .add(QStringLiteral("itemseq"), itemSeq)
            .add(QStringLiteral("revision"), v(u"revision"))
            .add(QStringLiteral("valid2date"), valid2);
        break;
    case Save::Existing:
        l.add(QStringLiteral("itemseq"), itemSeq)
            .add(QStringLiteral("counter4"), v(u"counter4"))
            .add(QStringLiteral("revision"), v(u"revision"))
            .add(QStringLiteral("valid2date"), valid2);
        break;
    case Save::ChecklistPage:
        l.add(QStringLiteral("counter4"), v(u"counter4"))
            .add(QStringLiteral("revision"), v(u"revision"))
            .add(QStringLiteral("valid2date"), valid2)
            .add(QStringLiteral("itemseq"), itemSeq);
        break;
    }
    l.add(QStringLiteral("assetno"), v(u"assetno"))
        .add(QStringLiteral("installed"), installed)
        .add(QStringLiteral("workedon"), v(u"workedon") == u"true" ? QStringLiteral("true") : QStringLiteral("false"))
        .add(QStringLiteral("counter1"), v(u"counter1"))
        .add(QStringLiteral("counter3"), v(u"counter3"))
        .add(QStringLiteral("counter5"), v(u"counter5"))
        .add(QStringLiteral("version"), v(u"version"));
    for (const char16_t* text : {u"servdesc", u"comments"}) {
        const QString column = QString::fromUtf16(text);
        // A checklist page sends these two texts only when they are named in `changed`, so an
        // untouched one is left out of the save altogether. The other kinds send both, even when
        // empty.
        if (kind != Save::ChecklistPage || changed.contains(column))
            l.add(column, v(text));
    }
    return l;
}

// Returns the first objection found, or nothing when the form may be saved. The order decides
// which message the user sees: a form with no product and a bad date reports the product alone.
std::optional<QString> check(const core::Row& form) {
    if (form.value(u"productid").isEmpty())
        return noProductText;
    if (!editing::datesPass({form.value(u"valid2date"), form.value(u"installed")}))
        return badDateText;
    // The counters are readings: cut to their decimals as typed, yet a text that is no number is never sent.
    if (!editing::amountsPass({form.value(u"qty"), form.value(u"counter1"), form.value(u"counter2"),
                               form.value(u"counter3"), form.value(u"counter4"), form.value(u"counter5")}))
        return editing::invalidAmountText;
    return std::nullopt;
}

// Fills the device's copy of the item from the same form row that saveFields reads. The sequence
// and the job come from the caller, and the two dates are kept year first, unlike in the save
// list.
records::EquipmentItem localItem(const core::Row& f, qint64 seq, records::JobId job) {
    records::EquipmentItem e;
    e.seq = seq;
    e.job = job;
    e.assetNo = f.value(u"assetno");
    e.installed = storage(f.value(u"installed"));
    e.comments = f.value(u"comments");
    e.counter1 = f.value(u"counter1");
    e.counter2 = f.value(u"counter2");
    e.counter3 = f.value(u"counter3");
    e.counter4 = f.value(u"counter4");
    e.counter5 = f.value(u"counter5");
    e.description = f.value(u"descrip");
    e.manufacturer = f.value(u"manuf");
    e.model = f.value(u"model");
    e.productId = f.value(u"productid");
    e.qty = f.value(u"qty");
    e.serialNum = f.value(u"serialnum");
    e.serviceRequested = f.value(u"servdesc");
    e.jobType = f.value(u"jobtype");
    e.location = f.value(u"location");
    e.master = f.value(u"master");
    e.revision = f.value(u"revision");
    e.serviceCode = f.value(u"servicecod");
    e.valid2Date = storage(f.value(u"valid2date"));
    e.version = f.value(u"version");
    // Reduced to the two words "true" and "false", so an empty or unexpected value is stored as
    // "false".
    e.workedOn = f.value(u"workedon") == u"true" ? QStringLiteral("true") : QStringLiteral("false");
    e.fault = f.value(u"fault");
    e.action = f.value(u"action");
    return e;
}

// The setting decides how a line's description is made from the maintained item. With product
// "Pump" and details "Basement", "1" gives "Pump", "2" gives "Pump Basement" and "3" gives
// "Basement". Any other setting, an empty one included, keeps the current description.
QString maintainedDescription(const QString& itemdescrip, const QString& productDescription, const QString& details,
                              const QString& current) {
    const QString how = itemdescrip.trimmed();
    if (how == u"1")
        return productDescription;
    if (how == u"2")
        return productDescription + u' ' + details;
    if (how == u"3")
        return details;
    return current;
}

// As in listRow, values go in by position and must follow the column list. Itemseq is carried in
// the row although maintenanceColumns has no column for it.
core::Rows maintenanceRows(const core::Rows& answer) {
    static const auto columns = std::make_shared<const QStringList>(QStringList{
        QStringLiteral("ProductID"), QStringLiteral("SerialNum"), QStringLiteral("Itemseq"), QStringLiteral("AssetNO"),
        QStringLiteral("Master"), QStringLiteral("Version"), QStringLiteral("Description"), QStringLiteral("Model")});
    core::Rows rows;
    for (const core::Row& a : answer) {
        core::Row r(columns);
        for (const char16_t* c : {u"productid", u"serialnum", u"itemseq", u"assetno", u"master", u"version"})
            r.appendValue(a.value(c));
        // Only the first line of the details is shown. The second cut removes the carriage return
        // left by a Windows line end: "Pump\r\nRoom" becomes "Pump\r" and then "Pump".
        r.appendValue(a.value(u"details").section(u'\n', 0, 0).section(u'\r', 0, 0));
        r.appendValue(a.value(u"model"));
        rows.append(r);
    }
    return rows;
}

// The layout decides the order, the captions and which columns show; the table only translates its
// names into the row's column names. An entry whose name is not in the table is skipped, while one
// hidden in the layout is still returned, marked not visible.
QList<widgets::Column> maintenanceColumns(const core::Layout& layout) {
    static const std::pair<const char16_t*, const char16_t*> names[] = {
        {u"Serial #", u"SerialNum"},     {u"Product ID", u"ProductID"},
        {u"Asset #", u"AssetNO"},        {u"Model", u"Model"},
        {u"Master Serial #", u"Master"}, {u"Version", u"Version"},
        {u"Description", u"Description"}};
    QList<widgets::Column> columns;
    for (const core::LayoutEntry& entry : layout) {
        const QString name = entry.name();
        const auto it =
            std::find_if(std::begin(names), std::end(names), [&](const auto& n) { return name == n.first; });
        if (it == std::end(names))
            continue;
        widgets::Column c;
        c.field = QString::fromUtf16(it->second);
        // A layout entry without a caption is headed by its own name.
        c.caption = entry.caption().isEmpty() ? name : entry.caption();
        c.visible = entry.shownInGrid();
        columns.append(c);
    }
    return columns;
}

// Lists a job's items, narrowed and sorted when a search column is given. The left join keeps
// items that have no maintained record; their walk order and type are then null. An unknown or
// empty column gives the whole list, without an order.
QString listStatement(qint64 job, const QString& searchColumn, const QString& text) {
    // The walk order and the equipment type are the maintained item's.
    QString sql = QStringLiteral("select e.seq, e.productid, e.location, e.serialnum, e.assetno, e.qty, e.version, "
                                 "e.master, m.walkorder, e.descrip, e.workedon, e.manuf, m.equtype from SevItems e "
                                 "left join maindetl m on m.itemseq = e.itemseq where e.ServCardID = %1")
                      .arg(job);
    // The column comes from the fixed list of the search choices, never from the user.
    const auto& choices = searchChoices();
    // The first choice is skipped because its column is empty: an empty searchColumn would
    // otherwise count as known and produce a condition on no column.
    const bool known =
        std::any_of(choices.begin() + 1, choices.end(), [&](const auto& c) { return c.second == searchColumn; });
    // Column and text go in with one arg call, after the job number is already in place. A search
    // for "12" becomes "%12%", which a later arg call on the same string would take for a
    // placeholder.
    if (known)
        sql += QStringLiteral(" and e.%1 like %2 order by e.%1").arg(searchColumn, remote::quoted(u'%' + text + u'%'));
    return sql;
}

// The item columns keep the names under which saveFields and localItem read a form row, so
// renaming one here affects both. The left join returns the line even when it has no maintained
// item.
QString lineStatement(qint64 seq) {
    return QStringLiteral(
               "select s.productid, s.itemseq, s.installed, s.descrip, cast(equiphist(s.seq) as memo) as eqhist, "
               "m.walkorder, s.location, s.serialnum, s.master, s.assetno, s.qty, s.workedon, s.manuf, s.model, "
               "s.jobtype, servicecod, s.revision, s.version, s.valid2date, counter1, counter2, counter3, counter4, "
               "counter5, servdesc, s.comments, fault, action from SevItems s left join maindetl m on "
               "m.itemseq = s.itemseq where s.seq = %1")
        .arg(seq);
}

// The left join keeps the maintained item when its product is not found; the product's description
// is then null.
QString maintenanceDetailStatement(qint64 itemSeq) {
    return QStringLiteral("select m.*, j.descrip from maindetl m left join product j on j.productid = m.productid "
                          "where m.itemseq = %1")
        .arg(itemSeq);
}

// The placeholder must stay first, since listStatement skips the first entry by position. Each
// other entry's second string is put into the SQL as a column of SevItems, so a new choice needs a
// real column name there.
const QList<std::pair<QString, QString>>& searchChoices() {
    static const QList<std::pair<QString, QString>> choices = {
        {QStringLiteral("Select"), QString()},
        {QStringLiteral("Asset"), QStringLiteral("assetno")},
        {QStringLiteral("Location"), QStringLiteral("location")},
        {QStringLiteral("Master Serial"), QStringLiteral("master")},
        {QStringLiteral("Productid"), QStringLiteral("productid")},
        {QStringLiteral("Serial"), QStringLiteral("serialnum")}};
    return choices;
}

} // namespace jobrecord::equipment
