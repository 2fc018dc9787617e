#pragma once

#include "http.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>

namespace demo {

class Sessions;

// What a test asked the next calls of an operation to do instead of their usual answer.
struct Behaviour {
    std::optional<QString> answer;
    int delayMs = 0;
    int status = 0;
    bool loseLogin = false;
    enum class Drop { None, Before, After } drop = Drop::None;
    int times = 1;   // -1: every call
    QString holding; // when set, only calls one of whose parameters holds this text (any letter case)
};

// One call as the server received it.
struct CallRecord {
    int index = 0;
    QString operation;
    QList<QPair<QString, QString>> parameters;
    bool loggedIn = false;
    QString outcome = QStringLiteral("pending");
};

// The test hooks: the calls received, in order, and the scripted behaviours. They are served as JSON under
// /control/ on the same loopback port, and only when the server was started with --control, since the
// recorded calls hold the passwords that were sent.
class Control {
public:
    explicit Control(bool enabled) : m_enabled(enabled) {}
    bool enabled() const { return m_enabled; }

    std::shared_ptr<CallRecord> record(const QString& operation, QList<QPair<QString, QString>> parameters,
                                       bool loggedIn);
    // The behaviour scripted for the next call of the operation with these parameters, used up by this call.
    std::optional<Behaviour> take(const QString& operation, const QList<QPair<QString, QString>>& parameters = {});

    HttpResponse handle(const HttpRequest& request, Sessions& sessions);

private:
    bool m_enabled;
    QList<std::shared_ptr<CallRecord>> m_calls;
    QList<QPair<QString, Behaviour>> m_scripts;
};

} // namespace demo
