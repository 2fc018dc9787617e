#pragma once

#include "core/row.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>

#include <memory>
#include <optional>

namespace webservice {
class Webservice;
struct CallOutcome;
} // namespace webservice

namespace remote {

class Session;

// One call of one server operation. Creating the object starts the call (on the next turn of the
// event loop, so the caller connects its handlers first). It raises onDataLoad once when the
// answer has arrived, with the text in output(); or unanswered once when the call ends without
// an answer for the caller. Either way it then deletes itself: hold it in a QPointer. It belongs to
// its owner: when the owner goes, so does the call, and no handler runs.
//
// A call that fails is sent again 2,000 ms later, at most five times. A call that adds or removes
// something is sent again only when it cannot have reached the server; otherwise it gives up at
// once, since the server may have done it. Each give-up raises Session::unableToConnect.
class webService : public QObject {
    Q_OBJECT
public:
    // Whether a failed call may be sent again.
    enum class Resend {
        ByOperation,          // as the operation's name and parameters say (isAddOrRemove)
        Always,               // it changes nothing, or nothing twice
        OnlyWithoutConnection // it adds or removes something
    };
    // Why a call ended without an answer for the caller.
    enum class Ending {
        GaveUp,        // failed, re-sent as far as allowed; unableToConnect was raised
        LoginLost,     // the server had lost the login; serverLoginLost was raised
        NoDescription, // the job package or the logo addresses could not be asked for
        Silent,        // the logo addresses failed; nothing is shown
    };
    Q_ENUM(Ending)

    static constexpr int maxResends = 5;

    webService(Session& session, QString functionName, QVariantList parameter, QObject* owner,
               Resend resend = Resend::ByOperation);
    ~webService() override;

    // Sends a call that outlives the login's objects (the logout): sent once, never re-sent, its
    // answer and any fault dropped.
    static void sendDetached(Session& session, const QString& functionName, const QVariantList& parameter = {});

    // True for the operations that add or remove something, including the commit of an add.
    static bool isAddOrRemove(const QString& functionName, const QVariantList& parameter);

    const QString& output() const { return m_output; }
    // The answer as query rows; no value when it is not a query result.
    std::optional<core::Rows> rows() const;
    const QString& funcName() const { return m_funcName; }
    const QVariantList& param() const { return m_param; }
    int tryno() const { return m_tryno; }

Q_SIGNALS:
    void onDataLoad();
    void unanswered(remote::webService::Ending why);

private:
    struct Detached {};
    webService(Session& session, QString functionName, QVariantList parameter, Detached);

    void start();
    void send();
    void onOutcome(int attempt, const webservice::CallOutcome& outcome);
    void onFailure(const webservice::CallOutcome& outcome);
    void onTimer();
    void giveUp();
    void end(std::optional<Ending> why);

    QPointer<Session> m_session;
    std::shared_ptr<webservice::Webservice> m_client;
    QString m_output;
    QString m_funcName;
    QVariantList m_param;
    QTimer m_timer;
    int m_tryno = 0;
    int m_attempt = 0;
    bool m_onlyWithoutConnection = false;
    bool m_logomethod = false;
    bool m_back_to_list = false;
    bool m_detached = false;
    bool m_finished = false;
};

} // namespace remote
