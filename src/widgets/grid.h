#pragma once

#include "widgets/rowsmodel.h"

#include <QTimer>
#include <QWidget>

class QTableView;
class QToolButton;

namespace widgets {

// A list on screen: a table over a RowsView, with a pair of arrow buttons that scroll it by a fixed
// step for a finger, and press-and-hold (a second) that opens a row as a double click does.
class Grid : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString name;          // the grid's objectName, such as "EqDg"
        QString upArrowName;   // "upArrowEQ"; empty for a grid without arrows
        QString downArrowName; // "downArrowEQ"
        int step = 160;        // pixels an arrow scrolls
        int arrowsAbove = -1;  // the arrows show when more rows than this are shown; -1: always
        int holdMs = 1000;
        bool sortable = true;
        bool compact = false; // smaller text for the compact lists beside a record
    };

    Grid(QWidget* parent, RowsModel* model, Options options);

    QTableView* table() const { return m_table; }
    RowsView* view() const { return m_view; }
    QToolButton* upArrow() const { return m_up; }
    QToolButton* downArrow() const { return m_down; }

    QString currentKey() const;
    // Selects the row of that key and brings it into sight; false when the list has no such row.
    bool selectKey(const QString& key);
    void clearSelection();
    void upDatagrid();
    void downDatagrid();
    // Shows or hides the arrows by the number of rows shown.
    void checkScroll();
    // Each column as wide as its header and every value it shows, and at least its layout's width.
    void fitColumns();

Q_SIGNALS:
    // A row was selected, by a press, the keyboard or selectKey; key names it.
    void rowSelected(const QString& key);
    // A double click, a press held a second, or Enter.
    void rowOpened(const QString& key);
    void sortRequested(int column, Qt::SortOrder order);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_table = nullptr;
    RowsView* m_view = nullptr;
    QToolButton* m_up = nullptr;
    QToolButton* m_down = nullptr;
    Options m_options;
    QTimer m_hold;
    QString m_heldKey;
};

} // namespace widgets
