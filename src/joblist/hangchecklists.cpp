/*
 * Builds the checklist and Accept/Reject tabs of the open job, and the checklist of a single
 * record's page. The tabs are made once and reach the rest of the program through the callbacks of
 * a TabHost; a loader added to the view then gives them the context, rules and rows of each
 * package. A record's checklist has no loader: it takes the shared stores from the view and asks
 * them for its context through a function.
 */
#include "joblist/hangchecklists.h"

#include "checklists/acceptreject.h"
#include "checklists/recordchecklist.h"
#include "checklists/stores.h"
#include "frame/boxes.h"
#include "joblist/jobcentre.h"
#include "joblist/recordview.h"
#include "jobrecord/jobframe.h"
#include "state/session.h"
#include "timematerials/workperformedscreen.h"

namespace joblist {

namespace {

// These texts are also keys: the frame's container, hang and innerTab all go by them, so one
// constant must serve all three.
const QString checklistTab = QStringLiteral("Job Check List");
const QString acceptTab = QStringLiteral("Accept/Reject");

// The open record's flags as its row of the job list has them; a record the list does not hold has
// them from its own row.
checklists::RecordFlags flagsOf(JobCentre& centre, const jobrecord::JobPackage& package) {
    const records::JobKey& key = package.key;
    const core::Row* row = centre.model().find(
        jobKey(QString::number(key.job.value), QString::number(key.stage.value), QString::number(key.variation.value)));
    if (row)
        return {row->value(field::quote), row->value(u"StatusCode"), row->value(field::accepted)};
    const core::Row job = package.jobRow();
    // The package's row may carry its status under either name: an empty statuscode with status
    // "OPEN" gives "OPEN".
    const QString status = job.value(u"statuscode").isEmpty() ? job.value(u"status") : job.value(u"statuscode");
    return {job.value(u"quote"), status, job.value(u"accepted")};
}

// CheckEditJob holds unless state::off accepts its value, the other two switches only if state::on
// does. A value that neither function accepts therefore turns the first on and leaves the others
// off. setCommTime goes to the tab and to the status rules, so the two agree.
checklists::AcceptRejectTab::Rules rulesOf(const state::LoginConfig& c) {
    const bool setCommTime = state::on(c.SetCommTimeToAccepted_config);
    return {!state::off(c.CheckEditJob), setCommTime,
            dbLayer::StatusRules{c.OpenStatus_config, c.RejectedStatus_config, c.CompletedStatus_config, setCommTime,
                                 state::on(c.SetCompletionDate_config)}};
}

} // namespace

ChecklistTabs hangChecklists(RecordView& view, jobrecord::Services& s, JobCentre& centre) {
    jobrecord::JobFrame& frame = view.frame();
    auto* stores = new checklists::Stores(s.remote, s.session.codes, &frame);
    // The callbacks run long after this function has returned and hold references, so the
    // services, centre, frame and view must outlive the tabs.
    const auto host = [&s, &centre, &frame, &view](const QString& tab, jobrecord::JobPackage::Slot slot) {
        checklists::TabHost h;
        h.startEdit = s.startEdit;
        h.editing = s.editing;
        h.nonGridButtons = s.nonGridButtons;
        h.message = [&s](const QString& text) { s.message.ask(text); };
        h.confirm = [&s](const QString& text) { (s.confirm ? *s.confirm : s.message).ask(text); };
        // The job's checklist is read again after its save under Jobs only; a decision reloads a quote too.
        h.shown = [&centre, &frame, &view, tab] {
            const Module module = centre.module();
            // Under Quotes this is true for Accept/Reject and false for Job Check List, even when
            // that tab is showing.
            return view.isOpen() && frame.innerTab() == tab &&
                   (module == Module::Jobs || (tab == acceptTab && module == Module::Quotes));
        };
        // The header's Refresh, which does nothing while an edit is under way.
        h.refresh = [&s, &centre] {
            if (s.editing())
                return;
            s.preloader.show();
            s.tabPreloader.hide();
            centre.refresh();
        };
        h.store = [&view, slot](const core::Rows& rows) { view.replaceSlot(slot, rows); };
        h.busy = [&s](bool on) { on ? s.tabPreloader.show() : s.tabPreloader.hide(); };
        return h;
    };
    using P = jobrecord::JobPackage;
    ChecklistTabs tabs;
    tabs.stores = stores;
    tabs.checklist =
        new checklists::JobChecklistTab(frame.container(checklistTab), {}, host(checklistTab, P::Checklist));
    tabs.acceptReject = new checklists::AcceptRejectTab(frame.container(acceptTab), {&s.remote, s.db, &s.clock}, {},
                                                        host(acceptTab, P::AcceptReject));
    frame.hang(checklistTab, tabs.checklist);
    frame.hang(acceptTab, tabs.acceptReject);
    // An Accept that sets the commenced time shows it on the Work Performed tab.
    QObject::connect(tabs.acceptReject, &checklists::AcceptRejectTab::commencedChanged, &frame,
                     [&frame](const checklists::CommencedPreset& preset) {
                         // Looked up when the signal comes, so the screen may be hung after these
                         // tabs; if there is none, nothing happens. An unchecked preset passes no
                         // time at all.
                         auto* work = qobject_cast<timematerials::WorkPerformedScreen*>(
                             frame.screen(QStringLiteral("Work Performed")));
                         if (work)
                             work->presetCommenced(preset.checked ? std::optional<QDateTime>(preset.at) : std::nullopt);
                     });
    // Context and rules are set before the rows are loaded, so that each load works with the
    // current configuration. Online or offline follows the package, not the session, so the stores
    // match the way the record was read. The copied `tabs` holds only pointers, which stay good
    // after the local one is gone.
    view.addLoader([&s, &centre, stores, tabs](const P& package) {
        const checklists::ChecklistPane::Context context = stores->context(package.online, s.db(), s.session.config);
        tabs.checklist->pane()->setContext(context);
        tabs.acceptReject->pane()->setContext(context);
        tabs.acceptReject->setRules(rulesOf(s.session.config));
        tabs.checklist->load(package.key, package.slot(P::Checklist));
        tabs.acceptReject->load(package.key, package.slot(P::AcceptReject), flagsOf(centre, package));
    });
    return tabs;
}

checklists::RecordChecklist* makeRecordChecklist(RecordView& view, QWidget* page, checklists::Use use) {
    jobrecord::Services& s = view.services();
    checklists::TabHost h;
    h.startEdit = s.startEdit;
    h.editing = s.editing;
    h.nonGridButtons = s.nonGridButtons;
    h.message = [&s](const QString& text) { s.message.ask(text); };
    h.confirm = [&s](const QString& text) { (s.confirm ? *s.confirm : s.message).ask(text); };
    h.busy = [&s](bool on) { on ? s.tabPreloader.show() : s.tabPreloader.hide(); };
    auto* checklist = new checklists::RecordChecklist(page, use, {}, std::move(h));
    // The pointer is copied now, so the view must already hold its stores when a record's
    // checklist is made.
    checklists::Stores* stores = view.checklists().stores;
    // Given as a function, so that the online state, database and configuration are those of the
    // moment it is called, not of the page's making.
    checklist->setContextSource([stores, &s] { return stores->context(s.session.online(), s.db(), s.session.config); });
    return checklist;
}

} // namespace joblist
