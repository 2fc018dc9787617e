#pragma once

#include "core/row.h"
#include "jobrecord/textstamp.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace core {
class Clock;
}
namespace state {
struct Session;
}
namespace widgets {
class DateField;
class Form;
} // namespace widgets

namespace jobrecord {

// The Job tab of an open record: its particulars (page 1), the service requested (page 2) and the
// notes (page 3), with the stamp and canned phrases of the two texts.
class JobPage : public QWidget {
    Q_OBJECT
public:
    JobPage(QWidget* parent, const state::Session& session, const core::Clock& clock);

    QPushButton* d1 = nullptr;
    QPushButton* d2 = nullptr;
    QPushButton* d3 = nullptr;
    widgets::Form* detail1 = nullptr;
    QWidget* detail2 = nullptr;
    QWidget* detail3 = nullptr;
    widgets::DateField* dateTxt = nullptr;
    QComboBox* Time0 = nullptr;
    QComboBox* Time1 = nullptr;
    QComboBox* serRequested = nullptr;
    QPlainTextEdit* serviceComm = nullptr;
    QPlainTextEdit* serviceComm_all = nullptr;
    QCheckBox* all_SR = nullptr;
    QLabel* service_reques_lbl = nullptr;
    QComboBox* serRequested_notes = nullptr;
    QPlainTextEdit* notes = nullptr;
    QLabel* notes_lbl = nullptr;

    // Fills the tab from the job row. A stage or variation has no service request of its own.
    void loadJobRowData(const core::Row& row, bool stageOrVariation, const core::Rows& employeeGroup);
    // Shows page 1, 2 or 3.
    void showPage(int page);
    void applyCaptions(const QStringList& captions);
    void applyConfiguration();

    // Whether the texts were stamped in the current edit; an edit's end clears them.
    void clearStamps();
    // A save from the service request page shows the whole request, as the server will hold it.
    void showAllRequests();

Q_SIGNALS:
    // The user changed a field (or a stamp went into a text): the edit starts.
    void edited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildPage2();
    QWidget* buildPage3();
    void loadservicereq(const core::Row& row, bool stageOrVariation);
    // The service request's stamp setting, or none where the request may not be changed.
    QString requestStamping() const;

    const state::Session& m_session;
    QStackedWidget* m_pages = nullptr;
    TextStamp m_serviceStamp;
    TextStamp m_notesStamp;
    bool m_offline = false;
};

} // namespace jobrecord
