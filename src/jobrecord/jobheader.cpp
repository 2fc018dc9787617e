#include "jobrecord/jobheader.h"

#include "core/clock.h"
#include "dbLayer/jobs.h"
#include "dbLayer/runner.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/recordscreen.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/jobpage.h"
#include "remote/currentrecord.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/datefield.h"
#include "widgets/form.h"

#include <QComboBox>

namespace jobrecord {

namespace {

const QString kValidDate = QStringLiteral("Please enter valid date");
const QString kCustomerId = QStringLiteral("Please enter customer ID");

remote::RowRef jobRow(qint64 job) {
    return remote::RowRef::existing(QStringLiteral("ServCard"), QStringLiteral("servcardid"), job);
}

bool stageOrVariation(const records::JobKey& key) {
    return key.level() != records::JobKey::Level::Job;
}

} // namespace

// One tab's face towards the header's buttons.
class JobHeader::Screen : public editing::RecordScreen {
public:
    Screen(JobHeader& header, HeaderTab tab) : editing::RecordScreen(&header), m_h(header), m_tab(tab) {}
    void open() override {}
    void save() override { m_h.save(m_tab); }
    editing::OfflineSave saveOffline(SqlliteMgr& db) override { return m_h.saveOffline(m_tab, db); }
    void savedOffline() override { m_h.finishedOffline(m_tab); }
    // On an open record's Customer and Job tabs Add starts nothing of its own; a new job is the list's.
    void cancel() override { m_h.cancel(); }
    bool busy() const override { return m_h.m_busy; }
    void returnToGrid(bool added) override { m_h.committed(added); }

private:
    JobHeader& m_h;
    HeaderTab m_tab;
};

JobHeader::JobHeader(Services& services, JobFrame& frame, Hooks hooks, QObject* parent)
    : QObject(parent), m_s(services), m_frame(frame), m_h(std::move(hooks)) {
    connect(m_frame.customer->siteContainer, &widgets::Form::edited, this, [this](const QString& name) {
        if (name == u"ipEmail")
            m_changed.email = true;
    });
    connect(m_frame.job->detail1, &widgets::Form::edited, this, [this](const QString& name) {
        if (name == u"other1")
            m_changed.other = true;
        else if (name == u"other2")
            m_changed.other2 = true;
    });
    m_screens[0] = new Screen(*this, HeaderTab::Customer);
    m_screens[1] = new Screen(*this, HeaderTab::Job);
}

editing::RecordScreen* JobHeader::screen(HeaderTab tab) const {
    return m_screens[tab == HeaderTab::Customer ? 0 : 1];
}

HeaderValues JobHeader::values() const {
    HeaderValues v = readHeader(*m_frame.customer, *m_frame.job, m_s.session.varUserNam, m_h.quotes && m_h.quotes());
    v.emailChanged = m_changed.email;
    v.otherChanged = m_changed.other;
    v.other2Changed = m_changed.other2;
    return v;
}

remote::ScreenKeys JobHeader::keys(HeaderTab tab) const {
    remote::ScreenKeys k;
    const int module = m_s.header.InventoryCB->currentIndex();
    k.module = module >= 0 && module <= 3 ? static_cast<remote::Module>(module) : remote::Module::Jobs;
    k.mainTab = QStringLiteral("Job");
    k.innerTab = tab == HeaderTab::Customer ? QStringLiteral("Customer") : QStringLiteral("Job");
    k.open = m_h.openKey();
    k.jobShown = true;
    return k;
}

// The other tab's changes go with this Save when it was opened during the edit. The mark is used up
// only by a Save that went through, so that the Save after a refusal sends both tabs again.
bool JobHeader::bothTabs(HeaderTab tab) const {
    return tab == HeaderTab::Customer ? m_frame.CusSave : m_frame.jobSave;
}

void JobHeader::bothTabsSaved(HeaderTab tab) {
    (tab == HeaderTab::Customer ? m_frame.CusSave : m_frame.jobSave) = false;
}

void JobHeader::refuse(const QString& message) {
    m_s.tabPreloader.hide();
    m_s.preloader.hide();
    m_s.startEdit();
    // Offline a date that is no date is told in the confirm box, online in the message box.
    const bool confirm = message == kValidDate && !m_s.session.online() && m_s.confirm;
    frame::ConfirmBox& box = confirm ? *m_s.confirm : m_s.message;
    box.ask(message);
}

bool JobHeader::checks(HeaderTab tab, bool bothTabs) {
    if (m_adding && m_s.session.online() && m_s.session.config.compulsary_cuID == u"true" &&
        m_frame.customer->customerCont->value(QStringLiteral("ipCustomer")).isEmpty()) {
        refuse(kCustomerId);
        return false;
    }
    // The date is checked wherever this Save writes it, a new job's Customer tab with the Job tab included.
    const bool writesDate = tab == HeaderTab::Job || bothTabs;
    if (writesDate && !jobDateValid(m_frame.job->dateTxt->text())) {
        refuse(kValidDate);
        return false;
    }
    const bool writesJob = tab == HeaderTab::Job || bothTabs;
    if (writesJob && !durationValid(m_frame.job->detail1->value(QStringLiteral("estDuration")))) {
        refuse(QStringLiteral("An error has occured"));
        return false;
    }
    return true;
}

void JobHeader::save(HeaderTab tab) {
    if (tab == HeaderTab::Job && !m_adding)
        m_frame.job->showAllRequests();
    const bool both = bothTabs(tab);
    if (!checks(tab, both)) {
        Q_EMIT screen(tab)->saveEnded(false);
        return;
    }
    saveOnline(tab, both);
}

editing::OfflineSave JobHeader::saveOffline(HeaderTab tab, SqlliteMgr& db) {
    const bool both = bothTabs(tab);
    if (!checks(tab, both))
        return editing::OfflineSave::Held;
    writeOffline(db, tab, both, values());
    return editing::OfflineSave::Saved;
}

void JobHeader::saveOnline(HeaderTab tab, bool both) {
    const remote::ScreenKeys k = keys(tab);
    const bool sendsCustomer = tab == HeaderTab::Customer || both;
    m_s.tabPreloader.show();
    m_busy = true;
    // The customer's note is sent beside the write; a Save that does not go through sends it again.
    const bool noteDue = sendsCustomer && m_frame.customer->custChange_Flag;
    // Once written, the changes are the record's own; the end is told to the edit either way.
    const auto done = [this, tab, noteDue](const remote::Outcome& outcome) {
        m_busy = false;
        // The next edit of the service request and the notes is stamped again.
        m_frame.job->clearStamps();
        if (outcome.ok()) {
            m_changed = {};
            bothTabsSaved(tab);
        } else if (noteDue) {
            m_frame.customer->custChange_Flag = true;
        }
        // A lost login takes the server's new record with it, but not the add: the next Save asks the
        // server for the job again and stores what was typed in it.
        Q_EMIT screen(tab)->saveEnded(outcome.ok());
    };
    if (m_adding) {
        m_s.saves().save(
            k, remote::RowRef::added(QStringLiteral("ServCard")),
            [this, tab, both] { return newJobFields(values(), tab, both); }, false, done);
    } else if (tab == HeaderTab::Customer && !both) {
        m_s.saves().save(
            k, jobRow(k.open.job.value), [this] { return customerFields(values()); }, false, done);
    } else {
        const bool stage = stageOrVariation(k.open);
        m_s.saves().saveJobHeader(
            k, [this, tab, both, stage] { return existingRecordFields(values(), tab, both, stage); }, done);
    }
    // The note goes beside the write, from the saves that send the customer.
    if (sendsCustomer && m_h.sendCustomerNote)
        m_h.sendCustomerNote();
}

void JobHeader::writeOffline(SqlliteMgr& db, HeaderTab tab, bool both, const HeaderValues& v) {
    dbLayer::Runner& runner = db.runner();
    const records::JobKey key = m_h.openKey();
    const records::JobId job = m_adding ? records::JobId{m_deviceJob} : key.job;
    if (m_adding) {
        const QString fee =
            runner.getData1(QStringLiteral("select defservfee from Customer where customerid = ?"), {v.customerId});
        const double serviceFee = fee.toDouble();
        if (tab == HeaderTab::Customer)
            runner.exec(QStringLiteral("update ServCard set servicefee = ?, statuscode = ? where ServCardID = ?"),
                        {serviceFee, v.status, job.value});
        else
            runner.exec(QStringLiteral("update ServCard set servicefee = ? where ServCardID = ?"),
                        {serviceFee, job.value});
    }
    if (tab == HeaderTab::Customer || both) {
        dbLayer::Runner::require(db.jobs().ServCardUpdateCustomer(job, jobCustomer(v)));
        dbLayer::Runner::require(db.jobs().ServCardUpdateSite(job, jobSite(v)));
    }
    if (tab == HeaderTab::Customer && !both)
        return;
    const bool stage = !m_adding && stageOrVariation(key);
    const records::JobLogging logging = jobLogging(v, stage);
    if (!m_adding && key.level() == records::JobKey::Level::Variation)
        dbLayer::Runner::require(db.jobs().ServCardUpdateLoggingVar(key.variation, logging));
    else if (stage)
        dbLayer::Runner::require(db.jobs().ServCardUpdateLoggingStage(key.stage, logging));
    else
        dbLayer::Runner::require(
            db.jobs().ServCardUpdateLogging(job, logging, state::on(m_s.session.config.AppendToWorkPerformed_config)));
}

void JobHeader::finishedOffline(HeaderTab tab) {
    m_changed = {};
    bothTabsSaved(tab);
    if (tab == HeaderTab::Job)
        m_frame.job->clearStamps();
    if (m_adding) {
        m_adding = false;
        const qint64 job = m_deviceJob;
        m_deviceJob = 0;
        if (m_h.newJobSaved)
            m_h.newJobSaved(job);
        return;
    }
    // The list's row takes the saved values from the tab that was saved, before the reload moves on.
    if (m_h.updateListRow)
        m_h.updateListRow();
    if (m_h.reloadJob)
        m_h.reloadJob();
}

void JobHeader::newJobCommitted() {
    m_adding = false;
    // The server names the job it just made; the list opens it once it holds it.
    auto* call = new remote::webService(m_s.remote, QStringLiteral("READ_servcardId"), {}, this);
    connect(call, &remote::webService::onDataLoad, this, [this, call] {
        m_s.tabPreloader.hide();
        const qint64 job = call->output().section(u',', 0, 0).trimmed().toLongLong();
        if (m_h.newJobSaved)
            m_h.newJobSaved(job);
    });
    connect(call, &remote::webService::unanswered, this, [this] { m_s.tabPreloader.hide(); });
}

void JobHeader::addCustomer() {
    const bool quote = m_h.quotes && m_h.quotes();
    if (!quote && state::off(m_s.session.config.CheckAddJob)) {
        m_s.preloader.hide();
        m_s.message.ask(QStringLiteral("User do not have permission to add job"));
        return;
    }
    m_adding = true;
    m_changed = {};
    m_frame.showCustomerTab();
    m_frame.customer->DisplayRowDetails(core::Row(), m_s.session.online(), {});
    addNewJob();
    if (m_s.session.online()) {
        m_s.preloader.show();
        m_s.currentRecord().addJob(this, [this](const remote::Outcome& outcome, const QString&) {
            m_s.preloader.hide();
            // The server's remark on the new job is its own message: the confirm box tells it.
            if (!outcome.message.isEmpty())
                (m_s.confirm ? *m_s.confirm : m_s.message).ask(outcome.message);
            // A job that the lost login or the lost link took is asked for again by the Save.
            if (!outcome.ok() && !outcome.told())
                m_adding = false;
        });
        if (m_h.newJobStarted)
            m_h.newJobStarted(0);
        return;
    }
    SqlliteMgr* db = m_s.db ? m_s.db() : nullptr;
    const dbLayer::Jobs::NewJob made =
        db ? db->jobs().ServCardInsert(m_s.session.varUserNam, quote ? QStringLiteral("true") : QStringLiteral("false"),
                                       QStringLiteral("false"), m_s.clock.now().date().toString(Qt::ISODate),
                                       m_s.session.config.Def_taxtype_config)
           : dbLayer::Jobs::NewJob{db::Status::failed(QStringLiteral("no database")), 0};
    if (!made.status.ok()) {
        m_adding = false;
        m_s.message.ask(QStringLiteral("An error has occured\n") + made.status.error);
        return;
    }
    m_deviceJob = made.id;
    if (m_h.newJobStarted)
        m_h.newJobStarted(made.id);
}

void JobHeader::loggingOut() {
    if (std::exchange(m_adding, false))
        removeBlankJob(false);
}

void JobHeader::committed(bool added) {
    if (added && m_adding)
        newJobCommitted();
}

void JobHeader::addNewJob() {
    core::Row defaults;
    defaults.set(QStringLiteral("jobdate"), m_s.clock.now().date().toString(Qt::ISODate) + QStringLiteral("T00:00:00"));
    defaults.set(QStringLiteral("employeeid"), m_s.session.varUserNam);
    m_frame.job->loadJobRowData(defaults, false, m_s.session.empgrpXML);
    m_frame.customer->Hide_Cust_Site();
}

void JobHeader::cancel() {
    // The server's record is reverted by the edit's own Cancel; what is left here is the device's blank job.
    m_changed = {};
    m_frame.job->clearStamps();
    if (!std::exchange(m_adding, false))
        return;
    removeBlankJob(true);
    if (m_s.showListView)
        m_s.showListView();
}

void JobHeader::removeBlankJob(bool tell) {
    SqlliteMgr* db = m_s.session.online() || !m_s.db ? nullptr : m_s.db();
    const qint64 blank = std::exchange(m_deviceJob, 0);
    if (!db || blank >= 0)
        return;
    // Only the row this Add made goes, never another job.
    const db::Status removed = db->runner().write([&] {
        db->runner().exec(QStringLiteral("delete from ServCard where ServCardID = ? and ServCardID < 0"), {blank});
    });
    if (!removed.ok() && tell)
        m_s.message.ask(QStringLiteral("An error has occured\n") + removed.error);
}

} // namespace jobrecord
