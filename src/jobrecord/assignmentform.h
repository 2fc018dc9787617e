#pragma once

#include "core/row.h"
#include "jobrecord/assignmentfields.h"
#include "jobrecord/services.h"

#include <QWidget>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace remote {
struct ReadBack;
}
namespace widgets {
class DateField;
class Form;
} // namespace widgets

namespace jobrecord {

class Picker;

// One assignment on a form: its employee, date, start and finish, duration, status, type, reference,
// note and the Acknowledged and Completed flags. The job's Assignments tab shows it with the job number;
// the all-assignments screen adds the job, stage and variation choices and the completion date and
// time. The job's tab keeps the note with the details and shows it again on its second page; the
// all-assignments form keeps it on a page of its own. Loading never starts an edit; the user's changes do.
class AssignmentForm : public QWidget {
    Q_OBJECT
public:
    enum class Kind { JobTab, AllAssignments };

    AssignmentForm(QWidget* parent, Kind kind, Services& services);
    ~AssignmentForm() override;

    Kind kind() const { return m_kind; }
    widgets::Form* detail1 = nullptr;
    widgets::Form* detail2 = nullptr; // the note page: the job tab's second page, the all-assignments form's own
    QComboBox* empId = nullptr;
    QComboBox* status = nullptr;
    QComboBox* typeDD = nullptr;
    widgets::DateField* dateTxt = nullptr;
    QComboBox* Time0 = nullptr;
    QComboBox* Time1 = nullptr;
    QComboBox* Time2 = nullptr;
    QComboBox* Time3 = nullptr;
    QLineEdit* duration = nullptr;
    QLineEdit* reff = nullptr;
    QLineEdit* job = nullptr; // the job tab's job number
    QCheckBox* ack_checkBox = nullptr;
    QCheckBox* Completed_check = nullptr;
    QComboBox* noteMemo = nullptr;
    QPlainTextEdit* serviceRequ = nullptr;
    // The job tab's second page: the same note, and its phrases.
    QComboBox* moreNoteMemo = nullptr;
    QPlainTextEdit* moreServiceRequ = nullptr;
    // The all-assignments form only.
    QComboBox* jobNo = nullptr;
    QComboBox* stage_txt = nullptr;
    QComboBox* variation = nullptr;
    widgets::DateField* cdateTxt = nullptr;
    QComboBox* Time4 = nullptr;
    QComboBox* Time5 = nullptr;
    Picker* picker = nullptr;

    // Shows a row of the assignment (a query answer or the local row).
    void load(const core::Row& row);
    // Empties the form for a new assignment: today's date, no times, the given employee and status.
    void prepareNew(const QString& employee, const QString& statusCode, const QString& jobNumber);
    // Refills the form from the server's new record of the assignment, its defaults.
    void refill(const core::Row& record);
    // The server's record after a start or finish changed: only its duration and times are the answer's;
    // everything else on the form stays as typed, chosen or ticked.
    void timesAnswered(const core::Row& record);
    // The values a save reads.
    assignment::Values values() const;
    void applyCaptions(const QStringList& captions);

    // The finish combos from the held start and the duration typed (the job tab's duration field left).
    void changeFTHand();

Q_SIGNALS:
    void edited();
    // The user changed a start (or finish) time: online the server works the duration out.
    void timeChanged(bool fromStart);

private:
    void fillTimes(int startHour, int startMinute, const QString& durationText);
    void fillCombos(const QString& employee, const QString& statusCode, const QString& type);
    void recalculate(bool fromStart);
    void ticked(QCheckBox* box);
    void phraseChosen(QComboBox* phrases);
    void setNote(const QString& note);

    Kind m_kind;
    Services& m_s;
    int m_heldHour = 0;
    int m_heldMinute = 0;
    QString m_ack;
    QString m_completed;
};

} // namespace jobrecord
