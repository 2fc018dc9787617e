/*
 * Builds the page that shows a job's assessments as a grid with a form below it, and moves data
 * between that page and the server. A listing is queried by job, each answered row is reshaped for
 * the grid, and the chosen row fills the form once the server has opened its record. Saving reads
 * the form back into a field list and writes it to the row whose key was kept when the form was
 * filled. That key, m_openSeq, is empty while the list shows, which is how a save knows there is
 * nothing to write. A loading flag keeps the filling of the form from counting as an edit.
 */
#include "completion/hratab.h"

#include "core/dates.h"
#include "editing/checks.h"
#include "frame/boxes.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "remote/recordqueue.h"
#include "remote/saves.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/amountfield.h"
#include "widgets/combofill.h"
#include "widgets/datefield.h"
#include "widgets/grid.h"
#include "widgets/memo.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace completion {

namespace {

// These are keys into the session's code lists, read when the form is filled. The risk class list
// serves two boxes, the risk before and the risk after control.
constexpr int riskClassList = 17;
constexpr int hazardsList = 18;
constexpr int equipmentList = 19;

// Cuts at the first carriage return or line feed, whichever comes first, so a "\r\n" ending leaves
// no stray "\r" behind. "Check power\r\nIsolate" has its first break at index 11 and gives "Check
// power"; a text without a break comes back whole, and one that starts with a break gives an empty
// string.
QString firstLine(const QString& text) {
    const qsizetype end = text.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    return end < 0 ? text : text.left(end);
}

// Hands back the same pointer in its own type, so a control can be created, named and stored in
// one expression. The object name and the accessible name are kept equal.
template <typename W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    w->setAccessibleName(name);
    w->setMinimumHeight(widgets::theme::touchTarget);
    return w;
}

} // namespace

// Creates and lays out the controls without any behaviour; HraScreen connects them and fills them.
// Each control has a parent here, so Qt deletes it along with the tab.
HraTab::HraTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("hraTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    rows = new widgets::RowsModel(this);
    // Rows are found and selected by Seq, the key the server record is opened and saved with.
    // Sortseq can't serve, because the user edits it in the form.
    rows->setKeyField(QStringLiteral("Seq"));
    QList<widgets::Column> columns;
    // These names must match the ones hraRow() sets, since they are the row fields as well as the
    // headings. A name changed in one place alone leaves its column without data.
    for (const char* field :
         {"Sortseq", "JobTasks", "Hazard", "RiskClass", "Equipment", "Control", "ARiskClass", "Applicable"})
        columns.append({QString::fromLatin1(field), QString::fromLatin1(field)});
    rows->setColumns(columns);
    widgets::Grid::Options options;
    options.name = QStringLiteral("hraDG");
    hraDG = new widgets::Grid(this, rows, options);
    outer->addWidget(hraDG, 1);

    HRADetails = new QWidget(this);
    HRADetails->setObjectName(QStringLiteral("HRADetails"));
    auto* form = new QGridLayout(HRADetails);
    dateTxt = new widgets::DateField(QStringLiteral("dateTxt"), QStringLiteral("dPicker"), HRADetails);
    Seqtxt = named(new QLineEdit(HRADetails), QStringLiteral("Seqtxt"));
    // The order number keeps what was typed: a dropped comma would make 1,5 into 15. The Save refuses
    // what is no number.
    widgets::amountField(Seqtxt);
    Hazardtxt = named(new QLineEdit(HRADetails), QStringLiteral("Hazardtxt"));
    HazardCB = named(new QComboBox(HRADetails), QStringLiteral("HazardCB"));
    check_hazard = named(new QCheckBox(tr("Pick list"), HRADetails), QStringLiteral("check_hazard"));
    Equipmenttxt = named(new QLineEdit(HRADetails), QStringLiteral("Equipmenttxt"));
    EquipmentCB = named(new QComboBox(HRADetails), QStringLiteral("EquipmentCB"));
    check_per = named(new QCheckBox(tr("Pick list"), HRADetails), QStringLiteral("check_per"));
    Risktxt = named(new QComboBox(HRADetails), QStringLiteral("Risktxt"));
    ARisktxt = named(new QComboBox(HRADetails), QStringLiteral("ARisktxt"));
    Applicabletxt = named(new QComboBox(HRADetails), QStringLiteral("Applicabletxt"));
    // The order counts: fillForm() selects these entries by index, 0 for Yes, 1 for No and 2 for
    // N/A.
    for (const char* entry : {"Yes", "No", "N/A"})
        Applicabletxt->addItem(QString::fromLatin1(entry), QString::fromLatin1(entry));
    Taskstxt = named(new QPlainTextEdit(HRADetails), QStringLiteral("Taskstxt"));
    Controltxt = named(new QPlainTextEdit(HRADetails), QStringLiteral("Controltxt"));
    for (QComboBox* c : {HazardCB, EquipmentCB, Risktxt, ARisktxt})
        c->setMaxVisibleItems(20);
    // The position in this list is what ties a label to its caption, here and again in
    // applyCaptions(), and the layout below picks labels by the same index. Moving an entry means
    // moving its caption and changing the index used in the grid.
    const QStringList labelNames = {
        QStringLiteral("Date_hra_lbl"),   QStringLiteral("Seq_hra_lbl"),    QStringLiteral("RiskClass_lbl"),
        QStringLiteral("ARiskClass_lbl"), QStringLiteral("Applicable_lbl"), QStringLiteral("Hazard_lbl"),
        QStringLiteral("Equipment_lbl"),  QStringLiteral("Tasks_lbl"),      QStringLiteral("Control_lbl")};
    const QStringList captions = {tr("Date"),
                                  tr("Order"),
                                  tr("Risk class"),
                                  tr("Risk after control"),
                                  tr("Applicable"),
                                  tr("Hazard"),
                                  tr("Protective equipment"),
                                  tr("Tasks"),
                                  tr("Control measures")};
    for (int i = 0; i < labelNames.size(); ++i) {
        auto* l = new QLabel(captions[i], HRADetails);
        l->setObjectName(labelNames[i]);
        labels.append(l);
    }
    form->addWidget(labels[0], 0, 0);
    form->addWidget(dateTxt, 0, 1);
    form->addWidget(labels[1], 0, 2);
    form->addWidget(Seqtxt, 0, 3);
    // The labels are not placed in list order: index 5 is the hazard and index 6 the equipment,
    // and both stand above the risk classes at 2 and 3.
    form->addWidget(labels[5], 1, 0);
    // The pick list and the text box share one cell, as do the two for equipment below. This works
    // because one of each pair is hidden at any time, first by the calls at the end of this
    // constructor and then by HraScreen::swap().
    form->addWidget(HazardCB, 1, 1);
    form->addWidget(Hazardtxt, 1, 1);
    form->addWidget(check_hazard, 1, 2);
    form->addWidget(labels[6], 2, 0);
    form->addWidget(EquipmentCB, 2, 1);
    form->addWidget(Equipmenttxt, 2, 1);
    form->addWidget(check_per, 2, 2);
    form->addWidget(labels[2], 3, 0);
    form->addWidget(Risktxt, 3, 1);
    form->addWidget(labels[3], 3, 2);
    form->addWidget(ARisktxt, 3, 3);
    form->addWidget(labels[4], 4, 0);
    form->addWidget(Applicabletxt, 4, 1);
    form->addWidget(labels[7], 5, 0);
    // The long texts span the three columns to the right of their label.
    form->addWidget(Taskstxt, 5, 1, 1, 3);
    form->addWidget(labels[8], 6, 0);
    form->addWidget(Controltxt, 6, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    // The pick lists show first, their boxes ticked: the save chooses by the box.
    check_hazard->setChecked(true);
    check_per->setChecked(true);
    Hazardtxt->hide();
    Equipmenttxt->hide();
    // The form stays hidden until fillForm() shows it in place of the grid.
    HRADetails->hide();
    outer->addWidget(HRADetails, 1);
}

// Translates the server's column names into the names the grid and the form use. The task and the
// control are stored twice on purpose: were the form filled from the shortened copies, the next
// save would write back the first line alone and lose the rest.
core::Row hraRow(const core::Row& answer) {
    core::Row row;
    row.set(QStringLiteral("Seq"), answer.value(u"seq"));
    row.set(QStringLiteral("Sortseq"), answer.value(u"sortseq"));
    row.set(QStringLiteral("date"), answer.value(u"date"));
    row.set(QStringLiteral("JobTasks"), firstLine(answer.value(u"task")));
    row.set(QStringLiteral("Hazard"), answer.value(u"hazard"));
    row.set(QStringLiteral("RiskClass"), answer.value(u"riskclass"));
    row.set(QStringLiteral("Applicable"), answer.value(u"applicable"));
    row.set(QStringLiteral("ARiskClass"), answer.value(u"ariskcls"));
    row.set(QStringLiteral("Equipment"), answer.value(u"equipment"));
    row.set(QStringLiteral("Control"), firstLine(answer.value(u"control")));
    row.set(QStringLiteral("taskText"), answer.value(u"task"));
    row.set(QStringLiteral("controlText"), answer.value(u"control"));
    return row;
}

// Keeps references to the tab and the context, so both must outlive this object.
HraScreen::HraScreen(HraTab& tab, CompletionContext& context, QObject* parent)
    : editing::RecordScreen(parent), m_tab(tab), m_c(context) {
    connect(m_tab.hraDG, &widgets::Grid::rowOpened, this, &HraScreen::DetailHra);
    // The clicked signal comes from the user and not from setChecked(), so ticking a box in code
    // does not switch its two controls; code that does so must set their visibility too.
    connect(m_tab.check_hazard, &QCheckBox::clicked, this,
            [this] { swap(m_tab.check_hazard, m_tab.HazardCB, m_tab.Hazardtxt); });
    connect(m_tab.check_per, &QCheckBox::clicked, this,
            [this] { swap(m_tab.check_per, m_tab.EquipmentCB, m_tab.Equipmenttxt); });
    // The flag is read when the signal arrives, not when the connection is made, so one handler
    // serves both loading and typing.
    const auto edited = [this] {
        if (!m_loading)
            m_c.s.startEdit();
    };
    connect(m_tab.dateTxt, &widgets::DateField::edited, this, edited);
    // textEdited is not sent for setText(), and activated below is not sent for an index set in
    // code, so these controls report the user's own changes.
    for (QLineEdit* e : {m_tab.Seqtxt, m_tab.Hazardtxt, m_tab.Equipmenttxt})
        connect(e, &QLineEdit::textEdited, this, edited);
    for (QComboBox* c : {m_tab.HazardCB, m_tab.EquipmentCB, m_tab.Risktxt, m_tab.ARisktxt, m_tab.Applicabletxt})
        connect(c, &QComboBox::activated, this, edited);
    // textChanged is sent for changes made in code as well. Without the m_loading test, filling
    // the two memos would start an edit each time an assessment is opened.
    for (QPlainTextEdit* t : {m_tab.Taskstxt, m_tab.Controltxt})
        connect(t, &QPlainTextEdit::textChanged, this, edited);
}

void HraScreen::applyCaptions() {
    // Stops at the shorter of the two lists: with seven captions, labels 0 to 6 are renamed and
    // the last two keep the texts given at construction.
    const QStringList captions = m_c.s.session.captions.captions(state::CaptionSets::Hra);
    for (int i = 0; i < captions.size() && i < m_tab.labels.size(); ++i)
        m_tab.labels[i]->setText(captions[i]);
}

void HraScreen::open() {
    // Assessments are edited here, never added or deleted: the header offers no Add or Delete.
    m_c.s.nonGridButtons();
    callHraListing();
}

void HraScreen::callHraListing(bool covered) {
    // Offline nothing is asked, and whatever the tab shows stays as it is.
    if (!m_c.online())
        return;
    remote::webService* call = remote::QORQuery(
        m_c.s.remote, QStringLiteral("Select * from HRA where servcardid = %1").arg(m_c.key.job.value), this);
    // An answer without rows counts as an empty list, so the grid is cleared and does not keep the
    // rows of an earlier listing.
    const auto listed = [this, call] { hralistLoad(call->rows().value_or(core::Rows())); };
    if (covered)
        connect(call, &remote::webService::onDataLoad, this, m_c.s.tabPreloader.holdUntil(listed));
    else
        connect(call, &remote::webService::onDataLoad, this, listed);
    // An earlier listing still under way is deleted, so its late answer cannot replace the newer
    // one. m_listing is a QPointer and turns null when the call is destroyed elsewhere, which
    // makes this delete harmless then.
    delete m_listing.data();
    m_listing = call;
}

// Puts the page back into its list state: new rows, form hidden, first row selected. It serves a
// first opening and a cancelled edit alike, and tells listeners through listed() once the grid is
// ready.
void HraScreen::hralistLoad(const core::Rows& rows) {
    // Back on the list no assessment is open, so a Save writes none.
    m_openSeq.clear();
    core::Rows shown;
    for (const core::Row& row : rows)
        shown.append(hraRow(row));
    m_tab.rows->setRows(shown);
    m_tab.hraDG->fitColumns();
    m_tab.hraDG->show();
    m_tab.HRADetails->hide();
    // The test guards first(), which must not be called on an empty list.
    if (!shown.isEmpty())
        m_tab.hraDG->selectKey(shown.first().value(u"Seq"));
    Q_EMIT listed();
}

// Opens the grid's current row in two steps: the server is asked to open the record, and its
// answer fills the form. With no current row nothing happens.
void HraScreen::DetailHra() {
    const core::Row* row = m_tab.rows->find(m_tab.hraDG->currentKey());
    if (!row)
        return;
    // The row is copied because the answer comes later, and a new listing may have replaced the
    // model's rows by then, leaving the pointer invalid.
    const core::Row chosen = *row;
    const records::JobKey key = m_c.key;
    m_c.s.tabPreloader.show();
    // The form opens only once the server's record stands on the assessment, so a save never writes
    // into another one.
    m_c.s.currentRecord().open(
        remote::RowRef::existing(QStringLiteral("HRA"), QStringLiteral("seq"), chosen.value(u"Seq")), this,
        [this, chosen, key](const remote::Outcome& outcome) {
            m_c.s.tabPreloader.hide();
            // Another job may have been opened while the call was under way; its screen must not
            // receive this job's assessment. The cover is lifted before this test, so it does not
            // stay up on the early returns.
            if (!(key == m_c.key))
                return;
            if (!outcome.ok()) {
                if (!outcome.message.isEmpty())
                    m_c.confirm.ask(outcome.message);
                return;
            }
            fillForm(chosen);
        });
}

// Shows a row made by hraRow() in the form and remembers its key for the save. m_loading must be
// set before the first control is filled and cleared after the last.
void HraScreen::fillForm(const core::Row& row) {
    m_loading = true;
    m_openSeq = row.value(u"Seq");
    m_tab.hraDG->hide();
    m_tab.HRADetails->show();
    // The server answers the date in the slash form it was saved in, or in its storage form.
    const QString date = row.value(u"date");
    m_tab.dateTxt->setText(date.contains(u'/') ? core::dayFirstToDisplay(date) : core::dateFormat(date));
    // The text boxes are filled even while they are hidden, so unticking a pick list box reveals
    // the stored value.
    m_tab.Hazardtxt->setText(row.value(u"Hazard"));
    m_tab.Equipmenttxt->setText(row.value(u"Equipment"));
    widgets::setMemo(m_tab.Taskstxt, row.value(u"taskText"));
    widgets::setMemo(m_tab.Controltxt, row.value(u"controlText"));
    const state::CodeLists& codes = m_c.s.session.codes;
    widgets::myDropDown(codes.list(riskClassList), m_tab.Risktxt, row.value(u"RiskClass"));
    widgets::myDropDown(codes.list(riskClassList), m_tab.ARisktxt, row.value(u"ARiskClass"));
    widgets::myDropDown(codes.list(hazardsList), m_tab.HazardCB,
                        m_tab.Hazardtxt->text().isEmpty() ? QString() : row.value(u"Hazard"));
    widgets::myDropDown(codes.list(equipmentList), m_tab.EquipmentCB,
                        m_tab.Equipmenttxt->text().isEmpty() ? QString() : row.value(u"Equipment"));
    const QString applicable = row.value(u"Applicable");
    // The match is exact, and whatever is neither "Yes" nor "No", a blank included, selects N/A.
    m_tab.Applicabletxt->setCurrentIndex(applicable == u"Yes" ? 0 : applicable == u"No" ? 1 : 2);
    m_tab.Seqtxt->setText(row.value(u"Sortseq"));
    m_c.s.nonGridButtons();
    m_loading = false;
    Q_EMIT opened();
}

// Shows one control of the pair and hides the other by the tick. No value is carried across, and
// fields() reads the same tick to choose which control is sent.
void HraScreen::swap(QCheckBox* box, QComboBox* pick, QLineEdit* text) {
    pick->setVisible(box->isChecked());
    text->setVisible(!box->isChecked());
}

// Reads the form as it stands. save() turns away an invalid date before it calls this, so on that
// path a blank date stands for an entry that is neither valid nor invalid.
remote::FieldList HraScreen::fields() const {
    remote::FieldList f;
    const QString date = m_tab.dateTxt->text();
    f.add(QStringLiteral("date"),
          editing::dateEntry(date) == editing::DateEntry::Valid ? core::dateFormatDDMMYY1(date.trimmed()) : QString())
        .add(QStringLiteral("sortseq"), m_tab.Seqtxt->text())
        .add(QStringLiteral("equipment"),
             m_tab.check_per->isChecked() ? widgets::comboValue(m_tab.EquipmentCB) : m_tab.Equipmenttxt->text())
        .add(QStringLiteral("hazard"),
             m_tab.check_hazard->isChecked() ? widgets::comboValue(m_tab.HazardCB) : m_tab.Hazardtxt->text())
        .add(QStringLiteral("riskclass"), widgets::comboValue(m_tab.Risktxt))
        .add(QStringLiteral("ariskcls"), widgets::comboValue(m_tab.ARisktxt))
        .add(QStringLiteral("applicable"), m_tab.Applicabletxt->currentText())
        .add(QStringLiteral("seq"), m_openSeq)
        .add(QStringLiteral("task"), widgets::memoText(m_tab.Taskstxt))
        .add(QStringLiteral("control"), widgets::memoText(m_tab.Controltxt));
    return f;
}

// Every path ends in saveEnded, either at once or when the server answers. With no assessment
// open, or offline, there is nothing to send and it reports true, so a caller waiting for the
// signal can go on.
void HraScreen::save() {
    if (m_openSeq.isEmpty() || !m_c.online())
        return Q_EMIT saveEnded(true);
    // A date typed in part or wrongly is never sent blank or as garbage.
    if (editing::dateEntry(m_tab.dateTxt->text()) == editing::DateEntry::Invalid) {
        m_c.s.startEdit();
        m_c.confirm.ask(editing::invalidDateText);
        return Q_EMIT saveEnded(false);
    }
    // The order number is checked here because its box keeps whatever was typed. Both checks come
    // before anything is sent, so a refused form leaves the server's record untouched.
    if (!editing::amountEntryOk(m_tab.Seqtxt->text())) {
        m_c.s.startEdit();
        m_c.s.message.ask(editing::invalidAmountText);
        return Q_EMIT saveEnded(false);
    }
    remote::ScreenKeys keys;
    keys.mainTab = QStringLiteral("Job");
    keys.innerTab = QStringLiteral("HRA");
    keys.open = m_c.key;
    m_c.s.tabPreloader.show();
    // The fields are read now and the lambda returns this copy, so changes made to the form after
    // this point do not reach the save.
    const remote::FieldList text = fields();
    m_c.saves.save(
        keys, remote::RowRef::existing(QStringLiteral("Hra"), QStringLiteral("seq"), m_openSeq),
        [text] { return text; }, false,
        m_calls.track([this](const remote::Outcome& outcome) { Q_EMIT saveEnded(outcome.ok()); }));
}

// Reads the list again; its answer clears the open key and hides the form, and with it what was
// typed.
void HraScreen::cancel() {
    callHraListing();
}

} // namespace completion
