/*
 * Replaces the shared SOAP client and turns reports of a lost login into one new login at a time,
 * limiting quick repeats.
 */
#include "remote/session.h"

#include "webservice/webservice.h"

namespace remote {

Session::Session(QNetworkAccessManager& network, QObject* parent) : QObject(parent), m_network(network) {
}

Session::~Session() = default;

std::shared_ptr<webservice::Webservice> Session::newClient() {
    // Answers may still be on their way when the client is replaced: it goes only when the event
    // loop comes round again.
    std::shared_ptr<webservice::Webservice> client(
        new webservice::Webservice(webservice::descriptionAddress(ServerURL), m_network),
        [](webservice::Webservice* gone) { gone->deleteLater(); });
    client->setDescriptionTimeout(static_cast<int>(silenceLimit.count()));
    connect(client.get(), &webservice::Webservice::complete, this, [this] { web_service_defined = true; });
    uNameWebService1 = client;
    return client;
}

void Session::loginLost(bool recordWasOpen) {
    do_not_remove = true;
    if (recordWasOpen) {
        con_lost = true;
        show_details = true;
    }
    // The marks are set before this return, so a loss during a running login still notes the open
    // record.
    if (m_reloginUnderWay)
        return;
    const auto now = std::chrono::steady_clock::now();
    // By default, losses at 0, 60 and 120 seconds start logins and one at 180 is refused; refusals
    // leave m_lastRenewal alone, so one at 250 counts afresh.
    if (m_renewals > 0 && now - m_lastRenewal > renewalsForgottenAfter)
        m_renewals = 0;
    if (m_renewals >= maxRenewals) {
        if (!std::exchange(m_refusalTold, true))
            Q_EMIT sessionKeepsFailing();
        return;
    }
    ++m_renewals;
    m_lastRenewal = now;
    // Set before the signal, as a directly connected slot may call loginEnded before the emit
    // returns.
    m_reloginUnderWay = true;
    Q_EMIT serverLoginLost(sessionTimedOutText, recordWasOpen);
}

} // namespace remote
