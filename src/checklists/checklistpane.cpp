/*
 * Shows a checklist as a stack of four pages (questions, add panel, signature pop-up, empty page)
 * and carries the user's changes into a ChecklistModel. Rows come in through showRows() or
 * reload(), which both lead to showLoaded(); selecting a row then fetches the answers its result
 * group offers. Replies may arrive after the screen has moved on, so counters such as m_readNo and
 * m_answersNo number the requests, and a reply with an outdated number is dropped. m_quiet marks
 * changes the code itself makes to the widgets, so that they are not taken for the user's. Edits
 * stay in the model until save() sends them.
 */
#include "checklists/checklistpane.h"
#include "core/texts.h"
#include "signatures/signaturepad.h"
#include "signatures/signaturepanel.h"
#include "widgets/combofill.h"
#include "widgets/grid.h"
#include "widgets/memo.h"
#include "widgets/rowsmodel.h"
#include "widgets/theme.h"
#include "widgets/widedropdown.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

namespace checklists {

namespace {

// Together with the question's seq this forms the key a signature is loaded and saved under.
const QString checklistType = QStringLiteral("CHECKLIST");

struct ArrowNames {
    const char* up;
    const char* down;
};

// There is no default label, so a compiler that warns about unhandled enumerators points here when
// a use is added. AllAssignments leaves the switch and takes the names after it.
ArrowNames arrowsOf(Use use) {
    switch (use) {
    case Use::Job:
        return {"upArrow_job_chklist", "downArrow_job_chklist"};
    case Use::Safety:
        return {"upArrow_AR_chklist", "downArrow_AR_chklist"};
    case Use::Equipment:
        return {"upArrow_JE_checklist", "downArrow_JE_checklist"};
    case Use::Assignment:
        return {"upArrow_Ass_checklist", "downArrow_Ass_checklist"};
    case Use::AllAssignments:
        break;
    }
    return {"upArrow_AllAs_checklist", "downArrow_AllAs_checklist"};
}

core::Row gridRow(const Question& q) {
    // Values are appended by position, so they must stay in the order of these columns. QSeq is
    // the key field of m_rows, through which updateShownRow() finds the row to replace.
    static const auto columns =
        std::make_shared<const QStringList>(QStringList{QStringLiteral("QSeq"), QStringLiteral("Groupid_chklistid"),
                                                        QStringLiteral("Questions"), QStringLiteral("Response")});
    core::Row row(columns);
    for (const QString& value : {q.seq, q.groupKey(), q.question, q.response})
        row.appendValue(value);
    return row;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& text, const QString& icon = {}) {
    auto* b = new QPushButton(widgets::theme::icon(icon), text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text);
    b->setMinimumHeight(widgets::theme::touchTarget);
    return b;
}

QComboBox* combo(QWidget* parent, const QString& name, const QString& accessible) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(accessible);
    c->setMinimumHeight(widgets::theme::touchTarget);
    return c;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    // A caption can come from outside, through setCommentCaption(). As plain text, a "<" in it is
    // shown as it stands and not read as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setBuddy(buddy);
    l->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return l;
}

QPlainTextEdit* textArea(QWidget* parent, const QString& name, const QString& accessible) {
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setAccessibleName(accessible);
    // Tab moves on to the next field instead of typing a tab into the text.
    t->setTabChangesFocus(true);
    // A finger's height at the least, so that the question, its answer, the comment and the buttons all
    // stand in a small tablet's column; a taller window gives both areas its room.
    t->setMinimumHeight(widgets::theme::touchTarget);
    return t;
}

void fillCodes(QComboBox* box, const core::Rows& codes) {
    // The id is kept as item data because the label may be cut short; addChosen() reads the id.
    // Filling an emptied combo box makes its first entry current, so a code is already chosen when
    // the panel opens.
    box->clear();
    for (const core::Row& code : codes)
        box->addItem(core::shownPart(code.value(u"codeid") + QStringLiteral(" | ") + code.value(u"codetext"),
                                     widgets::choiceCharacters),
                     code.value(u"codeid"));
}

} // namespace

ChecklistPane::ChecklistPane(QWidget* parent, Use use, Context context, const QString& name)
    : QWidget(parent), m_model(Options::of(use)), m_context(std::move(context)) {
    // build() has to come first, because clear() works on the widgets it creates. The model and
    // the context are set before both, and build() reads them for the options and the signature
    // text.
    build(name);
    clear();
}

void ChecklistPane::build(const QString& name) {
    setObjectName(name);
    m_add = button(this, QStringLiteral("Add_chkpanel"), tr("Add checklist"), QStringLiteral("add"));
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(m_add);

    // The stack is created before its pages, which take it as their parent. Pages are later shown
    // by pointer, so the order they are added in does not matter.
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_record = buildRecord();
    m_addPanel = buildAddPanel();
    m_popUp = buildPopUp();
    m_empty = new QWidget(m_pages);
    m_empty->setObjectName(QStringLiteral("noQuestions"));
    for (QWidget* page : {m_record, m_addPanel, m_popUp, m_empty})
        m_pages->addWidget(page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(widgets::theme::spacing);
    layout->addLayout(bar);
    layout->addWidget(m_pages, 1);

    connect(m_add, &QPushButton::clicked, this, &ChecklistPane::openAddPanel);
}

QWidget* ChecklistPane::buildRecord() {
    const Options& o = m_model.options();
    auto* record = new QWidget(m_pages);
    record->setObjectName(QStringLiteral("record"));

    m_groupFilter = combo(record, QStringLiteral("group_id"), tr("Checklist"));
    m_groupFilter->setMaxVisibleItems(o.groupFilterItems);
    // Checklists are named at length; they are picked from a wide list.
    widgets::widenDropDown(m_groupFilter);
    m_stateFilter = combo(record, QStringLiteral("fillterDp"), tr("Show questions"));
    // applyFilter() casts the index straight to StateFilter, so these entries must stay in the
    // order of that enum: index 2 is Unanswered.
    m_stateFilter->addItems({tr("All"), tr("Answered"), tr("Unanswered"), tr("Mandatory")});

    m_rows = new widgets::RowsModel(this);
    m_rows->setKeyField(QStringLiteral("QSeq"));
    m_rows->setColumns({
        {QStringLiteral("Groupid_chklistid"), QStringLiteral("Groupid_chklistid")},
        {QStringLiteral("Questions"), QStringLiteral("Questions")},
        {QStringLiteral("Response"), QStringLiteral("Response"), true, 140},
    });
    const ArrowNames arrows = arrowsOf(o.use);
    m_grid = new widgets::Grid(record, m_rows,
                               {QStringLiteral("checkDG"), QString::fromLatin1(arrows.up),
                                QString::fromLatin1(arrows.down), 130, o.arrowsAbove});
    m_grid->table()->setWordWrap(true);
    // The question takes the room the other two leave.
    m_grid->table()->horizontalHeader()->setStretchLastSection(false);
    // Section 1 is the Questions column, so a change in the column order above needs this number
    // changed too.
    m_grid->table()->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);

    m_questionText = textArea(record, QStringLiteral("quesArea"), tr("Question"));
    m_questionText->setReadOnly(true);
    m_answer = combo(record, QStringLiteral("yNo"), tr("Answer"));
    m_freeAnswer = new QLineEdit(record);
    m_freeAnswer->setObjectName(QStringLiteral("typeAnsTxt"));
    m_freeAnswer->setAccessibleName(tr("Answer"));
    m_freeAnswer->setMinimumHeight(widgets::theme::touchTarget);
    m_freeAnswerLabel = label(record, QStringLiteral("typeAns"), tr("Answer"), m_freeAnswer);
    m_answerLabel = label(record, QStringLiteral("yNo_lbl"), tr("Answer"), m_answer);
    m_comment = textArea(record, QStringLiteral("des"), tr("Comment"));
    m_default = button(record, QStringLiteral("defaultBtn"), tr("Default"), QStringLiteral("check"));
    m_allDefaults = button(record, QStringLiteral("allDefault"), tr("All defaults"), QStringLiteral("check"));
    m_signature = button(record, QStringLiteral("signature"), tr("Signature"));

    auto* filters = new QHBoxLayout;
    // Without the checklist filter the combo box is hidden but still exists, because showLoaded()
    // fills it and applyFilter() reads it. It then stays at "All" and lets every checklist pass.
    if (o.checklistFilter) {
        filters->addWidget(label(record, QStringLiteral("group_id_lbl"), tr("Checklist"), m_groupFilter));
        filters->addWidget(m_groupFilter, 1);
    } else {
        m_groupFilter->hide();
    }
    filters->addWidget(label(record, QStringLiteral("fillterDp_lbl"), tr("Show"), m_stateFilter));
    filters->addWidget(m_stateFilter, 1);

    auto* left = new QVBoxLayout;
    left->addLayout(filters);
    left->addWidget(m_grid, 1);

    auto* answer = new QGridLayout;
    answer->addWidget(label(record, QStringLiteral("quesArea_lbl"), tr("Question"), m_questionText), 0, 0, 1, 2);
    answer->addWidget(m_questionText, 1, 0, 1, 2);
    // The list and the free-text field have a row each, with their own labels. onRowSelected()
    // shows one of the two and hides the other.
    answer->addWidget(m_answerLabel, 2, 0);
    answer->addWidget(m_answer, 2, 1);
    answer->addWidget(m_freeAnswerLabel, 3, 0);
    answer->addWidget(m_freeAnswer, 3, 1);
    m_commentLabel = label(record, QStringLiteral("comchkeq_lbl"), tr("Comment"), m_comment);
    answer->addWidget(m_commentLabel, 4, 0, 1, 2);
    answer->addWidget(m_comment, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_default);
    buttons->addWidget(m_allDefaults);
    buttons->addWidget(m_signature);
    answer->addLayout(buttons, 6, 0, 1, 2);
    answer->setColumnStretch(1, 1);
    answer->setRowStretch(1, 1);
    answer->setRowStretch(5, 1);

    auto* layout = new QHBoxLayout(record);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2 * widgets::theme::spacing);
    layout->addLayout(left, 2);
    layout->addLayout(answer, 1);

    // A selection made by the code is skipped here, since selectQuestion() calls onRowSelected()
    // itself.
    connect(m_grid, &widgets::Grid::rowSelected, this, [this](const QString& seq) {
        if (!m_quiet)
            onRowSelected(seq);
    });
    // activated is emitted for the user's choice and not when the code fills the box or sets its
    // index, so the combo boxes need no m_quiet check.
    connect(m_groupFilter, &QComboBox::activated, this, &ChecklistPane::applyFilter);
    connect(m_stateFilter, &QComboBox::activated, this, [this] {
        applyFilter();
        if (m_model.options().stateFilterStartsEdit)
            Q_EMIT edited();
    });
    connect(m_answer, &QComboBox::activated, this, &ChecklistPane::onAnswerChosen);
    connect(m_freeAnswer, &QLineEdit::textEdited, this, &ChecklistPane::onFreeAnswer);
    // textChanged, unlike textEdited of the line edit, is also emitted when the code sets the
    // text. Without the check, showing a question would run onComment() as if the user had typed.
    connect(m_comment, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_quiet)
            onComment();
    });
    connect(m_default, &QPushButton::clicked, this, &ChecklistPane::onDefault);
    connect(m_allDefaults, &QPushButton::clicked, this, &ChecklistPane::onAllDefaults);
    connect(m_signature, &QPushButton::clicked, this, &ChecklistPane::openSignature);
    return record;
}

QWidget* ChecklistPane::buildAddPanel() {
    auto* panel = new QWidget(m_pages);
    panel->setObjectName(QStringLiteral("Addchk"));
    m_addChecklist = combo(panel, QStringLiteral("add_chklist"), tr("Checklist to add"));
    m_addGroup = combo(panel, QStringLiteral("add_chkgroup"), tr("Checklist group to add"));
    if (m_model.options().use == Use::Job)
        for (QComboBox* codes : {m_addChecklist, m_addGroup}) {
            codes->setMaxVisibleItems(20);
            widgets::widenDropDown(codes);
        }
    auto* addList = button(panel, QStringLiteral("Add_checklist"), tr("Add checklist"), QStringLiteral("add"));
    auto* addGroup = button(panel, QStringLiteral("Add_checklistGroup"), tr("Add group"), QStringLiteral("add"));
    auto* close = button(panel, QStringLiteral("clo_addch"), tr("Close"), QStringLiteral("cancel"));

    auto* layout = new QGridLayout(panel);
    layout->addWidget(label(panel, QStringLiteral("add_chklist_lbl"), tr("Checklist"), m_addChecklist), 0, 0);
    layout->addWidget(m_addChecklist, 0, 1);
    layout->addWidget(addList, 0, 2);
    layout->addWidget(label(panel, QStringLiteral("add_chkgroup_lbl"), tr("Group"), m_addGroup), 1, 0);
    layout->addWidget(m_addGroup, 1, 1);
    layout->addWidget(addGroup, 1, 2);
    layout->addWidget(close, 2, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(3, 1);

    connect(addList, &QPushButton::clicked, this, [this] { addChosen(false); });
    connect(addGroup, &QPushButton::clicked, this, [this] { addChosen(true); });
    connect(close, &QPushButton::clicked, this, &ChecklistPane::closeAddPanel);
    return panel;
}

QWidget* ChecklistPane::buildPopUp() {
    auto* popUp = new QWidget(m_pages);
    popUp->setObjectName(QStringLiteral("popUp_ck"));
    signatures::SignaturePanel::Options options;
    options.name = QStringLiteral("signaturePanel");
    options.nameFieldName = QStringLiteral("titleTxt");
    options.nameMarksChanged = false;
    m_signaturePanel = new signatures::SignaturePanel(popUp, options);
    m_signaturePanel->setAcknowledgement(m_context.signatureText);
    m_signatureOk = button(popUp, QStringLiteral("okSig"), tr("OK"), QStringLiteral("save"));
    widgets::theme::setPrimary(m_signatureOk);

    auto* layout = new QVBoxLayout(popUp);
    layout->addWidget(m_signaturePanel, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_signatureOk);
    layout->addLayout(buttons);

    connect(m_signatureOk, &QPushButton::clicked, this, &ChecklistPane::onSignatureOk);
    return popUp;
}

// The rows on screen stay as they are and nothing is read here. A new store serves the requests
// made from now on, so a reload() is needed to show its questions.
void ChecklistPane::setContext(Context context) {
    m_context = std::move(context);
    m_signaturePanel->setAcknowledgement(m_context.signatureText);
    showAddButton();
}

void ChecklistPane::setCommentCaption(const QString& caption) {
    if (!caption.isEmpty())
        m_commentLabel->setText(caption);
}

// --- Showing the rows ---

void ChecklistPane::setTarget(const Target& target) {
    // Setting the same target again keeps the rows and any unsaved answers. A different target
    // empties the pane, and a reload() or showRows() has to follow to fill it.
    if (target == m_target)
        return;
    m_target = target;
    clear();
}

void ChecklistPane::showRows(const core::Rows& rows) {
    // Rows handed in count as a read, so the reply to an earlier reload() cannot replace them.
    // They do not count as coming from the server, which leaves the state filter alone where it is
    // reset online only.
    ++m_readNo;
    showLoaded({rows, !rows.isEmpty()}, false);
}

void ChecklistPane::reload() {
    const int no = ++m_readNo;
    // Before the login's stores are known there is nothing to read: the page shows no questions.
    if (!m_context.store) {
        clear();
        return;
    }
    // If two reloads take the numbers 7 and 8, the reply to 7 finds m_readNo at 8 and is dropped,
    // whichever arrives first. online() is asked when the reply arrives, not when the request is
    // made.
    m_context.store->questions(m_target, this, [this, no](const Loaded& loaded) {
        if (no == m_readNo)
            showLoaded(loaded, m_context.store->online());
    });
}

void ChecklistPane::clear() {
    // Advancing the counters drops the replies still under way for the old questions: rows, answer
    // lists and stored signatures. Defaults need no line of their own, because onAllDefaults()
    // checks m_readNo as well.
    ++m_readNo;
    ++m_answersNo;
    ++m_signatureNo;
    m_model.clear();
    showGrid({});
    showNothingSelected();
    showPage(m_empty);
}

void ChecklistPane::setAddAllowed(bool allowed) {
    m_addAllowed = allowed;
    showAddButton();
}

void ChecklistPane::showLoaded(const Loaded& loaded, bool fromServer) {
    const Options& o = m_model.options();
    ++m_answersNo;
    ++m_signatureNo;
    m_model.load(loaded.rows);
    m_quiet = true;
    m_groupFilter->clear();
    m_groupFilter->addItem(tr("All"));
    for (const QString& group : m_model.groupKeys())
        m_groupFilter->addItem(core::shownPart(group, widgets::choiceCharacters), group);
    if (o.stateFilterResetAtLoad || (fromServer && o.stateFilterResetOnline))
        m_stateFilter->setCurrentIndex(0);
    m_quiet = false;
    // Loading shows every row, whatever the state filter shows, until a filter is chosen.
    showGrid(m_model.questions());
    // The page follows anyChecklist and not the number of rows, so the question page can be shown
    // with an empty grid.
    showPage(loaded.anyChecklist ? m_record : m_empty);
    m_rememberedRow = 0;
    // With the usual threshold of 2 a single question is left unselected; Equipment has 1 and
    // selects it. The check for an empty model protects first() whatever the threshold is.
    if (!m_model.isEmpty() && m_model.questions().size() >= o.autoSelectFrom)
        selectQuestion(m_model.questions().first().seq);
    else
        showNothingSelected();
}

void ChecklistPane::showGrid(const QList<Question>& rows) {
    core::Rows shown;
    for (const Question& q : rows)
        shown.append(gridRow(q));
    // m_quiet is a plain flag and not a count. This method leaves it false, so calling it inside
    // another quiet stretch would end that stretch early; showLoaded() therefore closes its own
    // first.
    m_quiet = true;
    m_rows->setRows(shown);
    m_quiet = false;
    m_grid->fitColumns();
}

// m_rows says which questions are shown and the model what they hold now. The result is a list of
// copies, which later edits do not change.
QList<Question> ChecklistPane::shownQuestions() const {
    QList<Question> out;
    for (const core::Row& row : m_rows->rows())
        if (const Question* q = m_model.find(row.value(u"QSeq")))
            out.append(*q);
    return out;
}

void ChecklistPane::applyFilter() {
    // Index 0 is "All" and -1 an empty combo box; both give the empty key that passes every
    // checklist. A real key has at least its "_", so it cannot be mistaken for that.
    const QString group = m_groupFilter->currentIndex() > 0 ? m_groupFilter->currentData().toString() : QString();
    const auto state = static_cast<StateFilter>(std::max(0, m_stateFilter->currentIndex()));
    const QString before = m_selected;
    showGrid(m_model.filtered(group, state));
    const widgets::RowsView* view = m_grid->view();
    // This check must come before std::clamp, whose upper bound would otherwise be -1, below its
    // lower bound of 0.
    if (view->rowCount() == 0) {
        showNothingSelected();
        return;
    }
    // The question selected before stays selected while it is shown; else the row now at its place.
    QString next = view->keyAt(std::clamp(m_rememberedRow, 0, view->rowCount() - 1));
    // With view row 4 remembered and three rows left, the clamp gives row 2, the last one. That
    // choice stands only if the earlier question is filtered out and the use does not ask for the
    // first row.
    if (m_model.options().firstRowAfterFilter)
        next = view->keyAt(0);
    else if (view->viewRowOf(before) >= 0)
        next = before;
    selectQuestion(next);
}

// --- The selected question ---

void ChecklistPane::selectQuestion(const QString& seq) {
    // The grid's own signal is silenced and the handler called directly, so the question is shown
    // once, even if its row was selected already.
    m_quiet = true;
    m_grid->selectKey(seq);
    m_quiet = false;
    onRowSelected(seq);
}

void ChecklistPane::showNothingSelected() {
    ++m_answersNo;
    m_selected.clear();
    m_defaultAnswer.reset();
    m_quiet = true;
    m_grid->clearSelection();
    m_questionText->clear();
    m_comment->clear();
    m_freeAnswer->clear();
    m_answer->clear();
    m_quiet = false;
    // All defaults is not disabled with the others, because it works on the whole scope and needs
    // no selected question.
    for (QWidget* w : std::initializer_list<QWidget*>{m_answer, m_freeAnswer, m_comment, m_signature})
        w->setEnabled(false);
    m_default->hide();
}

void ChecklistPane::onRowSelected(const QString& seq) {
    const Question* q = m_model.find(seq);
    if (!q) {
        showNothingSelected();
        return;
    }
    // The question, its key and its comment are taken now: an answer list that arrives later belongs
    // to this question only.
    m_selected = seq;
    m_rememberedRow = std::max(0, m_grid->view()->viewRowOf(seq));
    m_defaultAnswer.reset();
    // A question without a result group has no list to choose from: the line edit takes its answer
    // and no request is sent.
    const bool free = q->resultGroup.isEmpty();
    m_quiet = true;
    widgets::setMemo(m_questionText, q->question);
    widgets::setMemo(m_comment, q->comment);
    m_freeAnswer->setText(q->response);
    m_answer->clear();
    m_quiet = false;
    for (QWidget* w : std::initializer_list<QWidget*>{m_answer, m_freeAnswer, m_comment, m_signature})
        w->setEnabled(true);
    m_default->hide();
    m_answer->setVisible(!free);
    m_answerLabel->setVisible(!free);
    m_freeAnswerLabel->setVisible(free);
    m_freeAnswer->setVisible(free);
    if (free)
        return;
    // A free-text question returns before this and does not advance the counter. A list still
    // under way for the question before it is then dropped because its seq no longer equals
    // m_selected.
    const int no = ++m_answersNo;
    Q_EMIT working(true);
    m_context.store->answers(q->resultGroup, this, [this, no, seq](const core::Rows& rows) {
        // A list asked for since, or a record shown since, drops this one; the indicator goes either way.
        Q_EMIT working(false);
        if (no == m_answersNo && seq == m_selected)
            fillAnswers(seq, rows);
    });
}

void ChecklistPane::fillAnswers(const QString& seq, const core::Rows& rows) {
    const Question* q = m_model.find(seq);
    if (!q)
        return;
    const AnswerList list = AnswerList::from(rows);
    m_quiet = true;
    m_answer->clear();
    // An entry shows its first part only; the answer saved is the whole entry, kept as its data.
    for (const QString& entry : list.entries)
        m_answer->addItem(core::shownPart(entry, widgets::choiceCharacters), entry);
    // With the entries "", Yes, No and the response No, this gives 2. A response the list does not
    // offer gives -1 and shows the empty entry, while the model keeps the response.
    const qsizetype at = q->response.isEmpty() ? -1 : list.entries.lastIndexOf(q->response);
    m_answer->setCurrentIndex(at > 0 ? int(at) : 0);
    m_quiet = false;
    m_defaultAnswer = list.defaultAnswer;
    m_default->setVisible(m_defaultAnswer.has_value());
}

void ChecklistPane::updateShownRow(const QString& seq) {
    if (const Question* q = m_model.find(seq))
        m_rows->updateRow(seq, gridRow(*q));
}

// --- The user's changes ---

void ChecklistPane::onAnswerChosen(int index) {
    if (m_selected.isEmpty() || index < 0)
        return;
    const QString entry = m_answer->itemData(index).toString();
    // Where blankAnswerStored is false, which is the Job use, choosing a single blank changes
    // nothing in the model. The empty entry at index 0 is different: it passes and takes the
    // answer back.
    if (entry == u" " && !m_model.options().blankAnswerStored)
        return;
    if (!m_model.setResponse(m_selected, entry))
        return;
    updateShownRow(m_selected);
    Q_EMIT edited();
}

// Runs with each edit of the field, so the Response column follows the typing.
void ChecklistPane::onFreeAnswer(const QString& text) {
    if (m_selected.isEmpty() || !m_model.setResponse(m_selected, text))
        return;
    updateShownRow(m_selected);
    Q_EMIT edited();
}

void ChecklistPane::onComment() {
    // The grid has no comment column, so no row needs updating. setComment() returns false for the
    // same text, and then edited() is not emitted.
    if (!m_selected.isEmpty() && m_model.setComment(m_selected, widgets::memoText(m_comment)))
        Q_EMIT edited();
}

void ChecklistPane::onDefault() {
    if (m_selected.isEmpty() || !m_defaultAnswer)
        return;
    // This replaces an answer already given, unlike All defaults, which fills unanswered questions
    // only.
    m_model.setResponse(m_selected, *m_defaultAnswer);
    updateShownRow(m_selected);
    m_quiet = true;
    const int at = m_answer->findData(*m_defaultAnswer);
    m_answer->setCurrentIndex(std::max(0, at));
    m_quiet = false;
    Q_EMIT edited();
}

void ChecklistPane::onAllDefaults() {
    if (!m_context.store || m_model.isEmpty())
        return;
    // The scope is fixed when the button is pressed and travels with the request, so a filter
    // chosen before the reply does not change which questions are filled.
    const QList<Question> scope = m_model.options().defaultsFollowFilter ? shownQuestions() : m_model.questions();
    const int no = ++m_defaultsNo;
    const int readNo = m_readNo;
    m_context.store->defaults(m_model.resultGroups(scope), this, [this, no, readNo, scope](const core::Rows& rows) {
        // A second press makes the first reply outdated, and so does a load or clear(): defaults
        // asked for one set of questions are not applied to another.
        if (no != m_defaultsNo || readNo != m_readNo)
            return;
        m_model.applyDefaults(rows, scope);
        for (const Question& q : scope)
            updateShownRow(q.seq);
        if (!m_selected.isEmpty())
            if (const Question* q = m_model.find(m_selected)) {
                // No row is selected anew here, so the answer controls are brought up to date by
                // hand. If the answer list has not arrived yet, findData() gives -1 and index 0 is
                // set; fillAnswers() later picks the entry from the model.
                m_quiet = true;
                m_freeAnswer->setText(q->response);
                const int at = q->response.isEmpty() ? 0 : m_answer->findData(q->response);
                m_answer->setCurrentIndex(std::max(0, at));
                m_quiet = false;
            }
        Q_EMIT edited();
    });
}

// false means that nothing was sent and no saved() will follow from this call; true means that the
// request was made and saved() comes with its reply.
bool ChecklistPane::save() {
    if (m_model.isEmpty() || !m_context.store)
        return false;
    // Kept to compare with the text at reply time. If a comment goes from "ok" to "worn" during
    // the save, the texts differ and the model stays marked changed, yet saved() still carries the
    // verdict.
    const QString sent = m_model.saveText();
    Q_EMIT working(true);
    m_context.store->save(m_model, this, [this, sent](const SaveVerdict& verdict) {
        Q_EMIT working(false);
        // Answers changed while the save was under way are still to be saved.
        if (verdict.ok && m_model.saveText() == sent) {
            m_model.markSaved();
            // An edit updates its row but does not filter again, so a question just answered stays
            // in the Unanswered list while the user works on it. It leaves the list here, or when
            // a filter is chosen.
            applyFilter();
        }
        Q_EMIT saved(verdict);
    });
    return true;
}

// --- Adding checklists ---

void ChecklistPane::showAddButton() {
    const Options& o = m_model.options();
    // The button is hidden while the add panel or the signature pop-up is open. The result depends
    // on the current page, so this has to run after a page change, as in showPage().
    const bool open = m_pages->currentWidget() == m_addPanel || m_pages->currentWidget() == m_popUp;
    m_add->setVisible(o.canAdd && m_context.offChklist && m_addAllowed && !open);
}

void ChecklistPane::openAddPanel() {
    if (!m_context.store)
        return;
    // The button is shown without regard to the edit permission; pressing it without that
    // permission gives the message and leaves the page as it is.
    if (!m_context.canEdit) {
        Q_EMIT message(noEditPermissionText);
        return;
    }
    fillCodes(m_addChecklist, m_context.store->codes(false));
    fillCodes(m_addGroup, m_context.store->codes(true));
    showPage(m_addPanel);
}

void ChecklistPane::addChosen(bool group) {
    // With no codes to choose from the current data is empty, and the press does nothing.
    const QString code = (group ? m_addGroup : m_addChecklist)->currentData().toString();
    if (code.isEmpty())
        return;
    // Refused, the panel stays with the checklist chosen, and the device's words show.
    m_context.store->add(code, group, m_target, this, [this](const QString& refusal) {
        if (!refusal.isEmpty())
            return Q_EMIT message(refusal);
        closeAddPanel();
    });
}

void ChecklistPane::closeAddPanel() {
    // Runs for the Close button as well as after an addition, so checklistAdded() alone does not
    // tell that a checklist was added. Job and Safety do not read their rows again here and just
    // emit the signal.
    showPage(m_model.isEmpty() ? m_empty : m_record);
    if (m_model.options().use != Use::Job && m_model.options().use != Use::Safety)
        reload();
    Q_EMIT checklistAdded();
}

// --- Signing a question ---

void ChecklistPane::openSignature() {
    if (m_selected.isEmpty())
        return;
    // Hidden at once and not when the pop-up appears, so the add panel cannot be opened while the
    // stored signature is being read.
    if (m_model.options().signatureHidesAdd)
        m_add->hide();
    const signatures::SignatureKey key{checklistType, m_selected.toLongLong()};
    const int no = ++m_signatureNo;
    Q_EMIT working(true);
    // The key is captured with the request, so the signature belongs to the question the button
    // was pressed for, even if another row is selected before the reply. A newer request, a load
    // or clear() drops the reply.
    m_context.signatures->load(key, this, [this, no, key](const signatures::StoredSignature& stored) {
        Q_EMIT working(false);
        if (no != m_signatureNo)
            return;
        m_signatureKey = key;
        m_signatureFailures = 0;
        m_signaturePanel->setKey(key);
        m_signaturePanel->showStored(stored);
        showPage(m_popUp);
    });
}

void ChecklistPane::onSignatureOk() {
    if (!m_context.canEdit) {
        showPage(m_record);
        Q_EMIT message(noEditPermissionText);
        return;
    }
    signatures::SignaturePad* pad = m_signaturePanel->pad();
    // Strokes without a name keep the pop-up open with the drawing in place; a name of blanks
    // counts as none. A pad without strokes is not stopped here.
    if (pad->hasStrokes() && m_signaturePanel->signer().trimmed().isEmpty()) {
        Q_EMIT message(signatures::nameMissingText);
        return;
    }
    // The pad is drawn as it looks now; hiding the pop-up does not change the picture.
    const QString picture = pad->imageText();
    showPage(m_record);
    // Read but not advanced: the reply counts as current until a signature is opened again or the
    // questions are loaded or cleared. An outdated reply must not touch the pad, which may show
    // another signature by then.
    const int no = m_signatureNo;
    m_context.signatures->save(m_signatureKey, picture, m_signaturePanel->signer(), this,
                               [this, no](const core::Verdict& verdict) {
                                   const bool current = no == m_signatureNo;
                                   // A save that succeeds and one refused for a missing name both
                                   // end the attempt and clear the strokes; the refusal also shows
                                   // its message. Any other failure goes on below and keeps them.
                                   if (verdict.ok || verdict.message == signatures::nameMissingText) {
                                       if (current)
                                           m_signaturePanel->pad()->clearStrokes();
                                       if (!verdict.ok)
                                           Q_EMIT message(verdict.message);
                                       return;
                                   }
                                   // A lost login has been told already, by the session.
                                   if (!verdict.message.isEmpty())
                                       Q_EMIT message(verdict.message);
                                   // Once, the pop-up opens again with the strokes and the name, so that they can be
                                   // sent again.
                                   if (current && m_pages->currentWidget() == m_record && ++m_signatureFailures == 1) {
                                       if (m_model.options().signatureHidesAdd)
                                           m_add->hide();
                                       m_pages->setCurrentWidget(m_popUp);
                                       m_add->setVisible(false);
                                   }
                               });
}

void ChecklistPane::showPage(QWidget* page) {
    // The page is switched first, because showAddButton() looks at the current page to decide
    // whether the button is shown.
    m_pages->setCurrentWidget(page);
    showAddButton();
}

} // namespace checklists
