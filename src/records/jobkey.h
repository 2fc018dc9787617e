#pragma once

#include <QtGlobal>

#include <compare>

namespace records {

// The three keys of a job record. Each is its own type, so that a stage key can never be passed
// where a variation key or a job number is meant, whatever order an operation takes them in.
struct JobId {
    qint64 value = 0;
    auto operator<=>(const JobId&) const = default;
};
struct StageSeq {
    qint64 value = 0;
    auto operator<=>(const StageSeq&) const = default;
};
struct VarSeq {
    qint64 value = 0;
    auto operator<=>(const VarSeq&) const = default;
};

// A job, or one of its stages or variations: stage and variation are 0 when none is meant.
struct JobKey {
    JobId job;
    StageSeq stage;
    VarSeq variation;

    enum class Level { Job, Stage, Variation };
    // The record that a save or a status change acts on: the variation when one is given, else the
    // stage, else the job itself.
    Level level() const;
    // A job that exists only on the device has a number of 0 or below.
    bool madeOnDevice() const;

    bool operator==(const JobKey&) const = default;
};

} // namespace records
