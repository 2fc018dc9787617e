#include "sync/writer.h"

#include "sync/tables.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <optional>

namespace synchro {

namespace {

// How much of the answer the parser is given at a time, in characters.
constexpr qsizetype kSlice = 1 << 18;

QString quoted(const QString& name) {
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

// The columns of a table, as a read of all of them names them: nothing needs to run. None when the
// table is missing.
QStringList columnsOf(db::Connection& connection, const QString& table) {
    QStringList names;
    try {
        db::Statement read(connection, QStringLiteral("SELECT * FROM %1").arg(quoted(table)));
        for (int i = 0; i < read.columnCount(); ++i)
            names.append(read.columnName(i));
    } catch (const db::Error& error) {
        if (error.message().startsWith(u"no such table"))
            return {};
        throw;
    }
    return names;
}

// The tables among these that hold rows: emptying an empty table would still rewrite its pages.
QSet<QString> withRows(db::Connection& connection, const QStringList& tables) {
    QStringList probes;
    for (const QString& table : tables)
        probes.append(QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(quoted(table)));
    db::Statement& read = connection.prepared(QStringLiteral("SELECT ") + probes.join(u", "));
    read.bind({});
    QSet<QString> filled;
    if (read.step()) {
        for (int i = 0; i < tables.size(); ++i) {
            if (read.text(i) == u"1")
                filled.insert(tables[i]);
        }
    }
    read.reset();
    return filled;
}

// A table's columns, in their order, and their places by the name in lower case.
struct Columns {
    QStringList names;
    QHash<QString, int> byName;

    explicit Columns(QStringList list = {}) : names(std::move(list)) {
        for (int i = 0; i < names.size(); ++i)
            byName.insert(names[i].toLower(), i);
    }
    bool has(const QString& name) const { return byName.contains(name.toLower()); }
    int append(const QString& name) {
        names.append(name);
        byName.insert(name.toLower(), int(names.size() - 1));
        return int(names.size() - 1);
    }
};

// Reading a wide table's columns costs more than the rest of a small download: the columns of the schema
// last written into are kept, for as long as that connection sees that version of its schema (every
// change of a schema gives it a new version; undoing the change brings the old one back).
struct Schema {
    quint64 connection = 0;
    qint64 version = -1;
    bool operator==(const Schema&) const = default;
};

struct KnownColumns {
    Schema schema;
    QHash<QString, Columns> tables; // by the table's name in lower case
};

KnownColumns& lastKnown() {
    static KnownColumns known;
    return known;
}

Schema schemaOf(db::Connection& connection) {
    db::Statement& read = connection.prepared(QStringLiteral("PRAGMA schema_version"));
    read.bind({});
    const Schema schema{connection.serial(), read.step() ? read.text(0).toLongLong() : -1};
    read.reset();
    return schema;
}

struct Addition {
    const char* table;
    const char* probe;
    QList<std::pair<const char*, const char*>> columns; // table, "name type"
};

// Columns that older templates lack, added when the table's turn comes; each group by its probe.
const QList<Addition>& additions() {
    static const QList<Addition> list{
        {"ServCard", "Servreques1", {{"ServCard", "Servreques1 text"}}},
        {"Stages", "customerid", {{"Stages", "customerid text"}}},
        {"Variatio", "customerid", {{"Variatio", "customerid text"}}},
        {"Time",
         "lat_s",
         {{"Time", "lat_s text"},
          {"Time", "long_s text"},
          {"Time", "lat_e text"},
          {"Time", "long_e text"},
          {"QuickTime", "TravelTolat_S text"},
          {"QuickTime", "TravelTolong_S text"},
          {"QuickTime", "OnSitelat_S text"},
          {"QuickTime", "OnSitelong_S text"},
          {"QuickTime", "TravelFromlat_S text"},
          {"QuickTime", "TravelFromlong_S text"}}},
        {"Time", "esiseq", {{"Time", "esiseq text"}}},
        {"SevDetl", "location", {{"SevDetl", "location text"}}},
        {"SevDetl", "supplier", {{"SevDetl", "supplier text"}}},
        {"SevDetl", "orderno", {{"SevDetl", "orderno text"}}},
        {"SevDetl", "orseq", {{"SevDetl", "orseq text"}}},
        {"SevDetl", "esiseq", {{"SevDetl", "esiseq text"}}},
        {"SevItems", "walkorder", {{"SevItems", "walkorder text"}}},
        {"SevItems", "eqhist", {{"SevItems", "eqhist text"}}},
        {"SevItems", "installed", {{"SevItems", "installed text"}}},
        {"Customer", "markup", {{"Customer", "markup text"}, {"Customer", "discmarkup text"}}},
        {"Customer",
         "email",
         {{"Customer", "billcust text"},
          {"Customer", "email text"},
          {"Customer", "status text"},
          {"Customer", "sitesub text"}}},
        {"Product", "taxcode", {{"Product", "taxcode text"}}},
        {"Code", "prylabtype", {{"Code", "prylabtype text"}}},
        {"Code", "ohns", {{"Code", "ohns text"}}},
        {"JobDocument", "seq", {{"JobDocument", "seq numeric"}}},
        {"JobDocument", "linkkey", {{"JobDocument", "linkkey text"}}},
        {"JobDocument", "size", {{"JobDocument", "size text"}}},
        {"JobDocument", "hasChanged", {{"JobDocument", "hasChanged text"}}},
        {"JobDocument", "doctype", {{"JobDocument", "doctype text"}}},
    };
    return list;
}

QString progressText(const QString& table) {
    static const QHash<QString, QString> texts{
        {QStringLiteral("ServCard"), QStringLiteral("Syncing Jobs")},
        {QStringLiteral("Stages"), QStringLiteral("Syncing Jobs")},
        {QStringLiteral("Variatio"), QStringLiteral("Syncing Jobs")},
        {QStringLiteral("Daily"), QStringLiteral("Syncing Tasks")},
        {QStringLiteral("Time"), QStringLiteral("Syncing Time")},
        {QStringLiteral("SevDetl"), QStringLiteral("Syncing Parts")},
        {QStringLiteral("SevItems"), QStringLiteral("Syncing Equipments")},
        {QStringLiteral("Assignment"), QStringLiteral("Syncing Assignment")},
        {QStringLiteral("Customer"), QStringLiteral("Syncing Customer")},
        {QStringLiteral("Product"), QStringLiteral("Syncing Products")},
        {QStringLiteral("SevChkList"), QStringLiteral("Syncing CheckLists")},
    };
    return texts.value(table);
}

// Tables that hold the server's rows as it sends them: a company's server names their columns itself.
bool takesServerColumns(const QString& table) {
    return table == u"Questions" || table == u"Ordet";
}

// A column that the server names is added only under a plain name: letters, digits and underscores,
// not starting with a digit.
bool plainColumnName(QStringView name) {
    if (name.isEmpty() || name.size() > 64 || name.front().isDigit())
        return false;
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
    });
}

// One table that rows of the answer go into.
struct Target {
    QString table;
    Columns columns;
    QString verb;
    // One prepared insert per set of columns that rows of the answer name, in their order: rows leave out
    // their empty columns, and the rows of one table mostly name the same ones.
    QHash<QByteArray, std::shared_ptr<db::Statement>> inserts;
    int dateColumn = -1; // cut at its first "+"
    int seqColumn = -1;  // documents: a seq that a waiting document holds is skipped
    QList<int> linkKeys; // a row's stage, variation, assignment and equipment item: none is 0, never NULL
    QString progress;
    bool open = false;     // takes whatever columns the server sends, adding those it lacks
    QStringList lastNames; // the previous row's element names, which the next row mostly repeats
    QList<int> lastIndexes;
};

} // namespace

QString shortReason(const QString& message) {
    QString text = message;
    const qsizetype first = text.indexOf(u':');
    if (first < 0)
        return text;
    text.remove(first, 1);
    const qsizetype second = text.indexOf(u':', first);
    return second < 0 ? text : text.left(second);
}

struct DownloadWriter::State {
    db::Connection& connection;
    QString answer;
    bool withReference = false;
    bool emptyOnly = false;
    std::optional<qint64> sentDocument;
    Progress progress;

    enum class Phase { Setup, Rows, Done } phase = Phase::Setup;
    WriteResult result;
    std::optional<db::Transaction> transaction;

    qsizetype fed = 0;
    QXmlStreamReader reader;

    QHash<QString, Columns> known;   // the columns of each table, by its name in lower case
    bool schemaChanged = false;      // by this write, before its rows
    QHash<QString, Target*> targets; // by element name
    std::vector<std::unique_ptr<Target>> owned;
    QSet<qint64> keptDocuments;
    QString shownProgress;
    QString lastSync;

    // The element being read: depth 1 the root, 2 a row, 3 a column.
    int depth = 0;
    Target* row = nullptr;
    QString rowName;
    int cellIndex = 0;
    int column = -1;
    QString cell;
    QList<int> present;              // the row's columns, in the order of its elements
    db::Values cells;                // their values, in the same order
    std::vector<int> seen;           // column -> place in present, -1 when the row has not named it
    QHash<QString, QString> special; // children of Sync and Error

    State(db::Connection& c) : connection(c) {}

    // Read when the table's turn first comes, unless the schema is the one last written into.
    Columns& columns(const QString& table) {
        auto found = known.find(table.toLower());
        if (found == known.end())
            found = known.insert(table.toLower(), Columns(columnsOf(connection, table)));
        return *found;
    }

    void fail(WriteResult::Kind kind, const QString& message) {
        transaction.reset(); // rolls back
        result = {kind, message};
        phase = Phase::Done;
    }

    void exec(const QString& sql) {
        db::Statement statement(connection, sql);
        statement.run();
    }

    void setup();
    void prepareTargets();
    void addMissingColumns();
    void readSome(int budgetMs);
    void startRow(QStringView name);
    void startColumn(QStringView name);
    int addColumn(Target& target, QStringView name);
    void endColumn();
    void endRow();
    db::Statement& insertFor(Target& target);
    void finish();
    bool feed();
};

void DownloadWriter::State::setup() {
    // Compacting needs the database to itself, so it comes before the transaction. A file without free
    // pages is compact already.
    db::Statement& freePages = connection.prepared(QStringLiteral("PRAGMA freelist_count"));
    freePages.bind({});
    const bool loose = freePages.step() && freePages.text(0).toLongLong() > 0;
    freePages.reset();
    if (loose)
        connection.exec(QStringLiteral("VACUUM"));
    transaction.emplace(connection);
    if (!emptyOnly && tables::rowsWaiting(connection)) {
        fail(WriteResult::Kind::Failed, QStringLiteral("the changes made on this device have not been uploaded yet"));
        return;
    }
    const QList<std::pair<QString, QString>> created{
        {QStringLiteral("EmpGroup"), QStringLiteral("CREATE TABLE EmpGroup(EmployeeID text, Groups text, name text)")},
        {QStringLiteral("CheckList"),
         QStringLiteral("CREATE TABLE CheckList(ChkListID text, Descrip text, Notes text, Required text, "
                        "ResultGrp text, seq int, sortseq int)")},
        {QStringLiteral("Chklgrp"),
         QStringLiteral("CREATE TABLE Chklgrp(ChkListID text, Groups text, seq int, sortseq int)")}};
    const Schema schema = schemaOf(connection);
    if (lastKnown().schema == schema)
        known = lastKnown().tables;
    for (const auto& [table, statement] : created) {
        if (columns(table).names.isEmpty()) {
            exec(statement);
            columns(table) = Columns(columnsOf(connection, table));
            schemaChanged = true;
        }
    }
    const QStringList& list = tables::replaced(withReference);
    const QSet<QString> filled = withRows(
        connection,
        QStringList{QStringLiteral("Payment"), QStringLiteral("QuickTime"), QStringLiteral("Signature")} + list);
    if (filled.contains(QStringLiteral("Payment")))
        exec(QStringLiteral("DELETE FROM Payment"));
    if (filled.contains(QStringLiteral("QuickTime")))
        exec(QStringLiteral("DELETE FROM QuickTime WHERE servcardid < 0"));
    if (filled.contains(QStringLiteral("Signature")))
        exec(QStringLiteral("DELETE FROM Signature"));
    for (const QString& table : list) {
        if (!filled.contains(table))
            continue;
        if (table == u"JobDocument") {
            db::Statement documents(connection, QStringLiteral("DELETE FROM JobDocument WHERE NOT %1 OR seq = ?")
                                                    .arg(QString::fromUtf16(tables::kPendingDocument)));
            documents.run({sentDocument ? db::Value(*sentDocument) : db::Value()});
        } else
            exec(QStringLiteral("DELETE FROM %1").arg(quoted(table)));
    }
    if (emptyOnly) {
        // The customers' changes went up with the rows; they must not travel again.
        exec(QStringLiteral("UPDATE Customer SET userAction = NULL WHERE userAction IS NOT NULL"));
        finish();
        return;
    }
    db::Statement kept(connection, QStringLiteral("SELECT seq FROM JobDocument"));
    kept.bind({});
    while (kept.step())
        keptDocuments.insert(kept.text(0).toLongLong());
    addMissingColumns();
    prepareTargets();
    // Columns added here may yet be undone with the write, and a later change could reach the same version
    // number: they are kept only for a schema that this write found and left as it was.
    lastKnown() = schemaChanged ? KnownColumns{} : KnownColumns{schema, known};
    phase = Phase::Rows;
}

void DownloadWriter::State::addMissingColumns() {
    const QStringList& list = tables::replaced(withReference);
    for (const Addition& addition : additions()) {
        const QString table = QString::fromLatin1(addition.table);
        if (!list.contains(table) || columns(table).has(QString::fromLatin1(addition.probe)))
            continue;
        for (const auto& [into, definition] : addition.columns) {
            const QString intoTable = QString::fromLatin1(into);
            const QString name = QString::fromLatin1(definition).section(u' ', 0, 0);
            if (columns(intoTable).has(name))
                continue;
            exec(QStringLiteral("ALTER TABLE %1 ADD %2").arg(quoted(intoTable), QString::fromLatin1(definition)));
            columns(intoTable).append(name);
            schemaChanged = true;
        }
    }
}

void DownloadWriter::State::prepareTargets() {
    QList<std::pair<QString, QString>> sources; // element, table
    for (const QString& table : tables::replaced(withReference))
        sources.append({table == u"JobDocument" ? QStringLiteral("Documents") : table, table});
    sources.append({QStringLiteral("Signature"), QStringLiteral("Signature")});
    for (const auto& [element, table] : sources) {
        auto target = std::make_unique<Target>();
        target->table = table;
        target->columns = columns(table);
        if (table == u"ServCard" || table == u"Time")
            target->dateColumn = target->columns.byName.value(QStringLiteral("date"), -1);
        if (table == u"JobDocument")
            target->seqColumn = target->columns.byName.value(QStringLiteral("seq"), -1);
        // A server leaves a key out, or empty, where a row belongs to none: every reader asks for 0.
        for (const char* key : {"stageseq", "varseq", "asgseq", "equipseq"}) {
            const int place = target->columns.byName.value(QString::fromLatin1(key), -1);
            if (place >= 0)
                target->linkKeys.append(place);
        }
        // A customer that is already there (the same key twice) is skipped, not an error.
        target->verb = table == u"Customer" ? QStringLiteral("INSERT OR IGNORE") : QStringLiteral("INSERT");
        target->progress = progressText(table);
        target->open = takesServerColumns(table);
        targets.insert(element, target.get());
        owned.push_back(std::move(target));
    }
}

bool DownloadWriter::State::feed() {
    if (fed >= answer.size())
        return false;
    QStringView slice = QStringView(answer).mid(fed, kSlice);
    // A character outside the basic plane is never split between two slices.
    if (slice.size() > 1 && fed + slice.size() < answer.size() && slice.back().isHighSurrogate())
        slice.chop(1);
    fed += slice.size();
    // Text, not bytes: the parser then ignores an encoding that the answer's declaration names.
    reader.addData(slice.toString());
    if (fed >= answer.size()) {
        // All of it is with the parser now: the text itself is no longer needed.
        answer = QString();
    }
    return true;
}

void DownloadWriter::State::startRow(QStringView name) {
    rowName = name.toString();
    row = targets.value(rowName);
    cellIndex = 0;
    special.clear();
    if (!row)
        return;
    if (!row->progress.isEmpty() && row->progress != shownProgress) {
        shownProgress = row->progress;
        if (progress)
            progress(shownProgress);
    }
    present.clear();
    cells.clear();
    seen.assign(size_t(row->columns.names.size()), -1);
}

void DownloadWriter::State::startColumn(QStringView name) {
    cell.clear();
    column = -1;
    if (!row)
        return;
    // Rows of one table mostly name their columns alike: check the name at this place first.
    if (cellIndex < row->lastNames.size() && row->lastNames[cellIndex] == name) {
        column = row->lastIndexes[cellIndex];
    } else {
        column = row->columns.byName.value(name.toString().toLower(), -1);
        if (column < 0 && row->open)
            column = addColumn(*row, name);
        if (column < 0) {
            if (phase != Phase::Done)
                fail(WriteResult::Kind::Failed,
                     QStringLiteral("table %1 has no column named %2").arg(row->table, name.toString()));
            return;
        }
        if (cellIndex < row->lastNames.size()) {
            row->lastNames[cellIndex] = name.toString();
            row->lastIndexes[cellIndex] = column;
        } else {
            row->lastNames.append(name.toString());
            row->lastIndexes.append(column);
        }
    }
    ++cellIndex;
}

// A column of the server's that the table lacks, added as text inside the write's transaction, so that a
// write that fails later takes it back too.
int DownloadWriter::State::addColumn(Target& target, QStringView name) {
    if (!plainColumnName(name)) {
        fail(WriteResult::Kind::Failed,
             QStringLiteral("table %1 cannot take a column named %2").arg(target.table, name.toString()));
        return -1;
    }
    exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 text").arg(quoted(target.table), quoted(name.toString())));
    const int index = target.columns.append(name.toString());
    seen.push_back(-1);
    return index;
}

void DownloadWriter::State::endColumn() {
    if (!row) {
        special.insert(reader.name().toString(), cell);
        return;
    }
    if (column == row->dateColumn) {
        const qsizetype plus = cell.indexOf(u'+');
        if (plus >= 0)
            cell.truncate(plus);
    }
    int& place = seen[size_t(column)];
    if (place >= 0) {
        cells[place] = cell;
        return;
    }
    place = int(present.size());
    present.append(column);
    cells.append(cell);
}

void DownloadWriter::State::endRow() {
    if (!row) {
        if (rowName == u"Sync")
            lastSync = special.value(QStringLiteral("LastSync"));
        else if (rowName == u"Error")
            fail(WriteResult::Kind::ServerError, special.value(QStringLiteral("ErrorMessage")));
        return;
    }
    if (row->seqColumn >= 0 && seen[size_t(row->seqColumn)] >= 0) {
        const auto& seq = cells[seen[size_t(row->seqColumn)]].get();
        if (const auto* text = std::get_if<QString>(&seq); text && keptDocuments.contains(text->toLongLong()))
            return;
    }
    for (const int key : row->linkKeys) {
        int& place = seen[size_t(key)];
        if (place < 0) {
            place = int(present.size());
            present.append(key);
            cells.append(QStringLiteral("0"));
        } else if (const auto* text = std::get_if<QString>(&cells[place].get()); text && text->trimmed().isEmpty()) {
            cells[place] = QStringLiteral("0");
        }
    }
    insertFor(*row).run(cells);
    row = nullptr;
}

db::Statement& DownloadWriter::State::insertFor(Target& target) {
    const QByteArray shape(reinterpret_cast<const char*>(present.constData()), present.size() * qsizetype(sizeof(int)));
    auto found = target.inserts.find(shape);
    if (found != target.inserts.end())
        return **found;
    QStringList names;
    QStringList placeholders;
    for (const int index : present) {
        names.append(quoted(target.columns.names[index]));
        placeholders.append(QStringLiteral("?"));
    }
    const QString sql = present.isEmpty()
                            ? QStringLiteral("%1 INTO %2 DEFAULT VALUES").arg(target.verb, quoted(target.table))
                            : QStringLiteral("%1 INTO %2 (%3) VALUES (%4)")
                                  .arg(target.verb, quoted(target.table), names.join(u','), placeholders.join(u','));
    return **target.inserts.insert(shape, std::make_shared<db::Statement>(connection, sql));
}

void DownloadWriter::State::finish() {
    if (!emptyOnly) {
        db::Statement stamp(connection,
                            QStringLiteral("INSERT INTO tblRefreshDate (TableName, RefreshDate) VALUES (?, ?)"));
        stamp.run({QStringLiteral("Synchronize"), lastSync});
        exec(QStringLiteral("UPDATE JobDocument SET doctype = 'ONLINE' WHERE NOT %1")
                 .arg(QString::fromUtf16(tables::kPendingDocument)));
    }
    owned.clear();
    targets.clear();
    transaction->commit();
    transaction.reset();
    result = {WriteResult::Kind::Written, {}};
    phase = Phase::Done;
}

void DownloadWriter::State::readSome(int budgetMs) {
    QElapsedTimer clock;
    clock.start();
    int tokens = 0;
    while (phase == Phase::Rows) {
        if ((++tokens & 255) == 0 && clock.elapsed() >= budgetMs)
            return;
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (depth == 1)
                startRow(reader.name());
            else if (depth == 2)
                startColumn(reader.name());
            ++depth;
            break;
        case QXmlStreamReader::Characters:
            if (depth >= 3)
                cell += reader.text();
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            if (depth == 2)
                endColumn();
            else if (depth == 1)
                endRow();
            break;
        case QXmlStreamReader::EndDocument:
            finish();
            break;
        case QXmlStreamReader::Invalid:
            if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed())
                break;
            fail(WriteResult::Kind::Unreadable, reader.errorString());
            break;
        default:
            break;
        }
    }
}

DownloadWriter::DownloadWriter(db::Connection& connection, QString answer, bool withReference, bool emptyOnly,
                               Progress progress)
    : d(std::make_unique<State>(connection)) {
    d->answer = std::move(answer);
    d->withReference = withReference;
    d->emptyOnly = emptyOnly;
    d->progress = std::move(progress);
}

DownloadWriter::~DownloadWriter() {
    // Statements go before the transaction that they ran in is undone.
    d->owned.clear();
}

std::unique_ptr<DownloadWriter> DownloadWriter::download(db::Connection& connection, QString answer, bool withReference,
                                                         Progress progress) {
    return std::unique_ptr<DownloadWriter>(
        new DownloadWriter(connection, std::move(answer), withReference, false, std::move(progress)));
}

std::unique_ptr<DownloadWriter> DownloadWriter::emptying(db::Connection& connection,
                                                         std::optional<qint64> sentDocument) {
    std::unique_ptr<DownloadWriter> writer(new DownloadWriter(connection, {}, false, true, {}));
    writer->d->sentDocument = sentDocument;
    return writer;
}

bool DownloadWriter::step(int budgetMs) {
    try {
        if (d->phase == State::Phase::Setup) {
            if (!d->emptyOnly && QStringView(d->answer).trimmed().isEmpty()) {
                d->fail(WriteResult::Kind::Unreadable, QStringLiteral("the answer is empty"));
                return true;
            }
            d->setup();
        } else if (d->phase == State::Phase::Rows) {
            d->readSome(budgetMs);
        }
    } catch (const db::Error& error) {
        d->owned.clear();
        d->fail(WriteResult::Kind::Failed, error.message());
    }
    return d->phase == State::Phase::Done;
}

WriteResult DownloadWriter::run() {
    while (!step(1000)) {
    }
    return d->result;
}

const WriteResult& DownloadWriter::result() const {
    return d->result;
}

} // namespace synchro
