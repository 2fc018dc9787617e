#pragma once

#include "core/layout.h"
#include "jobrecord/textstamp.h"
#include "timematerials/recordlist.h"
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

inline const QString noLabourTypeText = QStringLiteral("You must select a labour type");
inline const QString noDeleteTimeText = QStringLiteral("User do not have permission to delete time record");

struct TimeContext {
    std::function<bool()> shown;            // the tab is the one on screen
    std::function<QString()> customerId;    // the Customer tab's customer id as typed
    std::function<remote::Module()> module; // the header's module
};

// The Time tab: the open record's time entries in a list beside one entry's form. Hours, bill hours,
// rate and total follow the start, the finish and the labour type: online by the server's rules on
// its current record, offline by the device's.
class TimeScreen : public RecordList {
    Q_OBJECT
public:
    TimeScreen(TimePage& page, editing::ListRecordTab& tab, jobrecord::Services& services, TimeContext context,
               QObject* parent = nullptr);
    ~TimeScreen() override;

    // The rows are read again at the next opening (a quick-time save made entries).
    using RecordList::rowsChanged;

    void add() override;
    void save() override;
    void cancel() override;

    // The entry as the form holds it, with the full amounts the user did not type.
    timeentry::Entry entry() const;
    // The seq of the entry the form was opened for.
    QString openKey() const { return m_openSeq; }
    // The entry's pages; its signature page is hung in by the signatures.
    TimePage& page() const { return m_page; }

Q_SIGNALS:
    void entryLoaded(); // an entry (or a new one's defaults) fills the form

private:
    struct Amounts {
        QString hours;
        QString bill;
        QString rate;
        QString total;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    void prepare() override;
    void requery() override;
    void refill(const remote::ReadBack& record) override;
    core::Row savedRecord(core::Row stored) const override;
    // The server's record after a change of the times or of the labour type: only the fields it worked
    // out take its values (the times and amounts, and for a labour type its cost centre too); the rest of
    // the form stays as typed or chosen.
    void answered(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record, bool labour);
    void wire();
    void lockAddDelete(bool lockable);
    void openEntry(const QString& key, bool withSeek);
    void loadEntry(const core::Row& row);
    void fillCombos(const QString& employee, const QString& account, const QString& esiseq);
    void setTimes(const QString& start, const QString& finish);
    void setAmounts(const Amounts& amounts, bool cut);
    void chooseLabourType(const QString& own);
    void setLabourType(const QString& type);
    void timeChanged(remote::TimeEnd end);
    void now(remote::TimeEnd end);
    void labourChanged();
    void offlineHours(bool cutTotal);
    void offlineBill(bool cutTotal);
    void offlineRate();
    void typed(bool bill);
    void selectdefcostcentre();
    editing::OfflineSave writeOffline() override;
    timeentry::Owner owner() const;
    remote::ScreenKeys keys() const;

    TimePage& m_page;
    TimeContext m_c;
    Amounts m_amounts;
    jobrecord::TextStamp m_stamp; // the comment's date, time and user, once per edit
    quint64 m_loads = 0;
    bool m_manualBill = false;
    bool m_typeApplied = false; // the server's labour-type rule ran for the new entry
    QPointer<remote::webService> m_listCall;
};

} // namespace timematerials
