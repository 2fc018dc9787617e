#include "sync/proxytransport.h"
#include "webservice/fake/fakesoapserver.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// The synchronisation's proxy takes the server's address as it is configured: a lower-case "?wsdl"
// stays part of it, and its calls are posted there.
TEST(ProxyTransport, KeepsTheAddressAsConfigured) {
    testsupport::FakeSoapServer server;
    QNetworkAccessManager network;
    synchro::ProxyTransport transport(network, [&] { return server.wsdlAddress(); });
    QObject owner;
    std::optional<synchro::Transport::Outcome> outcome;
    transport.send(QStringLiteral("QORQuery"), {QStringLiteral("x")}, &owner,
                   [&](synchro::Transport::Outcome o) { outcome = std::move(o); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 5000));
    EXPECT_TRUE(outcome->success) << outcome->faultDescription.toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].target, QByteArray("/ws.asmx?wsdl"));
}
