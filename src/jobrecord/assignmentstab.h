#pragma once

#include "core/layout.h"
#include "editing/recordscreen.h"
#include "jobrecord/assignmentfields.h"
#include "jobrecord/listtab.h"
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
class AssignmentsTab : public ListTab {
    Q_OBJECT
public:
    enum Page { Details, Second, Checklist, Signature };

    AssignmentsTab(QWidget* container, Services& services, OpenRecord record);
    ~AssignmentsTab() override;

    void save() override;
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void add() override;
    void applyCaptions();

    widgets::Grid* AssDg = nullptr;
    widgets::Grid* smallGrid = nullptr;
    AssignmentForm* form = nullptr;
    QList<QPushButton*> pageButtons; // d1 to d4
    QWidget* detail2 = nullptr;      // the note again, with its phrases (the form's own page)
    QWidget* detail3 = nullptr;      // the assignment's checklist is placed here
    QWidget* detail4 = nullptr;      // its signature pad is placed here

    Page page() const { return m_page; }
    void showPage(Page page);

private:
    void build(QWidget* container);
    JobPackage::Slot slot() const override;
    core::Rows localRows(SqlliteMgr& db) const override;
    QString listStatement() const override;
    void showRows(const core::Rows& answer) override;
    QAbstractButton* signaturePage() const override;
    void readRecord(const QString& key) override;
    void timeChanged(bool fromStart);
    // The dates and the duration pass the save's checks; else its message shows and the edit stays open.
    bool entriesPass(const assignment::Values& v);
    assignment::Open openRecord() const;
    remote::ScreenKeys keys() const;
    QStackedWidget* m_pages = nullptr;
    Page m_page = Details;
    quint64 m_generation = 0;
    QPointer<remote::webService> m_recordCall;
};

} // namespace jobrecord
