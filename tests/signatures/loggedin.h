#pragma once

#include "dbLayer/sqllitemgr.h"
#include "platform/paths.h"
#include "remote/session.h"
#include "support/demoserver.h"
#include "support/tempstorage.h"
#include "webservice/webservice.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace testsupport {

// A technician logged in at a demo server of its own: the session that remote calls share.
struct LoggedIn {
    DemoServer server{{QStringLiteral("--control")}};
    QNetworkAccessManager network;
    remote::Session session{network};

    // Logs TECH1 in on the shared network manager, so that every later call carries the login.
    bool logIn() {
        if (!server.started())
            return false;
        session.ServerURL = server.address();
        webservice::Webservice client(webservice::descriptionAddress(server.address()), network);
        bool done = false;
        QString answer;
        client.makeCallWithCallback(QStringLiteral("Login"),
                                    [&](const webservice::CallOutcome& outcome) {
                                        done = true;
                                        answer = outcome.response.toString();
                                    },
                                    {QStringLiteral("TECH1"), QStringLiteral("demo"), true, QStringLiteral("1.72"),
                                     1.69, QStringLiteral("1.72.4")});
        return QTest::qWaitFor([&] { return done; }, 10000) && answer.contains(QLatin1String("xmlseprator"));
    }
};

// The local database, a fresh working copy of the template made by the build.
struct LocalDb {
    TempStorage temp;
    platform::Paths paths{temp.storage(), temp.documents(), temp.install()};
    std::unique_ptr<SqlliteMgr> db;

    explicit LocalDb(const core::Clock& clock) {
        if (TempStorage::copyFromBuild(QStringLiteral("PDA_DB.db"), temp.install()))
            db = SqlliteMgr::open(paths, clock).manager;
    }
};

} // namespace testsupport
