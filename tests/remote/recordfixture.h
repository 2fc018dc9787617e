/*
 * Runs a client's saves against a demo server and notes what the screens would be told. The
 * fixture starts the server, logs its session in, and builds a record and the saves on top of it;
 * the saves report to a recorder that turns the answers into a list of short texts. A test starts
 * a save, waits in the event loop until the callback has come, then compares those texts and the
 * server's log of calls. Queries go through the same session but are left out of the operations
 * compared.
 */
#pragma once

#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/saves.h"
#include "remote/session.h"
#include "support/demoserver.h"
#include "webservice/webservice.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// What the screens were told of a save's answers, in order.
class HeardAnswers : public remote::RecordAnswers {
public:
    QStringList heard;
    void showMessage(const QString& text) override { heard << QStringLiteral("message:") + text; }
    void keepEditing() override { heard << QStringLiteral("keepEditing"); }
    void hideBusy() override { heard << QStringLiteral("hideBusy"); }
    void lockPartProduct(bool locked) override {
        heard << (locked ? QStringLiteral("lock") : QStringLiteral("unlock"));
    }
    void updateListRow(remote::ListRow) override { heard << QStringLiteral("updateListRow"); }
    void rowsChanged() override { heard << QStringLiteral("rowsChanged"); }
    void returnToGrid(remote::GridReturn how) override {
        heard << (how == remote::GridReturn::Added ? QStringLiteral("grid:added") : QStringLiteral("grid:committed"));
    }
    void reloadJobHeader() override { heard << QStringLiteral("reloadJobHeader"); }
    void rebuildJobList() override { heard << QStringLiteral("rebuildJobList"); }
    void showWorkPerformed(const QString& text) override { heard << QStringLiteral("work:") + text; }

    // Whether anything told the user that the save went through.
    bool reportedDone() const {
        // Locks, messages, hideBusy, rowsChanged and work texts do not count as success, so a
        // refused save may leave them in the list and still not be reported as done.
        for (const QString& item : heard)
            if (item == u"updateListRow" || item.startsWith(u"grid:") || item == u"reloadJobHeader" ||
                item == u"rebuildJobList")
                return true;
        return false;
    }
};

// A login on the real demo server, with the current record and the saves of one client.
class RecordFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.started());
        session.ServerURL = server.address();
        // A short pause between retries keeps the tests that cut connections quick.
        session.retryDelay = std::chrono::milliseconds(5);
        session.recordOpen = [] { return true; };
        QObject::connect(&session, &remote::Session::unableToConnect, [this] { ++unableToConnect; });
        ASSERT_TRUE(login());
        newClient();
        // Drops the calls of the login from the log, so a test counts operations from its own
        // first call.
        server.reset();
    }

    // A client as after a new start: nothing known of where the server stands.
    void newClient() {
        // The saves were built on the old record, so they go before it is replaced. The recorder
        // is emptied in place because the saves are given a reference to it.
        saves.reset();
        record = std::make_unique<remote::CurrentRecord>(session, QStringLiteral("SUPER1"));
        answers = HeardAnswers{};
        saves = std::make_unique<remote::Saves>(*record, answers);
    }

    bool login() {
        webservice::Webservice client(webservice::descriptionAddress(session.ServerURL), network);
        std::optional<bool> ok;
        client.makeCallWithCallback(QStringLiteral("Login"),
                                    [&](const webservice::CallOutcome& o) {
                                        ok = o.success && o.response.toString().contains(QLatin1String("xmlseprator"));
                                    },
                                    {QStringLiteral("SUPER1"), QStringLiteral("demo"), true, QStringLiteral("1.72"),
                                     1.69, QStringLiteral("1.72.4")});
        (void)QTest::qWaitFor([&] { return ok.has_value(); }, 10000);
        // Told after a failed or timed-out login too; the result itself goes back to the caller.
        session.loginEnded();
        return ok.value_or(false);
    }

    // The rows of a query, waited for.
    core::Rows query(const QString& sql) {
        std::optional<core::Rows> rows;
        // The pointer turns null when the call object is deleted, which ends the wait without
        // rows. Such a query gives the same empty result as one that found nothing.
        QPointer<remote::webService> call = remote::QORQuery(session, sql, &owner);
        QObject::connect(call, &remote::webService::onDataLoad, [&, c = call.data()] { rows = c->rows(); });
        (void)QTest::qWaitFor([&] { return rows.has_value() || call.isNull(); }, 10000);
        return rows.value_or(core::Rows{});
    }
    QString value(const QString& sql) {
        const core::Rows rows = query(sql);
        // No rows and a row without columns both give a null string, which compares equal to an
        // empty one.
        return rows.isEmpty() || rows.first().size() == 0 ? QString() : rows.first().valueAt(0);
    }

    // Waits for the end of a chain told to `done`.
    static bool waitFor(const std::function<bool()>& done, int ms = 10000) { return QTest::qWaitFor(done, ms); }

    // The operations the server got, in order, without the queries and the description.
    QStringList operations() const {
        QStringList names;
        for (const DemoCall& call : server.calls())
            if (call.operation != u"wsdl" && !call.operation.startsWith(u"QORQuery"))
                names << call.operation;
        return names;
    }

    DemoServer server;
    QNetworkAccessManager network;
    // Built from network, which must therefore be declared above it. Members are destroyed in
    // reverse order, so the saves go before the answers and the record they were given.
    remote::Session session{network};
    QObject owner;
    std::unique_ptr<remote::CurrentRecord> record;
    HeardAnswers answers;
    std::unique_ptr<remote::Saves> saves;
    int unableToConnect = 0;
};

} // namespace testsupport
