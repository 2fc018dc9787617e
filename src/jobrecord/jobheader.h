#pragma once

#include "editing/recordscreen.h"
#include "jobrecord/headerfields.h"
#include "jobrecord/services.h"
#include "records/jobkey.h"
#include "remote/saves.h"

#include <QObject>

#include <functional>
#include <memory>

class SqlliteMgr;

namespace jobrecord {

class CustomerPage;
class JobFrame;
class JobPage;

// The save of a job's header from its Customer and Job tabs, online and on the device, and the start of
// a new job or quote. Online the whole field list of the tab is written into the server's record and
// committed; on the device one Save is one transaction of the job's (or stage's) row.
class JobHeader : public QObject {
    Q_OBJECT
public:
    // What the header needs of the record view around it.
    struct Hooks {
        std::function<records::JobKey()> openKey;
        std::function<bool()> quotes;                  // the header's module is Quotes
        std::function<void()> sendCustomerNote;        // the customer's note, when the user changed it
        std::function<void()> reloadHeader;            // the job row read again, and the tabs refilled
        std::function<void()> reloadJob;               // the whole job read again (on the device)
        std::function<void()> updateListRow;           // the saved values into the list's row
        std::function<void(qint64 job)> newJobSaved;   // back to the list, which opens the new job
        std::function<void(qint64 job)> newJobStarted; // a new job is on screen, with this number (0 online)
    };

    JobHeader(Services& services, JobFrame& frame, Hooks hooks, QObject* parent = nullptr);

    // The behaviour of the Customer and the Job tab, for the header's buttons.
    editing::RecordScreen* screen(HeaderTab tab) const;

    // The online Save of a tab: the checks, then the write through the server's record.
    void save(HeaderTab tab);
    // The device's Save, inside the one transaction of the edit's Save.
    editing::OfflineSave saveOffline(HeaderTab tab, SqlliteMgr& db);
    // A new job, or a quote in the Quotes module: the tabs emptied with the Job tab's defaults and the
    // job made, on the server as its current record, on the device as a row of its own; the next Save
    // writes it.
    void addCustomer();
    // Cancel of the edit: a new job is given up, and its blank row goes from the device.
    void cancel();
    bool adding() const { return m_adding; }
    // The login ends: a new job still being added leaves no blank row behind on the device.
    void loggingOut();

    // The Job tab's defaults of a new job.
    void addNewJob();
    // A record was shown: nothing on the tabs is the user's change any more.
    void recordShown() { m_changed = {}; }

private:
    class Screen;

    bool checks(HeaderTab tab, bool bothTabs);
    void saveOnline(HeaderTab tab, bool bothTabs);
    void writeOffline(SqlliteMgr& db, HeaderTab tab, bool bothTabs, const HeaderValues& v);
    void finishedOffline(HeaderTab tab);
    void committed(bool added);
    void removeBlankJob(bool tell);
    void newJobCommitted();
    void refuse(const QString& message);
    HeaderValues values() const;
    remote::ScreenKeys keys(HeaderTab tab) const;
    bool bothTabs(HeaderTab tab) const;
    void bothTabsSaved(HeaderTab tab);

    Services& m_s;
    JobFrame& m_frame;
    Hooks m_h;
    bool m_busy = false; // an online save's calls are under way
    Screen* m_screens[2] = {nullptr, nullptr};
    struct Changed {
        bool email = false, other = false, other2 = false;
    } m_changed;
    bool m_adding = false;  // a new job is under way, from Add to its commit or Cancel
    qint64 m_deviceJob = 0; // the device's row of a new job
};

} // namespace jobrecord
