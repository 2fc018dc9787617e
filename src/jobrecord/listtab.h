#pragma once

#include "core/layout.h"
#include "editing/listrecordtab.h"
#include "editing/recordscreen.h"
#include "jobrecord/recordtabs.h"
#include "remote/fields.h"

#include <QPointer>
#include <QString>

class QAbstractButton;
class SqlliteMgr;

namespace remote {
class Saves;
class webService;
struct Outcome;
} // namespace remote
namespace widgets {
class RowsModel;
}

namespace jobrecord {

// What the Job Equipment and Assignments tabs share: the job's records in a list beside one record's
// pages, opened and deleted by key, and the ends of their saves. Each tab reads its own rows and fills
// its own form.
class ListTab : public editing::RecordScreen {
    Q_OBJECT
public:
    struct Source {
        QString table;         // the server's and the device's table of the records: "SevItems", "Assignment"
        QString listOperation; // the server's operation for the grid's layout: "ConfigListFileGet_eq"
        QString layoutFile;    // the layouts' file: "Equipment.txt"
    };
    ListTab(QWidget* container, Services& services, OpenRecord record, Source source);
    ~ListTab() override;

    // The tab was chosen, or a new package arrived: the grid shows the open record's rows, read again
    // only for another record, or after a save, a delete or a new package.
    void open() override;
    // After a kept offline Save the list is read again; after an add its new row opens.
    void savedOffline() override;
    void savedOfflineInPart(const QString& key) override;
    // An add goes back to the grid; an edit shows the record as it is stored. The server's record is
    // reverted by the header's Cancel itself.
    void cancel() override;

    void remove() override;
    void removeRecord(const QString& key) override;
    editing::DeleteCheck deleteCheck() const override;
    bool busy() const override { return m_busy || sendingParts(); }
    // A new package: the grid reads its rows from it when next shown.
    void packageLoaded();

    editing::ListRecordTab* list = nullptr;
    widgets::RowsModel* rows() const;
    // The record shown on the record pages ("" in the grid view or while adding).
    QString shownKey() const;
    bool adding() const;
    bool recordShown() const;

Q_SIGNALS:
    // The grid has its rows.
    void listed();
    // A record's values are on the record pages.
    void recordLoaded(const QString& key);
    // A delete has ended, well or not.
    void removed(bool ok);

protected:
    // The list the tab shows its records in: opening and switching go to readRecord(), and the compact
    // layout is fetched when it asks.
    void showIn(editing::ListRecordTab* shownIn);
    // The server's captions came: the grid's headers follow them.
    void setGridFields(QList<editing::ListRecordTab::Field> fields);
    // Whether rows listed for one record serve another: by default only the same job, stage and variation.
    virtual bool sameRows(const records::JobKey& listed, const records::JobKey& open) const { return listed == open; }
    // Reads the record of the key onto the pages.
    virtual void readRecord(const QString& key) = 0;
    // The record's signature page button.
    virtual QAbstractButton* signaturePage() const = 0;
    // A row opened on the record pages: read while the server's record is put on it; if the server will
    // not, its words show and the grid comes back.
    virtual void opened(const QString& key);
    // The compact list chose another row: online once the server's record stands on it.
    void switchTo(const QString& key);

    // Where the tab's rows come from: the package's slot, the device's table and the server's query.
    virtual JobPackage::Slot slot() const = 0;
    virtual core::Rows localRows(SqlliteMgr& db) const = 0;
    virtual QString listStatement() const = 0;
    // The rows read, into the grid.
    virtual void showRows(const core::Rows& rows) = 0;
    // The rows known before an add, among which its new row is not: the list's own by default.
    virtual core::Rows knownRows() const;

    // The rows: the package's, or read again after a save or a delete, and then kept in the package while
    // its record is open, since the Time and Parts tabs offer the same items.
    void loadRows();
    // After a save the list is read again; after an add the row whose key is new opens.
    void reloadAfterSave(bool added);

    // What an online Save writes to: a new record, or the record shown, or the record an earlier Save
    // added while a part of it did not go, which is edited rather than added again.
    struct Target {
        bool isNew = false;
        QString key;
        remote::RowRef row;
    };
    Target saveTarget() const;
    // The answer of the Save's calls to the server: once they committed the record, the Save's parts go
    // and then the list moves; otherwise, or when a part did not go, the edit is open again.
    void committed(const remote::Outcome& outcome, const Target& target);
    // The key an offline Save writes under: a new one of the table for an add, else the record's own.
    qint64 offlineSeq(SqlliteMgr& db);
    bool online() const;
    remote::Saves& saves();

    Services& m_s;
    OpenRecord m_record;
    const Source m_source;
    core::Layout m_layout;
    bool m_layoutRead = false;
    records::JobKey m_listed; // the record the rows were listed for
    QString m_shown;          // the record whose values the pages are to show
    bool m_stale = true;
    bool m_afterAdd = false;
    bool m_savedNew = false; // the offline Save inserts the record
    bool m_endsAdd = false;  // the offline Save ends an add, whether it inserts or writes a stored one again
    bool m_busy = false;
    QPointer<remote::webService> m_listCall;

private:
    void ended(bool saved);

    TabAnswers m_answers;
    remote::Saves* m_saves = nullptr;
};

} // namespace jobrecord
