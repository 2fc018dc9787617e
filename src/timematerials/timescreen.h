#pragma once

#include "core/layout.h"
#include "editing/recordscreen.h"
#include "jobrecord/package.h"
#include "jobrecord/services.h"
#include "remote/saves.h"
#include "timematerials/timeentry.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace editing {
class ListRecordTab;
}
namespace remote {
class webService;
struct ReadBack;
} // namespace remote

namespace timematerials {

class TimePage;

inline const QString noEmployeeText = QStringLiteral("You must select a employee ID");
inline const QString noLabourTypeText = QStringLiteral("You must select a labour type");
inline const QString noDeleteTimeText = QStringLiteral("User do not have permission to delete time record");
inline const QString noRecordText = QStringLiteral("\nNo record found");
inline const QString deleteQuestionText = QStringLiteral("Are you sure you want to delete");

struct TimeContext {
    std::function<bool()> shown;            // the tab is the one on screen
    std::function<QString()> customerId;    // the Customer tab's customer id as typed
    std::function<QString()> storedLayouts; // config.xml's text, whose support files hold the layouts offline
    std::function<remote::Module()> module; // the header's module
};

// The Time tab: the open record's time entries in a list beside one entry's form. Hours, bill hours,
// rate and total follow the start, the finish and the labour type: online by the server's rules on
// its current record, offline by the device's.
class TimeScreen : public editing::RecordScreen, private remote::RecordAnswers {
    Q_OBJECT
public:
    TimeScreen(TimePage& page, editing::ListRecordTab& tab, jobrecord::Services& services, TimeContext context,
               QObject* parent = nullptr);
    ~TimeScreen() override;

    void setPackage(const jobrecord::JobPackage& package, const jobrecord::JobContext& job);
    // The rows are read again at the next opening (a quick-time save made entries).
    void rowsChanged() override;

    void open() override;
    void add() override;
    void save() override;
    void remove() override;
    void cancel() override;
    // OK on the delete question.
    void deleteSelected();

    // The entry as the form holds it, with the full amounts the user did not type.
    timeentry::Entry entry() const;
    bool adding() const { return m_adding; }

Q_SIGNALS:
    void listed();       // the list shows its rows
    void entryLoaded();  // an entry (or a new one's defaults) fills the form
    void saved(bool ok); // a save's end

private:
    struct Amounts {
        QString hours;
        QString bill;
        QString rate;
        QString total;
    };

    void wire();
    void fill();
    void showRows(const core::Rows& stored);
    void requery();
    void fetchLayout(bool compact, std::function<void(const core::Layout&)> then);
    void openEntry(const QString& key, bool seek);
    void loadEntry(const core::Row& row);
    void fillCombos(const QString& employee, const QString& account, const QString& esiseq);
    void setTimes(const QString& start, const QString& finish);
    void setAmounts(const Amounts& amounts, bool cut);
    void chooseLabourType(const QString& own);
    void setLabourType(const QString& type);
    void timeDefault(const remote::ReadBack& record);
    void timeChanged(remote::TimeEnd end);
    void now(remote::TimeEnd end);
    void labourChanged();
    void offlineHours(bool cutTotal);
    void offlineRate();
    void typed(bool bill);
    void selectdefcostcentre();
    void saveOffline();
    void refilled(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record);
    remote::RowRef row() const;
    timeentry::Owner owner() const;
    remote::ScreenKeys keys() const;
    SqlliteMgr* db() const;
    void userEdited();
    void ask(const QString& text);

    // What the saves' answers do here.
    void showMessage(const QString& text) override;
    void keepEditing() override;
    void hideBusy() override;
    void lockPartProduct(bool) override {}
    void updateListRow(remote::ListRow) override {}
    void returnToGrid(remote::GridReturn how) override;
    void reloadJobHeader() override {}
    void rebuildJobList() override {}
    void showWorkPerformed(const QString&) override {}

    TimePage& m_page;
    editing::ListRecordTab& m_tab;
    jobrecord::Services& m_s;
    TimeContext m_c;
    remote::Saves* m_saves = nullptr;
    jobrecord::JobPackage m_package;
    jobrecord::JobContext m_job;
    std::optional<records::JobKey> m_filledFor;
    std::optional<core::Layout> m_gridLayout;
    Amounts m_amounts;
    QString m_openSeq;
    quint64 m_loads = 0;
    bool m_afterAdd = false;
    bool m_adding = false;
    bool m_manualBill = false;
    bool m_typeApplied = false; // the server's labour-type rule ran for the new entry
    bool m_loading = false;
    QPointer<remote::webService> m_entryCall;
    QPointer<remote::webService> m_listCall;
};

} // namespace timematerials
