#pragma once

#include "core/layout.h"
#include "editing/recordscreen.h"
#include "jobrecord/recordtabs.h"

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
namespace widgets {
class Grid;
class RowsModel;
} // namespace widgets

namespace jobrecord {

class EquipmentForm;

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
    void add() override;
    void remove() override;
    void cancel() override;
    // A new package: the grid reads its rows from it when next shown.
    void packageLoaded();

    widgets::RowsModel* rows() const { return m_rows; }
    widgets::Grid* EqDg = nullptr;
    widgets::Grid* smallGrid = nullptr;
    EquipmentForm* datafields = nullptr;
    QComboBox* equipGridSearch = nullptr;
    QLineEdit* equipGridSearchInput = nullptr;
    QPushButton* search = nullptr;

    // The item shown on the record pages ("" in the grid view or while adding).
    const QString& shownKey() const { return m_shown; }
    bool adding() const { return m_adding; }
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
    // A save, add or delete has ended, well or not.
    void saved(bool ok);

private:
    void build(QWidget* container);
    void showGrid();
    void loadRows(std::function<void()> then = {});
    void showRows(const core::Rows& answer, std::function<void()> then);
    void searchGrid();
    void openRow(const QString& key);
    void switchTo(const QString& key);
    void showRecordView();
    void readLine(const QString& key);
    void fillPages(const core::Row& row);
    void startEdit();
    void saveOnline(const core::Row& form);
    void saveOffline(const core::Row& form);
    void afterAdd(const QString& previousKeys);
    void maintenanceSearch();
    void maintenancePicked();
    void fillFromRecord(const core::Row& record, bool maintained);
    void compactCells();
    remote::ScreenKeys keys() const;
    remote::Saves& saves();
    bool online() const;
    qint64 job() const;

    Services& m_s;
    OpenRecord m_record;
    QStackedWidget* m_views = nullptr;
    widgets::RowsModel* m_rows = nullptr;
    core::Layout m_layout;
    core::Layout m_compact;
    bool m_layoutRead = false;
    core::Rows m_allItems;
    QString m_shown;
    QString m_chosen; // the grid's remembered row
    QString m_mainItemSeq;
    qint64 m_listedJob = 0;
    bool m_stale = true;
    bool m_afterAdd = false;
    bool m_adding = false;
    quint64 m_lineGeneration = 0;
    QPointer<remote::webService> m_listCall;
    QPointer<remote::webService> m_lineCall;
    QPointer<remote::webService> m_maintenanceCall;
    TabAnswers m_answers;
    remote::Saves* m_saves = nullptr;
};

} // namespace jobrecord
