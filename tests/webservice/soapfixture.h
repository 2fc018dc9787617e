/*
 * Gives web service tests a proxy wired to a fake server on loopback and gathers what the proxy
 * emits into lists the tests can count. proxy() connects both signals before it returns, so the
 * recorders are in place before a test can make a call. waitFor() then runs the event loop until a
 * condition holds.
 */
#pragma once

#include "webservice/fake/fakesoapserver.h"
#include "webservice/webservice.h"

#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>

// Stands in the global namespace, as QString does, so that GoogleTest finds it by
// argument-dependent lookup when it prints a failed comparison.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A proxy on the loopback server, with every event and callback outcome it produced.
class SoapTest : public ::testing::Test {
protected:
    webservice::Webservice& proxy(const QString& address = {}) {
        // A second call destroys the earlier proxy, so a reference kept from before dangles; the
        // lists keep what was recorded.
        m_proxy = std::make_unique<webservice::Webservice>(address.isEmpty() ? server.address() : address, network);
        QObject::connect(m_proxy.get(), &webservice::Webservice::response,
                         [this](const webservice::WebserviceEvent& e) { events.append(e); });
        QObject::connect(m_proxy.get(), &webservice::Webservice::ioError,
                         [this](const QString& t) { ioErrors.append(t); });
        return *m_proxy;
    }
    webservice::Callback collect() {
        return [this](const webservice::CallOutcome& o) { outcomes.append(o); };
    }
    static bool waitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }
    // Lets late events (a second report, a re-send) arrive before counting.
    static void settle(int ms = 200) { QTest::qWait(ms); }

    QNetworkAccessManager network;
    testsupport::FakeSoapServer server;
    QList<webservice::WebserviceEvent> events;
    QList<webservice::CallOutcome> outcomes;
    QStringList ioErrors;

private:
    // Declared last, so it is destroyed first, while the server, the manager and the lists its
    // handlers append to still exist.
    std::unique_ptr<webservice::Webservice> m_proxy;
};
