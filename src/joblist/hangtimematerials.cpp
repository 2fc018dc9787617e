/*
 * Builds the Work Performed, QuickTime, Time and Parts tabs of the open record and connects them
 * to each other. Each tab gets a page, a screen that runs it and a context of lambdas through
 * which the screen asks the view and the frame. Packages come in through the loaders added to the
 * view, and Time, Parts and Work Performed write rows back into the same package. QuickTime leans
 * on two of the others: it commences through the Work Performed screen and tells the Time screen
 * when time rows change, so both must exist before it.
 */
#include "joblist/hangtimematerials.h"

#include "DatePicker/datepicker.h"
#include "completion/signaturetab.h"
#include "editing/listrecordtab.h"
#include "frame/boxes.h"
#include "frame/cover.h"
#include "frame/dateentry.h"
#include "frame/headerbar.h"
#include "joblist/hangcustomer.h"
#include "joblist/recordview.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/productsearch.h"
#include "jobrecord/searchlayouts.h"
#include "remote/saves.h"
#include "signatures/recordsignaturepage.h"
#include "signatures/signaturestore.h"
#include "state/session.h"
#include "timematerials/partline.h"
#include "timematerials/partpage.h"
#include "timematerials/partsscreen.h"
#include "timematerials/quicktimepage.h"
#include "timematerials/quicktimescreen.h"
#include "timematerials/suppliersearch.h"
#include "timematerials/timeentry.h"
#include "timematerials/timepage.h"
#include "timematerials/timescreen.h"
#include "timematerials/workperformedpage.h"
#include "timematerials/workperformedscreen.h"
#include "widgets/form.h"
#include "widgets/theme.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace joblist {

namespace {

// These names serve as keys: the same string fetches a tab's container, hangs its screen and is
// compared with innerTab() to tell whether the tab is shown. A name that differs from the frame's
// breaks all three.
const QString details = QStringLiteral("Job Details");
const QString quickTab = QStringLiteral("QuickTime");
const QString workTab = QStringLiteral("Work Performed");
const QString timeTab = QStringLiteral("Time");
const QString partsTab = QStringLiteral("Parts");

// The list reads its rows from the record's package and keeps the rows it reads again there.
void keepInPackage(RecordView& view, timematerials::RecordList* list) {
    // Both functions go to the view at each call, so the list follows the record that is open. The
    // explicit reference return type keeps the first from returning a copy of the package.
    list->keepIn(
        [&view]() -> const jobrecord::JobPackage& { return view.package(); },
        [&view](jobrecord::JobPackage::Slot slot, core::Rows rows) { view.replaceSlot(slot, std::move(rows)); });
}

// Fills a container with a scroll area and makes the page inside it, which the scroll area then
// owns. The container must have no layout yet, since Qt does not replace one that is already set.
template <typename Page> Page* place(QWidget* container) {
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(container);
    scroll->setObjectName(container->objectName() + QStringLiteral("Scroll"));
    // The keyboard goes to the page's controls; the area follows the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Lets the page grow with the area; otherwise it would keep its own size in a wider window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new Page(scroll);
    scroll->setWidget(page);
    layout->addWidget(scroll);
    return page;
}

// The online save of the Work Performed tab and what its answers do on the screens.
class WorkSaves : public QObject, public remote::RecordAnswers {
public:
    // A child of the view, so it lives as long as the screens whose saves it carries.
    WorkSaves(jobrecord::Services& s, RecordView& view) : QObject(&view), m_s(s), m_view(view) {}

    // Sends the work text and reports the end through done, which gets true for Outcome::End::Done
    // and false for every other end. The screen is remembered first, because the answers that
    // bring back the text arrive through the overrides below.
    void save(timematerials::WorkPerformedScreen* work, const remote::ScreenKeys& keys,
              std::function<remote::FieldList()> fields, std::function<void(bool)> done) {
        m_work = work;
        // Made at the first save, when the login's current record is known.
        if (!m_saves)
            m_saves = new remote::Saves(m_s.currentRecord(), *this, this);
        m_saves->saveWork(keys, std::move(fields), [done = std::move(done)](const remote::Outcome& o) {
            done(o.end == remote::Outcome::End::Done);
        });
    }

    // An empty text opens no message box.
    void showMessage(const QString& text) override {
        if (!text.isEmpty())
            m_s.message.ask(text);
    }
    void keepEditing() override { m_s.startEdit(); }
    void hideBusy() override { m_s.tabPreloader.hide(); }
    // The answers come through one interface for several kinds of save. Those with an empty body
    // concern parts, grids or lists, which a save of the work text leaves alone.
    void lockPartProduct(bool) override {}
    // The work performed is none of the list row's fields.
    void updateListRow(remote::ListRow) override {}
    void rowsChanged() override {}
    void returnToGrid(remote::GridReturn) override {}
    // The header is read again through the view, the same call that the job header's reloadHeader
    // hook makes.
    void reloadJobHeader() override { m_view.GetJobData_main(); }
    void rebuildJobList() override {}
    // The text goes to the screen that saved last; before the first save there is none, and the
    // answer is dropped.
    void showWorkPerformed(const QString& text) override {
        if (m_work)
            m_work->showWorkPerformed(text);
    }
    void workPerformedUnread() override {
        if (m_work)
            m_work->workPerformedUnread();
    }

private:
    jobrecord::Services& m_s;
    RecordView& m_view;
    timematerials::WorkPerformedScreen* m_work = nullptr;
    // Null until the first save, then kept for all later ones.
    remote::Saves* m_saves = nullptr;
};

// Anything but the Quotes entry counts as Jobs, and so does a header without the box, so callers
// always get a usable module.
remote::Module moduleOf(const frame::HeaderBar& header) {
    return header.InventoryCB && header.InventoryCB->currentIndex() == int(remote::Module::Quotes)
               ? remote::Module::Quotes
               : remote::Module::Jobs;
}

// Gathers where the user stands at the moment of the save: module, tabs and open key are read
// afresh for each one and never stored between saves.
remote::ScreenKeys keysOf(RecordView& view, const timematerials::WorkPerformedScreen& work) {
    remote::ScreenKeys k;
    k.module = moduleOf(view.services().header);
    k.mainTab = view.frame().selctedMainTab();
    k.innerTab = view.frame().innerTab();
    k.open = view.openKey();
    k.workTouched = work.work();
    k.jobShown = true;
    return k;
}

// Hangs the Work Performed tab and returns its screen, which QuickTime needs for the work date and
// the commence.
timematerials::WorkPerformedScreen* hangWork(RecordView& view) {
    jobrecord::JobFrame& frame = view.frame();
    jobrecord::Services& s = view.services();
    auto* page = place<timematerials::WorkPerformedPage>(frame.container(workTab));
    new frame::DateEntry(page->dateTxt, s.clock);
    page->applyCaptions(s.session.captions.captions(state::CaptionSets::WorkPerform));
    QObject::connect(&view, &RecordView::captionsApplied, page, [page](const state::CaptionSets& sets) {
        page->applyCaptions(sets.captions(state::CaptionSets::WorkPerform));
    });
    auto* saves = new WorkSaves(s, view);
    // Made with an empty context, because sendWork has to capture the screen itself. The real
    // context follows through setContext, before the screen is hung and before a loader can hand
    // it a package.
    auto* screen = new timematerials::WorkPerformedScreen(*page, s, {}, &view);
    timematerials::WorkPerformedContext c;
    c.shown = [&frame] { return frame.innerTab() == workTab; };
    c.sendWork = [&view, saves, screen](std::function<remote::FieldList()> fields, std::function<void(bool)> done) {
        saves->save(screen, keysOf(view, *screen), std::move(fields), std::move(done));
    };
    c.reloadJob = [&view] { view.loadSelectedTabData(); };
    c.package = [&view]() -> const jobrecord::JobPackage& { return view.package(); };
    // Rows read again for the job replace the JobRow slot, so whatever reads the view's package
    // afterwards finds the new ones.
    c.keepJobRow = [&view](const core::Rows& rows) { view.replaceSlot(jobrecord::JobPackage::JobRow, rows); };
    screen->setContext(std::move(c));
    frame.hang(workTab, screen);
    view.addLoader([screen](const jobrecord::JobPackage& package) { screen->setPackage(package); });
    return screen;
}

// Takes the finished Work Performed and Time screens, as the lambdas below keep their pointers.
void hangQuickTime(RecordView& view, timematerials::WorkPerformedScreen* work, timematerials::TimeScreen* time) {
    jobrecord::JobFrame& frame = view.frame();
    jobrecord::Services& s = view.services();
    auto* page = place<timematerials::QuickTimePage>(frame.container(quickTab));
    timematerials::QuickTimeContext c;
    c.confirm = s.confirm;
    c.dispatch = s.dispatch;
    c.customerId = [&frame] { return frame.customer->customerCont->value(QStringLiteral("ipCustomer")); };
    c.workDate = [work] { return work->dateText(); };
    c.shown = [&frame] { return frame.innerTab() == quickTab; };
    c.reloadJob = [&view] { view.loadSelectedTabData(); };
    // Presses the header's own button, so the list refreshes just as it does by hand.
    c.refreshList = [&s] { s.header.refreshBtn->click(); };
    c.timeRowsChanged = [time] { time->rowsChanged(); };
    // The commence is saved on the Work Performed tab; the keys come back here for the next press.
    c.commence = [&frame, work] {
        // The order matters: the keys must name the Work Performed tab before its save begins.
        // They return as soon as commenceAndSave does, even if the answer is still awaited;
        // commencing tells whether the work screen is still busy.
        frame.setKeys(details, workTab);
        work->commenceAndSave();
        frame.setKeys(details, quickTab);
    };
    c.commencing = [work] { return work->busy(); };
    auto* screen = new timematerials::QuickTimeScreen(*page, s, std::move(c), &view);
    frame.hang(quickTab, screen);
    QObject::connect(&view, &RecordView::contextChanged, screen, &timematerials::QuickTimeScreen::setJobContext);
    // The context is passed along with each package, while contextChanged covers a change that
    // comes without a new one.
    view.addLoader(
        [screen, &view](const jobrecord::JobPackage& package) { screen->setPackage(package, view.context()); });
}

timematerials::TimeScreen* hangTime(RecordView& view) {
    jobrecord::JobFrame& frame = view.frame();
    jobrecord::Services& s = view.services();
    QWidget* container = frame.container(timeTab);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    // Has no parent yet, as it is handed to the ListRecordTab below and not placed in the layout
    // here.
    auto* page = new timematerials::TimePage(nullptr);
    new frame::DateEntry(page->dateTxt, s.clock);
    editing::ListRecordTab::Options o;
    o.name = QStringLiteral("timeTab");
    o.gridName = QStringLiteral("timeDG");
    o.upArrowName = QStringLiteral("upArrow_Time");
    o.downArrowName = QStringLiteral("downArrow_Time");
    o.recordName = QStringLiteral("timeDetails");
    // One reading of the captions supplies both the grid's columns, which must be in the options
    // before the tab is made, and the page's labels.
    const QStringList captions = s.session.captions.captions(state::CaptionSets::Time);
    o.gridFields = timematerials::timeentry::listFields(captions);
    auto* tab = new editing::ListRecordTab(container, o, page, s.edit, s.edits);
    layout->addWidget(tab);
    page->applyCaptions(captions);
    QObject::connect(&view, &RecordView::captionsApplied, page, [page](const state::CaptionSets& sets) {
        page->applyCaptions(sets.captions(state::CaptionSets::Time));
    });
    timematerials::TimeContext c;
    c.shown = [&frame] { return frame.innerTab() == timeTab; };
    c.customerId = [&frame] { return frame.customer->customerCont->value(QStringLiteral("ipCustomer")); };
    c.module = [&s] { return moduleOf(s.header); };
    auto* screen = new timematerials::TimeScreen(*page, *tab, s, std::move(c), &view);
    // Done before the loader is added, so the list knows where its rows live when the first
    // package comes.
    keepInPackage(view, screen);
    frame.hang(timeTab, screen);
    QObject::connect(&view, &RecordView::contextChanged, screen, &timematerials::TimeScreen::setJobContext);
    // When the view drops its tab caches, the screen gives up its layout as well.
    QObject::connect(&view, &RecordView::tabCachesDropped, screen, &timematerials::TimeScreen::forgetLayout);
    view.addLoader(
        [screen, &view](const jobrecord::JobPackage& package) { screen->setPackage(package, view.context()); });
    // Add and Delete are the Time tab's to dim; every other tab has them back.
    QObject::connect(&frame, &jobrecord::JobFrame::tabOpened, screen, [&s](const QString& inner) {
        if (inner != timeTab) {
            s.header.addBtn->setEnabled(true);
            s.header.deleteBtn->setEnabled(true);
        }
    });
    return screen;
}

// Hangs the Parts tab: the choice between actual and quoted parts on top, the list with its record
// below, and the two searches over both.
timematerials::PartsScreen* hangParts(RecordView& view) {
    jobrecord::JobFrame& frame = view.frame();
    jobrecord::Services& s = view.services();
    QWidget* container = frame.container(partsTab);
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* kinds = new QHBoxLayout;
    kinds->setContentsMargins(16, 8, 16, 0);
    // Both buttons have the same parent, so Qt lets only one of them be checked at a time. Neither
    // is checked here; they go to the screen through the context.
    auto* actual = new QRadioButton(QObject::tr("Actual"), container);
    actual->setObjectName(QStringLiteral("actual"));
    auto* quoted = new QRadioButton(QObject::tr("Quoted"), container);
    quoted->setObjectName(QStringLiteral("quoted"));
    kinds->addWidget(actual);
    kinds->addWidget(quoted);
    kinds->addStretch(1);
    layout->addLayout(kinds);
    auto* page = new timematerials::PartPage(nullptr);
    editing::ListRecordTab::Options o;
    o.name = QStringLiteral("partTab");
    o.gridName = QStringLiteral("partDG");
    o.upArrowName = QStringLiteral("upArrow_Part");
    o.downArrowName = QStringLiteral("downArrow_Part");
    o.recordName = QStringLiteral("partDetails");
    const QStringList captions = s.session.captions.captions(state::CaptionSets::Part);
    o.gridFields = timematerials::partline::listFields(captions);
    auto* tab = new editing::ListRecordTab(container, o, page, s.edit, s.edits);
    // The stretch of 1 gives the tab all the height that the row of buttons leaves.
    layout->addWidget(tab, 1);
    page->applyCaptions(captions);
    QObject::connect(&view, &RecordView::captionsApplied, page, [page](const state::CaptionSets& sets) {
        page->applyCaptions(sets.captions(state::CaptionSets::Part));
    });
    // Kept out of the layout so that it can lie over the buttons and the list; as the newest child
    // of the container it is stacked above them. Both searches are made on this one cover, which
    // starts hidden.
    auto* cover = new frame::Cover(container, widgets::theme::cover);
    cover->setObjectName(QStringLiteral("searchCover"));
    cover->hide();
    auto* search =
        new jobrecord::ProductSearch(cover, s,
                                     {jobrecord::ProductSearch::Kind::Part, QStringLiteral("upArrow_Part_search"),
                                      QStringLiteral("downArrow_Part_search"), 9},
                                     &view);
    // Uses the record view's shared layouts object, the same one the customer search and the
    // equipment tab's product search get.
    search->useLayouts(searchLayouts(view));
    QObject::connect(&frame, &jobrecord::JobFrame::configured, search, &jobrecord::ProductSearch::applyConfiguration);
    auto* suppliers = new timematerials::SupplierSearch(cover, s, &view);
    // A search left open belongs to the record it was opened on.
    QObject::connect(&view, &RecordView::otherRecordOpening, search, &jobrecord::ProductSearch::close);
    // The supplier search is closed for the same reason as the product search above.
    QObject::connect(&view, &RecordView::otherRecordOpening, suppliers, &timematerials::SupplierSearch::close);
    // The supplier search loads no layout itself: it shows the customer search's columns once that
    // or the site search has loaded them.
    searchLayouts(view).attach(jobrecord::SearchLayouts::File::CustomerSiteSupplier, suppliers->popup());
    timematerials::PartsContext c;
    // As on the other tabs, these are asked at each use: customer and site come from the fields of
    // the Customer tab, so a changed customer counts without hanging the tab again.
    c.shown = [&frame] { return frame.innerTab() == partsTab; };
    c.customerId = [&frame] { return frame.customer->customerCont->value(QStringLiteral("ipCustomer")); };
    c.siteId = [&frame] { return frame.customer->siteContainer->value(QStringLiteral("ipSiteId")); };
    c.module = [&s] { return moduleOf(s.header); };
    c.actual = actual;
    c.quoted = quoted;
    c.search = search;
    c.suppliers = suppliers;
    auto* screen = new timematerials::PartsScreen(*page, *tab, s, std::move(c), &view);
    keepInPackage(view, screen);
    frame.hang(partsTab, screen);
    QObject::connect(&view, &RecordView::contextChanged, screen, &timematerials::PartsScreen::setJobContext);
    QObject::connect(&view, &RecordView::tabCachesDropped, screen, &timematerials::PartsScreen::forgetLayout);
    // The search is given the package's job first, so it already stands on the right one when the
    // screen takes the package.
    view.addLoader([screen, search, &view](const jobrecord::JobPackage& package) {
        search->setJob(package.key.job.value);
        screen->setPackage(package, view.context());
    });
    return screen;
}

} // namespace

// Parts and Time come first, then Work Performed, made as an argument of the QuickTime call. The
// Signature tab must be hung before this runs, or its summary is not connected below.
void hangTimeMaterials(RecordView& view) {
    timematerials::PartsScreen* parts = hangParts(view);
    timematerials::TimeScreen* time = hangTime(view);
    hangQuickTime(view, hangWork(view), time);
    // Online, lines changed since they were read are read again before the customer signs for them; the
    // Signature tab's summary follows each list that answers.
    jobrecord::JobFrame& frame = view.frame();
    // The casts bring the two screens to their common base, since a braced list needs a single
    // type. Each list decides in rereadWhenStale whether it has to read again.
    QObject::connect(&frame, &jobrecord::JobFrame::completionOpening, time, [time, parts] {
        for (timematerials::RecordList* list :
             {static_cast<timematerials::RecordList*>(time), static_cast<timematerials::RecordList*>(parts)})
            list->rereadWhenStale();
    });
    // With no screen hung under that name, or one of another type, the cast gives null and the
    // lists are left unconnected.
    if (auto* signature = qobject_cast<completion::SignatureScreen*>(frame.screen(QStringLiteral("Signature"))))
        for (timematerials::RecordList* list :
             {static_cast<timematerials::RecordList*>(time), static_cast<timematerials::RecordList*>(parts)})
            QObject::connect(list, &timematerials::RecordList::listed, signature,
                             &completion::SignatureScreen::showDone);
}

} // namespace joblist
