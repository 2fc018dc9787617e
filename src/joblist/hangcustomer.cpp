/*
 * Joins the customer search and the job header to one record view, and puts that view on a job
 * just begun. Both objects are made here as children of the view and reach it through lambdas, so
 * the open key is read when it is needed and not when the tabs are hung. A loaded package reaches
 * the search before the header, in the order of the connections. The start of a new job goes
 * through newJobStarted to showNewJob; its save goes through newJobSaved, which ends in a
 * synchronisation or back at the list.
 */
#include "joblist/hangcustomer.h"

#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "joblist/jobcentre.h"
#include "joblist/recordview.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/customersearch.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobheader.h"
#include "jobrecord/jobpage.h"
#include "jobrecord/searchlayouts.h"
#include "remote/recordqueue.h"
#include "state/loginconfig.h"
#include "state/session.h"
#include "widgets/desktoplinks.h"
#include "widgets/form.h"
#include "widgets/linelabel.h"

#include <QLabel>

#include <QComboBox>

namespace joblist {

jobrecord::SearchLayouts& searchLayouts(RecordView& view) {
    jobrecord::Services& s = view.services();
    // The view's own child list is the only record of the object: it is found by type among the
    // direct children, so it needs no member and goes when the view goes.
    if (auto* made = view.findChild<jobrecord::SearchLayouts*>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    auto* layouts = new jobrecord::SearchLayouts(s.remote, s.session.online(), s.storedConfiguration, &view);
    QObject::connect(layouts, &jobrecord::SearchLayouts::applied, &view, [&view, &s] {
        s.tabPreloader.hide();
        if (auto* all = view.frame().window()->findChild<frame::BusyIndicator*>(QStringLiteral("all_preloader_mc")))
            all->hide();
    });
    return *layouts;
}

jobrecord::JobHeader* hangCustomer(RecordView& view, jobrecord::Services& s, JobCentre& centre) {
    jobrecord::SearchLayouts* layouts = &searchLayouts(view);
    // Static because the context keeps only its address, which has to stay valid after this
    // function returns.
    static widgets::DesktopLinks links;
    jobrecord::CustomerSearch::Context context;
    // A job number of 0 means that no row exists yet. Key 0 gives an added Servcard row, key 512
    // the existing row whose servcardid is 512.
    context.jobRow = [&view] {
        const qlonglong job = view.openKey().job.value;
        return job == 0 ? remote::RowRef::added(QStringLiteral("Servcard"))
                        : remote::RowRef::existing(QStringLiteral("Servcard"), QStringLiteral("servcardid"), job);
    };
    context.quotes = [&s] { return s.header.InventoryCB->currentIndex() == 3; };
    context.opener = &links;
    context.status = view.frame().job->detail1->controlAs<QComboBox>(QStringLiteral("status"));
    jobrecord::CustomerPage* page = view.frame().customer;
    auto* search = new jobrecord::CustomerSearch(s, *page, *layouts, context, &view);
    QObject::connect(&view, &RecordView::packageLoaded, search, &jobrecord::CustomerSearch::rememberIds);
    QObject::connect(&view, &RecordView::otherRecordOpening, search, &jobrecord::CustomerSearch::closeSearches);
    // A change on the page begins the edit only if none is running, so further changes do not
    // begin it again. With no editing function set, nothing is started.
    QObject::connect(page, &jobrecord::CustomerPage::edited, search, [&s] {
        if (s.editing && !s.editing())
            s.startEdit();
    });

    jobrecord::JobHeader::Hooks hooks;
    hooks.openKey = [&view] { return view.openKey(); };
    hooks.quotes = context.quotes;
    hooks.sendCustomerNote = [&view] { view.Update_CustNote(); };
    hooks.reloadHeader = [&view] { view.GetJobData_main(); };
    hooks.reloadJob = [&view] { view.open(view.openKey(), view.context().accepted); };
    // Offline the save ends before another tab can be chosen: the tab shown is the one saved.
    hooks.updateListRow = [&view] { view.invalidateArr(view.frame().innerTab()); };
    hooks.newJobSaved = [&s, &view, &centre](qint64 job) {
        // Offline the configuration may ask for a synchronisation after a new job instead; the job then
        // comes back under the server's number.
        if (!s.session.online() && state::on(s.session.config.AutoSyncCreateNewJob_config) && s.backToList) {
            s.backToList(editing::AfterSave::Job);
            return;
        }
        // Back to the list, which opens the new job once it holds it.
        centre.openWhenBuilt(QString::number(job));
        view.gotoJSList();
        if (s.showListView)
            s.showListView();
        // Comes last, so that the job to open is already named when the list is built again.
        centre.refresh();
    };
    // showNewJob loads no package, so rememberIds, otherwise run by packageLoaded, is called by
    // hand, once the view has the new key.
    hooks.newJobStarted = [&view, search](qint64 job) {
        view.showNewJob({records::JobId{job}, {}, {}});
        search->rememberIds();
    };
    auto* header = new jobrecord::JobHeader(s, view.frame(), hooks, &view);
    QObject::connect(&view, &RecordView::packageLoaded, header, &jobrecord::JobHeader::recordShown);
    view.frame().hang(QStringLiteral("Customer"), header->screen(jobrecord::HeaderTab::Customer));
    view.frame().hang(QStringLiteral("Job"), header->screen(jobrecord::HeaderTab::Job));
    return header;
}

void RecordView::showNewJob(const records::JobKey& key) {
    showRecordScreen();
    ++m_generation;
    m_key = key;
    // Nothing of the record open before may remain: the package starts empty and gets only the key
    // and the online state, and the context goes back to its defaults.
    m_package = {};
    m_package.key = key;
    m_package.online = m_s.session.online();
    m_context = {};
    m_frame->setEnabled(true);
    m_frame->setStageCover(false);
    // The setting is negated: with AutoAcceptJob on the tabs are free at once, otherwise they are
    // locked.
    m_frame->setTabLock(!state::on(m_s.session.config.AutoAcceptJob_config));
    m_frame->showCustomerTab();
    m_name->setLine({});
}

} // namespace joblist
