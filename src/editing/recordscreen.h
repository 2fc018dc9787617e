#pragma once

#include <QObject>
#include <QString>

namespace editing {

// What the header's Delete finds on a screen before it asks the user.
struct DeleteCheck {
    enum class Kind {
        Nothing,  // the screen deletes nothing: Delete does nothing
        Ask,      // ask the question; a Yes removes the record of `key`
        NoRecord, // no row is chosen: "No record found"
        Refused,  // the user may not delete here: `message` in the message box
    };
    Kind kind = Kind::Nothing;
    QString key;     // the record the question is about, fixed when it is asked
    QString message; // for Refused
};

// The behaviour of one record tab, behind the header's buttons. The dispatch finds the screen from the
// module and tab keys and calls it; it knows nothing of the screen's fields.
//
// A save ends with saveEnded(): true when the record went through, false when it did not (a failed
// check, a refusal, a call given up), in which case the screen is back in edit mode with the values
// typed. A screen whose save is a chain of calls reports busy() until it ends.
class RecordScreen : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void open() = 0; // its tab was chosen, or the open record changed
    virtual void save() = 0;
    virtual void add() {}
    virtual void remove() {}
    // The Yes of the delete question: removes the record the question named, whatever is chosen now.
    virtual void removeRecord(const QString& key) {
        Q_UNUSED(key);
        remove();
    }
    virtual void cancel() {}
    // What Delete would act on; asked before the question is shown.
    virtual DeleteCheck deleteCheck() const { return {}; }
    // A save's or delete's calls are still under way.
    virtual bool busy() const { return false; }

Q_SIGNALS:
    void saveEnded(bool saved);
};

} // namespace editing
