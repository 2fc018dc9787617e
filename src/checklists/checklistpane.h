#pragma once

#include "checklists/checklistmodel.h"
#include "checklists/checkliststore.h"
#include "core/verdict.h"
#include "signatures/signaturestore.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace widgets {
class Grid;
class RowsModel;
} // namespace widgets
namespace signatures {
class SignaturePanel;
}

namespace checklists {

inline const QString noEditPermissionText = QStringLiteral("User do not have permission to edit job");

// One checklist on screen, for any of its five uses: the questions with their answers, the filters by
// checklist and by answer state, the answer, comment and default controls, the signature pop-up of a
// question and, where the use has one, the panel that adds checklists. Pop-ups are pages of the pane,
// shown in place of the questions.
//
// The tab that holds the pane gives it its target and rows, starts its edit when the pane says
// edited(), and calls save() from its Save. Answers and comments stay in the pane until the tab loads
// it again (another record, Cancel) or saves them.
class ChecklistPane : public QWidget {
    Q_OBJECT
public:
    struct Context {
        ChecklistStore* store = nullptr;
        signatures::SignatureStore* signatures = nullptr;
        bool canEdit = true;     // the configuration's CheckEditJob is not "false"
        bool offChklist = false; // the configuration's OffChklist is "true": checklists can be added
        QString signatureText;   // the acknowledgement under the pad
    };

    ChecklistPane(QWidget* parent, Use use, Context context, const QString& name);

    Use use() const { return m_model.options().use; }
    const ChecklistModel& model() const { return m_model; }

    // The stores and the configuration of the moment: the login's mode and the local database are
    // known only once the user has logged in, and the database is opened again by a synchronisation.
    void setContext(Context context);
    const Context& context() const { return m_context; }
    // The caption of the comment area, as the server names it.
    void setCommentCaption(const QString& caption);

    // Whose checklist shows. A new target drops the rows shown for the old one.
    void setTarget(const Target& target);
    const Target& target() const { return m_target; }
    // Shows rows already read (the job's package), dropping unsaved answers; closes the pop-ups.
    void showRows(const core::Rows& rows);
    // Reads the target's questions through the store and shows them.
    void reload();
    // No rows at all: another record is opened or the edit cancelled.
    void clear();
    // Adding is offered only while no new record is being made.
    void setAddAllowed(bool allowed);

    // An answer or comment was changed since the rows were shown or saved.
    bool changed() const { return m_model.changed(); }
    // Sends every question's answer and comment; false when there is nothing to send. saved() follows.
    bool save();
    // The answers were written by a Save of the device that holds other writes too.
    void markSaved() { m_model.markSaved(); }

    // The controls, for the tab's layout and for tests.
    widgets::Grid* grid() const { return m_grid; }
    QComboBox* checklistFilter() const { return m_groupFilter; }
    QComboBox* stateFilter() const { return m_stateFilter; }
    QComboBox* answerCombo() const { return m_answer; }
    QLineEdit* freeAnswer() const { return m_freeAnswer; }
    QPlainTextEdit* commentArea() const { return m_comment; }
    QPlainTextEdit* questionArea() const { return m_questionText; }
    QPushButton* defaultButton() const { return m_default; }
    QPushButton* allDefaultsButton() const { return m_allDefaults; }
    QPushButton* signatureButton() const { return m_signature; }
    QPushButton* addButton() const { return m_add; }
    signatures::SignaturePanel* signaturePanel() const { return m_signaturePanel; }
    QPushButton* signatureOk() const { return m_signatureOk; }
    QWidget* questionPane() const { return m_record; }
    QWidget* addPanel() const { return m_addPanel; }
    QWidget* signaturePopUp() const { return m_popUp; }
    QString selectedSeq() const { return m_selected; }

Q_SIGNALS:
    // The user changed an answer, a comment or applied defaults (or, on the safety list, its state
    // filter): the tab's edit begins, or the tab refuses it.
    void edited();
    // The verdict of save(). On success the rows hold what was stored (model().toRows()).
    void saved(const checklists::SaveVerdict& verdict);
    // A text for the message box.
    void message(const QString& text);
    // A checklist was added, or the add panel closed: the job's list is read again by its tab.
    void checklistAdded();
    // A read or a save of the pane is under way (on), or has been answered: the tab's busy indicator.
    void working(bool on);

private:
    void build(const QString& name);
    QWidget* buildRecord();
    QWidget* buildAddPanel();
    QWidget* buildPopUp();

    void showLoaded(const Loaded& loaded, bool fromServer);
    void showGrid(const QList<Question>& rows);
    void applyFilter();
    QList<Question> shownQuestions() const;
    void selectQuestion(const QString& seq);
    void onRowSelected(const QString& seq);
    void showNothingSelected();
    void fillAnswers(const QString& seq, const core::Rows& rows);
    void updateShownRow(const QString& seq);

    void onAnswerChosen(int index);
    void onFreeAnswer(const QString& text);
    void onComment();
    void onDefault();
    void onAllDefaults();

    void openAddPanel();
    void closeAddPanel();
    void addChosen(bool group);
    void showAddButton();

    void openSignature();
    void onSignatureOk();
    void showPage(QWidget* page);

    ChecklistModel m_model;
    Context m_context;
    Target m_target;
    bool m_addAllowed = true;
    QString m_selected;
    int m_rememberedRow = 0;
    std::optional<QString> m_defaultAnswer;
    bool m_quiet = false; // the pane itself is changing the controls
    int m_readNo = 0;     // the newest read of the questions; older answers are dropped
    int m_answersNo = 0;  // the same for the answer lists
    int m_signatureNo = 0;
    int m_defaultsNo = 0;
    int m_signatureFailures = 0;
    signatures::SignatureKey m_signatureKey;

    QStackedWidget* m_pages = nullptr;
    QWidget* m_record = nullptr;
    QWidget* m_empty = nullptr;
    QWidget* m_addPanel = nullptr;
    QWidget* m_popUp = nullptr;
    widgets::RowsModel* m_rows = nullptr;
    widgets::Grid* m_grid = nullptr;
    QComboBox* m_groupFilter = nullptr;
    QComboBox* m_stateFilter = nullptr;
    QPlainTextEdit* m_questionText = nullptr;
    QComboBox* m_answer = nullptr;
    QLabel* m_answerLabel = nullptr;
    QLabel* m_freeAnswerLabel = nullptr;
    QLabel* m_commentLabel = nullptr;
    QLineEdit* m_freeAnswer = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QPushButton* m_default = nullptr;
    QPushButton* m_allDefaults = nullptr;
    QPushButton* m_signature = nullptr;
    QPushButton* m_add = nullptr;
    QComboBox* m_addChecklist = nullptr;
    QComboBox* m_addGroup = nullptr;
    signatures::SignaturePanel* m_signaturePanel = nullptr;
    QPushButton* m_signatureOk = nullptr;
};

} // namespace checklists
