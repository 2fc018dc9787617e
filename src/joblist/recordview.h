#pragma once

#include "joblist/hangchecklists.h"
#include "joblist/jobcentre.h"
#include "jobrecord/package.h"
#include "jobrecord/services.h"
#include "records/jobkey.h"
#include "state/captions.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QLabel;

namespace widgets {
class LineLabel;
}
namespace jobrecord {
class JobFrame;
class JobHeader;
} // namespace jobrecord
namespace widgets {
class Grid;
}
namespace remote {
class webService;
}

namespace joblist {

// The opened job, stage, variation or quote: the compact list of the job centre's rows beside the record
// panel, and the one step that every change of the open record takes: the server's record moves to it,
// its package is fetched (or read locally), the covers are set, every tab is refilled and the tab
// shown is opened again. An answer that belongs to a record no longer open is dropped.
class RecordView : public QObject {
    Q_OBJECT
public:
    using Loader = std::function<void(const jobrecord::JobPackage&)>;

    RecordView(jobrecord::Services& services, ListScreens screens, JobCentre& centre, QObject* parent = nullptr);
    ~RecordView() override;

    jobrecord::JobFrame& frame() { return *m_frame; }
    const ChecklistTabs& checklists() const { return m_checklists; }
    jobrecord::Services& services() { return m_s; }
    widgets::Grid* smallGrid() const { return m_smallGrid; }
    const jobrecord::JobPackage& package() const { return m_package; }
    const jobrecord::JobContext& context() const { return m_context; }
    const records::JobKey& openKey() const { return m_key; }
    // A record is on screen.
    bool isOpen() const { return m_open; }
    // Rows a tab read again for the open record (after an add or a delete), or the job row a stored Save
    // wrote, take the place of their slot, so that a tab switch shows them and not the package's older rows.
    void replaceSlot(jobrecord::JobPackage::Slot slot, core::Rows rows);

    // The header's Refresh in the Jobs and Quotes modules: the tabs drop what they keep per job, their
    // column layouts included, and read it again at their next opening.
    void dropTabCaches() { Q_EMIT tabCachesDropped(); }

    // Opens a row of the list: the record screen comes up and the record loads.
    void open(const records::JobKey& key, const QString& accepted);
    // Reloads the open record's tab for the compact list's record (or the one a search found).
    void loadSelectedTabData(const QString& rowKey = {});
    // Fetches the job row alone again, as a save of the job's own fields asks.
    void GetJobData_main();
    // After a successful save: the saved values of the Customer or Job tab go into the list's row. The tab
    // is the one saved, which the user may have left while an online save was answered.
    void invalidateArr(const QString& savedTab);
    // Leaves the record for the list.
    void gotoJSList();
    // The list screen is shown again.
    void listShown();
    // The server's words for the Customer and Job tabs and the record's title.
    void applyCaptions();
    // An online save of the Customer tab (or of the Job tab begun on it) sends the customer's note
    // when the user changed it; offline the note is not kept.
    void Update_CustNote();

    // The save of the Customer and Job tabs, and the start of a new job or quote.
    jobrecord::JobHeader* jobHeader() const { return m_jobHeader; }
    // A new job's empty record on screen: no package is read, the tabs stay as the Add left them.
    void showNewJob(const records::JobKey& key);

    // A later tab's loader: it fills its tab from each new package, after the Customer and Job tabs, in
    // the order the loaders were added.
    void addLoader(Loader loader) { m_loaders.append(std::move(loader)); }

Q_SIGNALS:
    // Online, the record's whole package is about to be asked for; what must go out before it goes now.
    void packageRequested(const records::JobKey& key);
    // Another record than the one shown is opening: what is left open of the last one (a search) goes.
    void otherRecordOpening();
    // A package arrived and every tab was filled from it.
    void packageLoaded(const jobrecord::JobPackage& package);
    // The job's own row alone was read again: the customer, tax and priority that new lines take.
    void contextChanged(const jobrecord::JobContext& context);
    // The package's job row changed since the tabs were filled: read again, or written by a stored Save.
    void jobRowChanged(const core::Row& row);
    // The server's captions were applied; the later tabs take theirs.
    void captionsApplied(const state::CaptionSets& sets);
    void tabCachesDropped();
    // A save on the completion tabs asks for the forced synchronisation (the list is shown already).
    void syncWanted();

private:
    void build();
    // The record screen in place of the list, with the header's record buttons.
    void showRecordScreen();
    // anotherRecord: the key names a record other than the one on screen, which a locked job opens on its
    // Customer tab; the same record read again stays on the tab shown.
    void switchTo(const records::JobKey& key, const QString& accepted, bool anotherRecord);
    void seek(const records::JobKey& key);
    void GetJobData(const records::JobKey& key);
    void readLocalPackage(const records::JobKey& key);
    void GetJobData_Record(const QString& answer, quint64 generation);
    void fillTabs();
    void decideLock(const QString& accepted);
    void showRecordNumbers(const core::Row& row);
    void selectQuietly(const QString& rowKey);
    void listRebuilt(bool refreshed);
    void setupCusAccount(const QString& status);

    jobrecord::Services& m_s;
    ListScreens m_screens;
    JobCentre& m_centre;
    jobrecord::JobFrame* m_frame = nullptr;
    jobrecord::JobHeader* m_jobHeader = nullptr;
    widgets::Grid* m_smallGrid = nullptr;
    QLabel* m_title = nullptr;
    widgets::LineLabel* m_name = nullptr;
    jobrecord::JobPackage m_package;
    jobrecord::JobContext m_context;
    records::JobKey m_key;
    QList<Loader> m_loaders;
    ChecklistTabs m_checklists;
    QPointer<remote::webService> m_packageCall;
    QPointer<remote::webService> m_headerCall; // the job's row alone, read beside the package
    quint64 m_generation = 0;
    bool m_open = false;
    bool m_selecting = false;
};

} // namespace joblist
