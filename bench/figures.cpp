/*
 * Keeps the figures of a run in one map for the whole process, measures the memory of the process,
 * and judges the figures against fixed limits. Benchmarks put values in through record() or
 * timeIterations(); once they have run, printTable() goes through rows() and looks each value up
 * by name. The names are the only link between the two sides, so a name changed in a benchmark
 * must change in rows() too. A row whose figures are not all there is shown as not run and is not
 * counted as missed.
 */
#include "figures.h"

#include <QFile>
#include <QMap>

#include <algorithm>
#include <cstdio>

#include <malloc.h>

namespace bench {

namespace {

// The map is created at first use, so it does not depend on the order in which static objects are
// set up. It has no lock: calls belong on one thread.
QMap<QString, double>& figures() {
    static QMap<QString, double> all;
    return all;
}

// The file gives sizes in kB after a label, so the line "VmRSS:  153600 kB" gives 150 for the key
// "VmRSS:". An unreadable file or an unknown key gives 0, which printTable takes as a measurement
// that did not happen.
double statusMb(const QByteArray& key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// One row of the table: its figures, their text, and whether they reach the mark.
struct Row {
    const char* work;
    const char* mark;
    // Must name every figure that the two functions below read, since f() turns a missing one into
    // 0 without a sign.
    QStringList needs;
    std::function<QString()> measured;
    // Called only when every needed figure is above zero; a 0 would otherwise pass any upper
    // limit.
    std::function<bool()> reached;
};

double f(const char* name) {
    return figure(QString::fromLatin1(name)).value_or(0);
}

// The limits stand twice in each row, as text in the mark and as numbers in the last function, and
// must be changed together. The functions look the figures up when called, not when the list is
// built.
QList<Row> rows() {
    return {
        {"process start to a login panel that takes typing",
         "500 ms, and 8 x an empty Qt window",
         {"start.client", "start.window"},
         [] {
             // Both limits must hold: 400 ms beside an empty window of 45 ms is under 500 but over
             // 8 x 45 = 360, so it misses.
             return QStringLiteral("%1 ms; empty window %2 ms (x%3)")
                 .arg(f("start.client"), 0, 'f', 0)
                 .arg(f("start.window"), 0, 'f', 0)
                 .arg(f("start.client") / f("start.window"), 0, 'f', 1);
         },
         [] { return f("start.client") <= 500 && f("start.client") <= 8 * f("start.window"); }},
        {"a 10,000-row job list, answer to painted grid",
         "250 ms; a sort 50 ms",
         {"joblist.build", "joblist.sort"},
         [] {
             // The text is rounded but the test is not: a build of 250.4 ms prints as 250 ms and
             // still misses.
             return QStringLiteral("%1 ms; sort %2 ms")
                 .arg(f("joblist.build"), 0, 'f', 0)
                 .arg(f("joblist.sort"), 0, 'f', 1);
         },
         [] { return f("joblist.build") <= 250 && f("joblist.sort") <= 50; }},
        {"the offline list of 10,000 jobs with 20,000 assignments",
         "500 ms, and 12 x that of 1,000 jobs",
         {"offline.list10000", "offline.list1000"},
         [] {
             // Ten times the jobs may take twelve times as long, so a cost that grows much faster
             // than the number of jobs misses even when it is below 500 ms.
             return QStringLiteral("%1 ms; 1,000 jobs %2 ms (x%3)")
                 .arg(f("offline.list10000"), 0, 'f', 0)
                 .arg(f("offline.list1000"), 0, 'f', 1)
                 .arg(f("offline.list10000") / f("offline.list1000"), 0, 'f', 1);
         },
         [] { return f("offline.list10000") <= 500 && f("offline.list10000") <= 12 * f("offline.list1000"); }},
        {"opening a job offline among 200,000 rows",
         "100 ms, and 1.5 x the job alone",
         {"offline.openAmong", "offline.openAlone"},
         [] {
             return QStringLiteral("%1 ms; alone %2 ms (x%3)")
                 .arg(f("offline.openAmong"), 0, 'f', 1)
                 .arg(f("offline.openAlone"), 0, 'f', 1)
                 .arg(f("offline.openAmong") / f("offline.openAlone"), 0, 'f', 2);
         },
         [] { return f("offline.openAmong") <= 100 && f("offline.openAmong") <= 1.5 * f("offline.openAlone"); }},
        {"a search among 200,000 products",
         "100 ms",
         {"offline.searchBegins", "offline.searchContains"},
         [] {
             return QStringLiteral("begins with %1 ms; contains %2 ms")
                 .arg(f("offline.searchBegins"), 0, 'f', 1)
                 .arg(f("offline.searchContains"), 0, 'f', 1);
         },
         [] { return std::max(f("offline.searchBegins"), f("offline.searchContains")) <= 100; }},
        {"writing a 200,000-row download",
         "1.5 x a bare parse with prepared inserts; peak 4 x the answer",
         {"download.write", "download.bare", "download.peakRatio"},
         [] {
             return QStringLiteral("%1 ms; bare %2 ms (x%3); peak %4 x the answer")
                 .arg(f("download.write"), 0, 'f', 0)
                 .arg(f("download.bare"), 0, 'f', 0)
                 .arg(f("download.write") / f("download.bare"), 0, 'f', 2)
                 .arg(f("download.peakRatio"), 0, 'f', 2);
         },
         [] { return f("download.write") <= 1.5 * f("download.bare") && f("download.peakRatio") <= 4; }},
        {"memory with a job open",
         "150 MB, and no growth over 200 openings and 20 logouts",
         {"memory.first", "memory.warm", "memory.end", "memory.warmHeap", "memory.endHeap"},
         [] {
             return QStringLiteral("%1 MB after the first opening; %2 MB after the first of the second login; %3 MB "
                                   "after 200; held heap +%4 MB")
                 .arg(f("memory.first"), 0, 'f', 1)
                 .arg(f("memory.warm"), 0, 'f', 1)
                 .arg(f("memory.end"), 0, 'f', 1)
                 .arg(f("memory.endHeap") - f("memory.warmHeap"), 0, 'f', 2);
         },
         // Growth is judged on what the client holds: the resident figure also carries the free pages the
         // allocator keeps among live blocks, which move by a few tenths of a megabyte from run to run of
         // the same build. Half a megabyte held over the whole run is the most that counts as none.
         [] { return f("memory.end") <= 150 && f("memory.endHeap") <= f("memory.warmHeap") + 0.5; }},
    };
}

} // namespace

void record(const QString& name, double value) {
    figures().insert(name, value);
}

// An empty result means never recorded or discarded, which is different from a recorded 0. The
// lookup adds no entry to the map.
std::optional<double> figure(const QString& name) {
    const auto it = figures().constFind(name);
    if (it == figures().constEnd())
        return std::nullopt;
    return *it;
}

void discard(const QString& name) {
    figures().remove(name);
}

// The list is taken by value, so sorting leaves the caller's order alone. 9, 4, 7 gives 7; 4, 7,
// 9, 20 gives (7 + 9) / 2 = 8; an empty list gives 0.
double median(QList<double> samples) {
    if (samples.isEmpty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const qsizetype mid = samples.size() / 2;
    return samples.size() % 2 ? samples[mid] : (samples[mid - 1] + samples[mid]) / 2;
}

void timeIterations(benchmark::State& state, const QString& name, const std::function<double()>& work) {
    QList<double> samples;
    for (auto _ : state) {
        const double taken = work();
        samples.append(taken);
        // The benchmark library takes seconds, so 250 ms is passed as 0.25. It uses this time only
        // for benchmarks registered with UseManualTime.
        state.SetIterationTime(taken / 1000.0);
    }
    record(name, median(samples));
}

double residentMb() {
    return statusMb("VmRSS:");
}

double peakMb() {
    return statusMb("VmHWM:");
}

double heapInUseMb() {
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped on their own and are counted in hblkhd, not in uordblks, so both are
    // needed for the whole.
    return double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}

void resetPeak() {
    // Writing 5 to clear_refs starts the peak resident size afresh from the current one.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // The write is buffered and goes out when refs closes at the end of this function, before the
    // caller can read the peak.
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

int printTable() {
    int missed = 0;
    std::printf("\n%-58s | %-62s | %-70s | %s\n", "Work", "Must reach", "Measured", "");
    for (const Row& row : rows()) {
        const bool ran = std::all_of(row.needs.begin(), row.needs.end(),
                                     [](const QString& name) { return figure(name).has_value(); });
        // A figure of zero or less comes from a measurement that did not happen.
        const bool valid = std::all_of(row.needs.begin(), row.needs.end(),
                                       [](const QString& name) { return figure(name).value_or(0) > 0; });
        const bool ok = ran && valid && row.reached();
        if (ran && !ok)
            ++missed;
        // The text is built only for rows that ran, and the temporary string behind qPrintable
        // lives until printf has returned.
        std::printf("%-58s | %-62s | %-70s | %s\n", row.work, row.mark, ran ? qPrintable(row.measured()) : "not run",
                    ran ? (ok ? "pass" : "MISS") : "-");
    }
    return missed;
}

} // namespace bench
