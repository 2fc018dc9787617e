#pragma once

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

namespace webservice {
class Webservice;
}

namespace remote {

inline const QString unableToConnectText = QStringLiteral("Unable to connect to Varnock server");
inline const QString sessionTimedOutText = QStringLiteral("Your session on the server has timed out. Reloading job");
inline const QString sessionRefusedText =
    QStringLiteral("The server keeps ending the session after each login. Try again later.");

// What one login shares with its remote calls: the server address, the shared SOAP client, the
// marks of a lost server login, and the ways the calls tell the application what it must show.
// The application connects the signals and answers recordOpen; nothing here knows of screens.
class Session : public QObject {
    Q_OBJECT
public:
    explicit Session(QNetworkAccessManager& network, QObject* parent = nullptr);
    ~Session() override;

    QNetworkAccessManager& network() const { return m_network; }

    // The service description address from the server settings; every call uses it.
    QString ServerURL;
    // The client every call shares once its description has loaded.
    std::shared_ptr<webservice::Webservice> uNameWebService1;
    // uNameWebService1 holds a loaded description and is reused; cleared to load it afresh.
    bool web_service_defined = false;
    // Marks of a lost server login: the module list stays as it is during the new login, and the
    // record that was open (show_details) is opened again afterwards.
    bool do_not_remove = false;
    bool con_lost = false;
    bool show_details = false;

    // Whether a record is open (the header shows its job number).
    std::function<bool()> recordOpen;

    // The pause before a failed call is sent again, and how long a call may stay silent.
    std::chrono::milliseconds retryDelay{2000};
    std::chrono::milliseconds silenceLimit{std::chrono::minutes(2)};

    // A new client that loads the description from ServerURL; it becomes uNameWebService1.
    std::shared_ptr<webservice::Webservice> newClient();

    // The new login that a lost one started has ended, so a later loss may start another.
    void loginEnded() { m_reloginUnderWay = false; }
    bool reloginUnderWay() const { return m_reloginUnderWay; }
    // How many new logins in a row a lost one may start, each lost again within renewalsForgottenAfter of
    // the one before: a server that forgets every session at once is logged into that often, and then the
    // user is told. Some calls may be answered in between (nodes that share no sessions answer those that
    // reach the node of the login), so only the time a login lasted says that it worked.
    static constexpr int maxRenewals = 3;
    std::chrono::milliseconds renewalsForgottenAfter{std::chrono::minutes(2)};
    // The user logs in from the login panel: the count starts again, and a refusal is told again.
    void loginByUser() {
        m_renewals = 0;
        m_refusalTold = false;
    }

    // A call sent outside the one-call wrapper (a signature on the store's own client) was answered that
    // the login is gone: the loss is told and the login renewed as for any other call, once, so that its
    // caller tells nothing more.
    void loginLostOutsideWrapper() { loginLost(recordOpen && recordOpen()); }

Q_SIGNALS:
    // A call gave up: unless a message is already up, hide the busy indicators and the
    // synchronisation pop-up and show unableToConnectText.
    void unableToConnect();
    // The server lost the login: when a record is open, show the message and hide the busy indicators;
    // then log in again, leaving the user on an edit that is open, else returning to the list. Raised
    // once until loginEnded().
    void serverLoginLost(const QString& message, bool recordWasOpen);
    // The job package could not be asked for: return to the list.
    void showListView();
    // The server lost the login again after maxRenewals new logins in a row: no new login is started;
    // hide the busy indicators and tell the user on the login panel. Raised once until loginByUser().
    void sessionKeepsFailing();

private:
    friend class webService;
    // Raises serverLoginLost unless a new login is already under way.
    void loginLost(bool recordWasOpen);

    QNetworkAccessManager& m_network;
    bool m_reloginUnderWay = false;
    int m_renewals = 0;
    std::chrono::steady_clock::time_point m_lastRenewal;
    bool m_refusalTold = false;
};

} // namespace remote
