#include "offlineday.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using testsupport::DemoBehaviour;

namespace {

constexpr int kRunMs = 15000;
// How long the server holds the request that the client is killed on; the kill comes at once.
constexpr int kHoldMs = 800;

// The real client process killed at each step of a synchronisation of a day's offline work, then started
// again to synchronise to the end.
class Killed : public synctest::OfflineDay {
protected:
    // The client on the test's folders. The test's own connection is closed meanwhile, as the process
    // that dies leaves the database file as it was.
    void start(QProcess& client, const QStringList& extra = {}) {
        m_db.reset();
        client.setProgram(QStringLiteral(VARNOCK_SYNC_RUNNER));
        client.setArguments(QStringList{"--storage", m_folders.paths.storage, "--documents", m_folders.paths.documents,
                                        "--install", m_folders.paths.install, "--server", s_server->address(),
                                        "--password", "demo", "--device", "7E1D0C5A-0000-4000-8000-00000000D002"} +
                            extra);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start();
        ASSERT_TRUE(client.waitForStarted(kRunMs));
    }

    // Runs the client to its end; its output.
    QString run(const QStringList& extra = {}, bool expectDeath = false) {
        QProcess client;
        start(client, extra);
        EXPECT_TRUE(client.waitForFinished(kRunMs));
        const QString output = QString::fromUtf8(client.readAllStandardOutput());
        if (expectDeath)
            EXPECT_EQ(client.exitStatus(), QProcess::CrashExit) << output.toStdString();
        else
            EXPECT_TRUE(client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0) << output.toStdString();
        reopen();
        return output;
    }

    // The next synchronisation, once nothing more can die, brings the whole day across.
    void expectRecovered(const QString& tag, Twice twice) {
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok")) << "after the death";
        ASSERT_TRUE(s_server->reset());
        run();
        EXPECT_EQ(waiting(), 0);
        EXPECT_EQ(value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        expectArrived(tag, twice.rows, twice.photo);
    }
};

} // namespace

TEST_F(Killed, WhileTheServerHoldsEachRequestNothingIsLost) {
    for (int request = 0; request < requests().size(); ++request) {
        for (const bool takesEffect : {false, true}) {
            const QString tag = QStringLiteral("held%1%2").arg(request).arg(takesEffect ? "taken" : "not");
            SCOPED_TRACE(tag.toStdString());
            dayOfOfflineWork(tag);
            ASSERT_TRUE(s_server->reset());
            // Held, then run as usual (its answer finds the client gone), or never run at all.
            DemoBehaviour hold;
            hold.delayMs = kHoldMs;
            if (!takesEffect)
                hold.drop = DemoBehaviour::Drop::Before;
            scriptAt(request, hold);

            const QString& operation = requests()[request];
            const qsizetype turn = requests().mid(0, request).count(operation);
            QProcess client;
            start(client);
            const auto arrived = [&] { return s_server->calls(operation).size() > turn; };
            ASSERT_TRUE(QTest::qWaitFor([&] { return arrived() || client.state() == QProcess::NotRunning; }, kRunMs));
            ASSERT_TRUE(arrived()) << client.readAllStandardOutput().toStdString();
            client.kill();
            ASSERT_TRUE(client.waitForFinished(kRunMs));
            const auto held = [&] { return s_server->calls(operation).value(int(turn)).outcome; };
            EXPECT_EQ(held(), QStringLiteral("pending")) << "killed while the request was held";
            ASSERT_TRUE(QTest::qWaitFor([&] { return held() != u"pending"; }, kRunMs));
            reopen();

            expectRecovered(tag, twiceWhenBrokenAt(request, takesEffect));
        }
    }
}

TEST_F(Killed, InsideEachDatabaseWriteNothingIsLost) {
    // Every offline day starts from a download, which also adds the columns that the server's questions and
    // order details bring: the writes of every later synchronisation are alike.
    run();
    dayOfOfflineWork(QStringLiteral("count"));
    ASSERT_TRUE(s_server->reset());
    const QStringList steps = run({"--list-writes"}).split(u'\n').filter(QRegularExpression(QStringLiteral("^write ")));
    ASSERT_GT(steps.size(), 5);

    QSet<qsizetype> phases; // the calls made when the process died: each part of the chain is reached
    for (int n = 1; n <= steps.size(); ++n) {
        const QString tag = QStringLiteral("died%1").arg(n);
        SCOPED_TRACE((tag + u' ' + steps[n - 1]).toStdString());
        dayOfOfflineWork(tag);
        ASSERT_TRUE(s_server->reset());
        run({"--die-at-write", QString::number(n)}, true);
        const qsizetype uploads = s_server->calls(QStringLiteral("UpdateQOR")).size();
        const bool downloading = !s_server->calls(QStringLiteral("GetQORData")).isEmpty();
        phases.insert(s_server->calls().size());

        // A death between an upload's "100" and its record sends that upload again; no other.
        expectRecovered(tag, {!downloading && uploads == 1, !downloading && uploads == 2});
    }
    EXPECT_EQ(phases.size(), 3) << "the deaths fell in the rows' record, the photo's and the download";
}
