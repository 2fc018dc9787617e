/*
 * Keeps a log of calls and a queue of scripted behaviours, and lets a test read the one and fill
 * the other over HTTP. A script posted to handle() is checked by behaviourFrom and appended to
 * m_scripts, where take() finds it for a matching call and counts it down. record() adds to
 * m_calls, which handle() returns as JSON. A script has to be posted before the call it is meant
 * for, and a reset empties both lists.
 */
#include "control.h"

#include "sessions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

namespace demo {

namespace {

HttpResponse json(int status, const QJsonObject& object) {
    HttpResponse response;
    response.status = status;
    response.contentType = "application/json";
    response.body = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return response;
}

HttpResponse error(int status, const QString& message) {
    return json(status, QJsonObject{{QStringLiteral("error"), message}});
}

// A key that is absent or of the wrong JSON type falls back to its default, so a delayMs of "50"
// in quotes becomes 0. The problem text is written only when nullopt is returned, and the pointer
// must not be null.
std::optional<Behaviour> behaviourFrom(const QJsonObject& object, QString* problem) {
    Behaviour behaviour;
    // Set whenever the key is present, so an empty answer stays distinct from no answer at all.
    if (object.contains(QLatin1String("answer")))
        behaviour.answer = object.value(QLatin1String("answer")).toString();
    behaviour.delayMs = object.value(QLatin1String("delayMs")).toInt(0);
    behaviour.status = object.value(QLatin1String("status")).toInt(0);
    behaviour.loseLogin = object.value(QLatin1String("loseLogin")).toBool(false);
    behaviour.times = object.value(QLatin1String("times")).toInt(1);
    behaviour.holding = object.value(QLatin1String("holding")).toString();
    const QString drop = object.value(QLatin1String("drop")).toString();
    if (drop == QLatin1String("before"))
        behaviour.drop = Behaviour::Drop::Before;
    else if (drop == QLatin1String("after"))
        behaviour.drop = Behaviour::Drop::After;
    else if (!drop.isEmpty()) {
        *problem = QStringLiteral("drop is \"before\" or \"after\"");
        return std::nullopt;
    }
    // A times of 0 has to be refused: take() counts down only values above 0, so a 0 would stay in
    // the queue for good, just like -1. A status of 0 means none was asked for.
    if (behaviour.delayMs < 0 || behaviour.times == 0 || behaviour.times < -1 ||
        (behaviour.status != 0 && (behaviour.status < 100 || behaviour.status > 599))) {
        *problem = QStringLiteral("delayMs, times or status is out of range");
        return std::nullopt;
    }
    return behaviour;
}

QJsonObject toJson(const CallRecord& call) {
    // A list of name and value pairs, not an object with the names as keys, keeps the order and
    // any repeated name.
    QJsonArray parameters;
    for (const auto& [name, value] : call.parameters)
        parameters.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}});
    return QJsonObject{{QStringLiteral("index"), call.index},
                       {QStringLiteral("operation"), call.operation},
                       {QStringLiteral("parameters"), parameters},
                       {QStringLiteral("loggedIn"), call.loggedIn},
                       {QStringLiteral("outcome"), call.outcome}};
}

} // namespace

// The list and the caller share the record, so an outcome the caller sets later shows in the next
// listing, and a reset does not destroy a record still in use. The index starts at 1, and again at
// 1 after a reset.
std::shared_ptr<CallRecord> Control::record(const QString& operation, QList<QPair<QString, QString>> parameters,
                                            bool loggedIn) {
    auto call = std::make_shared<CallRecord>();
    call->index = static_cast<int>(m_calls.size()) + 1;
    call->operation = operation;
    call->parameters = std::move(parameters);
    call->loggedIn = loggedIn;
    m_calls.append(call);
    return call;
}

std::optional<Behaviour> Control::take(const QString& operation, const QList<QPair<QString, QString>>& parameters) {
    const auto holds = [&parameters](const QString& text) {
        for (const auto& parameter : parameters)
            if (parameter.second.contains(text, Qt::CaseInsensitive))
                return true;
        return false;
    };
    for (qsizetype i = 0; i < m_scripts.size(); ++i) {
        if (m_scripts[i].first != operation)
            continue;
        // The test for an empty text comes first because holds() is false for a call without
        // parameters, which a script without this condition must still match.
        if (!m_scripts[i].second.holding.isEmpty() && !holds(m_scripts[i].second.holding))
            continue;
        Behaviour behaviour = m_scripts[i].second;
        // The copy is taken before the script may be removed. With times 2 the first match leaves
        // 1 and the second reaches 0 and removes the script; -1 is never counted down, so it hides
        // later scripts that match the same calls until a reset.
        if (m_scripts[i].second.times > 0 && --m_scripts[i].second.times == 0)
            m_scripts.removeAt(i);
        return behaviour;
    }
    return std::nullopt;
}

HttpResponse Control::handle(const HttpRequest& request, Sessions& sessions) {
    if (!m_enabled)
        return HttpResponse::text(404, "Not found");
    // sizeof counts the closing zero, hence the -1: nine characters go, and "/control/calls"
    // leaves "calls". The path must already start with that prefix, as it is not checked here.
    const QByteArray what = request.path.mid(static_cast<qsizetype>(sizeof("/control/") - 1));
    if (what == "calls" && request.method == "GET") {
        const QString only = QUrlQuery(QString::fromUtf8(request.query)).queryItemValue(QStringLiteral("operation"));
        QJsonArray calls;
        for (const auto& call : m_calls)
            if (only.isEmpty() || call->operation == only)
                calls.append(toJson(*call));
        return json(200, QJsonObject{{QStringLiteral("count"), calls.size()}, {QStringLiteral("calls"), calls}});
    }
    if (request.method != "POST")
        return error(405, QStringLiteral("Use POST"));
    if (what == "script") {
        QJsonParseError parseError{};
        const QJsonObject body = QJsonDocument::fromJson(request.body, &parseError).object();
        const QString operation = body.value(QLatin1String("operation")).toString();
        // A body that is valid JSON but not an object gives an empty object, so the missing
        // operation catches it.
        if (parseError.error != QJsonParseError::NoError || operation.isEmpty())
            return error(400, QStringLiteral("Send {\"operation\": name, \"behaviour\": {...}}"));
        QString problem;
        const auto behaviour = behaviourFrom(body.value(QLatin1String("behaviour")).toObject(), &problem);
        if (!behaviour)
            return error(400, problem);
        m_scripts.append({operation, *behaviour});
        return json(200, QJsonObject{{QStringLiteral("ok"), true}});
    }
    if (what == "reset") {
        m_calls.clear();
        m_scripts.clear();
        return json(200, QJsonObject{{QStringLiteral("ok"), true}});
    }
    if (what == "drop-logins") {
        sessions.clear();
        return json(200, QJsonObject{{QStringLiteral("ok"), true}});
    }
    return error(404, QStringLiteral("Unknown control request"));
}

} // namespace demo
