#include "checklists/acceptreject.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/verdict.h"
#include "dbLayer/sqllitemgr.h"
#include "remote/recordqueue.h"
#include "remote/webservice.h"
#include "widgets/focusorder.h"
#include "widgets/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcAcceptance, "varnock.acceptance")

namespace checklists {

namespace {

const QString unansweredText = QStringLiteral("Please fill all the answers of OH&S Questions");
const QString saveFirstText = QStringLiteral("Please save your checklist first");

bool isTrue(const QString& text) {
    return text.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QPushButton* decisionButton(QWidget* parent, const QString& name, const QString& text, const QString& icon) {
    auto* b = new QPushButton(widgets::theme::icon(icon), text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text);
    b->setMinimumHeight(widgets::theme::touchTarget);
    b->setMinimumWidth(140);
    return b;
}

} // namespace

JobState stateOf(const RecordFlags& flags, const QString& completedStatus, const QString& rejectedStatus) {
    if (isTrue(flags.quote))
        return JobState::Quote;
    if (flags.statusCode == completedStatus)
        return JobState::Completed;
    if (flags.statusCode == rejectedStatus)
        return JobState::Rejected;
    if (isTrue(flags.accepted))
        return JobState::Open;
    return JobState::Unaccepted;
}

QString acceptanceTime(const QDateTime& at) {
    const QDate d = at.date();
    const QTime t = at.time();
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(t.hour())
        .arg(t.minute())
        .arg(t.second());
}

AcceptRejectTab::AcceptRejectTab(QWidget* container, Setup setup, ChecklistPane::Context context, TabHost host)
    : PackageChecklistTab(container, new QWidget(container), Use::Safety, std::move(context), std::move(host)),
      m_setup(std::move(setup)) {
    QWidget* content = pane()->parentWidget();
    content->setObjectName(QStringLiteral("acceptReject"));
    m_accept = decisionButton(content, QStringLiteral("acceptBtn"), tr("Accept"), QStringLiteral("check"));
    widgets::theme::setPrimary(m_accept);
    m_reject = decisionButton(content, QStringLiteral("reject"), tr("Reject"), QStringLiteral("cancel"));
    auto* hint = new QLabel(tr("Answer and save every question, then accept or reject the job."), content);
    hint->setObjectName(QStringLiteral("decisionHint"));
    hint->setTextFormat(Qt::PlainText);
    hint->setProperty("muted", true);
    hint->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(m_reject);
    buttons->addWidget(m_accept);
    auto* rule = new QFrame(content);
    rule->setObjectName(QStringLiteral("decisionRule"));
    rule->setFrameShape(QFrame::NoFrame);
    rule->setFixedHeight(1);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(widgets::theme::border.name()));
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(buttons);
    layout->addWidget(rule);
    layout->addWidget(pane(), 1);
    fillScrolling(container, content, QStringLiteral("acceptRejectScroll"));

    m_accept->setEnabled(false);
    m_reject->setEnabled(false);
    connect(m_accept, &QPushButton::clicked, this, &AcceptRejectTab::onAccept);
    connect(m_reject, &QPushButton::clicked, this, &AcceptRejectTab::onReject);
}

void AcceptRejectTab::load(const records::JobKey& key, const core::Rows& questions, const RecordFlags& flags) {
    // The commenced preset waits for the Work Performed tab of the same job only.
    if (key.job != m_key.job && m_commenced.checked) {
        m_commenced = {};
        Q_EMIT commencedChanged(m_commenced);
    }
    // A decision under way still reads the record again once answered, even when the record was read
    // meanwhile: that read may have come before the server took the decision.
    m_key = key;
    m_flags = flags;
    setRows(key, questions);
}

void AcceptRejectTab::rebuilt() {
    m_state = stateOf(m_flags, m_rules.status.completedStatus, m_rules.status.rejectedStatus);
    m_accept->setEnabled(m_state != JobState::Open);
    m_reject->setEnabled(m_state != JobState::Rejected);
    // The decision bar stands above the questions, so the keyboard reaches it first, Reject then Accept.
    widgets::putAhead(pane(), {m_reject, m_accept});
}

bool AcceptRejectTab::permitted() {
    if (m_rules.canEdit)
        return true;
    m_host.busy(false);
    m_host.message(noEditPermissionText);
    return false;
}

void AcceptRejectTab::onAccept() {
    if (!permitted())
        return;
    // A record without health-and-safety questions is accepted at once.
    if (!pane()->model().isEmpty()) {
        if (!pane()->model().allAnswered()) {
            m_host.busy(false);
            refuse(unansweredText);
            return;
        }
        if (m_host.editing()) {
            refuse(saveFirstText);
            return;
        }
    }
    send(Decision::Accept);
}

void AcceptRejectTab::onReject() {
    if (permitted())
        send(Decision::Reject);
}

void AcceptRejectTab::send(Decision decision) {
    const QDateTime now = m_setup.clock->now();
    const QString at = acceptanceTime(now);
    const bool accept = decision == Decision::Accept;
    // The preset is made whatever the decision's outcome.
    if (accept && m_rules.setCommTimeToAccepted)
        m_commenced = {true, now, core::displayDate(now.date()), now.time().hour(), now.time().minute()};
    else
        m_commenced = {};
    Q_EMIT commencedChanged(m_commenced);

    if (!online()) {
        SqlliteMgr* db = m_setup.db ? m_setup.db() : nullptr;
        if (db) {
            const db::Status status = accept ? db->jobStatus().AcceptJob(m_key, at, m_rules.status)
                                             : db->jobStatus().RejectJob(m_key, m_rules.status);
            // Refused, the decision is not taken: its words show, and the answers stay for another press.
            if (!status) {
                qCWarning(lcAcceptance) << "the decision could not be written:" << status.error;
                m_host.message(remote::anErrorHasOccuredText + u'\n' + status.error);
                return;
            }
        }
        m_host.refresh();
        return;
    }
    m_decisionReloads = true;
    m_host.busy(true);
    auto* call =
        new remote::webService(*m_setup.session, accept ? QStringLiteral("JobAccept") : QStringLiteral("JobReject"),
                               {m_key.job.value, m_key.stage.value, m_key.variation.value, at}, this);
    connect(call, &remote::webService::onDataLoad, this, [this, call] { decided(call->output()); });
    // A call given up or a lost login is told by the session; the busy mark goes, and the answers stay.
    connect(call, &remote::webService::unanswered, this, [this] {
        m_decisionReloads = false;
        m_host.busy(false);
    });
}

void AcceptRejectTab::decided(const QString& answer) {
    m_host.busy(false);
    // A decision the server refuses is not taken: its words show, and the answers stay for another press.
    if (answer.section(u',', 0, 0).trimmed().compare(u"false", Qt::CaseInsensitive) == 0) {
        m_decisionReloads = false;
        const QString why = core::Verdict::parse(answer).message;
        m_host.message(why.isEmpty() ? remote::anErrorHasOccuredText : why);
        return;
    }
    // Otherwise the record, read again, shows what the server holds.
    if (std::exchange(m_decisionReloads, false) && m_host.shown())
        m_host.refresh();
}

void AcceptRejectTab::saving() {
    // A decision answered after this save began does not read the record again over the answers.
    m_decisionReloads = false;
}

void AcceptRejectTab::stored() {
    m_decisionReloads = online();
}

} // namespace checklists
