#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"
#include "records/partline.h"

namespace dbLayer {

class Runner;

// Part lines of jobs, stages and variations.
class PartLines {
public:
    explicit PartLines(Runner& runner) : m_runner(runner) {}

    enum class Kind { Actual, Quoted };

    core::Rows PartRetrieve(qint64 seq);
    // The record's lines that are not deleted: the actual ones (quote other than "true"), or the
    // quoted ones. A line whose quote is NULL is neither.
    core::Rows PartRetrieveAll(const records::JobKey& key, Kind kind = Kind::Actual);

    // A new line under the seq the caller took from getNextID; its account number comes from the
    // product.
    db::Status SevDetlInsert(const records::PartLine& line);
    // Writes everything but the site, order seq, account number and note, which stay as the line was made.
    db::Status SevDetlUpdate(const records::PartLine& line);

private:
    Runner& m_runner;
};

} // namespace dbLayer
