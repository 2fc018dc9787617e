#pragma once

#include "signatures/signaturepanel.h"
#include "signatures/signaturestore.h"

#include <QWidget>

#include <functional>

class SqlliteMgr;

namespace frame {
class BusyIndicator;
class ConfirmBox;
} // namespace frame

namespace signatures {

// The signature page of an equipment item, an assignment or a time entry: a pad with the signer's name,
// loaded for the record that is open and stored under its key as part of the record's save. The record
// screen that hosts it tells it which record is open and when the record is saved.
class RecordSignaturePage : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString type;                        // "EQUIPMENT", "ASSIGNMENT" or "TIME"
        QString name;                        // the page's objectName: "equip_sig", "detail4", "timeContainer3"
        bool keepStrokesWhileAdding = false; // a time entry keeps what was drawn while it is being added
    };

    RecordSignaturePage(QWidget* parent, SignatureStore& store, Options options);

    SignaturePanel* panel() const { return m_panel; }

    // The page was opened for the record `key`. Outside an add the stored signature is read and shown;
    // during an add nothing is read, and the pad starts empty (a time entry keeps its strokes).
    void load(qint64 key, bool adding, const QString& acknowledgement = {});
    // Stores the pad under `key` (the record's own, or the new record's once the server or the device
    // made it) when it was drawn on or its name typed since it was loaded; otherwise nothing happens.
    // A refusal (an empty name among them) is shown in the message box and the pad stays marked.
    // `stored` is told whether the pad is stored now (true when there was nothing to store).
    void save(qint64 key, std::function<void(bool stored)> stored = {});
    // The same within an offline Save of the record, in its transaction: a refused write ends the Save
    // (it throws). False when the signer's name is missing, and nothing was written.
    bool saveOffline(SqlliteMgr& db, qint64 key);
    // That Save was kept: the pad is stored.
    void markSaved() { m_panel->setChanged(false); }
    // Clears the pad, as the time entry's Add starts with an empty one.
    void clearPad();
    // The edit or the add was cancelled, or another record opened: what was drawn is dropped.
    void drop();

    bool changed() const { return m_panel->changed(); }

    // The boxes the page reports in; without them a refusal is only signalled.
    frame::ConfirmBox* message = nullptr;
    frame::BusyIndicator* busy = nullptr;

Q_SIGNALS:
    // The user drew, typed the name or cleared: the record's edit begins.
    void edited();
    void loaded();
    void saved(bool ok, const QString& message);

private:
    SignatureStore& m_store;
    Options m_options;
    SignaturePanel* m_panel = nullptr;
    int m_generation = 0;
};

} // namespace signatures
