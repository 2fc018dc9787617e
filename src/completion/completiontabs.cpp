#include "completion/completiontabs.h"

#include "core/dates.h"

#include "completion/completescreen.h"
#include "completion/completetab.h"
#include "completion/documentsscreen.h"
#include "completion/documentstab.h"
#include "completion/hratab.h"
#include "completion/jobcompletion.h"
#include "completion/paymentscreen.h"
#include "completion/paymenttab.h"
#include "completion/signaturetab.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/recordscreen.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/jobframe.h"
#include "remote/currentrecord.h"
#include "remote/recordqueue.h"
#include "signatures/signaturestore.h"
#include "state/session.h"
#include "timematerials/recordlist.h"
#include "timematerials/timeentry.h"
#include "widgets/grid.h"
#include "widgets/kineticscroll.h"
#include "widgets/linelabel.h"
#include "widgets/memo.h"
#include "widgets/rowsmodel.h"
#include "widgets/tabgroup.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace completion {

bool CompletionContext::online() const {
    return s.session.online();
}

bool CompletionContext::invoiceHidden() const {
    return key.level() != records::JobKey::Level::Job || state::on(s.session.config.HideInvoiceDetails_config);
}

void saveOnDevice(editing::RecordScreen& screen, CompletionContext& c) {
    SqlliteMgr* db = c.db();
    editing::OfflineSave result = editing::OfflineSave::NotSaved;
    const db::Status written = db ? db->runner().write([&] { result = screen.saveOffline(*db); })
                                  : db::Status::failed(QStringLiteral("no local database"));
    if (!written || result == editing::OfflineSave::Held) {
        if (!written)
            c.s.message.ask(remote::anErrorHasOccuredText + u'\n' + written.error);
        c.s.startEdit();
        return Q_EMIT screen.saveEnded(false);
    }
    if (result == editing::OfflineSave::NotSaved)
        return;
    screen.savedOffline();
    Q_EMIT screen.saveEnded(true);
}

namespace {

// A tab's page fills its container and scrolls when the window is smaller than the page.
template <typename Page> Page* place(jobrecord::JobFrame& frame, const char* key) {
    QWidget* container = frame.container(QString::fromLatin1(key));
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(container);
    scroll->setObjectName(container->objectName() + QStringLiteral("Scroll"));
    // The keyboard goes to the page's controls; the area follows the one that has it.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* page = new Page(scroll);
    scroll->setWidget(page);
    widgets::scrollKinetically(scroll);
    layout->addWidget(scroll);
    return page;
}

core::Rows shownTimeRows(const core::Rows& rows) {
    core::Rows out;
    for (core::Row row : rows) {
        // The form the Time tab lists, whether the server or the device wrote the date.
        row.set(QStringLiteral("Date"), timematerials::timeentry::displayDate(row.value(u"date")));
        row.set(QStringLiteral("EmployeeID"), row.value(u"employeeid"));
        row.set(QStringLiteral("Start"), row.value(u"start"));
        row.set(QStringLiteral("Finish"), row.value(u"finish"));
        out.append(row);
    }
    return out;
}

core::Rows shownPartRows(const core::Rows& rows) {
    core::Rows out;
    for (core::Row row : rows) {
        row.set(QStringLiteral("Product"), row.value(u"productid"));
        row.set(QStringLiteral("Qty"), row.value(u"qty"));
        row.set(QStringLiteral("Description"), row.value(u"descrip"));
        out.append(row);
    }
    return out;
}

} // namespace

CompletionTabs::CompletionTabs(jobrecord::JobFrame& frame, jobrecord::Services& services, Boxes boxes, Devices devices,
                               QObject* parent)
    : QObject(parent), m_frame(frame), m_s(services), m_boxes(boxes) {
    // The stores ask for the mode at each call: a login after the tabs were made may choose the other one.
    const auto online = [this] { return m_s.session.online(); };
    m_invoices = new InvoiceStore(online, &m_s.remote, m_s.db, this);
    m_saves = new remote::Saves(m_s.currentRecord(), *this, this);
    m_signatureStore = new signatures::SignatureStore(online, &m_s.remote, m_s.db, this);
    m_documentStore = new DocumentStore(online, &m_s.remote, m_s.db, this);
    m_documentStore->useCurrentRecord(m_s.currentRecord);
    m_context = std::make_unique<CompletionContext>(m_s, boxes.confirm, boxes.completeBox, *m_saves, *m_invoices);
    m_context->showCompGrid = [this] { ShowCompGrid(); };
    m_context->heldTimeRows = [this] { return heldRows(QStringLiteral("Time"), m_context->timeRows, shownTimeRows); };
    m_context->heldPartRows = [this] { return heldRows(QStringLiteral("Parts"), m_context->partRows, shownPartRows); };
    m_context->siteNote = [this] {
        return m_frame.customer && m_frame.customer->textAreaNote2 ? widgets::memoText(m_frame.customer->textAreaNote2)
                                                                   : QString();
    };

    m_paymentTab = place<PaymentTab>(m_frame, "Payment");
    m_signatureTab = place<SignatureTab>(m_frame, "Signature");
    m_completeTab = place<CompleteTab>(m_frame, "Complete");
    m_hraTab = place<HraTab>(m_frame, "HRA");
    m_documentsTab = place<DocumentsTab>(m_frame, "Document");

    m_completion = new JobCompletion(*m_context, this);
    m_payment = new PaymentScreen(*m_paymentTab, *m_context, this);
    m_complete = new CompleteScreen(*m_completeTab, *m_context, *m_completion, this);
    m_signature = new SignatureScreen(*m_signatureTab, *m_context, *m_signatureStore, *m_completion, this);
    m_signature->completedText = [this]() -> std::optional<QString> {
        if (!m_context->invoice || !(m_context->invoice->key == m_context->key))
            return std::nullopt;
        return m_completeTab->completed->text();
    };
    m_hra = new HraScreen(*m_hraTab, *m_context, this);

    DocumentsScreen::Context d;
    d.store = m_documentStore;
    d.confirm = &boxes.confirm;
    d.message = &m_s.message;
    d.dispatch = boxes.dispatch;
    d.busy = &m_s.tabPreloader;
    d.photoProgress = m_s.header.photo_prog;
    d.picker = devices.picker;
    d.camera = devices.camera;
    d.opener = devices.opener;
    d.clock = &m_s.clock;
    d.documentsFolder = devices.documentsFolder;
    // The tabs outlive a login: the right, the address and the device are read when they are used.
    d.serverUrl = [this] { return m_s.session.ServerURL; };
    d.deviceId = [this] { return m_s.session.DeviceID; };
    d.canEdit = [this] { return !state::off(m_s.session.config.CheckEditJob); };
    d.startEdit = m_s.startEdit;
    d.showJobsModule = [this] { m_s.header.InventoryCB->setCurrentIndex(0); };
    d.windowSize = [this] { return m_frame.window()->size(); };
    d.lockModules = [this](bool locked) { m_s.header.InventoryCB->setEnabled(!locked); };
    d.formHeader = [this] {
        if (m_s.nonGridButtons && !(m_s.editing && m_s.editing()))
            m_s.nonGridButtons();
    };
    m_documents = new DocumentsScreen(*m_documentsTab, d, this);

    m_frame.hang(QStringLiteral("Payment"), m_payment);
    m_frame.hang(QStringLiteral("Signature"), m_signature);
    m_frame.hang(QStringLiteral("Complete"), m_complete);
    m_frame.hang(QStringLiteral("HRA"), m_hra);
    m_frame.hang(QStringLiteral("Document"), m_documents);
    // The Signature tab opens first: once the stored signatures show, it reads the Complete tab's status and
    // invoice as well, for a job whose invoice is shown; elsewhere only the status and the completion date,
    // which decide whether the customer's signature asks to complete. Signatures that could not be read leave
    // the Complete tab as it was.
    m_frame.setOpener(QStringLiteral("Signature"), [this] {
        HideInvoiceDetails();
        m_signature->open();
    });
    connect(m_signature, &SignatureScreen::loaded, this, [this] {
        if (m_context->invoiceHidden())
            m_complete->loadStatus();
        else
            m_complete->loadComplete();
    });
    // The Payment tab belongs to a job's invoice: where the invoice is hidden the Signature tab opens instead.
    m_frame.setOpener(QStringLiteral("Payment"), [this] {
        HideInvoiceDetails();
        if (m_context->invoiceHidden())
            return m_frame.changeInnerTab(jobrecord::JobFrame::JobCompletion, 1);
        m_payment->open();
    });
    m_frame.setOpener(QStringLiteral("Complete"), [this] {
        HideInvoiceDetails();
        m_complete->open();
    });
}

CompletionTabs::~CompletionTabs() = default;

core::Rows CompletionTabs::heldRows(const QString& tab, const core::Rows& fromPackage,
                                    core::Rows (*shown)(const core::Rows&)) const {
    const auto* list = qobject_cast<const timematerials::RecordList*>(m_frame.screen(tab));
    if (!list || !(list->heldFor() == m_context->key))
        return fromPackage;
    return shown(list->heldRows());
}

void CompletionTabs::setRecord(const jobrecord::JobPackage& package) {
    CompletionContext& c = *m_context;
    const bool otherRecord = !(c.key == package.key);
    c.key = package.key;
    c.jobRow = package.jobRow();
    c.timeRows = shownTimeRows(package.slot(jobrecord::JobPackage::Time));
    c.partRows = shownPartRows(package.slot(jobrecord::JobPackage::Parts));
    if (otherRecord) {
        c.invoice.reset();
        m_completion->reset();
        m_completeTab->EdictGridC->hide();
        // The status and completion date shown belong to the last record until this one's are read.
        m_completeTab->jStatus->setLine({});
        m_completeTab->completed->clear();
    }
    m_documents->setJob(package.key);
    m_hra->applyCaptions();
    if (package.online)
        m_hra->callHraListing(m_frame.innerTab().compare(u"HRA", Qt::CaseInsensitive) == 0);
    HideInvoiceDetails();
}

void CompletionTabs::setJobRow(const core::Row& row) {
    m_context->jobRow = row;
}

void CompletionTabs::HideInvoiceDetails() {
    const bool hidden = m_context->invoiceHidden();
    m_frame.equipmentTabs->setTabVisible(0, !hidden);
    m_frame.disAbleMc_c->setVisible(hidden && m_frame.innerTab() == u"Complete");
    // The Complete tab keeps its status, date and Complete button; the invoice and its edit go.
    m_completeTab->completeText->setVisible(!hidden);
    m_completeTab->eidtCom->setVisible(!hidden);
}

void CompletionTabs::ShowCompGrid() {
    m_complete->closeEditCompleteGrid();
    m_frame.tabMc->showTab(jobrecord::JobFrame::JobCompletion);
    m_frame.setKeys(QStringLiteral("Job Completion"), m_frame.innerTab());
    HideInvoiceDetails();
    m_completeTab->invoiceRows->setRows({});
    // The save or completion that returns here is over; the invoice's read holds the cover from now.
    m_s.tabPreloader.hide();
    if (state::on(m_s.session.config.AutoSync_config)) {
        Q_EMIT syncWanted();
        return;
    }
    m_signature->clearMarks();
    m_complete->loadComplete();
}

void CompletionTabs::showMessage(const QString& text) {
    if (!text.isEmpty())
        m_boxes.confirm.ask(text);
}

void CompletionTabs::keepEditing() {
    m_s.startEdit();
}

void CompletionTabs::hideBusy() {
    m_s.tabPreloader.hide();
}

} // namespace completion
