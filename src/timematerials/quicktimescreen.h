#pragma once

#include "editing/recordscreen.h"
#include "jobrecord/package.h"
#include "jobrecord/services.h"
#include "timematerials/quicklegs.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace frame {
class ConfirmDispatch;
class ConfirmBox;
} // namespace frame
namespace remote {
class webService;
}

namespace timematerials {

class QuickTimePage;

inline const QString noEditPermissionText = QStringLiteral("User do not have permission to edit job");
inline const QString needCustomerText = QStringLiteral("You must enter a customer Id");
inline const QString needLabourTypeText = QStringLiteral("Must enter Labour Type");

// What the QuickTime tab needs of the rest of the open record.
struct QuickTimeContext {
    frame::ConfirmBox* confirm = nullptr; // confirm_main, for the replace questions
    frame::ConfirmDispatch* dispatch = nullptr;
    std::function<QString()> customerId;   // the Customer tab's customer id as typed
    std::function<QString()> workDate;     // the Work Performed tab's commence date text
    std::function<bool()> shown;           // the tab is the one on screen
    std::function<void()> headerSave;      // the header's Save: leaves edit mode and saves the open tab
    std::function<void()> reloadJob;       // the open job read again, every tab refilled
    std::function<void()> timeRowsChanged; // the Time list takes its rows afresh next time
    std::function<void()> refreshList;     // offline: the job centre list read again
    std::function<void()> commence;        // ticks Commenced and saves the Work Performed tab
    std::function<bool()> commencing;      // that save's calls are still out
};

// The QuickTime tab: a visit's three legs stamped with one press each. Every Start and Finish saves
// at once; a finished leg becomes a time entry of the job, an open one a running timer.
class QuickTimeScreen : public editing::RecordScreen {
    Q_OBJECT
public:
    QuickTimeScreen(QuickTimePage& page, jobrecord::Services& services, QuickTimeContext context,
                    QObject* parent = nullptr);

    // A new package of the open record: the tab is filled from it.
    void setPackage(const jobrecord::JobPackage& package, const jobrecord::JobContext& job);
    // The job's own row was read again (its customer may have changed); new legs take its context.
    void setJobContext(const jobrecord::JobContext& job) { m_job = job; }

    void open() override { loadQuicktimeRecord(); }
    // The tab's save: refused while a finish waits on a job without a customer, else the legs are saved.
    void save() override;
    // The legs' call, or the commence that follows it, is out.
    bool busy() const override { return m_saveCall || (m_c.commencing && m_c.commencing()); }
    // Offline the legs are written by the device's quick-time save, which keeps its own transaction.
    editing::OfflineSave saveOffline(SqlliteMgr& db) override {
        Q_UNUSED(db);
        save();
        return editing::OfflineSave::NotSaved;
    }

    void loadQuicktimeRecord();
    void startPressed(int leg);
    void finishPressed(int leg);
    // The time field by its order (start and finish of each leg in turn) emptied, starting the edit.
    void clear_T_Entry(int field);
    // The whole form emptied.
    void clearQTComment();

    bool employeeBlankError() const { return m_employeeBlankError; }
    // The legs as the form holds them now, with what the last load kept of their timers.
    quick::Legs legs() const;

Q_SIGNALS:
    // The legs are filled and the busy indicator is hidden.
    void loaded();

protected:
    // A Start or Finish pressed while the job is read again after a save is kept for the refilled tab.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A press taken while the tab waited for the job to be read again: done, with its time, once it is.
    struct KeptPress {
        records::JobKey key;
        int leg = 0;
        bool finish = false;
        QString at;
    };
    void pressStart(int leg, const QString& at);
    void pressFinish(int leg, const QString& at);
    void doKeptPress();
    void stampStart(int leg, const QString& at);
    void saveNow();
    void fillLegs(const QString& onSiteType);
    void askCustomerType();
    void add_Quicktime();
    void AddQuick_WS_Result(const QString& answer, bool commenceDue);
    void saveOffline(const quick::Legs& legs, const quick::SaveContext& context, bool commenceDue);
    void answerLost(const quick::Legs& sent, bool commenceDue);
    void settleLostSave();
    void showLegs(const quick::Legs& legs);
    quick::SaveContext saveContext() const;
    std::pair<QString, QString> here() const;
    bool permitted();
    void phraseChosen(int leg, int index);
    void userEdited();
    QString now() const;

    QuickTimePage& m_page;
    jobrecord::Services& m_s;
    QuickTimeContext m_c;
    jobrecord::JobPackage m_package;
    jobrecord::JobContext m_job;
    // What the last load kept of each leg's running timer.
    struct Kept {
        QString date;
        QString seq;
        QString latStart;
        QString longStart;
    };
    std::array<Kept, quick::legCount> m_kept;
    QList<KeptPress> m_keptPresses;
    // A save whose answer never came: the server may or may not have written it. The job read again
    // tells which, before another press goes out.
    struct LostSave {
        records::JobKey key;
        quick::Legs legs;
        bool commenceDue = false;
    };
    std::optional<LostSave> m_lostSave;
    bool m_reloading = false; // a save was answered and the job is being read again
    bool m_employeeBlankError = false;
    bool m_startButton = false;
    bool m_loading = false;
    quint64 m_load = 0; // the load an answer of the customer's labour type belongs to
    QPointer<remote::webService> m_customerCall;
    QPointer<remote::webService> m_saveCall;
};

} // namespace timematerials
