#pragma once

#include "core/layout.h"
#include "editing/recordscreen.h"
#include "jobrecord/listtab.h"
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
class EquipmentTab : public ListTab {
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
    void cancel() override;

    widgets::Grid* EqDg = nullptr;
    widgets::Grid* smallGrid = nullptr;
    EquipmentForm* datafields = nullptr;
    QComboBox* equipGridSearch = nullptr;
    QLineEdit* equipGridSearchInput = nullptr;
    QPushButton* search = nullptr;
    ProductSearch* products = nullptr; // the product search of the item's page 1

    // The whole job's items, for the equipment choices of the time and part forms.
    const core::Rows& EqMainArr_PT() const { return m_allItems; }
    void applyCaptions();
    void applyConfiguration();

private:
    void build(QWidget* container);
    void showSearch(bool shown);
    JobPackage::Slot slot() const override;
    core::Rows localRows(SqlliteMgr& db) const override;
    QString listStatement() const override;
    void showRows(const core::Rows& answer) override;
    core::Rows knownRows() const override;
    void searchGrid();
    bool sameRows(const records::JobKey& listed, const records::JobKey& open) const override;
    void opened(const QString& key) override;
    QAbstractButton* signaturePage() const override;
    void readRecord(const QString& key) override;
    void fillPages(const core::Row& row);
    void startEdit();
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
    qint64 job() const;

    QWidget* m_searchRow = nullptr;
    core::Rows m_allItems;
    QString m_mainItemSeq;
    QString m_productOnEntry; // the product id when its field was entered
    quint64 m_lineGeneration = 0;
    QPointer<remote::webService> m_lineCall;
    QPointer<remote::webService> m_maintenanceList;   // the maintained items of the site
    QPointer<remote::webService> m_maintenanceDetail; // the picked item's details
};

} // namespace jobrecord
