#pragma once

#include "completion/completioncontext.h"

#include <QHash>
#include <QObject>
#include <QPointer>

namespace remote {
class webService;
}

namespace completion {

inline const QString completeQuestion = QStringLiteral("Are you sure you wish to complete this job?");
inline const QString unansweredQuestion =
    QStringLiteral("Unanswered checklist questions have been found. Are you sure you want to complete?");

// Completing the open job, stage or variation: the checks before the question, the question, the checks
// after it, and the completion on the server or in the local database. A refusal leaves the record
// untouched; the user fixes the cause and presses Complete again.
class JobCompletion : public QObject {
    Q_OBJECT
public:
    JobCompletion(CompletionContext& context, QObject* parent = nullptr);

    // The Complete button: permission, and offline the required and the equipment checklists.
    void completedSignaturepopup();
    // Asks whether to complete; the customer signature's save comes here straight.
    void jobCompleteHandler();
    void yes_Complete();
    void Cancle_Complete();

    // The completion time as the server and the local database take it: 2024-3-5T09:07:02.
    static QString completionTime(const QDateTime& at);
    // Another record opened: the checks and questions of the last one end. A completion already sent
    // is still answered: its message shows, and a completion that went through leads to the list and a
    // synchronisation where they follow every completion.
    void reset();

    bool underWay() const { return m_underWay; }

Q_SIGNALS:
    // The record was completed (the tabs are then shown again).
    void completed();

private:
    void refuse(const QString& text);
    void askInBox(const QString& text);
    void closeBox();
    // The first row of a check: online from the server's query, offline from the local read.
    void firstRow(const QString& onlineSql, std::function<core::Rows(SqlliteMgr&)> local,
                  std::function<void(const core::Row&)> then);
    void checkSignature();
    void cont_jobc();
    void pendingAnswerCount();
    void job_Complete_Function();
    void complete_j_WS_Result(const QString& answer, const records::JobKey& key);

    CompletionContext& m_c;
    bool m_firstTime = false;                      // the pending-answer count is still to be made
    bool m_underWay = false;                       // Yes was pressed and its checks or the completion are out
    QHash<const QObject*, records::JobKey> m_sent; // the completions out, by call, whichever record is open
    QPointer<remote::webService> m_check;          // the query of a check before the completion
};

} // namespace completion
