/*
 * Builds one large XML answer and times two ways of writing it into a local database: a plain
 * streaming loop and synchro::DownloadWriter. Both benchmarks get the same text from
 * downloadAnswer(), so download.write can be judged as a multiple of download.bare. The second one
 * also measures how far resident memory climbs above its level just before the write, as a
 * multiple of the answer's size. Each pass opens a new LocalDb before its timer starts, so it
 * never meets the rows of the pass before.
 */
#include "figures.h"
#include "localdb.h"

#include "sync/writer.h"

#include <QHash>
#include <QXmlStreamReader>

#include <malloc.h>

// The download of a synchronisation written into the local database, beside the least any writer
// must do: one streaming parse and one prepared insert per row.

namespace {

struct TableShape {
    const char* table;
    int rows;
    // These names become the XML element names and, in bareWrite, the columns of the insert, so
    // they must exist in the template database.
    QStringList columns;
};

QList<TableShape> shapes() {
    const QStringList job{QStringLiteral("Servcardid"), QStringLiteral("Stageseq"), QStringLiteral("Varseq")};
    return {
        {"ServCard",
         10000,
         {QStringLiteral("ServCardID"), QStringLiteral("jobno"), QStringLiteral("EmployeeID"),
          QStringLiteral("JobName"), QStringLiteral("Company"), QStringLiteral("date"), QStringLiteral("Accepted")}},
        {"Assignment",
         10000,
         {QStringLiteral("Seq"), QStringLiteral("ServCardID"), QStringLiteral("EmployeeID"), QStringLiteral("Jobdate"),
          QStringLiteral("Note")}},
        {"Time", 60000,
         QStringList{QStringLiteral("Seq")} + job +
             QStringList{QStringLiteral("Date"), QStringLiteral("Hours"), QStringLiteral("TScomment")}},
        {"SevDetl", 60000,
         QStringList{QStringLiteral("Seq")} + job +
             QStringList{QStringLiteral("Productid"), QStringLiteral("Descrip"), QStringLiteral("Qty")}},
        {"SevChkList",
         60000,
         {QStringLiteral("seq"), QStringLiteral("CheckSeq"), QStringLiteral("ServCardID"), QStringLiteral("ChkResult"),
          QStringLiteral("Comment")}},
    };
}

// The order of the tests matters: CheckSeq is numbered by the first one and would become 0 if the
// test for names ending in seq came before it. For i = 4, Seq, Servcardid and CheckSeq give 5,
// while Stageseq gives 0.
QString value(const QString& column, int i) {
    if (column.compare(u"seq", Qt::CaseInsensitive) == 0 || column.endsWith(u"ID", Qt::CaseInsensitive) ||
        column == u"jobno" || column == u"CheckSeq")
        return QString::number(i + 1);
    if (column.endsWith(u"seq", Qt::CaseInsensitive))
        return QStringLiteral("0");
    if (column.contains(u"date", Qt::CaseInsensitive))
        return QStringLiteral("2025-02-03T10:00:00+10:00");
    // The ampersand is written escaped because the text goes into the XML as it stands; the parser
    // turns it back into a plain &.
    return QStringLiteral("%1 text &amp; more %2").arg(column).arg(i);
}

// 200,000 rows in the server's dataset form, as a synchronisation's download brings them.
QString downloadAnswer() {
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?><NewDataSet>");
    for (const TableShape& shape : shapes()) {
        const QString table = QString::fromLatin1(shape.table);
        for (int i = 0; i < shape.rows; ++i) {
            out += QLatin1Char('<') + table + QLatin1Char('>');
            for (const QString& column : shape.columns)
                out += QLatin1Char('<') + column + QLatin1Char('>') + value(column, i) + QLatin1String("</") + column +
                       QLatin1Char('>');
            out += QLatin1String("</") + table + QLatin1Char('>');
        }
    }
    return out + QStringLiteral("<Sync><LastSync>2025-02-03T09:05:00</LastSync></Sync></NewDataSet>");
}

// The bare writer: each row element's children as columns, one cached prepared insert per table and
// set of columns, all in one transaction.
void bareWrite(db::Connection& connection, const QString& answer) {
    db::Transaction transaction(connection);
    QHash<QString, std::shared_ptr<db::Statement>> inserts;
    QXmlStreamReader xml(answer);
    QString table;
    QStringList columns;
    db::Values values;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == u"NewDataSet")
                continue;
            // An empty table name means the reader is between rows, so the next start element
            // opens a row; while a name is set, start elements are that row's columns.
            if (table.isEmpty()) {
                table = xml.name().toString();
                columns.clear();
                values.clear();
            } else {
                columns << xml.name().toString();
                // This also consumes the column's end tag, so the branch below is left with the
                // ends of rows and of the root.
                values << xml.readElementText();
            }
        } else if (token == QXmlStreamReader::EndElement && !table.isEmpty() && xml.name() == table) {
            // Sync has the shape of a row but is not one to store, so it is parsed and then
            // dropped.
            if (table != u"Sync") {
                const QString key = table + QLatin1Char('|') + columns.join(QLatin1Char(','));
                auto& insert = inserts[key];
                if (!insert) {
                    QStringList marks(columns.size(), QStringLiteral("?"));
                    insert = std::make_shared<db::Statement>(
                        connection, QStringLiteral("insert into %1 (%2) values (%3)")
                                        .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
                }
                insert->run(values);
                insert->reset();
            }
            table.clear();
        }
    }
    transaction.commit();
}

// Counts the answer as UTF-8; the QString itself takes two bytes per character, so this plain
// ASCII text alone occupies twice this size.
double answerMb(const QString& answer) {
    return double(answer.toUtf8().size()) / (1024.0 * 1024.0);
}

} // namespace

static void DownloadBareParseAndInserts(benchmark::State& state) {
    const QString answer = downloadAnswer();
    bench::timeIterations(state, QStringLiteral("download.bare"), [&] {
        bench::LocalDb local;
        QElapsedTimer timer;
        timer.start();
        bareWrite(local.connection(), answer);
        return bench::ms(timer);
    });
}
BENCHMARK(DownloadBareParseAndInserts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

static void DownloadWriter200000Rows(benchmark::State& state) {
    const QString answer = downloadAnswer();
    bool failed = false;
    QList<double> peaks;
    bench::timeIterations(state, QStringLiteral("download.write"), [&] {
        bench::LocalDb local;
        // The order matters: free heap pages are given back, the peak is restarted from that lower
        // level, and only then is the base read. The answer is already in memory, so it belongs to
        // the base and not to the growth.
        malloc_trim(0);
        bench::resetPeak();
        const double before = bench::residentMb();
        QElapsedTimer timer;
        timer.start();
        const synchro::WriteResult result = synchro::DownloadWriter::download(local.connection(), answer, false)->run();
        const double taken = bench::ms(timer);
        peaks.append(bench::peakMb() - before);
        // Once set, failed stays set for the later passes. The count runs after the time and the
        // peak are taken, so it affects neither.
        failed = failed || !result.ok() ||
                 local.db().getData1(QStringLiteral("select count(*) from SevChkList")) != u"60000";
        return taken;
    });
    if (failed) {
        // timeIterations has recorded a median by now, even when a pass failed, so it has to be
        // taken out again.
        bench::discard(QStringLiteral("download.write"));
        state.SkipWithError("the download was not written whole");
        return;
    }
    const double ratio = bench::median(peaks) / answerMb(answer);
    bench::record(QStringLiteral("download.peakRatio"), ratio);
    state.counters["answer_MB"] = answerMb(answer);
    state.counters["peak_x_answer"] = ratio;
}
BENCHMARK(DownloadWriter200000Rows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
