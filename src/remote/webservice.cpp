/*
 * Takes one server operation from request to final signal. The constructor queues start, which
 * hands on to send; the client's outcome comes back to onOutcome, and from there the object raises
 * onDataLoad, waits on the timer for another send, or leaves through end. m_attempt ties an
 * outcome to the send that asked for it, and m_finished keeps a call from finishing twice. A
 * detached call holds no session pointer and ends at its first outcome.
 */
#include "remote/webservice.h"

#include "core/xml.h"
#include "remote/answers.h"
#include "remote/session.h"
#include "webservice/webservice.h"
#include "webservice/webservicemethod.h"

namespace remote {

namespace {

// The first parameter travels as text: a number as its decimal text, a flag as "true" or "false".
QVariantList prepared(QVariantList parameter) {
    if (!parameter.isEmpty() && parameter[0].typeId() != QMetaType::QString &&
        parameter[0].metaType() != QMetaType::fromType<webservice::Markup>())
        parameter[0] = webservice::argumentText(parameter[0]);
    return parameter;
}

// isAddOrRemove is public and may get values that prepared has not converted, and prepared
// converts the first one only, so values are turned into text here before they are compared.
QString textOf(const QVariant& value) {
    return value.typeId() == QMetaType::QString ? value.toString() : webservice::argumentText(value);
}

} // namespace

bool webService::isAddOrRemove(const QString& functionName, const QVariantList& parameter) {
    static const QStringList always = {
        QStringLiteral("AddQuickTime"), QStringLiteral("AddChkList"), QStringLiteral("QOR_LinkDoc"),
        QStringLiteral("QOR_AddJob"),   QStringLiteral("QOR_Delete"), QStringLiteral("JobComplete"),
    };
    if (always.contains(functionName))
        return true;
    // The commits of an add: a row, a time entry, a new job.
    if (functionName == u"QOR_TableUpdate")
        return textOf(parameter.value(1)).compare(u"ADD", Qt::CaseInsensitive) == 0;
    if (functionName == u"QOR_SaveTime")
        return textOf(parameter.value(0)) == u"true";
    // An empty first parameter marks a new job. A call with no parameters at all is not taken for
    // one, hence the check on the list itself.
    if (functionName == u"QOR_SaveJob")
        return !parameter.isEmpty() && textOf(parameter.value(0)).isEmpty();
    return false;
}

webService::webService(Session& session, QString functionName, QVariantList parameter, QObject* owner, Resend resend)
    : QObject(owner), m_session(&session), m_funcName(std::move(functionName)),
      m_param(prepared(std::move(parameter))) {
    // ByOperation judges the prepared parameters: QOR_SaveTime with the flag true has become the
    // text "true" by now and counts as an add.
    m_onlyWithoutConnection = resend == Resend::OnlyWithoutConnection ||
                              (resend == Resend::ByOperation && isAddOrRemove(m_funcName, m_param));
    m_logomethod = m_funcName == u"GetLogoPath";
    m_back_to_list = m_funcName == u"GetJobData";
    m_timer.setSingleShot(true);
    m_timer.setInterval(session.retryDelay);
    connect(&m_timer, &QTimer::timeout, this, &webService::onTimer);
    QMetaObject::invokeMethod(this, &webService::start, Qt::QueuedConnection);
}

webService::webService(Session& session, QString functionName, QVariantList parameter, Detached)
    : QObject(nullptr), m_funcName(std::move(functionName)), m_param(prepared(std::move(parameter))), m_detached(true) {
    // The client is settled here because m_session stays null in a detached call and send could
    // not ask it for one. The shared pointer keeps the client alive even if the session lets go of
    // its own.
    m_client = session.web_service_defined && session.uNameWebService1 ? session.uNameWebService1 : session.newClient();
    send();
}

webService::~webService() = default;

void webService::sendDetached(Session& session, const QString& functionName, const QVariantList& parameter) {
    new webService(session, functionName, parameter, Detached{});
}

std::optional<core::Rows> webService::rows() const {
    return core::xml::parseRows(m_output);
}

void webService::start() {
    if (!m_session)
        return end(std::nullopt);
    // A logo request always loads the description from the address given, which is how a changed
    // server address takes effect.
    if (m_logomethod)
        m_session->web_service_defined = false;
    send();
}

void webService::send() {
    m_timer.stop();
    if (!m_detached) {
        if (!m_session)
            return end(std::nullopt);
        // Chosen anew for each send, so a re-send picks up a client the session has replaced in
        // the meantime.
        const bool reuse = m_session->web_service_defined && m_session->uNameWebService1;
        m_client = reuse ? m_session->uNameWebService1 : m_session->newClient();
    }
    // The number is captured with the callback. If the first send is answered after the second has
    // gone out, 1 no longer equals m_attempt, which is 2, and onOutcome drops it.
    const int attempt = ++m_attempt;
    // Only a detached call gets here without a session, so the fixed limit is for that case.
    const int limit = m_session ? static_cast<int>(m_session->silenceLimit.count()) : 120000;
    m_client->makeCallWithCallback(
        m_funcName, [this, attempt](const webservice::CallOutcome& outcome) { onOutcome(attempt, outcome); }, m_param,
        {this, limit});
}

void webService::onOutcome(int attempt, const webservice::CallOutcome& outcome) {
    if (attempt != m_attempt || m_finished)
        return;
    if (m_detached)
        return end(std::nullopt);
    if (!m_session)
        return end(std::nullopt);
    if (!outcome.success)
        return onFailure(outcome);
    m_tryno = 0;
    m_output = outcome.response.toString();
    // This answer counts as a success in transport, so it has to be caught by its text. output()
    // is replaced before the session is told, and the call is not sent again.
    if (m_output == authenticationRequiredText) {
        m_output = sessionTimedOutText;
        m_session->loginLost(m_session->recordOpen && m_session->recordOpen());
        return end(Ending::LoginLost);
    }
    // Set before the signal, so that a further outcome or an end that comes while handlers run
    // does nothing. Deletion is deferred because handlers still read output() and the client is
    // still inside its callback.
    m_finished = true;
    Q_EMIT onDataLoad();
    deleteLater();
}

void webService::onFailure(const webservice::CallOutcome& outcome) {
    if (m_logomethod)
        return end(Ending::Silent);
    if (outcome.descriptionFault && m_back_to_list) {
        Q_EMIT m_session->showListView();
        return end(Ending::NoDescription);
    }
    // The server may have done what was asked: asking again could do it twice.
    if (m_onlyWithoutConnection && outcome.reachedServer)
        return giveUp();
    m_timer.start();
}

void webService::onTimer() {
    // With maxResends at 5 there are up to six sends. After the sixth failure the timer runs once
    // more, finds m_tryno at 5 and gives up, so unableToConnect comes one delay after the last
    // failure.
    if (m_tryno < maxResends) {
        ++m_tryno;
        send();
        return;
    }
    giveUp();
}

void webService::giveUp() {
    m_timer.stop();
    if (m_session)
        Q_EMIT m_session->unableToConnect();
    end(Ending::GaveUp);
}

// Without a reason the call ends with no signal: the session is gone, or the call was detached.
void webService::end(std::optional<Ending> why) {
    if (m_finished)
        return;
    m_finished = true;
    m_timer.stop();
    if (why)
        Q_EMIT unanswered(*why);
    deleteLater();
}

} // namespace remote
