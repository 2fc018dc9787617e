/*
 * Builds two rows of controls once and from then on keeps them fitted to the bar's width. A layout
 * request or a resize reaches event(), which runs fitRows(); that measures the pieces, moves the
 * record's numbers and the filters between m_top, m_bottom and m_spill, and takes away or gives
 * back the buttons' words. m_numbersRow, m_filtersRow and m_compact hold the present arrangement
 * and must agree with the layouts, because the next pass subtracts and removes by them. Which
 * record buttons show is set through arrangeRecordButtons(), and one TapGuard, m_taps, answers for
 * the taps.
 */
#include "frame/headerbar.h"

#include "frame/cover.h"

#include "DatePicker/datepicker.h"
#include "frame/dateentry.h"
#include "widgets/datefield.h"
#include "widgets/theme.h"
#include "widgets/widedropdown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace frame {

using namespace widgets;

namespace {

// The accessible name starts out as the object name. A caller with a caption for the control has
// to set it after this call, or it would be overwritten here.
template <typename W> W* named(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setAccessibleName(QString::fromLatin1(name));
    return w;
}

// The caption is stored as the accessible name too, and not only for screen readers: fitRows()
// empties the text of a compact button, and both widthAs() and the return to words read the
// caption back from there. Changing the text alone would last only until the next such change.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const char* icon) {
    auto* b = named<QPushButton>(parent, name);
    b->setText(text);
    b->setAccessibleName(text);
    b->setIcon(theme::icon(QString::fromLatin1(icon)));
    b->setIconSize(QSize(20, 20));
    b->setMinimumHeight(theme::touchTarget);
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// With AdjustToContents the size hint follows the items, so filling a list can change what the row
// needs and lead to another fitting.
QComboBox* combo(QWidget* parent, const char* name) {
    auto* c = named<QComboBox>(parent, name);
    c->setMinimumHeight(theme::touchTarget);
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

} // namespace

HeaderBar::HeaderBar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("HeaderMc"));
    setAccessibleName(tr("Header"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QFrame#HeaderMc { background: %1; border-bottom: 1px solid %2; }")
                      .arg(theme::panel.name(), theme::border.name()));

    auto* rows = new QVBoxLayout(this);
    // fitRows() subtracts the left and right margins, 12 + 12, as a fixed 24. Change them
    // together.
    rows->setContentsMargins(12, 8, 12, 8);
    rows->setSpacing(8);

    // First row: logo, the open record's numbers, account status, mode and user.
    auto* top = new QHBoxLayout;
    top->setSpacing(12);
    contentlogoMc = named<QLabel>(this, "contentlogoMc");
    contentlogoMc->setFixedSize(130, 40);
    contentlogoMc->setScaledContents(false);
    contentlogoMc->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(contentlogoMc);
    // The open record's numbers and its customer's account, which move to the second row where the first
    // has no room for them beside the search and the user.
    m_numbers = new QWidget(this);
    m_numbers->setObjectName(QStringLiteral("recordNumbers"));
    auto* numbers = new QHBoxLayout(m_numbers);
    numbers->setContentsMargins(0, 0, 0, 0);
    numbers->setSpacing(12);
    // Each tuple holds the addresses of two member pointers, so the loop fills the members
    // themselves. The object names follow after the loop, as the labels have to exist first.
    for (auto [label, number, caption] :
         {std::tuple{&label_job, &jobNum, tr("Job")}, std::tuple{&label_stage, &stageNum, tr("Stage")},
          std::tuple{&label_var, &varNum, tr("Variation")}}) {
        *label = new QLabel(caption, m_numbers);
        *number = new QLabel(m_numbers);
        (*label)->setProperty("muted", true);
        (*number)->setFont(theme::font(theme::titlePx, QFont::DemiBold));
        (*number)->setTextFormat(Qt::PlainText);
        numbers->addWidget(*label);
        numbers->addWidget(*number);
    }
    label_job->setObjectName(QStringLiteral("label_job"));
    jobNum->setObjectName(QStringLiteral("jobNum"));
    label_stage->setObjectName(QStringLiteral("label_stage"));
    stageNum->setObjectName(QStringLiteral("stageNum"));
    label_var->setObjectName(QStringLiteral("label_var"));
    varNum->setObjectName(QStringLiteral("varNum"));
    cus_account = named<QLabel>(m_numbers, "cus_account");
    cus_account->setTextFormat(Qt::PlainText);
    cus_account->setStyleSheet(QStringLiteral("color: %1; font-weight: 600;").arg(theme::danger.name()));
    numbers->addWidget(cus_account);
    // The numbers are the second item, right after the logo; fitRows() puts them back at index 1
    // when they return to this row.
    top->addWidget(m_numbers);
    top->addStretch();
    sele = combo(this, "sele");
    top->addWidget(sele);
    searchField = named<QFrame>(this, "searchField");
    auto* search = new QHBoxLayout(searchField);
    search->setContentsMargins(0, 0, 0, 0);
    search->setSpacing(4);
    searchjob = named<QLineEdit>(searchField, "searchjob");
    searchjob->setPlaceholderText(tr("Search"));
    searchjob->setMinimumHeight(theme::touchTarget);
    searchjob->setMinimumWidth(100);
    search->addWidget(searchjob);
    searchBtn = named<QToolButton>(searchField, "searchBtn");
    searchBtn->setIcon(theme::icon(QStringLiteral("search")));
    searchBtn->setAccessibleName(tr("Search"));
    searchBtn->setMinimumSize(theme::touchTarget, theme::touchTarget);
    searchBtn->setIconSize(QSize(20, 20));
    search->addWidget(searchBtn);
    top->addWidget(searchField);
    noSearchF = named<QFrame>(this, "noSearchF");
    auto* noResult = new QHBoxLayout(noSearchF);
    noResult->setContentsMargins(0, 0, 0, 0);
    noResult->addWidget(new QLabel(tr("No job found"), noSearchF));
    noSBtn = button(noSearchF, "noSBtn", tr("OK"), "check");
    noResult->addWidget(noSBtn);
    noSearchF->hide();
    top->addWidget(noSearchF);

    photo_prog = named<QLabel>(this, "photo_prog");
    top->addWidget(photo_prog);
    synBase = named<QLabel>(this, "synBase");
    synBase->setPixmap(theme::icon(QStringLiteral("sync")).pixmap(22, 22));
    synBack = named<QLabel>(this, "synBack");
    top->addWidget(synBase);
    top->addWidget(synBack);
    mode = named<QFrame>(this, "mode");
    auto* modeLayout = new QHBoxLayout(mode);
    modeLayout->setContentsMargins(10, 4, 10, 4);
    modeVal = named<QLabel>(mode, "modeVal");
    modeVal->setTextFormat(Qt::PlainText);
    modeLayout->addWidget(modeVal);
    top->addWidget(mode);
    logoutPanel = named<QFrame>(this, "logoutPanel");
    auto* user = new QHBoxLayout(logoutPanel);
    user->setContentsMargins(0, 0, 0, 0);
    user->setSpacing(8);
    auto* userIcon = new QLabel(logoutPanel);
    userIcon->setPixmap(theme::icon(QStringLiteral("user")).pixmap(20, 20));
    user->addWidget(userIcon);
    loginName = named<QLabel>(logoutPanel, "loginName");
    loginName->setTextFormat(Qt::PlainText);
    loginName->setFont(theme::font(theme::textPx, QFont::DemiBold));
    user->addWidget(loginName);
    version = named<QLabel>(logoutPanel, "version");
    version->setProperty("muted", true);
    version->setText(QStringLiteral("V") + QStringLiteral(VARNOCK_VERSION_TEXT));
    // The version caption is kept for what it tells the client; the login panel shows it to the user.
    version->hide();
    user->addWidget(version);
    logoutBtn = button(logoutPanel, "logoutBtn", tr("Log out"), "logout");
    user->addWidget(logoutBtn);
    top->addWidget(logoutPanel);
    rows->addLayout(top);
    m_top = top;

    // Second row: list choice, filters and search on the left, record buttons on the right.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    InventoryCB = combo(this, "InventoryCB");
    // A tap or click gives the list choice the focus, but the Tab key passes it by.
    InventoryCB->setFocusPolicy(Qt::ClickFocus);
    bottom->addWidget(InventoryCB);
    // All the filters share one parent widget, so that fitRows() can move them as one piece and
    // lockJobFilters() can disable them with one call.
    auto* filters = new QWidget(this);
    filters->setObjectName(QStringLiteral("jobFilters"));
    auto* filterRow = new QHBoxLayout(filters);
    filterRow->setContentsMargins(0, 0, 0, 0);
    filterRow->setSpacing(8);
    filterByLabel = named<QLabel>(filters, "filterByLabel");
    filterByLabel->setText(tr("Filter by"));
    filterRow->addWidget(filterByLabel);
    FilterCB = combo(filters, "FilterCB");
    filterRow->addWidget(FilterCB);
    FilterTimeCB = combo(filters, "FilterTimeCB");
    filterRow->addWidget(FilterTimeCB);
    dateTxt = new widgets::DateField(QStringLiteral("dateTxt"), QStringLiteral("dPicker"), filters);
    dPicker = new frame::DateEntry(dateTxt);
    filterRow->addWidget(dateTxt);
    myGrpStaffCB = combo(filters, "myGrpStaffCB");
    filterRow->addWidget(myGrpStaffCB);
    todaysOnly = named<QCheckBox>(filters, "todaysOnly");
    todaysOnly->setText(tr("Today only"));
    filterRow->addWidget(todaysOnly);
    incompletedOnly = named<QCheckBox>(filters, "incompletedOnly");
    incompletedOnly->setText(tr("Incomplete only"));
    filterRow->addWidget(incompletedOnly);
    bottom->addWidget(filters);
    m_filters = filters;
    // The parent is the filter group and not the bar, so the cover lies over the filters alone and
    // moves with them when they change rows.
    hidejobsfilter = new Cover(filters, QColor(0xFF, 0xFF, 0xFF, 0x80));
    hidejobsfilter->setObjectName(QStringLiteral("hidejobsfilter"));
    hidejobsfilter->setAccessibleName(tr("Job filters locked"));
    hidejobsfilter->setToolTip(tr("The job filters are set by your company"));

    jobtotal = named<QLabel>(this, "jobtotal");
    jobtotal->setProperty("muted", true);
    bottom->addWidget(jobtotal);
    bottom->addStretch();

    reportTypeCB = combo(this, "reportTypeCB");
    bottom->addWidget(reportTypeCB);
    printbtn_pdf = button(this, "printbtn_pdf", tr("PDF"), "document");
    printbtn_html = button(this, "printbtn_html", tr("HTML"), "code");
    bottom->addWidget(printbtn_pdf);
    bottom->addWidget(printbtn_html);
    open_Job = button(this, "open_Job", tr("Open job"), "right");
    bottom->addWidget(open_Job);

    m_recordRow = new QHBoxLayout;
    m_recordRow->setSpacing(8);
    listView = button(this, "listView", tr("List"), "list");
    viewBtn = button(this, "viewBtn", tr("View"), "right");
    addBtn = button(this, "addBtn", tr("Add"), "add");
    deleteBtn = button(this, "deleteBtn", tr("Delete"), "delete");
    saveBtn = button(this, "saveBtn", tr("Save"), "save");
    theme::setPrimary(saveBtn);
    saveBtn->setIcon(theme::icon(QStringLiteral("save"), theme::accentText));
    cancelBtn = button(this, "cancelBtn", tr("Cancel"), "cancel");
    refreshBtn = button(this, "refreshBtn", tr("Refresh"), "refresh");
    m_recordButtons = {listView, viewBtn, addBtn, deleteBtn, saveBtn, cancelBtn, refreshBtn};
    for (QPushButton* b : m_recordButtons)
        m_recordRow->addWidget(b);
    m_taps = new TapGuard(this);
    // Until setSaveUnderWay() has supplied a function, the empty std::function tests false and
    // nothing is refused here. List, Cancel and Refresh are left out of the refusal, so a running
    // Save does not hold them back.
    m_taps->setRefusal([this](const QWidget* control) {
        return m_saveUnderWay && m_saveUnderWay() &&
               (control == saveBtn || control == addBtn || control == deleteBtn || control == viewBtn);
    });
    bottom->addLayout(m_recordRow);
    rows->addLayout(bottom);
    m_bottom = bottom;
    // The filters' own row, for a window too narrow to hold them beside the record buttons.
    m_spill = new QHBoxLayout;
    m_spill->setSpacing(12);
    rows->addLayout(m_spill);
    // These must name the rows the two pieces were really added to above, since the first fitting
    // takes their widths out of those rows' size hints.
    m_numbersRow = top;
    m_filtersRow = bottom;
    // Only these second-row buttons ever lose their words. Log out and the OK of the search
    // message are not in the list and keep theirs. The tip set below still tells what a button
    // does when it shows its icon alone.
    m_wordButtons = {printbtn_pdf, printbtn_html, open_Job};
    m_wordButtons += m_recordButtons;
    for (QPushButton* b : m_wordButtons) {
        b->setToolTip(b->text());
        m_taps->watch(b);
    }
    m_taps->watch(reportTypeCB);
    // "No job found" comes up beside the search the finger has just tapped.
    m_taps->watch(noSBtn);
    widgets::widenDropDowns(this, {QStringLiteral("reportTypeCB")});
}

// A layout request comes when a control is shown, hidden or changes its size hint, a resize when
// the bar's width changes; either can alter which arrangement fits. The base class handles the
// event first, and its answer is what is returned.
bool HeaderBar::event(QEvent* event) {
    const bool handled = QFrame::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize)
        fitRows();
    return handled;
}

// Measuring on a twin gives both widths without touching the text of the button on screen. The
// twin is made at the first call, stays hidden and is in no layout, so it takes no room. Its icon
// size has to match the one set in button().
int HeaderBar::widthAs(const QPushButton* b, bool words) {
    if (!m_measure) {
        m_measure = new QPushButton(this);
        m_measure->setIconSize(QSize(20, 20));
        m_measure->hide();
    }
    m_measure->setIcon(b->icon());
    m_measure->setText(words ? b->accessibleName() : QString());
    m_measure->setMinimumHeight(b->minimumHeight());
    return m_measure->sizeHint().width();
}

// Works out the arrangement from nothing but widths, and only then changes what differs from the
// present one. Because each pass starts again from the widest arrangement, a window that grows
// gets its words and rows back by the same path.
void HeaderBar::fitRows() {
    // m_bottom is null until the constructor has built the second row, and events may arrive
    // before that. m_fitting stops a second pass from starting inside this one, as the layout
    // changes below can themselves resize the bar's contents.
    if (!m_bottom || m_fitting)
        return;
    m_fitting = true;
    // What each row needs whichever way its pieces show now: each piece that may move is counted on the
    // row it would stand in, each button with or without its words.
    const int room = contentsRect().width() - 24;
    // isVisibleTo(this) asks whether the piece would show once the bar does, so the result is also
    // right while the bar itself is hidden. A hidden piece counts as 0, without its spacing.
    const auto shownWidth = [this](QWidget* w, int spacing) {
        return w->isVisibleTo(this) ? w->sizeHint().width() + spacing : 0;
    };
    const int numbers = shownWidth(m_numbers, m_top->spacing());
    const int filters = shownWidth(m_filters, m_bottom->spacing());
    // The row's hint already includes the numbers when they stand there, so they are taken out to
    // get the same rest in either case. With room for 976, a rest of 700 and numbers of 300 make
    // 1000, and the numbers leave the first row.
    const int topRest = m_top->sizeHint().width() - (m_numbersRow == m_top ? numbers : 0);
    int second = m_bottom->sizeHint().width() - (m_numbersRow == m_bottom ? numbers : 0) -
                 (m_filtersRow == m_bottom ? filters : 0);
    int words = 0;
    int icons = 0;
    for (const QPushButton* b : std::as_const(m_wordButtons)) {
        if (!b->isVisibleTo(this))
            continue;
        // Takes out the width the button has now, words or not. After the loop, second holds the
        // row's other controls and the gaps, to which either total, words or icons, can be added.
        second -= b->sizeHint().width();
        words += widthAs(b, true);
        icons += widthAs(b, false);
    }
    // The numbers leave the first row where it has no room for them; on the second row, the buttons give up
    // their words first, then the filters and then the numbers take the row below.
    QHBoxLayout* numbersRow = topRest + numbers > room ? m_bottom : m_top;
    QHBoxLayout* filtersRow = m_bottom;
    second += filters + (numbersRow == m_bottom ? numbers : 0);
    // Tested with the icon widths, because the words are given up before a piece moves. Hidden
    // filters have a width of 0 and stay, as moving them would gain nothing.
    if (second + icons > room && filters > 0) {
        filtersRow = m_spill;
        second -= filters;
    }
    if (second + icons > room && numbersRow == m_bottom) {
        numbersRow = m_spill;
        second -= numbers;
    }
    // Decided last, so that a move can give the words back. Take room 976, a rest of 300, words
    // 600 and icons 250. Filters of 400 stay, as 700 + 250 fits, and the buttons turn compact, as
    // 700 + 600 does not. Filters of 500 leave, as 800 + 250 is too wide, and then 300 + 600 fits
    // with words.
    const bool compact = second + words > room;
    const bool moved = numbersRow != m_numbersRow || filtersRow != m_filtersRow || compact != m_compact;
    if (numbersRow != m_numbersRow) {
        m_numbersRow->removeWidget(m_numbers);
        m_numbersRow = numbersRow;
        // Index 0 puts the numbers before the list choice on the second row and before the filters
        // on the third.
        numbersRow->insertWidget(numbersRow == m_top ? 1 : 0, m_numbers, 0, Qt::AlignLeft);
    }
    if (filtersRow != m_filtersRow) {
        m_filtersRow->removeWidget(m_filters);
        m_filtersRow = filtersRow;
        // Back on the second row, the filters' place is looked up from the list choice, as the
        // numbers may stand before it and shift the indexes.
        if (filtersRow == m_spill)
            m_spill->addWidget(m_filters, 0, Qt::AlignLeft);
        else
            m_bottom->insertWidget(m_bottom->indexOf(InventoryCB) + 1, m_filters);
    }
    if (compact != m_compact) {
        m_compact = compact;
        for (QPushButton* b : std::as_const(m_wordButtons))
            b->setText(compact ? QString() : b->accessibleName());
    }
    // The rows take their new widths now, not at the next pass of the event loop.
    layout()->activate();
    m_fitting = false;
    // The window gives the bar the height of the rows it holds now. This may run while the window lays
    // the bar out, which would not hear of a change made meanwhile: it is told once that has ended.
    if (moved)
        QMetaObject::invokeMethod(
            this, [this] { updateGeometry(); }, Qt::QueuedConnection);
}

bool HeaderBar::takesTap(const QWidget* control) const {
    return m_taps->takesTap(control);
}

// Every button of the set is taken out and put back, the hidden ones last, so none drops out of
// the row. Given Save and Cancel, the row becomes Save, Cancel, List, View, Add, Delete, Refresh,
// with the last five hidden and taking no width. Pass only buttons of the set: another one would
// join the row without its visibility being set.
void HeaderBar::arrangeRecordButtons(const QList<QPushButton*>& shownInOrder) {
    for (QPushButton* b : m_recordButtons) {
        m_recordRow->removeWidget(b);
        b->setVisible(shownInOrder.contains(b));
    }
    for (QPushButton* b : shownInOrder)
        m_recordRow->addWidget(b);
    for (QPushButton* b : m_recordButtons) {
        if (!shownInOrder.contains(b))
            m_recordRow->addWidget(b);
    }
}

// Unlocking enables the group, but a filter that was disabled on its own stays disabled, as Qt
// keeps that state apart from the parent's.
void HeaderBar::lockJobFilters(bool locked) {
    // Disabled, the filters also keep the keyboard out; the cover shows why they do not answer.
    m_filters->setEnabled(!locked);
    hidejobsfilter->setVisible(locked);
}

// Changes the look only; the control still takes input unless it is disabled elsewhere. The widget
// owns its effect and deletes the old one when another or null is set, so repeated calls do not
// pile up.
void HeaderBar::setHalfOpacity(QWidget* control, bool half) {
    if (!half) {
        control->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(control);
    effect->setOpacity(0.5);
    control->setGraphicsEffect(effect);
}

void HeaderBar::setMode(const QString& text) {
    modeVal->setText(text);
    // The comparison is exact and case-sensitive: any other text, an empty or translated one
    // included, gets the second pair of colours.
    const bool online = text == u"Online";
    mode->setStyleSheet(QStringLiteral("QFrame#mode { background: %1; border-radius: 14px; } QLabel { color: %2; "
                                       "font-weight: 600; }")
                            .arg(online ? QStringLiteral("#E3F3E8") : QStringLiteral("#FDF0DC"),
                                 online ? theme::success.name() : QStringLiteral("#7A4A00")));
}

} // namespace frame
