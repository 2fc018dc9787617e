#pragma once

#include "frame/tapguard.h"

#include <QFrame>

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace widgets {
class DateField;
}
namespace frame {

class DateEntry;

// The bar over every screen after login: list choice and filters, job search, record buttons,
// reports, mode and the logged-in user. It lays its controls out; what they do is wired elsewhere.
class HeaderBar : public QFrame {
    Q_OBJECT
public:
    explicit HeaderBar(QWidget* parent);

    // Milliseconds of a steady clock: when a record button appeared, and when it is tapped.
    using TapClock = core::TapClock;
    // A button shown, or moved, less than this long ago takes no tap: the second half of a double tap
    // on Save would otherwise land on the Add, Delete or print button that took Save's place.
    static constexpr qint64 settleMs = TapGuard::settleMs;

    // List choice and filters.
    QComboBox* InventoryCB = nullptr;
    QLabel* filterByLabel = nullptr;
    QComboBox* FilterCB = nullptr;
    QComboBox* FilterTimeCB = nullptr;
    widgets::DateField* dateTxt = nullptr; // the date of the date filter, with its calendar button dPicker
    frame::DateEntry* dPicker = nullptr;
    QComboBox* myGrpStaffCB = nullptr;
    QCheckBox* todaysOnly = nullptr;
    QCheckBox* incompletedOnly = nullptr;
    QWidget* hidejobsfilter = nullptr; // lies over the job filters while the company locks them
    // Job search.
    QComboBox* sele = nullptr;
    QFrame* searchField = nullptr;
    QLineEdit* searchjob = nullptr;
    QToolButton* searchBtn = nullptr;
    QFrame* noSearchF = nullptr;
    QPushButton* noSBtn = nullptr;
    // Record buttons.
    QPushButton* viewBtn = nullptr;
    QPushButton* addBtn = nullptr;
    QPushButton* deleteBtn = nullptr;
    QPushButton* saveBtn = nullptr;
    QPushButton* cancelBtn = nullptr;
    QPushButton* refreshBtn = nullptr;
    QPushButton* listView = nullptr;
    QPushButton* open_Job = nullptr;
    // Reports.
    QPushButton* printbtn_pdf = nullptr;
    QPushButton* printbtn_html = nullptr;
    QComboBox* reportTypeCB = nullptr;
    // Texts.
    QLabel* jobtotal = nullptr;
    QLabel* cus_account = nullptr;
    QLabel* photo_prog = nullptr;
    QLabel* label_job = nullptr;
    QLabel* jobNum = nullptr;
    QLabel* label_stage = nullptr;
    QLabel* stageNum = nullptr;
    QLabel* label_var = nullptr;
    QLabel* varNum = nullptr;
    // Mode, user, logo and synchronisation marks.
    QFrame* mode = nullptr;
    QLabel* modeVal = nullptr;
    QFrame* logoutPanel = nullptr;
    QLabel* loginName = nullptr;
    QPushButton* logoutBtn = nullptr;
    QLabel* version = nullptr;
    QLabel* contentlogoMc = nullptr;
    QLabel* synBase = nullptr;
    QLabel* synBack = nullptr;

    // Shows the record buttons given, left to right in that order, and hides the others of the set.
    void arrangeRecordButtons(const QList<QPushButton*>& shownInOrder);
    // The clock the buttons' settling is measured by.
    void setTapClock(TapClock clock) { m_taps->setClock(std::move(clock)); }
    // Whether a Save is under way: while it is, Save, Add, Delete and View take no tap. Asked at
    // each tap, so that no end of a Save can be missed and leave the buttons dead.
    void setSaveUnderWay(std::function<bool()> underWay) { m_saveUnderWay = std::move(underWay); }
    // Whether a tap on this button (or the report choice) reaches it now.
    bool takesTap(const QWidget* control) const;
    // Half opacity marks List and Refresh as out of use while a record is being edited.
    static void setHalfOpacity(QWidget* control, bool half);

    void setMode(const QString& text);
    // The company may fix the job filters: then they take neither the pointer nor the keyboard.
    void lockJobFilters(bool locked);

protected:
    bool event(QEvent* event) override;

private:
    // Keeps every control of the rows whole on a narrow window: the record's numbers move from the first
    // row to the second where the first has no room for them; on the second the buttons show their icons
    // alone (their words stay their accessible names and tips), and then the filters, and then the
    // numbers, take a third row.
    void fitRows();
    // A button's width with or without its words, measured on a hidden twin.
    int widthAs(const QPushButton* b, bool words);

    QHBoxLayout* m_top = nullptr;
    QHBoxLayout* m_bottom = nullptr;
    QHBoxLayout* m_spill = nullptr;
    QWidget* m_numbers = nullptr;
    QList<QPushButton*> m_wordButtons;
    bool m_compact = false;
    QHBoxLayout* m_numbersRow = nullptr; // the row the record's numbers stand in now
    QHBoxLayout* m_filtersRow = nullptr;
    bool m_fitting = false;
    QPushButton* m_measure = nullptr;
    QWidget* m_filters = nullptr;
    QHBoxLayout* m_recordRow = nullptr;
    QList<QPushButton*> m_recordButtons;
    TapGuard* m_taps = nullptr;
    std::function<bool()> m_saveUnderWay;
};

} // namespace frame
