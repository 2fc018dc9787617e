#pragma once

#include "completion/completioncontext.h"
#include "core/callsout.h"
#include "editing/recordscreen.h"
#include "remote/fields.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace remote {
class webService;
}
namespace widgets {
class DateField;
class Grid;
class RowsModel;
} // namespace widgets

namespace completion {

// The hazard risk assessment tab's controls: the job's assessments, and the form of the one opened.
class HraTab : public QWidget {
    Q_OBJECT
public:
    explicit HraTab(QWidget* parent = nullptr);

    widgets::RowsModel* rows = nullptr;
    widgets::Grid* hraDG = nullptr;
    QWidget* HRADetails = nullptr;
    widgets::DateField* dateTxt = nullptr;
    QLineEdit* Seqtxt = nullptr;
    QLineEdit* Hazardtxt = nullptr;
    QComboBox* HazardCB = nullptr;
    QCheckBox* check_hazard = nullptr;
    QLineEdit* Equipmenttxt = nullptr;
    QComboBox* EquipmentCB = nullptr;
    QCheckBox* check_per = nullptr;
    QComboBox* Risktxt = nullptr;
    QComboBox* ARisktxt = nullptr;
    QComboBox* Applicabletxt = nullptr;
    QPlainTextEdit* Taskstxt = nullptr;
    QPlainTextEdit* Controltxt = nullptr;
    // The nine labels the server's "Hra" captions name, in their order.
    QList<QLabel*> labels;
};

// One assessment of the server's answer as the list shows it: the first lines of its task and control,
// with the whole texts kept for the form (taskText, controlText).
core::Row hraRow(const core::Row& answer);

// The HRA tab: lists the job's assessments (online only), opens one into its form and saves it.
class HraScreen : public editing::RecordScreen {
    Q_OBJECT
public:
    HraScreen(HraTab& tab, CompletionContext& context, QObject* parent = nullptr);

    // The tab was chosen: its list, with the header of a form tab (no Add, no Delete).
    void open() override;
    void save() override;
    bool busy() const override { return m_calls.any(); }
    void cancel() override;

    // Lists the assessments; `covered`: the tab shows, and is covered until the list is in. A list read
    // for a tab not shown covers nothing.
    void callHraListing(bool covered = true);
    void DetailHra();
    void applyCaptions();
    // The form's columns in the order the server reads them.
    remote::FieldList fields() const;

Q_SIGNALS:
    void listed();
    void opened();

private:
    void hralistLoad(const core::Rows& rows);
    void fillForm(const core::Row& row);
    void swap(QCheckBox* box, QComboBox* pick, QLineEdit* text);

    HraTab& m_tab;
    CompletionContext& m_c;
    QPointer<remote::webService> m_listing;
    QString m_openSeq;
    bool m_loading = false;
    core::CallsOut m_calls;
};

} // namespace completion
