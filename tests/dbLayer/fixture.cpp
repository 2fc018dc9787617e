/*
 * Gives a test a private copy of the template database, with helpers to fill it, read it and make
 * its statements fail. Folders puts the template in a temporary install folder and reopen() opens
 * the database from there. expectAllOrNothing snapshots the prepared file and uses FailAt to break
 * a write at successive statements, restoring the snapshot before each run.
 */
#include "fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace dbtest {

QString templatePath() {
    QString share = qEnvironmentVariable("VARNOCK_SHARE");
    if (share.isEmpty()) // run by hand: the build tree's install folder beside the tests
        share = QCoreApplication::applicationDirPath() + QStringLiteral("/../share/varnock");
    return QDir(share).filePath(QStringLiteral("PDA_DB.db"));
}

Folders::Folders() : paths{temp.storage(), temp.documents(), temp.install()} {
    QFile::copy(templatePath(), paths.inInstall(QStringLiteral("PDA_DB.db")));
}

void DbTest::SetUp() {
    // Tested here because ASSERT cannot be used in a constructor, where the copy is made.
    ASSERT_TRUE(QFile::exists(templatePath())) << "no template at " << templatePath().toStdString();
    reopen();
}

void DbTest::reopen() {
    // The old connection must be closed before the file is opened again.
    m_db.reset();
    auto opened = SqlliteMgr::open(m_folders.paths, m_clock);
    ASSERT_TRUE(opened.manager) << opened.error.toStdString();
    m_db = std::move(opened.manager);
}

void DbTest::exec(const QString& sql, const db::Values& values) {
    const db::Status status = m_db->QOR_Insert_Query(sql, values);
    // ASSERT leaves this function alone: the calling test is marked as failed but runs on.
    ASSERT_TRUE(status.ok()) << status.error.toStdString() << " in " << sql.toStdString();
}

void DbTest::put(const QString& table, const dbLayer::Fields& fields) {
    try {
        m_db->runner().insert(table, fields);
    } catch (const db::Error& error) {
        FAIL() << error.message().toStdString() << " in " << error.statement().toStdString();
    }
}

QString DbTest::value(const QString& sql, const db::Values& values) {
    return m_db->getData1(sql, values);
}

int DbTest::count(const QString& table, const QString& where, const db::Values& values) {
    // Table and condition become part of the SQL text; values are bound.
    const QString sql = QStringLiteral("select count(*) from ") + table +
                        (where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    return m_db->getData1(sql, values).toInt();
}

QString DbTest::dump(const QStringList& tables) {
    QString text;
    for (const QString& table : tables) {
        text += table + u'\n';
        for (const core::Row& row :
             m_db->getData(QStringLiteral("select * from ") + table + QStringLiteral(" order by rowid"))) {
            for (int i = 0; i < row.size(); ++i)
                text += row.columns()[i] + u'=' + row.valueAt(i) + u';';
            text += u'\n';
        }
    }
    return text;
}

FailAt::FailAt(db::Connection& connection, int n) : m_connection(connection), m_seen(std::make_shared<int>(0)) {
    auto seen = m_seen;
    // The lambda owns a share of the counter and does not refer to this object. Counting starts at
    // 1, so n = 0 never matches.
    m_connection.setFailureInjector([seen, n](const QString&) { return ++*seen == n; });
}

FailAt::~FailAt() {
    m_connection.setFailureInjector({});
}

void DbTest::expectAllOrNothing(const std::function<void()>& prepare, const std::function<db::Status()>& write,
                                const QStringList& tables) {
    const QString original = m_folders.database();
    const QString pristine = m_folders.paths.inStorage(QStringLiteral("pristine.db"));
    prepare();
    // Closed first, so that the copy is taken from a file no connection is using.
    m_db.reset();
    QFile::remove(pristine);
    ASSERT_TRUE(QFile::copy(original, pristine));
    auto restore = [&] {
        m_db.reset();
        QFile::remove(original);
        QFile::copy(pristine, original);
        reopen();
    };

    // The counting run starts from the restored copy as well, so that statement n is the same one
    // in later runs.
    restore();
    const QString before = dump(tables);
    int statements = 0;
    {
        FailAt counting(m_db->connection(), 0);
        const db::Status status = write();
        ASSERT_TRUE(status.ok()) << status.error.toStdString();
        statements = counting.seen();
    }
    ASSERT_NE(dump(tables), before) << "the write changed nothing";
    // A write of one statement would prove nothing about rollback.
    ASSERT_GT(statements, 1);

    for (int n = 1; n <= statements; ++n) {
        restore();
        {
            // Holds a reference to the connection, so this scope must end before restore()
            // destroys the manager.
            FailAt failing(m_db->connection(), n);
            const db::Status status = write();
            EXPECT_FALSE(status.ok()) << "statement " << n << " of " << statements << " failed unreported";
        }
        EXPECT_EQ(dump(tables), before) << "statement " << n << " of " << statements << " left a partial write";
    }
    restore();
}

} // namespace dbtest
