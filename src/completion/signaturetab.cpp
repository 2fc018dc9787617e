#include "completion/signaturetab.h"

#include "completion/jobcompletion.h"
#include "core/dates.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "state/session.h"
#include "widgets/grid.h"
#include "widgets/memo.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace completion {

namespace {

const QString customerType = QStringLiteral("SERVCARD");
const QString employeeType = QStringLiteral("SERVCARDE");

widgets::Grid* grid(QWidget* parent, widgets::RowsModel* model, const QString& name) {
    widgets::Grid::Options options;
    options.name = name;
    options.sortable = false;
    return new widgets::Grid(parent, model, options);
}

signatures::StoredSignature stored(const core::Row& row) {
    return {row.value(u"signedby"), row.value(u"signature")};
}

} // namespace

SignatureTab::SignatureTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("signatureTab"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(16);

    auto* done = new QVBoxLayout;
    timeRows = new widgets::RowsModel(this);
    timeRows->setColumns({{QStringLiteral("Date"), tr("Date"), true, 80},
                          {QStringLiteral("Start"), tr("Start"), true, 45},
                          {QStringLiteral("Finish"), tr("Finish"), true, 45},
                          {QStringLiteral("EmployeeID"), tr("EmployeeID"), true, 80}});
    timeDG_c = grid(this, timeRows, QStringLiteral("timeDG_c"));
    partRows = new widgets::RowsModel(this);
    partRows->setColumns({{QStringLiteral("Product"), tr("Product"), true, 100},
                          {QStringLiteral("Qty"), tr("Qty"), true, 35},
                          {QStringLiteral("Description"), tr("Description")}});
    partDG_c = grid(this, partRows, QStringLiteral("partDG_c"));
    workPTextArea_c = new QPlainTextEdit(this);
    workPTextArea_c->setObjectName(QStringLiteral("workPTextArea_c"));
    workPTextArea_c->setAccessibleName(tr("Work performed"));
    workPTextArea_c->setReadOnly(true);
    done->addWidget(new QLabel(tr("Time"), this));
    done->addWidget(timeDG_c, 1);
    done->addWidget(new QLabel(tr("Parts"), this));
    done->addWidget(partDG_c, 1);
    done->addWidget(new QLabel(tr("Work performed"), this));
    done->addWidget(workPTextArea_c, 1);
    outer->addLayout(done, 1);

    auto* signing = new QVBoxLayout;
    auto* sides = new QHBoxLayout;
    cus_sig = new QRadioButton(tr("Customer"), this);
    cus_sig->setObjectName(QStringLiteral("cus_sig"));
    emp_sig = new QRadioButton(tr("Employee"), this);
    emp_sig->setObjectName(QStringLiteral("emp_sig"));
    for (QRadioButton* r : {cus_sig, emp_sig}) {
        r->setMinimumHeight(widgets::theme::touchTarget);
        r->setAccessibleName(r->text());
        sides->addWidget(r);
    }
    sides->addStretch(1);
    signing->addLayout(sides);
    signatures::SignaturePanel::Options c;
    c.name = QStringLiteral("customerSignature");
    c.padName = QStringLiteral("signature");
    c.nameFieldName = QStringLiteral("nameTxt");
    c.clearName = QStringLiteral("clearSig_e");
    c.textName = QStringLiteral("jobName");
    c.clearResetsName = true; // Clear takes the name and the changed mark back
    customer = new signatures::SignaturePanel(this, c);
    signatures::SignaturePanel::Options e = c;
    e.name = QStringLiteral("employeeSignature");
    e.padName = QStringLiteral("signature1");
    e.nameFieldName = QStringLiteral("nameTxt_e");
    e.clearName = QStringLiteral("clearSig");
    e.textName = QStringLiteral("jobName1");
    employee = new signatures::SignaturePanel(this, e);
    // The pad keeps a height that leaves its name and Clear in view.
    for (signatures::SignaturePanel* panel : {customer, employee}) {
        panel->setMaximumHeight(380);
        signing->addWidget(panel);
    }
    signing->addStretch(1);
    outer->addLayout(signing, 1);
    connect(cus_sig, &QRadioButton::clicked, this, [this] { showCustomerSide(true); });
    connect(emp_sig, &QRadioButton::clicked, this, [this] { showCustomerSide(false); });
    showCustomerSide(true);
}

void SignatureTab::showCustomerSide(bool customerSide) {
    cus_sig->setChecked(customerSide);
    emp_sig->setChecked(!customerSide);
    customer->setVisible(customerSide);
    employee->setVisible(!customerSide);
}

JobSignatures jobSignatures(const core::Rows& rows, const QString& employeeName) {
    JobSignatures out;
    if (rows.isEmpty())
        return out;
    if (rows.size() >= 2) {
        const bool employeeFirst = rows[0].value(u"type") == employeeType;
        out.customer = stored(rows[employeeFirst ? 1 : 0]);
        out.employee = stored(rows[employeeFirst ? 0 : 1]);
        if (out.customer.imageText.isEmpty()) {
            // Without the customer's picture neither picture shows.
            out.employee.imageText.clear();
            return out;
        }
        if (out.employee.signedBy.isEmpty())
            out.employee.signedBy = employeeName;
        return out;
    }
    const signatures::StoredSignature one = stored(rows[0]);
    if (rows[0].value(u"type") == employeeType) {
        out.employee = one;
        if (one.imageText.isEmpty())
            out.employee.signedBy = employeeName;
        return out;
    }
    out.employee.signedBy = employeeName;
    if (!one.imageText.isEmpty())
        out.customer = one;
    return out;
}

SignatureScreen::SignatureScreen(SignatureTab& tab, CompletionContext& context, signatures::SignatureStore& store,
                                 JobCompletion& completion, QObject* parent)
    : editing::RecordScreen(parent), m_tab(tab), m_c(context), m_store(store), m_completion(completion) {
    for (signatures::SignaturePanel* panel : {m_tab.customer, m_tab.employee})
        connect(panel, &signatures::SignaturePanel::edited, this, [this] { m_c.s.startEdit(); });
}

void SignatureScreen::clearMarks() {
    m_tab.customer->setChanged(false);
    m_tab.employee->setChanged(false);
}

void SignatureScreen::loadSignature() {
    m_tab.showCustomerSide(true);
    showDone();
    const state::Session& session = m_c.s.session;
    QString work = m_c.jobRow.value(u"workperf");
    if (!m_c.online() && state::on(session.config.AppendToWorkPerformed_config))
        work += QStringLiteral(" \n") + m_c.jobRow.value(u"workperf1");
    widgets::setMemo(m_tab.workPTextArea_c, work);
    for (signatures::SignaturePanel* panel : {m_tab.customer, m_tab.employee})
        panel->reset();
    m_tab.customer->setKey({customerType, m_c.key.job.value});
    m_tab.employee->setKey({employeeType, m_c.key.job.value});
    m_tab.customer->setAcknowledgement(session.config.SignatureText_config);
    m_tab.employee->setAcknowledgement(session.config.EmpSignatureText_config);
    m_c.s.nonGridButtons();
    const qint64 job = m_c.key.job.value;
    if (m_c.online()) {
        remote::webService* call =
            remote::QORQuery(m_c.s.remote,
                             QStringLiteral("select signedby,type, cast(DECOMPRESS(signature) as M) AS signature "
                                            "from signature where nkey=%1 and type in ('SERVCARD','SERVCARDE')")
                                 .arg(job),
                             this);
        // The tab stays covered until its answer has shown, and the Complete tab's read it starts has
        // gone out; a call that gives up, or one asked again, lets go of the cover as it goes.
        connect(call, &remote::webService::onDataLoad, this, m_c.s.tabPreloader.holdUntil([this, call] {
            loadSignatureQuery(call->rows().value_or(core::Rows()));
        }));
        delete m_query.data();
        m_query = call;
        return;
    }
    SqlliteMgr* db = m_c.db();
    try {
        const core::Rows rows = db ? db->signatures().loadSignature(job, customerType, employeeType) : core::Rows();
        formatjobsignlabel(rows);
        loadSignatureQuery(rows);
    } catch (const db::Error& e) {
        qWarning() << "signature read failed:" << e.what();
    }
}

void SignatureScreen::showDone() {
    m_tab.timeRows->setRows(m_c.heldTimeRows ? m_c.heldTimeRows() : m_c.timeRows);
    m_tab.partRows->setRows(m_c.heldPartRows ? m_c.heldPartRows() : m_c.partRows);
    // A column keeps its width unless its values need more: the customer reads whole dates and products.
    for (widgets::Grid* grid : {m_tab.timeDG_c, m_tab.partDG_c}) {
        QTableView* table = grid->table();
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            const int given = table->columnWidth(c);
            table->resizeColumnToContents(c);
            table->setColumnWidth(c, std::max(given, table->columnWidth(c)));
        }
    }
}

void SignatureScreen::loadSignatureQuery(const core::Rows& rows) {
    const JobSignatures shown = jobSignatures(rows, m_c.s.session.config.empName);
    m_tab.customer->showStored(shown.customer);
    m_tab.employee->showStored(shown.employee);
    Q_EMIT loaded();
}

void SignatureScreen::formatjobsignlabel(const core::Rows& rows) {
    // A radio turns blue once its signature of a downloaded job is stored on the device.
    const auto colour = [&rows](QRadioButton* radio, const QString& type) {
        qint64 id = 0;
        for (const core::Row& row : rows)
            if (row.value(u"type") == type)
                id = row.value(u"id").toLongLong();
        radio->setStyleSheet(id >= 1 ? QStringLiteral("color: #3333FF;") : QString());
    };
    colour(m_tab.cus_sig, customerType);
    colour(m_tab.emp_sig, employeeType);
}

void SignatureScreen::save() {
    if (!m_c.online())
        return saveOnDevice(*this, m_c);
    callSaveSignature();
}

editing::OfflineSave SignatureScreen::saveOffline(SqlliteMgr&) {
    if (!m_tab.customer->changed() && !m_tab.employee->changed())
        return editing::OfflineSave::NotSaved;
    const bool customerChanged = m_tab.customer->changed();
    const bool employeeChanged = m_tab.employee->changed();
    m_onDevice = true;
    m_whenKept.clear();
    callSaveSignature();
    m_onDevice = false;
    // The device refused a pad: the whole Save is undone, the other pad's signature with it, so both
    // pads are to be sent again, and the database's words are shown.
    if (!m_refusal.isEmpty()) {
        m_whenKept.clear();
        m_tab.customer->setChanged(customerChanged);
        m_tab.employee->setChanged(employeeChanged);
        dbLayer::Runner::require(db::Status::failed(m_refusal));
    }
    if (m_allStored)
        return editing::OfflineSave::Saved;
    // A pad without its signer's name holds the Save; the other pad's signature is kept.
    savedOffline();
    return editing::OfflineSave::Held;
}

void SignatureScreen::savedOffline() {
    const QList<std::function<void()>> kept = std::exchange(m_whenKept, {});
    for (const std::function<void()>& then : kept)
        then();
}

void SignatureScreen::whenKept(std::function<void()> then) {
    if (m_onDevice)
        m_whenKept.append(std::move(then));
    else
        then();
}

void SignatureScreen::padDone(const core::Verdict& verdict) {
    m_allStored = m_allStored && verdict.ok;
    if (!verdict.ok && !verdict.message.isEmpty())
        m_refusal = verdict.message;
    if (--m_pending != 0 || m_onDevice)
        return;
    // A pad that was not stored keeps its strokes and its name, in edit mode, for another Save; why it
    // was not stored (the server refused, the call failed, the login was lost) is shown.
    if (!m_allStored) {
        if (!m_refusal.isEmpty())
            m_c.s.message.ask(m_refusal);
        m_c.s.startEdit();
    }
    Q_EMIT saveEnded(m_allStored);
}

void SignatureScreen::callSaveSignature() {
    // The save counts itself as one pad out until both pads were sent, so that it ends once, after the last.
    m_pending = 1;
    m_allStored = true;
    m_refusal.clear();
    saveCustomer();
    callSaveSignature1();
    padDone({true, {}});
}

void SignatureScreen::saveCustomer() {
    signatures::SignaturePanel* panel = m_tab.customer;
    if (!panel->changed())
        return;
    if (panel->signer().isEmpty()) {
        m_c.completeBox.hide();
        m_c.s.message.ask(QStringLiteral("Please enter customer name for signature"));
        m_allStored = false;
        return;
    }
    const records::JobKey key = m_c.key;
    if (m_c.online())
        m_c.s.tabPreloader.show();
    ++m_pending;
    panel->save(m_store, [this, key](const core::Verdict& verdict) {
        m_c.s.tabPreloader.hide();
        if (verdict.ok && key == m_c.key)
            whenKept([this] {
                Q_EMIT signatureSaved(customerType);
                // The question comes once the customer's signature is stored, and only for a record read
                // as not completed: a Yes on a completed one would stamp its completion again.
                const std::optional<QString> completed = completedText ? completedText() : std::nullopt;
                if (state::on(m_c.s.session.config.JobCompleteOnSignature_config) && completed && completed->isEmpty())
                    m_completion.jobCompleteHandler();
            });
        padDone(verdict);
    });
}

void SignatureScreen::callSaveSignature1() {
    signatures::SignaturePanel* panel = m_tab.employee;
    if (!panel->changed())
        return;
    if (panel->signer().isEmpty()) {
        m_c.completeBox.hide();
        m_c.s.message.ask(QStringLiteral("Please enter employee name for signature"));
        m_allStored = false;
        return;
    }
    if (m_c.online())
        m_c.s.tabPreloader.show();
    ++m_pending;
    panel->save(m_store, [this](const core::Verdict& verdict) {
        m_c.s.tabPreloader.hide();
        if (verdict.ok)
            whenKept([this] { Q_EMIT signatureSaved(employeeType); });
        padDone(verdict);
    });
}

} // namespace completion
