#pragma once

#include "core/row.h"
#include "jobrecord/textstamp.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace state {
struct Session;
}
namespace core {
class Clock;
}
namespace widgets {
class Form;
class Grid;
class RowsModel;
} // namespace widgets

namespace jobrecord {

// The record pages of one equipment item: its identity (page 1), service data and counters (2), texts
// and history (3), its checklist (4), its signature (5) and the maintenance search that fills a new
// item (6). Widgets only, each field declared once; the tab decides what they do.
class EquipmentForm : public QWidget {
    Q_OBJECT
public:
    enum Page { Identity, Service, Texts, Checklist, Signature, Maintenance };

    EquipmentForm(QWidget* parent, const state::Session& session, const core::Clock& clock);

    QList<QPushButton*> pageButtons; // d1 to d6
    QWidget* pageBar = nullptr;      // the row that holds them
    widgets::Form* detail1 = nullptr;
    widgets::Form* detail2 = nullptr;
    widgets::Form* detail3 = nullptr;
    QWidget* detail4 = nullptr;   // the item's checklist is placed here
    QWidget* equip_sig = nullptr; // the item's signature pad is placed here
    QWidget* searchM = nullptr;   // the maintenance search
    QPushButton* productSearch = nullptr;
    QComboBox* serviceDD = nullptr;
    QComboBox* comentDD = nullptr;
    widgets::RowsModel* maintenanceRows = nullptr;
    widgets::Grid* maintenanceGrid = nullptr;
    QPushButton* maintenancePick = nullptr;  // productSele of the search
    QPushButton* maintenanceClose = nullptr; // closeSearch of the search

    Page page() const { return m_page; }
    // Shows a page and marks its button alone.
    void showPage(Page page);

    // Fills every page from a row of the item (the server's or the local one): codes selected in their
    // lists, dates in display form, the tick set only by "true".
    void load(const core::Row& row);
    // The item's columns as the pages hold them; dates in display form.
    core::Row values() const;
    // The columns the user changed since the item was shown.
    QStringList changedColumns() const;
    // A control's value by the item's column.
    QString value(const QString& column) const;
    void setValue(const QString& column, const QString& value);
    // Fills the code combo of that column with the code selected.
    void setCode(const QString& column, const QString& code);
    void fillPhrases();
    void applyCaptions(const QStringList& captions);
    // The edit of the item ended (saved, refused or cancelled): the next click into a text stamps it again.
    void clearStamps();

Q_SIGNALS:
    // The user changed a field: the edit starts.
    void edited();
    void pageChosen(jobrecord::EquipmentForm::Page page);
    // A page is shown, by the user or by the tab (page 1 after a pick, a load or a cancel).
    void pageShown(jobrecord::EquipmentForm::Page page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* serviceRequ() const;
    QPlainTextEdit* comments() const;
    widgets::Form* formOf(const QString& column) const;
    void trimCounter(QWidget* counter);

    const state::Session& m_session;
    TextStamp m_requestStamp; // a phrase right after a stamp, or in an empty text, ends its line
    TextStamp m_commentStamp;
    QStackedWidget* m_pages = nullptr;
    Page m_page = Identity;
};

} // namespace jobrecord
