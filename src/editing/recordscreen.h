#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class SqlliteMgr;

namespace editing {

// How an offline Save of a screen went.
enum class OfflineSave {
    Saved,    // written; savedOffline() follows once the transaction is kept
    Held,     // a check failed: the screen showed its message; the edit stays open, nothing more runs
    NotSaved, // nothing to save on this screen now
    BySave,   // the screen's save() writes through its own store, which tests the mode
};

// What the header's Delete finds on a screen before it asks the user.
struct DeleteCheck {
    enum class Kind {
        Nothing,  // the screen deletes nothing: Delete does nothing
        Ask,      // ask the question; a Yes removes the record of `key`
        NoRecord, // no row is chosen: "No record found"
        Refused,  // the user may not delete here: `message` in the message box
    };
    Kind kind = Kind::Nothing;
    QString key = {};     // the record the question is about, fixed when it is asked
    QString message = {}; // for Refused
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
    // The online Save: writes the form through the server's current record.
    virtual void save() = 0;
    // The offline Save, run inside one transaction of the local database: every write takes effect or
    // none. A write's refusal must end the body (dbLayer::Runner::require, or a db::Error); the Save
    // then stays in edit mode and shows the database's words. A screen that does not take it here
    // saves offline in its save(), through a store that keeps to one transaction itself.
    virtual OfflineSave saveOffline(SqlliteMgr& db) {
        Q_UNUSED(db);
        return OfflineSave::BySave;
    }
    // After a kept offline Save: back to the grid, the job read again, the list row updated.
    virtual void savedOffline() {}
    virtual void add() {}
    virtual void remove() {}
    // The Yes of the delete question: removes the record the question named, whatever is chosen now.
    virtual void removeRecord(const QString& key) {
        Q_UNUSED(key);
        remove();
    }
    virtual void cancel() {}
    // Whether the end of a Cancel reads the list and the open tab again; a screen whose cancel() puts
    // back all it showed spares the link those calls.
    virtual bool refreshesAfterCancel() const { return true; }
    // What Delete would act on; asked before the question is shown.
    virtual DeleteCheck deleteCheck() const { return {}; }
    // A save's or delete's calls are still under way.
    virtual bool busy() const { return false; }

    // What the server's answers to this screen's online save lead to; the save layer decides when.
    // Committed: back to the tab's grid; after an add the list is read again and the new row opens.
    virtual void returnToGrid(bool added) { Q_UNUSED(added); }
    // An edit was committed: the record's row in the lists shows what was saved.
    virtual void editCommitted() {}
    // The lists of the open job are to be read again when next shown, not taken from its package.
    virtual void rowsChanged() {}
    // The part form's product is fixed once the server accepted a write of it.
    virtual void lockProduct(bool locked) { Q_UNUSED(locked); }
    virtual void showWorkPerformed(const QString& text) { Q_UNUSED(text); }
    virtual void workPerformedUnread() {}

    // Writes that another screen adds to this screen's offline Save, such as a record's checklist
    // answers. They run in its transaction after its own writes, only when it saved; each gives back
    // what it does once the transaction is kept (nothing when it wrote nothing), which tells whether the
    // part is stored: false when it wrote nothing for want of what only the user can give (a signature
    // without its signer's name), and has said so.
    using Kept = std::function<bool()>;
    using OfflinePart = std::function<Kept(SqlliteMgr& db)>;
    // The key of the record that the offline Save under way wrote ("" outside one), set by the screen's
    // saveOffline(): the writes other screens add go under it, a new record's included.
    const QString& offlineKey() const { return m_offlineKey; }
    void setOfflineKey(QString key) { m_offlineKey = std::move(key); }
    void addOfflinePart(OfflinePart part) { m_offlineParts.append(std::move(part)); }
    QList<Kept> writeOfflineParts(SqlliteMgr& db) const {
        QList<Kept> kept;
        for (const OfflinePart& part : m_offlineParts)
            if (Kept then = part(db))
                kept.append(std::move(then));
        return kept;
    }
    // The offline Save stored the record under `key`, but a part of it waits for the user: the edit stays
    // open on that record, so that the next Save writes it again, and the part with it, rather than adding
    // another.
    virtual void savedOfflineInPart(const QString& key) { Q_UNUSED(key); }

    // Calls that other screens add to this screen's online Save, such as a record's signature. They go
    // once the server has committed the record, under its key (a new record's once the list read again
    // names it), one after another; each tells whether it went (true when it had nothing to send).
    using OnlinePart = std::function<void(const QString& key, std::function<void(bool sent)> done)>;
    void addOnlinePart(OnlinePart part) { m_onlineParts.append(std::move(part)); }
    // Sends the parts for the committed record `key`: `ended(true)` once each went, `ended(false)` at
    // the first that did not (it has told why), and the rest wait for the next Save.
    void sendOnlineParts(const QString& key, std::function<void(bool sent)> ended);
    // The parts of an online Save are out.
    bool sendingParts() const { return m_sendingParts; }

Q_SIGNALS:
    void saveEnded(bool saved);

private:
    void sendPart(qsizetype index, const QString& key, std::function<void(bool sent)> ended);

    QList<OfflinePart> m_offlineParts;
    QList<OnlinePart> m_onlineParts;
    QString m_offlineKey;
    bool m_sendingParts = false;
};

} // namespace editing
