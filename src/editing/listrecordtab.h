#pragma once

#include "core/layout.h"
#include "core/row.h"
#include "editing/recordscreen.h"
#include "widgets/rowsmodel.h"

#include <QSet>
#include <QWidget>

#include <functional>

class QStackedWidget;
namespace widgets {
class Grid;
}

namespace editing {

class Dispatch;
class EditMode;

// A record tab of the open job that lists its records and shows one of them: Job Equipment,
// Assignments, Time and Parts. The grid and the compact list beside the record page are two views of
// one model keyed by Seq, so selecting, opening and deleting always go by key.
//
//     ListRecordTab::Options o;
//     o.name = "timeTab"; o.gridName = "timeDG"; o.upArrowName = "upArrow_Time";
//     o.downArrowName = "downArrow_Time"; o.recordName = "timeDetails";
//     o.gridFields = {{"Employee", "EmployeeID", captions[0]}, {"Date", "Date", captions[1]}, ...};
//     auto* tab = new ListRecordTab(container, o, timeForm, &services.edit);
//     connect(tab, &ListRecordTab::compactLayoutWanted, ...fetch, then tab->setCompactLayout(layout));
//     connect(tab, &ListRecordTab::recordOpened, ...seek the server's record, load the form);
//     connect(tab, &ListRecordTab::recordSwitched, ...the same for a pick in the compact list);
//     tab->setGridLayout(layout); tab->setRows(rows);   // the grid, first row chosen
//     tab->selectedKey();                                 // what Delete asks about
//     tab->showNewRecord();                               // Add: the empty form beside the list
//     tab->expectNewRow(); tab->setRows(requeried);       // after the add's save: the new row opens
class ListRecordTab : public QWidget {
    Q_OBJECT
public:
    // A layout name, the row field it shows and the caption it has when the layout gives none.
    struct Field {
        QString name;
        QString field;
        QString caption;
        int width = -1; // -1: fit the content
        widgets::Column::Sort sort = widgets::Column::Sort::Text;
    };
    struct Options {
        QString name;     // the tab's container
        QString gridName; // "timeDG"
        QString upArrowName;
        QString downArrowName;
        QString compactName = QStringLiteral("smallGrid");
        QString recordName; // the record page, "timeDetails"
        QString keyField = QStringLiteral("Seq");
        QList<Field> gridFields;
        QList<Field> compactFields; // empty: the grid's
        int arrowsAbove = 13;       // the grid's arrows show above this many rows
        int step = 200;             // pixels the grid's arrows scroll
        // A double click (or held press) on the compact list goes back to the grid; where it does
        // not, it does nothing.
        bool compactOpensGrid = true;
        int compactWidth = 260;
        // The record's page buttons, if it has pages: they stand over the compact list and the record, so
        // that they stay under the finger on the pages that give the compact list's room to the record.
        QWidget* pageBar = nullptr;
    };

    // record is the record's form (with its pages); the tab holds it on its record page. The compact
    // list takes no tap while an edit is open, nor while a Save or Delete that `saves` sends is out: a
    // Save ends the edit as it starts, and its answers still fill the record on show.
    ListRecordTab(QWidget* parent, Options options, QWidget* record, EditMode* edit = nullptr,
                  const Dispatch* saves = nullptr);

    widgets::RowsModel& model() { return m_model; }
    widgets::Grid* grid() const { return m_grid; }
    widgets::Grid* compactList() const { return m_compact; }
    QWidget* record() const { return m_record; }

    // The grid's columns: one per layout entry that names a field, in layout order, shown only for
    // "True" exactly and headed by the layout's caption or else the field's.
    void setGridLayout(const core::Layout& layout);
    bool hasGridLayout() const { return m_hasGridLayout; }
    // The server's captions came: the grid's default headers follow them from the next layout on.
    void setGridFields(QList<Field> fields) { m_options.gridFields = std::move(fields); }
    void dropGridLayout() { m_hasGridLayout = false; }
    // The compact list's lines: the values of the fields shown ("true" in any case), one a line. A
    // layout without a shown field hides the compact list, and the record page takes its place.
    void setCompactLayout(const core::Layout& layout);
    bool hasCompactLayout() const { return m_hasCompactLayout; }
    void dropCompactLayout() { m_hasCompactLayout = false; }
    int compactLines() const { return m_compactFields.size(); }
    // A record page that wants the whole width of the record (a checklist, a search) hides the compact
    // list and takes its room; the record's page buttons, over both, stay under the finger.
    void setCompactHeldBack(bool heldBack);

    // New rows for the list. The row chosen before stays chosen when it is still there, else the first
    // row; after expectNewRow() the row whose key is new opens on its record page.
    void setRows(core::Rows rows);
    const core::Rows& rows() const { return m_model.rows(); }
    // A saved record's row in place of the one of its key, in the grid and the compact list alike;
    // false when the list has no such row.
    bool updateRow(const QString& key, core::Row row);
    // Another job is open: its first row is chosen, not the key of the last job's.
    void forgetSelection() { m_chosen.clear(); }
    // Whether the rows must be read again for the open record (a job, stage or variation, named by
    // its keys): another record than the rows were read for, or a refresh asked for; the rows shown
    // then count as read for it. Another job also starts at its first row; the same job keeps the
    // row chosen before.
    bool needsRows(const QString& job, const QString& record, bool refresh);
    // The next opening reads the rows again (after a save, a delete or a Refresh).
    void forgetRows() { m_rowsFor.clear(); }
    void expectNewRow();
    // The same, with the rows known before the add given, when the grid shows only some of them.
    void expectNewRow(const core::Rows& known);
    // The new row that the next rows bring goes to `found` instead of opening ("" when they bring
    // none), so that the Save that made it can end first; the page stays as it is meanwhile.
    void holdNewRow(std::function<void(const QString& key)> found) { m_holdNew = std::move(found); }
    // The rows could not be read: a new row held goes to its `found` as none.
    void releaseNewRow();
    // The record on the page was added and the server holds it under `key`, while a part of its Save
    // did not go: the page still shows it being added, and its next Save edits that record rather than
    // adding another. Another record, the grid or another Add forget it.
    void setLanded(QString key) { m_landed = std::move(key); }
    const QString& landedKey() const { return m_landed; }

    QString selectedKey() const { return m_chosen; }
    // What Delete names: the record on the record page, else the grid's chosen row; "No record found"
    // while a new record is shown or when the list no longer holds the row.
    DeleteCheck deleteCheck() const;
    QString openKey() const { return m_open; }
    bool recordShown() const;
    bool adding() const { return m_adding; }

    void showGrid();
    // Opens the row of that key on the record page; false when the list has no such row.
    bool openRow(const QString& key);
    // The header's View: opens the chosen row as a double click does.
    void openSelected();
    // Add: the record page with the list beside it, no row chosen.
    void showNewRecord();

Q_SIGNALS:
    // The user chose a row in the grid.
    void rowChosen(const QString& key);
    // A row opened on the record page: by the user (double click, Enter, a held press, View) or as the
    // new row after an add. The user of the tab moves the server's record to it and loads the form.
    void recordOpened(const QString& key);
    // Add showed the empty form: whatever the pages showed of the record open before goes.
    void newRecordShown();
    // The compact list chose another row while the record page is shown.
    void recordSwitched(const QString& key);
    void gridShown();
    // A row opened and no compact layout is held: fetch it and give it with setCompactLayout().
    void compactLayoutWanted();

private:
    core::Rows withCompactTexts(core::Rows rows) const;
    void selectQuietly(const QString& key);
    void chooseRow();
    void showCompact();
    void enableCompact();

    Options m_options;
    widgets::RowsModel m_model;
    QStackedWidget* m_stack = nullptr;
    QWidget* m_gridPage = nullptr;
    QWidget* m_recordPage = nullptr;
    widgets::Grid* m_grid = nullptr;
    widgets::Grid* m_compact = nullptr;
    QWidget* m_record = nullptr;
    QList<Field> m_compactFields; // the compact layout's shown fields, in its order
    bool m_hasGridLayout = false;
    bool m_hasCompactLayout = false;
    bool m_compactHeldBack = false;
    bool m_saveOut = false;
    EditMode* m_edit = nullptr;
    bool m_selecting = false;
    bool m_adding = false;
    bool m_expectNew = false;
    QSet<QString> m_keysBefore;
    QString m_chosen;      // the grid's chosen row: what Delete acts on
    QString m_open;        // the row on the record page
    QString m_rowsFor;     // the record the rows were read for
    QString m_chosenInJob; // the job the chosen row belongs to
    QString m_landed;      // the added record the server holds already
    std::function<void(const QString& key)> m_holdNew;
};

} // namespace editing
