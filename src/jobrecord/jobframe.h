#pragma once

#include "jobrecord/package.h"
#include "jobrecord/services.h"

#include <QHash>
#include <QWidget>

#include <functional>

class QLabel;

namespace editing {
class RecordScreen;
}
namespace widgets {
class TabGroup;
}

namespace jobrecord {

class CustomerPage;
class JobPage;
class JobFrame;

// The open job's record panel: three main tabs (Job, Job Details, Job Completion), each with its row of
// inner tabs, and the two keys every save, add, delete and reload branches on. The later tabs hang
// in the containers by their inner tab's key and give their opener.
// The record panel a control of the open job lies in, or null.
JobFrame* frameAround(QWidget* w);

class JobFrame : public QWidget {
    Q_OBJECT
public:
    enum Main { Job, JobDetails, JobCompletion };

    JobFrame(QWidget* parent, Services& services);

    // The dispatch keys: "Job", "Job Details" or "Job Completion"; and the inner tab's key
    // ("Customer", "Job", ..., "Document", "Payment", "Signature", "Complete").
    const QString& selctedMainTab() const { return m_selctedMainTab; }
    const QString& innerTab() const { return m_innerTab; }
    // Records the keys without switching what is shown, as a save that acts on another tab does.
    void setKeys(const QString& mainTab, const QString& inner);

    widgets::TabGroup* tabMc = nullptr;
    widgets::TabGroup* jobTabs = nullptr;       // Customer, Job, Job Equipment, Assignments, Job Check List, ...
    widgets::TabGroup* jobDetailTabs = nullptr; // QuickTime, Work Performed, Time, Parts, Documents
    widgets::TabGroup* equipmentTabs = nullptr; // Payment, Signature, Complete
    QLabel* disableTab = nullptr;               // an unaccepted job: only its Job tabs can be used
    QLabel* disAbleMc = nullptr;                // a stage or variation: its customer is the job's
    QLabel* disAbleMc_c = nullptr;              // the invoice is not for this record
    CustomerPage* customer = nullptr;
    JobPage* job = nullptr;

    // The container of an inner tab by its key; null for an unknown key.
    QWidget* container(const QString& innerTab) const;
    // What opening the inner tab does (load its list or form); the Customer and Job tabs have theirs.
    void setOpener(const QString& innerTab, std::function<void()> opener);
    // A tab's behaviour: its screen opens when the tab is chosen, and the header's Save, Add and Delete
    // find it by the tab's key.
    void hang(const QString& innerTab, editing::RecordScreen* screen);
    editing::RecordScreen* screen(const QString& innerTab) const { return m_screens.value(innerTab); }
    editing::RecordScreen* currentScreen() const { return screen(m_innerTab); }

    // The main tab clicked: Job lands on Customer, Job Details on QuickTime, Job Completion on Signature.
    void ChangeTab(int index);
    // An inner tab clicked: its key is set and its opener runs, even when it is the tab already shown.
    void changeInnerTab(Main main, int index);
    // Runs the opener of the tab the keys name, as a new record asks.
    void openCurrentTab();
    // Back to the Job tab's Customer page, as a new record's form or a locked record needs.
    void showCustomerTab();

    // Locks: an unaccepted job keeps to its Job tabs (a tab of the other two gives way to Customer); a
    // stage or variation covers the job's tabs.
    void setTabLock(bool locked);
    bool tabsLocked() const;
    void setStageCover(bool covered);
    void applyConfiguration();
    // The HRA tab is for the server's records only.
    void setOnline(bool online);

    // The Customer or the Job tab was opened while an edit was under way: its save writes both tabs.
    bool CusSave = false;
    bool jobSave = false;

Q_SIGNALS:
    // The key of the tab whose opener just ran.
    void tabOpened(const QString& innerTab);
    // The login's configuration was applied to the tabs; the later tabs take theirs.
    void configured();
    // Job Completion was chosen: online, the work done is read again before its Signature tab opens.
    void completionOpening();

private:
    void loadnewRecord();
    void loadJobRecord();
    void run(const QString& innerTab);

    Services& m_s;
    QString m_selctedMainTab = QStringLiteral("Job");
    QString m_innerTab = QStringLiteral("Customer");
    QHash<QString, std::function<void()>> m_openers;
    QHash<QString, QWidget*> m_containers;
    QHash<QString, editing::RecordScreen*> m_screens;
};

} // namespace jobrecord
