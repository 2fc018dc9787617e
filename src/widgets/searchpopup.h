#pragma once

#include "core/row.h"
#include "widgets/rowsmodel.h"

#include <QFrame>
#include <QList>
#include <QPair>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {

class Grid;

// One entry of a choice list: what the user reads and the value it stands for.
struct Choice {
    QString label;
    QString value;
};

// A search layout's name and the row field its column shows ("Company" shows Company).
using LayoutField = QPair<QString, QString>;

// The names of the customer, site and supplier search layout, and of the product search layout.
const QList<LayoutField>& customerSearchFields();
const QList<LayoutField>& productSearchFields();

// The grid columns a search layout asks for: one per layout row whose name (the Column text before the
// first " -") is one of the fields, in the file's order. A column shows only when its Visibility is
// exactly "True"; its caption is the text after the first " -" up to the next one, when not empty,
// else the name. Position is not used: the file's order rules.
QList<Column> searchLayoutColumns(const core::Rows& layoutRows, const QList<LayoutField>& fields);

// The search pop-up of the record tabs: a panel with a search text, the column to search in, a
// "contains" tick, search, show-all, choose and close buttons and a grid of results. It finds nothing
// itself: its user runs the search it asks for and hands back the rows.
//
//   SearchPopup::Options o;               // customer search: controls named as the screen names them
//   o.name = "bgSearch"; o.chooseName = "cuSelect"; o.upArrowName = "upArrow_cus"; ...
//   o.columns = {{"Company", "orgname"}, ...}; o.defaultColumn = 1; o.fields = customerSearchFields();
//   auto* popup = new SearchPopup(searchCover, o);   // it stays centred in its parent
//   connect(popup, &SearchPopup::searchRequested, ...);  // read popup->text(), column(), contains()
//   connect(popup, &SearchPopup::chosen, ...);           // the chosen result row
//   popup->open(id); ... popup->setRows(rows);
//
// Nothing waits: opening shows the panel and returns; each button is a signal.
class SearchPopup : public QFrame {
    Q_OBJECT
public:
    struct Options {
        QString name;                                      // the panel's objectName: "bgSearch", "searchP"
        QString title;                                     // the heading, such as "Customer search"
        QString inputName = QStringLiteral("searchInput"); // empty: no search text (the maintenance search)
        QString columnName = QStringLiteral("cId");        // the column combo; empty: none
        QList<Choice> columns;                             // the columns one may search in
        int defaultColumn = 0;                             // chosen at each opening
        QString containsName = QStringLiteral("check");    // the contains tick; empty: none
        bool containsTicked = true;                        // its state when the pop-up is built
        QString searchName = QStringLiteral("custSearch"); // empty: no search button
        QString showAllName = QStringLiteral("searchAll"); // empty: no show-all button
        QString chooseName = QStringLiteral("cuSelect");
        QString closeName = QStringLiteral("closeSearch");
        QString gridName = QStringLiteral("searchDataGrid");
        QString upArrowName;
        QString downArrowName;
        int arrowsAbove = 8;       // the arrows show for more rows than this
        bool keysAnywhere = false; // Enter or Tab anywhere in the panel searches, not only in the text
        QList<LayoutField> fields; // the columns shown until a search layout is applied
    };

    SearchPopup(QWidget* parent, Options options);

    // The controls, for their users' own wiring; null where the options leave one out.
    QLineEdit* input = nullptr;
    QComboBox* columnCombo = nullptr;
    QCheckBox* containsCheck = nullptr;
    QPushButton* searchButton = nullptr;
    QPushButton* showAllButton = nullptr;
    QPushButton* chooseButton = nullptr;
    QPushButton* closeButton = nullptr;
    Grid* grid = nullptr;

    // A further filter in the row above the grid (the product searches' type and category).
    QComboBox* addFilterCombo(const QString& name, const QString& label, const QList<Choice>& choices);
    QCheckBox* addFilterCheck(const QString& name, const QString& label);

    // Puts the text in the search field and the column back to its default, and shows the panel. The
    // grid keeps its rows until the next setRows or clearRows.
    void open(const QString& text);
    QString text() const;
    QString column() const; // the value of the column chosen; "" without a column combo
    bool contains() const;

    // The results, in their order; the first is selected.
    void setRows(const core::Rows& rows);
    void clearRows();
    const core::Rows& rows() const { return m_model.rows(); }
    // The selected result; null when none is.
    const core::Row* selectedRow() const;
    // The columns of a search layout; the rows stay.
    void setColumns(QList<Column> columns);

Q_SIGNALS:
    // The search button, or Enter or Tab in the search text.
    void searchRequested();
    void showAllRequested();
    // The user chose a column to search in: its value.
    void columnChanged(const QString& column);
    // A double click on a result or the choose button, with a result selected.
    void chosen(const core::Row& row);
    void closeRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button(const QString& name, const QString& text, const char* icon);
    void choose(const QString& key);
    void placeInParent();

    Options m_options;
    RowsModel m_model;
    QHBoxLayout* m_filters = nullptr;
};

} // namespace widgets
