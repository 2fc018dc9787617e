#include "jobrecord/jobpage.h"

#include "DatePicker/datepicker.h"
#include "core/formats.h"
#include "core/myglobal.h"
#include "frame/dateentry.h"
#include "state/session.h"
#include "widgets/amountfield.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/form.h"
#include "widgets/memo.h"
#include "widgets/pages.h"
#include "widgets/theme.h"
#include "widgets/widedropdown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace jobrecord {

using widgets::Field;
using Kind = widgets::Field::Kind;

namespace {

QPushButton* pageButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    b->setCheckable(true);
    b->setProperty("segment", true);
    b->setAutoExclusive(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(widgets::theme::touchTarget);
    return b;
}

QPlainTextEdit* textArea(QWidget* parent, const char* name, const QString& accessible) {
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setAccessibleName(accessible);
    t->setTabChangesFocus(true);
    return t;
}

QComboBox* phraseCombo(QWidget* parent, const char* name, const QString& accessible) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setAccessibleName(accessible);
    c->setMinimumHeight(widgets::theme::touchTarget);
    c->setMaxVisibleItems(20);
    c->setMinimumWidth(220);
    return c;
}

QLabel* caption(QWidget* parent, const char* name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLabel* phraseCaption(QWidget* parent) {
    auto* l = new QLabel(QObject::tr("Add a phrase"), parent);
    l->setProperty("muted", true);
    return l;
}

void setQuietly(QPlainTextEdit* text, const QString& value) {
    const QSignalBlocker quiet(text);
    widgets::setMemo(text, value);
}

const QStringList jobCaptionLabels = {
    QStringLiteral("service_reques_lbl"), QStringLiteral("jobdate_lbl"),   QStringLiteral("employeeid_lbl"),
    QStringLiteral("ordernumber_lbl"),    QStringLiteral("priority_lbl"),  QStringLiteral("deparment_lbl"),
    QStringLiteral("servicecode_lbl"),    QStringLiteral("jobstatus_lbl"), QStringLiteral("estduration_lbl"),
    QStringLiteral("other1_lbl"),         QStringLiteral("jobtype_lbl"),   QStringLiteral("other2_lbl"),
    QStringLiteral("notes_lbl"),          QStringLiteral("jobname_lbl"),   QStringLiteral("empgrp__lbl")};

} // namespace

JobPage::JobPage(QWidget* parent, const state::Session& session, const core::Clock& clock)
    : QWidget(parent), m_session(session), m_serviceStamp(session, clock), m_notesStamp(session, clock) {
    setObjectName(QStringLiteral("jobPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    auto* buttons = new QHBoxLayout;
    d1 = pageButton(this, "d1", tr("Details"));
    d2 = pageButton(this, "d2", tr("Service Requested"));
    d3 = pageButton(this, "d3", tr("Notes"));
    for (QPushButton* b : {d1, d2, d3})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    auto* dateRow = new QWidget;
    dateRow->setObjectName(QStringLiteral("jobDateTime"));
    auto* dateLayout = new QHBoxLayout(dateRow);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    dateTxt = new widgets::DateField(QStringLiteral("dateTxt"), QStringLiteral("dPicker"), dateRow);
    new frame::DateEntry(dateTxt, clock);
    Time0 = phraseCombo(dateRow, "Time0", tr("Hour"));
    Time1 = phraseCombo(dateRow, "Time1", tr("Minute"));
    Time0->setMinimumWidth(90);
    Time1->setMinimumWidth(90);
    dateLayout->addWidget(dateTxt, 1);
    dateLayout->addWidget(Time0);
    dateLayout->addWidget(Time1);
    const auto combo = [](const char* name, const QString& text, const char* label) {
        return Field{QString::fromLatin1(name), text, {}, Kind::Combo, true, QString::fromLatin1(label)};
    };
    detail1 = new widgets::Form(
        m_pages, QStringLiteral("detail1"),
        {{QStringLiteral("jobName"), tr("Job Name"), {}, Kind::Text, true, QStringLiteral("jobname_lbl"), 2},
         combo("status", tr("Status"), "jobstatus_lbl"),
         {QStringLiteral("jobDate"),
          tr("Job Date"),
          {},
          Kind::Custom,
          false,
          QStringLiteral("jobdate_lbl"),
          1,
          dateRow},
         combo("EmId", tr("Employee"), "employeeid_lbl"),
         combo("department", tr("Department"), "deparment_lbl"),
         combo("priority", tr("Priority"), "priority_lbl"),
         combo("seviceCode", tr("Service Code"), "servicecode_lbl"),
         combo("jobType", tr("Job Type"), "jobtype_lbl"),
         combo("other1", tr("Other 1"), "other1_lbl"),
         combo("other2", tr("Other 2"), "other2_lbl"),
         combo("emp_group", tr("Employee Group"), "empgrp__lbl"),
         {QStringLiteral("ordernumbe"), tr("Order Number"), {}, Kind::Text, true, QStringLiteral("ordernumber_lbl")},
         {QStringLiteral("estDuration"), tr("Est. Duration"), {}, Kind::Text, true, QStringLiteral("estduration_lbl")}},
        2);
    widgets::amountField(detail1->controlAs<QLineEdit>(QStringLiteral("estDuration")));
    m_pages->addWidget(detail1);
    m_pages->addWidget(buildPage2());
    m_pages->addWidget(buildPage3());
    widgets::sizeToShownPage(m_pages);

    connect(d1, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(d2, &QPushButton::clicked, this, [this] { showPage(2); });
    connect(d3, &QPushButton::clicked, this, [this] { showPage(3); });
    connect(detail1, &widgets::Form::edited, this, &JobPage::edited);
    connect(dateTxt, &widgets::DateField::edited, this, &JobPage::edited);
    for (QComboBox* c : {Time0, Time1})
        connect(c, &QComboBox::activated, this, &JobPage::edited);
    connect(all_SR, &QCheckBox::toggled, this, [this](bool all) {
        serviceComm_all->setVisible(all);
        serviceComm->setVisible(!all);
    });
    for (QPlainTextEdit* t : {serviceComm, notes}) {
        connect(t, &QPlainTextEdit::textChanged, this, &JobPage::edited);
        t->viewport()->installEventFilter(this);
    }
    widgets::widenDropDowns(this, {QStringLiteral("status"), QStringLiteral("other2"), QStringLiteral("department"),
                                   QStringLiteral("seviceCode"), QStringLiteral("other1"), QStringLiteral("priority"),
                                   QStringLiteral("jobType"), QStringLiteral("EmId"), QStringLiteral("Time0"),
                                   QStringLiteral("Time1"), QStringLiteral("serRequested"),
                                   QStringLiteral("serRequested_notes")});
    connect(serRequested, &QComboBox::activated, this, [this] {
        m_serviceStamp.phrase(serviceComm, requestStamping(), widgets::comboValue(serRequested));
        serviceComm->show();
        serviceComm_all->hide();
        all_SR->setChecked(false);
    });
    connect(serRequested_notes, &QComboBox::activated, this, [this] {
        m_notesStamp.phrase(notes, m_session.config.Stamp_Jobnotes_config, widgets::comboValue(serRequested_notes));
    });
    showPage(2);
}

QWidget* JobPage::buildPage2() {
    detail2 = new QWidget(m_pages);
    detail2->setObjectName(QStringLiteral("detail2"));
    auto* l = new QVBoxLayout(detail2);
    l->setContentsMargins(16, 16, 16, 16);
    auto* top = new QHBoxLayout;
    service_reques_lbl = caption(detail2, "service_reques_lbl", tr("Service Requested"));
    serRequested = phraseCombo(detail2, "serRequested", tr("Phrase for the service requested"));
    all_SR = new QCheckBox(tr("Show all"), detail2);
    all_SR->setObjectName(QStringLiteral("all_SR"));
    top->addWidget(service_reques_lbl);
    top->addStretch();
    top->addWidget(all_SR);
    top->addWidget(phraseCaption(detail2));
    top->addWidget(serRequested);
    l->addLayout(top);
    serviceComm = textArea(detail2, "serviceComm", tr("Service requested"));
    serviceComm_all = textArea(detail2, "serviceComm_all", tr("All of the service requested"));
    serviceComm_all->setReadOnly(true);
    serviceComm_all->hide();
    l->addWidget(serviceComm, 1);
    l->addWidget(serviceComm_all, 1);
    return detail2;
}

QWidget* JobPage::buildPage3() {
    detail3 = new QWidget(m_pages);
    detail3->setObjectName(QStringLiteral("detail3"));
    auto* l = new QVBoxLayout(detail3);
    l->setContentsMargins(16, 16, 16, 16);
    auto* top = new QHBoxLayout;
    notes_lbl = caption(detail3, "notes_lbl", tr("Notes"));
    serRequested_notes = phraseCombo(detail3, "serRequested_notes", tr("Phrase for the notes"));
    top->addWidget(notes_lbl);
    top->addStretch();
    top->addWidget(phraseCaption(detail3));
    top->addWidget(serRequested_notes);
    l->addLayout(top);
    notes = textArea(detail3, "notes", tr("Notes"));
    l->addWidget(notes, 1);
    return detail3;
}

void JobPage::showPage(int page) {
    // A stage or variation has no service request of its own: its notes are shown in that page's place,
    // unless the company hides the notes too, when the details are.
    if (page == 2 && d2->isHidden())
        page = d3->isHidden() ? 1 : 3;
    if (page == 3 && d3->isHidden())
        page = 1;
    m_pages->setCurrentIndex(page - 1);
    d1->setChecked(page == 1);
    d2->setChecked(page == 2);
    d3->setChecked(page == 3);
}

void JobPage::loadJobRowData(const core::Row& row, bool stageOrVariation, const core::Rows& employeeGroup) {
    m_offline = !m_session.online();
    const auto set = [this](const char* name, const QString& value) {
        detail1->setValue(QString::fromLatin1(name), value);
    };
    set("jobName", row.value(u"jobname"));
    set("ordernumbe", row.value(u"ordernumbe"));
    set("estDuration", core::converterPoint(row.value(u"duration")));
    const QString jobdate = row.value(u"jobdate");
    dateTxt->setText(core::dateFormat(jobdate));
    widgets::workpMonthHourMinute(Time0, core::getHours(jobdate), Time1, core::getMinute(jobdate));
    const state::CodeLists& codes = m_session.codes;
    const auto fill = [&](const char* name, const char* list, const QString& value) {
        widgets::myDropDown(codes.list(QString::fromLatin1(list)),
                            detail1->controlAs<QComboBox>(QString::fromLatin1(name)), value);
    };
    fill("department", "Department", row.value(u"dept"));
    fill("priority", "Priority Code", row.value(u"priority"));
    fill("status", "Status Code", row.value(u"statuscode"));
    fill("seviceCode", "Service Code", row.value(u"servicecod"));
    fill("jobType", "Job Code", row.value(u"jobtype"));
    widgets::myDropDown(
        widgets::EmployeeChoices{m_session.logged_EMP_ID, employeeGroup, row.value(u"employeeid"), row.value(u"name")},
        detail1->controlAs<QComboBox>(QStringLiteral("EmId")), row.value(u"employeeid"));
    fill("other1", "Other", row.value(u"other"));
    fill("other2", "Other2", row.value(u"other2"));
    fill("emp_group", "Employee Group", row.has(u"group") ? row.value(u"group") : row.value(u"groups"));
    widgets::allServiceReq(m_session.Scripts_LogIn_XML, serRequested, row.value(u"servicecod"));
    widgets::allServiceReq(m_session.Scripts_LogIn_XML, serRequested_notes, row.value(u"servicecod"));

    const bool otherShown = !stageOrVariation;
    for (QWidget* w : {static_cast<QWidget*>(serviceComm_all), static_cast<QWidget*>(serviceComm),
                       static_cast<QWidget*>(service_reques_lbl), static_cast<QWidget*>(all_SR),
                       static_cast<QWidget*>(serRequested), static_cast<QWidget*>(d2)})
        w->setVisible(otherShown);
    setQuietly(notes, stageOrVariation ? row.value(u"notes") : row.value(u"jobnote"));
    for (const char* name : {"other1", "other2"}) {
        detail1->control(QString::fromLatin1(name))->setVisible(otherShown);
        detail1->label(QString::fromLatin1(name))->setVisible(otherShown);
    }
    loadservicereq(row, stageOrVariation);
    if (m_session.config.Hideother1 == u"True") {
        detail1->control(QStringLiteral("other1"))->hide();
        detail1->label(QStringLiteral("other1"))->hide();
    }
    if (m_session.config.Hideother2 == u"True") {
        detail1->control(QStringLiteral("other2"))->hide();
        detail1->label(QStringLiteral("other2"))->hide();
    }
    if (stageOrVariation && m_pages->currentIndex() == 1)
        showPage(2);
}

void JobPage::loadservicereq(const core::Row& row, bool stageOrVariation) {
    if (stageOrVariation)
        return;
    const QString server = row.value(u"servreques");
    if (state::on(m_session.config.AppendToWorkPerformed_config)) {
        const QString device = row.value(u"servreques1");
        setQuietly(serviceComm, m_offline ? device : QString());
        setQuietly(serviceComm_all, m_offline ? server + QStringLiteral(" \n") + device : server);
        const QSignalBlocker quiet(all_SR);
        all_SR->setChecked(true);
        serviceComm_all->show();
        serviceComm->hide();
        return;
    }
    setQuietly(serviceComm, server);
    serviceComm_all->hide();
    all_SR->hide();
}

void JobPage::showAllRequests() {
    if (!all_SR->isVisibleTo(this) || m_pages->currentIndex() != 1)
        return;
    serviceComm->hide();
    serviceComm_all->show();
    all_SR->setChecked(true);
}

void JobPage::clearStamps() {
    m_serviceStamp.reset();
    m_notesStamp.reset();
}

QString JobPage::requestStamping() const {
    // The service request is stamped only where it may be changed.
    const auto& c = m_session.config;
    return state::off(c.Lockservicerequested) ? c.Stamp_Servreq_config : QString();
}

bool JobPage::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == serviceComm->viewport())
            m_serviceStamp.stamp(serviceComm, requestStamping());
        else if (watched == notes->viewport())
            m_notesStamp.stamp(notes, m_session.config.Stamp_Jobnotes_config);
    }
    return QWidget::eventFilter(watched, event);
}

void JobPage::applyCaptions(const QStringList& captions) {
    detail1->applyCaptions(jobCaptionLabels, captions);
    if (!captions.isEmpty())
        service_reques_lbl->setText(captions.value(0));
    if (captions.size() > 12)
        notes_lbl->setText(captions.value(12));
}

void JobPage::applyConfiguration() {
    const auto& c = m_session.config;
    d1->setVisible(!state::on(c.HideJobLogging));
    d3->setVisible(!state::on(c.Hide_Job_Notes));
    detail1->setLocked(QStringLiteral("EmId"), state::on(c.Lockemployeeid));
    detail1->setLocked(QStringLiteral("jobType"), state::on(c.Lockjobtype));
    const bool dateLocked = state::on(c.Lockjobdate);
    dateTxt->setReadOnly(dateLocked);
    Time0->setEnabled(!dateLocked);
    Time1->setEnabled(!dateLocked);
    const bool requestLocked = state::on(c.Lockservicerequested);
    serRequested->setEnabled(!requestLocked);
    serviceComm->setReadOnly(requestLocked);
}

} // namespace jobrecord
