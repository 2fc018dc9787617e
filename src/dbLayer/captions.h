#pragma once

#include "core/row.h"
#include "dbLayer/sqlite.h"

#include <QStringList>

namespace dbLayer {

class Runner;

// The server's own words: the captions of the screens, kept so that an offline login shows the words
// of the last online one, and the canned phrases of the text fields.
class Captions {
public:
    explicit Captions(Runner& runner) : m_runner(runner) {}

    // The caption sets in the order in which a login answer brings them.
    static const QStringList& tab_arr();

    // Replaces every stored caption with those of one login: the sets in the order of tab_arr, each a
    // query-result document, each followed by "xmlseperator". All or nothing: when a set is not
    // well-formed or a row is refused, the captions stored before stay as they were.
    db::Status insert_labels(const QString& text);

    // One set as stored, in its order: columns tab and caption. Throws db::Error.
    core::Rows labels(const QString& tab);

    // The canned phrases: columns script and scriptmemo. Throws db::Error.
    core::Rows ScriptsList();

private:
    Runner& m_runner;
};

} // namespace dbLayer
