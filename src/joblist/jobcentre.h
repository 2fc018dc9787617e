#pragma once

#include "joblist/listrows.h"
#include "jobrecord/services.h"
#include "records/jobkey.h"
#include "widgets/rowsmodel.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QLabel;
class QLineEdit;
class QStackedWidget;
namespace widgets {
class Grid;
}
namespace remote {
class webService;
}

namespace joblist {

// The screens the job centre fills, made by the session.
struct ListScreens {
    QStackedWidget* content = nullptr;
    QWidget* main_grid = nullptr;
    QWidget* dgWithInfo = nullptr;
    QWidget* allAsScreen = nullptr;
    QWidget* allTask = nullptr;
    QLabel* noRecord = nullptr;
};

// The date filter's choice that sends the header's picked date.
inline const QString selectedDateChoice = QStringLiteral("Selected Date");

// The filter keys of the list, as the header's filters last set them.
struct FilterKeys {
    QString job_LBL;     // "alljobs", "openjobs", ... ; "" before the first filter run
    QString date_Status; // "alldates", "today", "past", "future", "Select Date"; "" before
    QString emp_staff;   // "allstaff", "me", an employee id; "" when the staff combo is hidden
    QString dateSele;    // the header's date when the filter ran, "" while it read "Select Date"
};

// The job centre: the list of jobs, assignments, tasks or quotes under the header's filters, its
// layouts, the header's job search, and the opening of a row. One model holds the list's rows by
// key; the list grid and the open record's compact list are two views of it.
class JobCentre : public QObject {
    Q_OBJECT
public:
    // storedConfiguration gives config.xml's text, whose support files hold the layouts offline.
    JobCentre(jobrecord::Services& services, ListScreens screens, std::function<QString()> storedConfiguration,
              QObject* parent = nullptr);
    ~JobCentre() override;

    // The login has reached the job centre (or Refresh of Jobs and Quotes): staff and defaults from the
    // login configuration, then the layouts and the list.
    void getGroup();
    // The header's filters changed (or the module): the keys are read again and the list reloaded.
    void GoApplyJsFilter(bool fromStaffCombo = false);
    // Refresh of the list screen, or of the open record's list.
    void refresh();
    // The login configuration was applied: the status filter's items and the header's date filter.
    void configurationApplied();

    Module module() const;
    const FilterKeys& keys() const { return m_keys; }
    widgets::RowsModel& model() { return m_model; }
    widgets::Grid* grid() const { return m_grid; }
    const Layout& jobLayout() const { return m_jobLayout; }
    // The layout of the open record's compact list of jobs.
    const Layout& compactLayout() const { return m_compactLayout; }
    // The filter reads "All Jobs", or nothing yet.
    bool allJobs() const;

    // Opens the list's selected row, as Enter, a double click, a held press and View do.
    void getRowDetails();
    // The header search: a job number among the rows held, or the list again for an asset or serial number.
    void jobSearch();
    // The record screen is open: the search works on its compact list.
    void setRecordOpen(bool open) { m_recordOpen = open; }
    // The list screen is shown again: its filters come back as the module has them.
    void listShown();
    // A synchronisation from the Sync question: the lists stay empty until it ends, and the header is
    // laid out for the jobs, which it lists then.
    void afterSynJobcenter();
    // A job was just made: it opens once the list that holds it has been built.
    void openWhenBuilt(const QString& jobId) { m_openAfterBuild = jobId; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

Q_SIGNALS:
    // A job, stage, variation or quote row is to be opened; accepted is the flag of its own row.
    void recordOpenRequested(const records::JobKey& key, const QString& accepted);
    // A job number found by the header search while a record is open.
    void recordSearched(const QString& rowKey);
    void assignmentOpenRequested(const QString& seq, const QString& jobNo);
    void taskOpenRequested(const QString& seq, const QString& jobNo);
    // The list was rebuilt from a new answer; refreshed when Refresh asked for it.
    void listBuilt(bool refreshed);

private:
    void build();
    void wire();
    void staffCombo();
    void readStoredLayouts();
    void setCompactLayout(const Layout& layout);
    // The server's layout of the file goes into `kept`, then `then` runs. An answer that holds no layout is
    // told and leaves `kept` as it was: the list goes on with the layout it had.
    void requestLayout(const QString& fileName, Layout& kept, std::function<void()> then,
                       const QString& operation = QStringLiteral("ConfigListFileGet"));
    void requestList(const QString& jobStatus, const QString& dateKey, const QString& staff, const QString& kind,
                     bool todayOnly, bool incompleteOnly, const QString& pickedDayFirst, const QString& asset = {},
                     const QString& serial = {});
    void DataGridVisibleColumns();
    // Reads the Tasks layout, then the Assignments layout; the list shown reloads with its own.
    void taskConfigList();
    void DisplayDataGrid(Module shown, core::Rows rows);
    void arrangeHeader(Module shown);
    void arrangeFilters(Module shown);
    // The header's buttons for the row of that key, now the list's current row.
    void changeMainGrid(const QString& key);
    void headerClicked(int column);
    void openKey(const QString& key);
    void openJobfromAssignment();
    Layout& layoutOf(Module m);
    QString moduleLabel() const;

    jobrecord::Services& m_s;
    ListScreens m_screens;
    std::function<QString()> m_storedConfiguration;
    widgets::RowsModel m_model;
    widgets::Grid* m_grid = nullptr;
    Layout m_jobLayout;
    Layout m_taskLayout;
    Layout m_assignmentLayout;
    Layout m_compactLayout;
    FilterKeys m_keys;
    Module m_built = Module::Jobs;
    QList<QPair<QString, QString>> m_searchIndex; // job number, row key: sorted by number as text, descending
    QPointer<remote::webService> m_listCall;
    quint64 m_listGeneration = 0;
    QString m_sortField;
    bool m_sortDescending = false;
    QString m_lastClicked;
    int m_selectedStaff = 0;
    bool m_staffChosen = false;
    bool m_firstPass = true;
    bool m_byDate = false;
    bool m_opening = false;
    bool m_recordOpen = false;
    bool m_refreshing = false;
    QLineEdit* m_searchText = nullptr; // the header's search field, whose Tab runs the search
    QString m_openAfterBuild;          // a job to open once the Jobs list is built: an assignment's, or a new one
    bool m_backToAssignments = false;
};

} // namespace joblist
