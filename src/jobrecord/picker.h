#pragma once

#include "core/row.h"
#include "jobrecord/services.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class QComboBox;
namespace remote {
class webService;
}

namespace jobrecord {

// The job, stage and variation that an assignment or a task of the list screens belongs to, chosen in
// three combos: the job choice lists the jobs, stages and variations on which the user (or the staff
// a supervisor chose) has assignments; the stage and variation choices list the keys of the job
// picked. A record always shows its own job, stage and variation, added when the lists lack them, so
// that a save of an untouched record keeps them; the entry "0" means no job, stage or variation.
class Picker : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString label;
        QString jobNum;   // "" for the entry "0"
        QString stageNum; // "" for none
        QString varNum;
        bool operator==(const Entry&) const = default;
    };
    // The record's own job, stage and variation: numbers and keys, "" or "0" for none.
    struct Own {
        QString jobNum, stageNum, varNum;
        QString stageKey, varKey;
    };

    // The key a stage or variation choice keeps; with none, whether "0" comes first rather than the
    // job's first key.
    struct Keep {
        QString key;
        bool noneFirst = false;
    };

    Picker(Services& services, QComboBox* job, QComboBox* stage, QComboBox* variation, QObject* parent = nullptr);

    // Fills the job choice for the record and selects its own entry; the stage and variation choices
    // show its own keys.
    void fill(const Own& own);
    // The chosen entry, and the stage and variation keys while their combos are enabled.
    Entry chosen() const;
    QString stageKey() const;
    QString varKey() const;

    // Pure parts, for the checks.
    static QString labelOf(const core::Row& row);
    static QList<Entry> entries(const core::Rows& rows);
    // The entry to select for the record: its own, appended when the list lacks it; 0 for no job.
    static int select(QList<Entry>& entries, const Own& own);
    // The employees whose assignments count, by the user's kind and the header's staff filter.
    QStringList employees() const;
    static QString pickerStatement(const QStringList& ids, bool online);
    static QString stageStatement(const Entry& entry);

Q_SIGNALS:
    // The job choice is filled and its stage and variation choices stand.
    void filled();

private:
    void showEntries(QList<Entry> entries, const Own& own);
    void jobChosen();
    void showStages(const core::Rows& rows, const Keep& stage, const Keep& variation);
    core::Rows local(const QString& sql, const QStringList& values) const;

    Services& m_s;
    QComboBox* m_job;
    QComboBox* m_stage;
    QComboBox* m_variation;
    QList<Entry> m_entries;
    QPointer<remote::webService> m_jobCall;
    QPointer<remote::webService> m_stageCall;
};

} // namespace jobrecord
