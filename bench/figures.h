#pragma once

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The figures a run measured, by name, and the table that sets each beside what it must reach.
namespace bench {

// Keeps a figure of this run (milliseconds unless its name says otherwise).
void record(const QString& name, double value);
std::optional<double> figure(const QString& name);
// Drops a figure whose measurement turned out to be of a failed run.
void discard(const QString& name);

// The median of samples, the figure one repeated measurement gives.
double median(QList<double> samples);

// Times each iteration of a benchmark with work(), which returns the milliseconds it measured;
// the median is kept under the name and given to the benchmark as its time.
void timeIterations(benchmark::State& state, const QString& name, const std::function<double()>& work);

// Milliseconds since the timer started, with its fraction.
inline double ms(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

// The resident memory of this process and its peak, in MB, from /proc/self/status; the peak can be
// started afresh.
double residentMb();
double peakMb();

// What the allocator has handed out and not had back, in MB: the memory the process's code holds,
// without the free pages the allocator keeps among the blocks still in use.
double heapInUseMb();
void resetPeak();

// Prints every row of the table with its figures and whether it reached its mark; returns how many
// rows that ran missed.
int printTable();

} // namespace bench
