/*
 * Gives each benchmark a database of its own, copied from the template in the folder that
 * VARNOCK_SHARE names, and fills its tables quickly with made-up rows.
 */
#include "localdb.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>

namespace bench {

LocalDb::LocalDb() {
    const platform::Paths paths = platform::Paths::under(m_dir.path());
    // Both folders must exist before the copy, because QFile::copy creates none, and the copy must
    // be in place before the manager opens it.
    QDir().mkpath(paths.storage);
    QDir().mkpath(paths.install);
    const QString share = qEnvironmentVariable("VARNOCK_SHARE");
    QFile::copy(QDir(share).filePath(QStringLiteral("PDA_DB.db")), paths.inInstall(QStringLiteral("PDA_DB.db")));
    m_db = SqlliteMgr::open(paths, m_clock).manager;
}

void LocalDb::fill(const QString& table, const QStringList& columns, int count,
                   const std::function<db::Values(int)>& row) {
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db::Transaction transaction(connection());
    db::Statement insert(connection(), QStringLiteral("insert into %1 (%2) values (%3)")
                                           .arg(table, columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int i = 0; i < count; ++i) {
        insert.run(row(i));
        insert.reset();
    }
    transaction.commit();
}

} // namespace bench
