#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>

namespace synchro {
class Transport;
}

namespace app {

// What the shell sends to the server. Every answer is delivered in the context of an owner object:
// when the owner is gone (a logout), the answer reaches nobody.
class ServerApi {
public:
    virtual ~ServerApi() = default;

    struct LoginHandlers {
        std::function<void(const QString& answer)> result; // DisplayResult
        std::function<void(const QString& fault)> fault;   // DisplayError: the fault as the client describes it
        std::function<void()> descriptionFailed;           // errorLoginOccured
    };
    // The login, on a client of its own that loads the service description afresh at each attempt and
    // never retries.
    virtual void login(const QString& serverUrl, const QVariantList& parameters, QObject* owner,
                       LoginHandlers handlers) = 0;

    // A call through the one-call wrapper, with its retries and message; the answer's text is handed on.
    // An empty handler means the answer is not read.
    virtual void call(const QString& serverUrl, const QString& operation, const QVariantList& parameters,
                      QObject* owner, std::function<void(const QString& answer)> onAnswer = {}) = 0;

    // The synchronisation's proxy, made anew each time a login configuration is applied.
    virtual synchro::Transport& transport() = 0;
    virtual void initService() = 0;

    // A call that outlives the session that sends it (the Logout): sent once, its answer dropped.
    virtual void sendDetached(const QString& serverUrl, const QString& operation) = 0;
};

} // namespace app
