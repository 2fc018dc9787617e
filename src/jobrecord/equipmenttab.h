#pragma once

#include "core/layout.h"
#include "editing/recordscreen.h"
#include "jobrecord/recordtabs.h"
#include "remote/currentrecord.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QLineEdit;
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

class EquipmentForm;
class ProductSearch;

// The Job Equipment tab: the open job's equipment items in a grid by the layout, searched by one
// column, and one item on its record pages with the compact list of the others beside them. Items are
// opened, switched, saved, added and deleted by their key, online and offline.
class EquipmentTab : public editing::RecordScreen {
    Q_OBJECT
public:
    EquipmentTab(QWidget* container, Services& services, OpenRecord record);
    ~EquipmentTab() override;

    // The tab was chosen, or a new package arrived: the grid shows the job's items.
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
    // A new package: the grid reads its rows from it when next shown.
    void packageLoaded();

    widgets::RowsModel* rows() const;
    editing::ListRecordTab* list = nullptr;
    widgets::Grid* EqDg = nullptr;
    widgets::Grid* smallGrid = nullptr;
    EquipmentForm* datafields = nullptr;
    QComboBox* equipGridSearch = nullptr;
    QLineEdit* equipGridSearchInput = nullptr;
    QPushButton* search = nullptr;
    ProductSearch* products = nullptr; // the product search of the item's page 1

    // The item shown on the record pages ("" in the grid view or while adding).
    QString shownKey() const;
    bool adding() const;
    bool recordShown() const;
    // The whole job's items, for the equipment choices of the time and part forms.
    const core::Rows& EqMainArr_PT() const { return m_allItems; }
    void applyCaptions();
    void applyConfiguration();

Q_SIGNALS:
    // The grid has its rows.
    void listed();
    // An item's values are on the record pages.
    void recordLoaded(const QString& key);
    // A delete has ended, well or not.
    void removed(bool ok);

private:
    void build(QWidget* container);
    void showSearch(bool shown);
    void loadRows();
    void showRows(const core::Rows& answer);
    void searchGrid();
    void opened(const QString& key);
    void switchTo(const QString& key);
    void readLine(const QString& key);
    void fillPages(const core::Row& row);
    void startEdit();
    void reloadAfterSave(bool added);
    // The online Save has ended: saved, or back in edit mode with what was typed.
    void endSave(bool saved);
    void maintenanceSearch();
    void maintenancePicked();
    void fillFromRecord(const core::Row& record, bool maintained);
    void productLeft();
    // A product picked in the search: the form takes it, and online the server completes the item.
    void productChosen(const core::Row& result);
    // The form takes a product; online it names the write that lets the server complete the item.
    // picked: from the search, which keeps the item's own model.
    std::optional<remote::RuleRequest> takeProduct(const core::Row& result, bool picked);
    void productWritten(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record);
    void fillFromProduct(const core::Row& product);
    remote::ScreenKeys keys() const;
    remote::Saves& saves();
    bool online() const;
    qint64 job() const;

    Services& m_s;
    OpenRecord m_record;
    QWidget* m_searchRow = nullptr;
    core::Layout m_layout;
    bool m_layoutRead = false;
    core::Rows m_allItems;
    QString m_shown; // the item whose values the pages are to show
    QString m_mainItemSeq;
    QString m_productOnEntry; // the product id when its field was entered
    qint64 m_listedJob = 0;
    bool m_stale = true;
    bool m_afterAdd = false;
    bool m_savedNew = false;
    bool m_busy = false;
    quint64 m_lineGeneration = 0;
    QPointer<remote::webService> m_listCall;
    QPointer<remote::webService> m_lineCall;
    QPointer<remote::webService> m_maintenanceList;   // the maintained items of the site
    QPointer<remote::webService> m_maintenanceDetail; // the picked item's details
    TabAnswers m_answers;
    remote::Saves* m_saves = nullptr;
};

} // namespace jobrecord
