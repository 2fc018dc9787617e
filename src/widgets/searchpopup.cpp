/*
 * Builds a pop-up that collects a search, lists its results in a grid and hands over the row the
 * user picks. It does no searching itself: it signals a request, the owner reads the text, column
 * and tick from it, and passes the results to setRows. A double click or the Select button then
 * ends in choose, which emits the row. Controls whose option has no name are not built, so code
 * that uses them later checks for null first. The functions at the top turn a server layout into
 * grid columns.
 */
#include "widgets/searchpopup.h"

#include "widgets/grid.h"
#include "widgets/theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace widgets {

// Each pair is the name a layout uses and the row field it stands for, so "Surname" reads
// LastName. The order here is also the order of the default columns, and the names serve as their
// captions.
const QList<LayoutField>& customerSearchFields() {
    static const QList<LayoutField> fields{
        {QStringLiteral("Customer ID"), QStringLiteral("CustId")},
        {QStringLiteral("Company"), QStringLiteral("Company")},
        {QStringLiteral("Surname"), QStringLiteral("LastName")},
        {QStringLiteral("Address"), QStringLiteral("Address")},
        {QStringLiteral("Suburb"), QStringLiteral("Suburb")},
        {QStringLiteral("City"), QStringLiteral("City")},
        {QStringLiteral("Work Phone"), QStringLiteral("WorkPhone")},
        {QStringLiteral("Home Phone"), QStringLiteral("HomePhone")},
        {QStringLiteral("Department"), QStringLiteral("Department")},
    };
    return fields;
}

const QList<LayoutField>& productSearchFields() {
    static const QList<LayoutField> fields{
        {QStringLiteral("Product"), QStringLiteral("Product")},
        {QStringLiteral("Manufacturer"), QStringLiteral("Manufacturer")},
        {QStringLiteral("Supplier"), QStringLiteral("Supplier")},
        {QStringLiteral("Model"), QStringLiteral("Model")},
        {QStringLiteral("Description"), QStringLiteral("Description")},
        {QStringLiteral("Type"), QStringLiteral("Type")},
    };
    return fields;
}

namespace {

// The space is part of the separator, so a hyphen inside a word does not split a name.
const QString dash = QStringLiteral(" -");

QString fieldOf(const QString& name, const QList<LayoutField>& fields) {
    for (const auto& [layoutName, field] : fields) {
        if (layoutName == name)
            return field;
    }
    return {};
}

QList<Column> defaultColumns(const QList<LayoutField>& fields) {
    QList<Column> columns;
    for (const auto& [name, field] : fields)
        columns.append({field, name});
    return columns;
}

// Rows of one result are told apart by their whole content: two identical rows choose the same.
QString keyOfRow(const core::Row& row) {
    // The control character keeps apart rows that a plain join would merge, such as the values
    // "ab", "c" and "a", "bc".
    return row.values().join(QChar(0x1f));
}

} // namespace

// Columns come out in the order of the layout's rows. A row whose name is not in fields is
// skipped, so a layout can neither add an unknown field nor stop the rest from being read.
QList<Column> searchLayoutColumns(const core::Rows& layoutRows, const QList<LayoutField>& fields) {
    QList<Column> columns;
    for (const core::Row& row : layoutRows) {
        const QString text = row.value(u"Column");
        const qsizetype first = text.indexOf(dash);
        const QString name = first < 0 ? text : text.left(first);
        const QString field = fieldOf(name, fields);
        if (field.isEmpty())
            continue;
        QString caption;
        // For "Surname -Family name -x" first is 7, from is 9 and next is 20, so the caption is
        // "Family name" and anything after the second separator is dropped. A text without a
        // separator is all name, and an empty caption falls back to the name.
        if (first >= 0) {
            const qsizetype from = first + dash.size();
            const qsizetype next = text.indexOf(dash, from);
            caption = next < 0 ? text.mid(from) : text.mid(from, next - from);
        }
        Column column{field, caption.isEmpty() ? name : caption};
        // Only the exact text "True" shows the column. Otherwise it still enters the model, marked
        // not visible.
        column.visible = row.value(u"Visibility") == QStringLiteral("True");
        columns.append(column);
    }
    return columns;
}

SearchPopup::SearchPopup(QWidget* parent, Options options) : QFrame(parent), m_options(std::move(options)) {
    setObjectName(m_options.name);
    setAccessibleName(m_options.title.isEmpty() ? m_options.name : m_options.title);
    setProperty("panel", true);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(theme::spacing);
    if (!m_options.title.isEmpty()) {
        auto* title = new QLabel(m_options.title, this);
        title->setObjectName(m_options.name + QStringLiteral("Title"));
        title->setTextFormat(Qt::PlainText);
        title->setProperty("title", true);
        layout->addWidget(title);
    }

    auto* searchRow = new QHBoxLayout;
    searchRow->setSpacing(theme::spacing);
    if (!m_options.inputName.isEmpty()) {
        input = new QLineEdit(this);
        input->setObjectName(m_options.inputName);
        input->setAccessibleName(tr("Search text"));
        input->setPlaceholderText(tr("Search"));
        input->setMinimumHeight(theme::touchTarget);
        input->installEventFilter(this);
        searchRow->addWidget(input, 2);
    }
    if (!m_options.columnName.isEmpty()) {
        columnCombo = new QComboBox(this);
        columnCombo->setObjectName(m_options.columnName);
        columnCombo->setAccessibleName(tr("Search in"));
        columnCombo->setMinimumHeight(theme::touchTarget);
        for (const Choice& c : m_options.columns)
            columnCombo->addItem(c.label, c.value);
        columnCombo->setCurrentIndex(m_options.defaultColumn);
        // The activated signal comes only from a choice by the user, so open can put the combo
        // back to its default without announcing a column change.
        connect(columnCombo, &QComboBox::activated, this,
                [this](int index) { Q_EMIT columnChanged(columnCombo->itemData(index).toString()); });
        searchRow->addWidget(columnCombo, 1);
    }
    if (!m_options.containsName.isEmpty()) {
        containsCheck = new QCheckBox(tr("Contains"), this);
        containsCheck->setObjectName(m_options.containsName);
        containsCheck->setAccessibleName(tr("Contains"));
        containsCheck->setChecked(m_options.containsTicked);
        containsCheck->setMinimumHeight(theme::touchTarget);
        searchRow->addWidget(containsCheck);
    }
    if (!m_options.searchName.isEmpty()) {
        searchButton = button(m_options.searchName, tr("Search"), "search");
        theme::setPrimary(searchButton);
        connect(searchButton, &QPushButton::clicked, this, &SearchPopup::searchRequested);
        searchRow->addWidget(searchButton);
    }
    if (!m_options.showAllName.isEmpty()) {
        showAllButton = button(m_options.showAllName, tr("Show all"), "list");
        connect(showAllButton, &QPushButton::clicked, this, &SearchPopup::showAllRequested);
        searchRow->addWidget(showAllButton);
    }
    // An unused row was never added to a parent layout, so nothing else would free it.
    if (searchRow->count() > 0)
        layout->addLayout(searchRow);
    else
        delete searchRow;

    // Stays empty until the owner adds filters, which then stand between the search row and the
    // results.
    m_filters = new QHBoxLayout;
    m_filters->setSpacing(theme::spacing);
    layout->addLayout(m_filters);

    // The key function is set before any rows arrive, because the grid selects and opens rows by
    // key alone.
    m_model.setKeyOf(keyOfRow);
    m_model.setColumns(defaultColumns(m_options.fields));
    Grid::Options gridOptions;
    gridOptions.name = m_options.gridName;
    gridOptions.upArrowName = m_options.upArrowName;
    gridOptions.downArrowName = m_options.downArrowName;
    gridOptions.arrowsAbove = m_options.arrowsAbove;
    gridOptions.sortable = false; // the results keep the order the search gave them
    grid = new Grid(this, &m_model, gridOptions);
    layout->addWidget(grid, 1);
    connect(grid, &Grid::rowOpened, this, [this](const QString& key) { choose(key); });

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(theme::spacing);
    buttons->addStretch(1);
    closeButton = button(m_options.closeName, tr("Close"), "cancel");
    chooseButton = button(m_options.chooseName, tr("Select"), "check");
    theme::setPrimary(chooseButton);
    connect(closeButton, &QPushButton::clicked, this, &SearchPopup::closeRequested);
    connect(chooseButton, &QPushButton::clicked, this, [this] { choose(grid->currentKey()); });
    buttons->addWidget(closeButton);
    buttons->addWidget(chooseButton);
    layout->addLayout(buttons);

    if (m_options.keysAnywhere) {
        // This runs after the controls above are built, since it reaches only children that exist
        // by now. The table is left out so that Enter there still opens a row. Installing the
        // filter again on the input does not make it run twice.
        for (QWidget* child : findChildren<QWidget*>()) {
            if (child != grid->table())
                child->installEventFilter(this);
        }
    }
    if (parent) {
        // The parent is watched for its resizes, which move and size the pop-up with it.
        parent->installEventFilter(this);
        placeInParent();
    }
}

QPushButton* SearchPopup::button(const QString& name, const QString& text, const char* icon) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAccessibleName(text);
    b->setIcon(theme::icon(QString::fromLatin1(icon)));
    b->setMinimumHeight(theme::touchTarget);
    return b;
}

// The pop-up only places and owns the combo; no signal is connected here, so the caller uses the
// returned pointer to read or follow it.
QComboBox* SearchPopup::addFilterCombo(const QString& name, const QString& label, const QList<Choice>& choices) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(name);
    combo->setAccessibleName(label);
    combo->setMinimumHeight(theme::touchTarget);
    for (const Choice& c : choices)
        combo->addItem(c.label, c.value);
    m_filters->addWidget(combo, 1);
    // The constructor's pass over the children is over by the time a filter is added, so the key
    // handling is installed here.
    if (m_options.keysAnywhere)
        combo->installEventFilter(this);
    return combo;
}

QCheckBox* SearchPopup::addFilterCheck(const QString& name, const QString& label) {
    auto* check = new QCheckBox(label, this);
    check->setObjectName(name);
    check->setAccessibleName(label);
    check->setMinimumHeight(theme::touchTarget);
    m_filters->addWidget(check);
    if (m_options.keysAnywhere)
        check->installEventFilter(this);
    return check;
}

// Sets the text and the default column, but leaves the Contains tick, the added filters and the
// earlier results as they were, and starts no search. Callers that want an empty list call
// clearRows themselves.
void SearchPopup::open(const QString& text) {
    if (input)
        input->setText(text);
    if (columnCombo)
        columnCombo->setCurrentIndex(m_options.defaultColumn);
    placeInParent();
    show();
    // The pop-up is a child of the window it covers, so it must be lifted over its siblings.
    raise();
    if (input)
        input->setFocus(Qt::OtherFocusReason);
}

QString SearchPopup::text() const {
    return input ? input->text() : QString();
}

QString SearchPopup::column() const {
    return columnCombo ? columnCombo->currentData().toString() : QString();
}

bool SearchPopup::contains() const {
    return containsCheck && containsCheck->isChecked();
}

// The rows go in first, since the arrows, the selection and the column widths all depend on them.
// Selecting the first result lets Select take it at once; an empty result selects nothing.
void SearchPopup::setRows(const core::Rows& rows) {
    m_model.setRows(rows);
    grid->checkScroll();
    if (!rows.isEmpty())
        grid->selectKey(grid->view()->keyAt(0));
    grid->fitColumns();
}

void SearchPopup::clearRows() {
    m_model.setRows({});
}

// The result points into the model, so it holds only until the next setRows or clearRows; null
// means no selection.
const core::Row* SearchPopup::selectedRow() const {
    const QString key = grid->currentKey();
    return key.isEmpty() ? nullptr : m_model.find(key);
}

void SearchPopup::setColumns(QList<Column> columns) {
    // Changing the columns resets the model, which drops the selection. The key is made from the
    // row's values, not its columns, so it still finds the same row afterwards.
    const QString selected = grid->currentKey();
    m_model.setColumns(std::move(columns));
    if (!selected.isEmpty())
        grid->selectKey(selected);
    grid->fitColumns();
}

void SearchPopup::choose(const QString& key) {
    // With no result selected there is nothing to take; the pop-up stays as it is.
    if (const core::Row* row = key.isEmpty() ? nullptr : m_model.find(key))
        Q_EMIT chosen(*row);
}

void SearchPopup::placeInParent() {
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    // Leaves at least 16 pixels on each side and grows to 960 by 640 at most. A parent of 1280 by
    // 720 gives the full size at 160, 40; one of 800 by 600 gives 768 by 568 at 16, 16.
    const QSize room = parent->size() - QSize(32, 32);
    const QSize size(qMin(room.width(), 960), qMin(room.height(), 640));
    setGeometry(QRect(QPoint((parent->width() - size.width()) / 2, (parent->height() - size.height()) / 2), size));
}

bool SearchPopup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        placeInParent();
    // Keys count in the input, or with keysAnywhere in every watched child. The parent is excluded
    // because it is watched only for its size.
    if (event->type() == QEvent::KeyPress &&
        (watched == input || (m_options.keysAnywhere && watched != parentWidget()))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Tab searches as Enter does and is swallowed, so it does not move the focus on. Shift+Tab
        // arrives as a different key and still moves back.
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) {
            Q_EMIT searchRequested();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace widgets
