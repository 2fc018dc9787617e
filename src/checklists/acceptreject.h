#pragma once

#include "checklists/checklisttabs.h"
#include "dbLayer/jobstatus.h"

#include <QDateTime>

class QPushButton;
class SqlliteMgr;

namespace core {
class Clock;
}
namespace remote {
class Session;
}

namespace checklists {

// Where a job, stage or variation stands, as the Accept/Reject tab sees it.
enum class JobState { Unaccepted, Open, Completed, Rejected, Quote };

// The open record's row of the job list: the flags the state is worked out from.
struct RecordFlags {
    QString quote;      // "true" or "false"
    QString statusCode; // the record's own status
    QString accepted;   // "true" or "false"
};

// A quote first, then the completed and the rejected status (exact words), then the acceptance.
JobState stateOf(const RecordFlags& flags, const QString& completedStatus, const QString& rejectedStatus);

// The time a decision is sent with: year-month-dayThour:minute:second, no part padded
// (5 March 2024 at 09:07:02 is 2024-3-5T9:7:2).
QString acceptanceTime(const QDateTime& at);

// The commenced time an Accept offers the Work Performed tab, where the configuration asks for it.
struct CommencedPreset {
    bool checked = false; // a preset is waiting
    QDateTime at;         // when the job was accepted
    QString date;         // dd-Mon-yyyy
    int hour = 0;
    int minute = 0;
};

// The Accept/Reject tab: the record's health-and-safety questions, every one of which must be answered
// and saved before the record is accepted, and the Accept and Reject buttons. A decision is sent to the
// server (or written on the device) and the open record is then read again, which lifts the lock on its
// other tabs once it is accepted.
class AcceptRejectTab : public PackageChecklistTab {
    Q_OBJECT
public:
    struct Setup {
        remote::Session* session = nullptr;
        std::function<SqlliteMgr*()> db;
        const core::Clock* clock = nullptr;
    };
    // What the configuration says of decisions.
    struct Rules {
        bool canEdit = true;                // CheckEditJob is not "false"
        bool setCommTimeToAccepted = false; // an Accept presets the commenced time
        dbLayer::StatusRules status;        // the status words, for the decision written on the device
    };

    AcceptRejectTab(QWidget* container, Setup setup, ChecklistPane::Context context, TabHost host);

    QPushButton* acceptButton() const { return m_accept; }
    QPushButton* rejectButton() const { return m_reject; }

    void setRules(Rules rules) { m_rules = std::move(rules); }
    // A package arrived: the record, its questions and its row of the job list.
    void load(const records::JobKey& key, const core::Rows& questions, const RecordFlags& flags);

    JobState state() const { return m_state; }
    const CommencedPreset& commenced() const { return m_commenced; }

Q_SIGNALS:
    // An Accept or Reject set the commenced preset (or took it back).
    void commencedChanged(const checklists::CommencedPreset& preset);

protected:
    void rebuilt() override;
    void saving() override;
    void stored() override;

private:
    enum class Decision { Accept, Reject };

    void onAccept();
    void onReject();
    bool permitted();
    void send(Decision decision);
    void decided(const QString& answer);

    Setup m_setup;
    Rules m_rules;
    QPushButton* m_accept = nullptr;
    QPushButton* m_reject = nullptr;
    records::JobKey m_key;
    RecordFlags m_flags;
    JobState m_state = JobState::Unaccepted;
    CommencedPreset m_commenced;
    // A decision awaits the server's answer, and no save of the answers has started since (or the last
    // one succeeded): the answer then reads the record again.
    bool m_decisionReloads = false;
};

} // namespace checklists
