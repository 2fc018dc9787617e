/*
 * Drives the web service calls of the record screens against a demo server of the test's own and
 * blocks until an answer arrives. SetUp points the shared services at that server, logs in and
 * only then makes the current record, so a failed login stops the test before its body. The
 * helpers turn signals into return values by running the event loop for up to ten seconds.
 */
#pragma once

#include "core/xml.h"
#include "jobrecord/package.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "screenfixture.h"
#include "support/demoserver.h"
#include "webservice/webservice.h"

#include <QPointer>
#include <QTest>

namespace tmtest {

// The record screens' services logged in on the demo server as SUPER1.
struct Online : ::testing::Test, Screens {
    testsupport::DemoServer server;
    QObject owner;

    void SetUp() override {
        ASSERT_TRUE(server.started());
        remote.ServerURL = server.address();
        remote.retryDelay = std::chrono::milliseconds(5);
        remote.recordOpen = [] { return true; };
        ASSERT_TRUE(login());
        session.varUserNam = QStringLiteral("SUPER1");
        current = std::make_unique<remote::CurrentRecord>(remote, QStringLiteral("SUPER1"));
    }

    bool login() {
        webservice::Webservice client(webservice::descriptionAddress(remote.ServerURL), network);
        std::optional<bool> ok;
        client.makeCallWithCallback(QStringLiteral("Login"),
                                    [&](const webservice::CallOutcome& o) {
                                        // Success alone is not enough: the answer must also hold
                                        // this marker, spelt exactly so. An answer without it, or
                                        // none in time, makes login() return false.
                                        ok = o.success && o.response.toString().contains(QLatin1String("xmlseprator"));
                                    },
                                    {QStringLiteral("SUPER1"), QStringLiteral("demo"), true, QStringLiteral("1.72"),
                                     1.69, QStringLiteral("1.72.4")});
        (void)QTest::qWaitFor([&] { return ok.has_value(); }, 10000);
        remote.loginEnded();
        return ok.value_or(false);
    }

    core::Rows query(const QString& sql) {
        std::optional<core::Rows> rows;
        // The QPointer turns null once the call is deleted, which ends the wait below early. The
        // caller then gets no rows, just as for an empty result.
        QPointer<remote::webService> call = remote::QORQuery(remote, sql, &owner);
        QObject::connect(call, &remote::webService::onDataLoad, [&, c = call.data()] { rows = c->rows(); });
        (void)QTest::qWaitFor([&] { return rows.has_value() || call.isNull(); }, 10000);
        return rows.value_or(core::Rows{});
    }
    QString value(const QString& sql) {
        const core::Rows rows = query(sql);
        return rows.isEmpty() || rows.first().size() == 0 ? QString() : rows.first().valueAt(0);
    }

    // The job's package as the record view has it after GetJobData.
    jobrecord::JobPackage package(qlonglong job) {
        std::optional<QString> answer;
        QPointer<remote::webService> call =
            new remote::webService(remote, QStringLiteral("GetJobData"),
                                   {0, 0, job, QStringLiteral("SUPER1"), QStringLiteral("demo"), QString()}, &owner);
        QObject::connect(call, &remote::webService::onDataLoad, [&, c = call.data()] { answer = c->output(); });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 10000));
        const QString text = answer.value_or(QString());
        // The pieces are views into text, so text must stay a named local until the loop has
        // parsed them.
        const QList<QStringView> pieces = core::xml::splitDocuments(text);
        jobrecord::JobPackage p;
        p.key = {records::JobId{job}, {}, {}};
        // A document's position is its slot: one that does not parse leaves its own slot empty and
        // moves no other, and documents past SlotCount are ignored.
        for (int i = 0; i < pieces.size() && i < jobrecord::JobPackage::SlotCount; ++i)
            p.slots[static_cast<size_t>(i)] = core::xml::parseRows(pieces[i]).value_or(core::Rows());
        return p;
    }
};

} // namespace tmtest
