/*
 * Takes the open record from the Complete button to a stored completion. A Yes in completeBox
 * enters yes_Complete, which checks site notes and signature, then cont_jobc has the unanswered
 * questions counted, and job_Complete_Function completes; settings decide which checks are
 * skipped. Online the checks and the completion finish in callbacks, while offline they run
 * straight through on the local database. m_underWay blocks a second Yes for the open record, so a
 * path that ends early has to clear it. m_sent keeps the completions that are out by record, and
 * so survives reset().
 */
#include "completion/jobcompletion.h"

#include "core/clock.h"
#include "core/verdict.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "remote/query.h"
#include "remote/recordqueue.h"
#include "remote/webservice.h"
#include "state/session.h"

#include <QDebug>
#include <QPushButton>

namespace completion {

namespace {

const QString noPermission = QStringLiteral("User do not have permission to edit job");

dbLayer::StatusRules statusRules(const state::LoginConfig& config) {
    dbLayer::StatusRules rules;
    rules.openStatus = config.OpenStatus_config;
    rules.rejectedStatus = config.RejectedStatus_config;
    rules.completedStatus = config.CompletedStatus_config;
    rules.setCommTimeToAccepted = state::on(config.SetCommTimeToAccepted_config);
    rules.setCompletionDate = state::on(config.SetCompletionDate_config);
    return rules;
}

} // namespace

JobCompletion::JobCompletion(CompletionContext& context, QObject* parent) : QObject(parent), m_c(context) {
    // The box's text tells which question was answered, so an Ok to any other text does not start
    // a completion. Both questions lead to the same method; m_firstTime tells the two passes
    // apart.
    connect(&m_c.completeBox, &frame::ConfirmBox::okPressed, this, [this] {
        if (m_c.completeBox.text() == completeQuestion || m_c.completeBox.text() == unansweredQuestion)
            yes_Complete();
    });
    connect(&m_c.completeBox, &frame::ConfirmBox::cancelPressed, this, &JobCompletion::Cancle_Complete);
}

QString JobCompletion::completionTime(const QDateTime& at) {
    // Year, month and day go in without padding, the time with it: five past eight in the morning
    // on 9 November 2023 gives 2023-11-9T08:05:00.
    const QDate d = at.date();
    return QStringLiteral("%1-%2-%3T%4").arg(d.year()).arg(d.month()).arg(d.day()).arg(at.time().toString(u"HH:mm:ss"));
}

void JobCompletion::reset() {
    // Deleting the query drops its connections, so an answer for the previous record cannot lead
    // to completing the new one. With no query out the pointer is null and the delete does
    // nothing.
    delete m_check.data();
    m_underWay = false;
    m_firstTime = false;
    if (m_c.completeBox.isVisible())
        closeBox();
}

void JobCompletion::refuse(const QString& text) {
    // The common way out for a failed check: once m_underWay is cleared below, the next Yes is
    // accepted again.
    closeBox();
    m_c.s.tabPreloader.hide();
    m_underWay = false;
    m_c.s.message.ask(text);
}

void JobCompletion::askInBox(const QString& text) {
    m_c.completeBox.setOkLabel(tr("Yes"));
    if (m_c.completeBox.cancelButton())
        m_c.completeBox.cancelButton()->setText(tr("No"));
    m_c.completeBox.ask(text);
}

void JobCompletion::closeBox() {
    m_c.completeBox.hide();
    m_c.completeBox.setOkLabel(tr("Ok"));
    if (m_c.completeBox.cancelButton())
        m_c.completeBox.cancelButton()->setText(tr("Cancel"));
}

void JobCompletion::completedSignaturepopup() {
    const state::LoginConfig& config = m_c.s.session.config;
    if (state::off(config.CheckEditJob))
        return refuse(noPermission);
    if (!m_c.online()) {
        SqlliteMgr* db = m_c.db();
        if (!db)
            return refuse(remote::anErrorHasOccuredText);
        try {
            // The two results read in opposite ways: anything but 0 from this check refuses, while
            // for the equipment check it is 0 or false that does.
            if (db->checklists().checkForRequChecklist1(m_c.key.job) != 0)
                return refuse(QStringLiteral("Please answere all required checklists."));
            if (state::on(config.ccfeo) && !db->checklists().checkForEquipChecklist1(m_c.key.job))
                return refuse(QStringLiteral("Please add checklist to all equipments"));
        } catch (const db::Error& e) {
            qWarning() << "completion checks failed:" << e.what();
            return refuse(remote::anErrorHasOccuredText);
        }
    }
    jobCompleteHandler();
}

void JobCompletion::jobCompleteHandler() {
    // Set anew for each completion question, so a count used up by an earlier attempt is made
    // again.
    m_firstTime = true;
    askInBox(completeQuestion);
}

void JobCompletion::Cancle_Complete() {
    closeBox();
}

void JobCompletion::yes_Complete() {
    // A second Yes while the first one's checks or completion are out does nothing, also after the
    // technician went to another record and came back.
    if (m_underWay || m_sent.key(m_c.key, nullptr))
        return;
    // Set before the checks, because online they are only started here and answer later; a Yes
    // pressed in between must find the flag.
    m_underWay = true;
    const state::LoginConfig& config = m_c.s.session.config;
    if (state::on(config.Sitenotesreq) && m_c.siteNote && m_c.siteNote().isEmpty())
        return refuse(QStringLiteral("Please add site notes"));
    if (!state::on(config.signatureRequired_config))
        return cont_jobc();
    checkSignature();
}

void JobCompletion::firstRow(const QString& onlineSql, std::function<core::Rows(SqlliteMgr&)> local,
                             std::function<void(const core::Row&)> then) {
    // A read that finds nothing becomes an empty row, so the callers judge it by its empty values.
    // Online the callback runs when the answer arrives. Offline it runs before firstRow returns
    // and inside the try, so a db::Error thrown by the steps that follow is caught here too.
    const auto first = [](const core::Rows& rows) { return rows.isEmpty() ? core::Row() : rows.first(); };
    if (!m_c.online()) {
        SqlliteMgr* db = m_c.db();
        if (!db)
            return refuse(remote::anErrorHasOccuredText);
        try {
            return then(first(local(*db)));
        } catch (const db::Error& e) {
            qWarning() << "completion check failed:" << e.what();
            return refuse(remote::anErrorHasOccuredText);
        }
    }
    m_check = remote::QORQuery(m_c.s.remote, onlineSql, this);
    remote::webService* call = m_check;
    // A check dropped with its record lets go of the cover too.
    connect(call, &remote::webService::onDataLoad, this,
            m_c.s.tabPreloader.holdUntil([call, first, then] { then(first(call->rows().value_or(core::Rows()))); }));
    // Without an answer the check has no result, so neither a refusal nor a completion follows; a
    // later Yes starts the checks again.
    connect(call, &remote::webService::unanswered, this, [this] { m_underWay = false; });
}

void JobCompletion::checkSignature() {
    const qint64 job = m_c.key.job.value;
    firstRow(
        QStringLiteral("select signedby, cast(DECOMPRESS(signature) as M) AS signature from signature where nkey=%1 "
                       "and type = 'SERVCARD'")
            .arg(job),
        [job](SqlliteMgr& db) { return db.signatures().loadSignature(job, QStringLiteral("SERVCARD")); },
        [this](const core::Row& row) {
            // A missing signature row and a row with an empty signature are refused alike.
            if (row.value(u"signature").isEmpty())
                return refuse(QStringLiteral("You cannot complete job without cumstomer signature"));
            cont_jobc();
        });
}

void JobCompletion::cont_jobc() {
    closeBox();
    const state::LoginConfig& config = m_c.s.session.config;
    // With only CheckListWarning_config on and 3 questions unanswered, the first Yes clears the
    // flag and goes to the count. The Yes to unansweredQuestion comes through here again, finds
    // the flag false and completes the job without a second count.
    if (m_firstTime) {
        m_firstTime = false;
        if (state::on(config.CheckListWarning_config) || state::on(config.Chk_Answ_Requ))
            return pendingAnswerCount();
    }
    job_Complete_Function();
}

void JobCompletion::pendingAnswerCount() {
    const qint64 job = m_c.key.job.value;
    firstRow(
        QStringLiteral("SELECT count(*) FROM SevChkList ch INNER JOIN checklist q on ch.CheckSeq = q.seq WHERE "
                       "ch.servcardid = %1 AND  ch.ChkResult=''")
            .arg(job),
        [job](SqlliteMgr& db) {
            return db.getData(QStringLiteral("SELECT count(*) as cnt FROM SevChkList ch INNER JOIN Questions q on "
                                             "ch.CheckSeq = q.seq WHERE ch.servcardid = %1 AND  (ch.ChkResult IS NULL "
                                             "OR ch.ChkResult = '')")
                                  .arg(job));
        },
        [this](const core::Row& row) {
            m_c.s.tabPreloader.hide();
            // An answer without a count counts as none.
            if (row.value(u"cnt").toInt() == 0)
                return job_Complete_Function();
            // Cleared before the question shows, or yes_Complete would ignore the Yes that answers
            // it. When both settings are on, Chk_Answ_Requ wins and there is no question to say
            // Yes to.
            m_underWay = false;
            if (state::on(m_c.s.session.config.Chk_Answ_Requ))
                return m_c.s.message.ask(QStringLiteral("Please Answer all checklist questions."));
            askInBox(unansweredQuestion);
        });
}

void JobCompletion::job_Complete_Function() {
    // Time and record are fixed here, so an answer that comes after the user has moved on is still
    // matched with the record it was sent for.
    const QString at = completionTime(m_c.s.clock.now());
    const records::JobKey key = m_c.key;
    if (m_c.online()) {
        auto* call = new remote::webService(m_c.s.remote, QStringLiteral("JobComplete"),
                                            {key.job.value, key.stage.value, key.variation.value, at}, this,
                                            remote::webService::Resend::OnlyWithoutConnection);
        // The record counts as being completed until its call ends, whichever record is open meanwhile.
        m_sent.insert(call, key);
        // Covers a call destroyed without either signal below. The pointer serves only as a key
        // here, and removing an entry twice does nothing.
        connect(call, &QObject::destroyed, this, [this, call] { m_sent.remove(call); });
        // The cover stays until the answer has been dealt with, or the call ended without one, whichever
        // record is open by then.
        connect(call, &remote::webService::onDataLoad, this, m_c.s.tabPreloader.holdUntil([this, call, key] {
            m_sent.remove(call);
            complete_j_WS_Result(call->output(), key);
        }));
        connect(call, &remote::webService::unanswered, this, [this, call, key] {
            m_sent.remove(call);
            // The flag belongs to the open record: a lost call for another one must not unlock the
            // checks running for it.
            if (key == m_c.key)
                m_underWay = false;
        });
        return;
    }
    SqlliteMgr* db = m_c.db();
    // A missing database is turned into a failed status, so it leaves through the same refusal as
    // a failed write.
    const db::Status written = db ? db->jobStatus().completeJob(key, at, statusRules(m_c.s.session.config))
                                  : db::Status::failed(QStringLiteral("no local database"));
    if (!written)
        return refuse(remote::anErrorHasOccuredText);
    m_underWay = false;
    Q_EMIT completed();
    m_c.showCompGrid();
}

void JobCompletion::complete_j_WS_Result(const QString& answer, const records::JobKey& key) {
    // The user may have opened another record while the completion was out: that record's screens
    // and edit are left alone.
    const bool open = key == m_c.key;
    if (open)
        m_underWay = false;
    const core::Verdict verdict = core::Verdict::parse(answer);
    // The server's message is shown whole.
    const int comma = answer.indexOf(u',');
    // Only the first comma cuts, so later ones stay in the message: "x, Closed, see office" gives
    // "Closed, see office".
    const QString message = comma < 0 ? QString() : answer.mid(comma + 1).trimmed();
    if (verdict.ok) {
        Q_EMIT completed();
        const bool editing = m_c.s.editing && m_c.s.editing();
        // With another record open, the list replaces it only when AutoSync_config is on and no
        // edit is in progress there.
        if (open || (state::on(m_c.s.session.config.AutoSync_config) && !editing))
            m_c.showCompGrid();
    } else if (open) {
        m_c.s.tabPreloader.hide();
        m_c.s.startEdit();
    }
    if (!message.isEmpty())
        m_c.confirm.ask(message);
    else if (!verdict.ok)
        // A refusal without words, or an answer that is no verdict, still did not complete the job.
        m_c.s.message.ask(remote::anErrorHasOccuredText);
}

} // namespace completion
