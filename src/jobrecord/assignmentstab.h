#pragma once

#include "core/layout.h"
#include "editing/recordscreen.h"
#include "jobrecord/assignmentfields.h"
#include "jobrecord/recordtabs.h"

#include <QPointer>

class QPushButton;
class QStackedWidget;

namespace remote {
class Saves;
class webService;
} // namespace remote
namespace editing {
class ListRecordTab;
}
namespace widgets {
class Grid;
class RowsModel;
} // namespace widgets

namespace jobrecord {

class AssignmentForm;

// The Assignments tab of the open job, stage or variation: its assignments in a grid by the layout,
// and one on the assignment form with the compact list of the others beside it. Pages 3 and 4 hold
// the assignment's checklist and signature. Rows are opened, switched, saved, added and deleted by
// their key, online and offline.
class AssignmentsTab : public editing::RecordScreen {
    Q_OBJECT
public:
    enum Page { Details, Second, Checklist, Signature };

    AssignmentsTab(QWidget* container, Services& services, OpenRecord record);
    ~AssignmentsTab() override;

    void open() override;
    void save() override;
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override;
    void add() override;
    void remove() override;
    void removeRecord(const QString& key) override;
    editing::DeleteCheck deleteCheck() const override;
    void cancel() override;
    bool busy() const override { return m_busy || sendingParts(); }
    void packageLoaded();
    void applyCaptions();

    widgets::RowsModel* rows() const;
    editing::ListRecordTab* list = nullptr;
    widgets::Grid* AssDg = nullptr;
    widgets::Grid* smallGrid = nullptr;
    AssignmentForm* form = nullptr;
    QList<QPushButton*> pageButtons; // d1 to d4
    QWidget* detail2 = nullptr;      // the note and its phrases (the form's own page)
    QWidget* detail3 = nullptr;      // the assignment's checklist is placed here
    QWidget* detail4 = nullptr;      // its signature pad is placed here

    QString shownKey() const;
    bool adding() const;
    bool recordShown() const;
    Page page() const { return m_page; }
    void showPage(Page page);

Q_SIGNALS:
    void listed();
    void recordLoaded(const QString& key);
    void removed(bool ok);

private:
    void build(QWidget* container);
    void loadRows();
    void showRows(const core::Rows& answer);
    void opened(const QString& key);
    void switchTo(const QString& key);
    void readRecord(const QString& key);
    void timeChanged(bool fromStart);
    void reloadAfterSave(bool added);
    // The dates and the duration pass the save's checks; else its message shows and the edit stays open.
    bool entriesPass(const assignment::Values& v);
    assignment::Open openRecord() const;
    remote::ScreenKeys keys() const;
    remote::Saves& saves();
    bool online() const;

    Services& m_s;
    OpenRecord m_record;
    QStackedWidget* m_pages = nullptr;
    core::Layout m_layout;
    bool m_layoutRead = false;
    QString m_shown; // the assignment whose values the form is to show
    records::JobKey m_listed;
    bool m_stale = true;
    bool m_afterAdd = false;
    bool m_savedNew = false;
    bool m_busy = false;
    Page m_page = Details;
    quint64 m_generation = 0;
    QPointer<remote::webService> m_listCall;
    QPointer<remote::webService> m_recordCall;
    TabAnswers m_answers;
    remote::Saves* m_saves = nullptr;
};

} // namespace jobrecord
