#pragma once

#include <QHash>
#include <QString>

namespace synctest {

// Names the writes of one synchronisation so that each can be made to fail, or the process to die, in
// turn. A write is told by its statement and how often that statement ran before; of the rows of a
// download, only the first insert into each table counts as a step of its own. Savepoints are numbered
// afresh each time and are told apart by their turn. Reads are no steps.
class WriteSteps {
public:
    // The step that the statement is, or "" when it is none.
    QString step(const QString& sql) {
        const QString start = sql.trimmed().left(6).toLower();
        if (start == u"select" || start == u"pragma")
            return {};
        QString statement = sql.simplified();
        const bool insert = statement.startsWith(u"insert", Qt::CaseInsensitive);
        if (statement.startsWith(u"SAVEPOINT") || statement.startsWith(u"RELEASE"))
            statement = statement.section(u' ', 0, 0);
        else if (insert)
            statement = statement.section(u'(', 0, 0); // its columns are those the row has
        const int turn = ++m_runs[statement];
        return insert && turn > 1 ? QString() : statement + u'#' + QString::number(turn);
    }

    void clear() { m_runs.clear(); }

private:
    QHash<QString, int> m_runs;
};

} // namespace synctest
