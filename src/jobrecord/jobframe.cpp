/*
 * Builds the open job's record panel as one outer tab group of three main tabs, each holding its
 * own inner tab group, and decides what happens when a tab is chosen. A click reaches ChangeTab or
 * changeInnerTab, which switch the visible tab and pass the inner tab's key to run; run records
 * the key, calls the opener stored under it and then signals tabOpened. Containers, openers and
 * screens share those key strings, so the constructor must fill the container map before pages are
 * placed. The lock and configuration methods only hide, disable or switch tabs.
 */
#include "jobrecord/jobframe.h"

#include "editing/recordscreen.h"
#include "frame/headerbar.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobpage.h"
#include "state/session.h"
#include "widgets/tabgroup.h"

#include "widgets/kineticscroll.h"
#include "widgets/theme.h"
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace jobrecord {

// The walk starts at w itself, so a JobFrame passed in is returned as is. A null w, or a chain of
// parents without a frame, ends in null.
JobFrame* frameAround(QWidget* w) {
    while (w && !qobject_cast<JobFrame*>(w))
        w = w->parentWidget();
    return qobject_cast<JobFrame*>(w);
}

namespace {

// The label is translated for display, while the key stays fixed because maps and comparisons use
// it. The two can differ: the tab labelled "Documents" has the key "Document".
struct InnerTab {
    const char* label;
    const char* key;
};

// The order is relied on elsewhere by bare index: 0 is where the Job tab lands, and 3, 5 and 6 are
// shown or hidden by applyConfiguration and setOnline. A row inserted in the middle would shift
// those onto the wrong tabs.
const InnerTab jobInner[] = {{"Customer", "Customer"},
                             {"Job", "Job"},
                             {"Job Equipment", "Job Equipment"},
                             {"Assignments", "Assignments"},
                             {"Job Check List", "Job Check List"},
                             {"Accept/Reject", "Accept/Reject"},
                             {"HRA", "HRA"}};
const InnerTab detailInner[] = {{"QuickTime", "QuickTime"},
                                {"Work Performed", "Work Performed"},
                                {"Time", "Time"},
                                {"Parts", "Parts"},
                                {"Documents", "Document"}};
// Signature must stay at index 1, which ChangeTab shows when Job Completion is chosen.
const InnerTab completionInner[] = {{"Payment", "Payment"}, {"Signature", "Signature"}, {"Complete", "Complete"}};

// Ids count from 1 while the arrays count from 0: the first row with the prefix "job_contain"
// gives "tb1" and "job_contain1". Numbering restarts in each group, so an id is unique only within
// its own.
template <size_t N> QList<widgets::TabGroup::Tab> tabs(const InnerTab (&inner)[N], const char* containerPrefix) {
    QList<widgets::TabGroup::Tab> out;
    for (size_t i = 0; i < N; ++i)
        out.append({QStringLiteral("tb%1").arg(i + 1), QObject::tr(inner[i].label),
                    QString::fromLatin1(containerPrefix) + QString::number(i + 1)});
    return out;
}

// An index outside the table gives the empty key instead of reading past the array.
template <size_t N> const char* keyAt(const InnerTab (&inner)[N], int index) {
    return index >= 0 && index < int(N) ? inner[index].key : "";
}

// The note starts hidden, and for disableTab that also means unlocked, since tabsLocked reads the
// hidden flag.
QLabel* lockNote(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setProperty("muted", true);
    l->setContentsMargins(12, 4, 12, 4);
    l->hide();
    return l;
}

// A tab's page scrolls when the window is smaller than the page, and stretches when it is larger.
void fill(QWidget* container, QWidget* page) {
    // The container must not have a layout yet. The scroll area takes over the page as its child,
    // so the page is destroyed with it.
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(container);
    scroll->setObjectName(container->objectName() + QStringLiteral("Scroll"));
    // The keyboard goes to the page's controls; the area follows the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    widgets::scrollKinetically(scroll);
    layout->addWidget(scroll);
}

} // namespace

JobFrame::JobFrame(QWidget* parent, Services& services) : QWidget(parent), m_s(services) {
    setObjectName(QStringLiteral("jobCenterDetails"));
    // Page and address switches show which one is chosen.
    setStyleSheet(QStringLiteral("QPushButton[segment=\"true\"]:checked { background: %1; color: %2; border: 1px "
                                 "solid %2; font-weight: 600; }")
                      .arg(widgets::theme::accentSoft.name(), widgets::theme::accent.name()));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* details = new QWidget(this);
    details->setObjectName(QStringLiteral("jobCenterDtls"));
    outer->addWidget(details);
    auto* layout = new QVBoxLayout(details);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // These three follow the order of the enum Main, whose values serve as indexes into this
    // group.
    tabMc = new widgets::TabGroup(details, QStringLiteral("tabMc"),
                                  {{QStringLiteral("tb1"), tr("Job"), QStringLiteral("tabcontainer1")},
                                   {QStringLiteral("tb2"), tr("Job Details"), QStringLiteral("tabcontainer2")},
                                   {QStringLiteral("tb3"), tr("Job Completion"), QStringLiteral("tabcontainer3")}});
    disableTab = lockNote(details, "disableTab", tr("Accept the job on its Accept/Reject tab to open its other tabs."));
    layout->addWidget(disableTab);
    layout->addWidget(tabMc, 1);

    // Fills one main tab with its inner group and registers each inner container by key. All three
    // groups share one map, so a key must be unique across them.
    const auto inner = [this](int main, const auto& list, const char* name, const char* prefix) {
        QWidget* host = tabMc->container(main);
        auto* hostLayout = new QVBoxLayout(host);
        hostLayout->setContentsMargins(0, 0, 0, 0);
        hostLayout->setSpacing(0);
        auto* group = new widgets::TabGroup(host, QString::fromLatin1(name), tabs(list, prefix));
        hostLayout->addWidget(group, 1);
        for (int i = 0; i < group->count(); ++i)
            m_containers.insert(QString::fromLatin1(keyAt(list, i)), group->container(i));
        return group;
    };
    jobTabs = inner(Job, jobInner, "jobTabs", "job_contain");
    jobDetailTabs = inner(JobDetails, detailInner, "jobDetailTabs", "job_contain");
    equipmentTabs = inner(JobCompletion, completionInner, "equipmentTabs", "job_contain");
    disAbleMc = lockNote(tabMc->container(Job), "disAbleMc", tr("A stage or variation shares its job's customer."));
    // The cast holds because inner gave this host a QVBoxLayout, so it has to come after that
    // call. Position 0 puts the note above the inner tabs.
    static_cast<QVBoxLayout*>(tabMc->container(Job)->layout())->insertWidget(0, disAbleMc);
    disAbleMc_c = lockNote(tabMc->container(JobCompletion), "disAbleMc_c",
                           tr("The invoice belongs to the job, not to this stage or variation."));
    static_cast<QVBoxLayout*>(tabMc->container(JobCompletion)->layout())->insertWidget(0, disAbleMc_c);

    customer = new CustomerPage(container(QStringLiteral("Customer")), m_s.session.desktop());
    fill(container(QStringLiteral("Customer")), customer);
    job = new JobPage(container(QStringLiteral("Job")), m_s.session, m_s.clock);
    fill(container(QStringLiteral("Job")), job);
    m_openers.insert(QStringLiteral("Customer"), [this] { loadnewRecord(); });
    m_openers.insert(QStringLiteral("Job"), [this] { loadJobRecord(); });

    connect(tabMc, &widgets::TabGroup::tabClicked, this, &JobFrame::ChangeTab);
    connect(jobTabs, &widgets::TabGroup::tabClicked, this, [this](int i) { changeInnerTab(Job, i); });
    connect(jobDetailTabs, &widgets::TabGroup::tabClicked, this, [this](int i) { changeInnerTab(JobDetails, i); });
    connect(equipmentTabs, &widgets::TabGroup::tabClicked, this, [this](int i) { changeInnerTab(JobCompletion, i); });
}

QWidget* JobFrame::container(const QString& innerTab) const {
    return m_containers.value(innerTab);
}

void JobFrame::setOpener(const QString& innerTab, std::function<void()> opener) {
    m_openers.insert(innerTab, std::move(opener));
}

// For Customer and Job the opener is captured as it is at this moment, so a later setOpener on the
// same key replaces the whole chain, including the screen's open. The screen is held as a bare
// pointer and must outlive its use here.
void JobFrame::hang(const QString& innerTab, editing::RecordScreen* screen) {
    m_screens.insert(innerTab, screen);
    // The Customer and Job tabs keep the frame's own opening (an edit goes on across the two), and their
    // screen opens after it; any other tab's screen is its whole opening.
    const bool own = innerTab == u"Customer" || innerTab == u"Job";
    std::function<void()> before = own ? m_openers.value(innerTab) : std::function<void()>();
    setOpener(innerTab, [before, screen] {
        if (before)
            before();
        screen->open();
    });
}

void JobFrame::setKeys(const QString& mainTab, const QString& inner) {
    m_selctedMainTab = mainTab;
    m_innerTab = inner;
}

// The key is set before the opener runs, so currentScreen already answers for the new tab inside
// it. A tab without an opener still signals tabOpened.
void JobFrame::run(const QString& innerTab) {
    m_innerTab = innerTab;
    const auto opener = m_openers.constFind(innerTab);
    if (opener != m_openers.cend() && *opener)
        (*opener)();
    Q_EMIT tabOpened(innerTab);
}

// A main tab opens on a fixed inner tab, not on the one last used. The index given to showTab and
// the key given to run must name the same tab.
void JobFrame::ChangeTab(int index) {
    tabMc->showTab(index);
    switch (index) {
    case Job:
        m_selctedMainTab = QStringLiteral("Job");
        jobTabs->showTab(0);
        run(QStringLiteral("Customer"));
        break;
    case JobDetails:
        m_selctedMainTab = QStringLiteral("Job Details");
        jobDetailTabs->showTab(0);
        run(QStringLiteral("QuickTime"));
        break;
    case JobCompletion:
        // Emitted before the keys change, so a directly connected listener still reads those of
        // the tab being left.
        if (m_s.session.online())
            Q_EMIT completionOpening();
        m_selctedMainTab = QStringLiteral("Job Completion");
        equipmentTabs->showTab(1);
        run(QStringLiteral("Signature"));
        break;
    default:
        break;
    }
}

// Only the inner key changes here; the main key stays as it was.
void JobFrame::changeInnerTab(Main main, int index) {
    widgets::TabGroup* group = main == Job ? jobTabs : main == JobDetails ? jobDetailTabs : equipmentTabs;
    group->showTab(index);
    const char* key = main == Job          ? keyAt(jobInner, index)
                      : main == JobDetails ? keyAt(detailInner, index)
                                           : keyAt(completionInner, index);
    run(QString::fromLatin1(key));
}

void JobFrame::openCurrentTab() {
    run(m_innerTab);
}

// Moves the display and both keys but runs no opener and signals nothing; openCurrentTab does that
// afterwards where the page must load.
void JobFrame::showCustomerTab() {
    tabMc->showTab(Job);
    jobTabs->showTab(0);
    m_selctedMainTab = QStringLiteral("Job");
    m_innerTab = QStringLiteral("Customer");
}

// CusSave is recomputed at each opening. For example, an edit begun on Job and continued here sets
// it, and Save on Customer then writes both tabs. Without an edit it stays false and the buttons
// are reset through nonGridButtons, which is skipped during an edit.
void JobFrame::loadnewRecord() {
    CusSave = false;
    if (m_s.editing && m_s.editing()) {
        // The edit goes on across the Customer and Job tabs: one save writes both.
        CusSave = true;
    } else if (m_s.nonGridButtons) {
        m_s.nonGridButtons();
    }
    m_s.header.viewBtn->hide();
}

// The mirror of loadnewRecord: jobSave is set when the Job tab is opened in the middle of an edit.
void JobFrame::loadJobRecord() {
    jobSave = false;
    if (m_s.editing && m_s.editing())
        jobSave = true;
    else if (m_s.nonGridButtons)
        m_s.nonGridButtons();
    job->showPage(2);
}

// Locking while on Parts, for instance, leaves the keys at "Job" and "Customer". Unlocking enables
// the buttons again but does not return to the earlier tab.
void JobFrame::setTabLock(bool locked) {
    disableTab->setVisible(locked);
    tabMc->button(JobDetails)->setEnabled(!locked);
    tabMc->button(JobCompletion)->setEnabled(!locked);
    if (locked && m_selctedMainTab != u"Job")
        showCustomerTab();
}

// isHidden reads the note's own flag; isVisible would also be false whenever the panel itself is
// not on screen.
bool JobFrame::tabsLocked() const {
    return !disableTab->isHidden();
}

void JobFrame::setStageCover(bool covered) {
    // Only the note: a stage or variation has its own equipment, assignments, checklists, acceptance and
    // assessments, and an unaccepted one is accepted on its own Accept/Reject tab.
    disAbleMc->setVisible(covered);
}

// Each of these settings hides its tab when on, hence the negations. The signal comes last, so
// listeners find the tabs and both pages already configured.
void JobFrame::applyConfiguration() {
    const auto& c = m_s.session.config;
    jobTabs->setTabVisible(5, !state::on(c.AutoAcceptJob_config));
    jobTabs->setTabVisible(3, !state::on(c.Hideassignment));
    jobDetailTabs->setTabVisible(1, !state::on(c.Hideworkperformed));
    jobDetailTabs->setTabVisible(2, !state::on(c.HideTimeTab));
    jobDetailTabs->setTabVisible(3, !state::on(c.HideParts));
    job->applyConfiguration();
    customer->applyConfiguration(c, m_s.session.online());
    Q_EMIT configured();
}

// Index 6 is HRA, which applyConfiguration leaves alone, so the two can be called in either order.
void JobFrame::setOnline(bool online) {
    jobTabs->setTabVisible(6, online);
}

} // namespace jobrecord
