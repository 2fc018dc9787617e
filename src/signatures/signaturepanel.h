#pragma once

#include "signatures/signaturestore.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace signatures {

class SignaturePad;

// One signature as its host shows it: the pad, the signer's name, a Clear button and the
// acknowledgement text under the pad. Each panel has its own strokes, key and changed mark.
class SignaturePanel : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString name; // the panel's objectName
        QString padName = QStringLiteral("signature");
        QString nameFieldName = QStringLiteral("nameTxt");
        QString clearName = QStringLiteral("clearSig");
        QString textName = QStringLiteral("jobName");
        // Typing the name marks the panel changed (the Signature tab and the record pages).
        bool nameMarksChanged = true;
        // Clear also empties the name and takes the changed mark back (the Signature tab).
        bool clearResetsName = false;
    };

    SignaturePanel(QWidget* parent, Options options);

    SignaturePad* pad() const { return m_pad; }
    QLineEdit* nameField() const { return m_name; }
    QPushButton* clearButton() const { return m_clear; }
    QLabel* acknowledgement() const { return m_text; }

    void setAcknowledgement(const QString& text);

    // What is signed. Set by the host whenever it loads the panel for a record.
    void setKey(const SignatureKey& key) { m_key = key; }
    const SignatureKey& key() const { return m_key; }

    // Shows a stored signature (or none): its name and picture, no strokes, not changed.
    void showStored(const StoredSignature& stored);
    // Empty: no strokes, no picture, no name, not changed.
    void reset();

    QString signer() const;
    // Stores the panel as it shows under its key. Stored, the mark is taken back; refused, the strokes,
    // the name and the mark stay, so that the next save sends them again. done gets the verdict.
    void save(SignatureStore& store, SignatureStore::Saved done);
    // A stroke was begun or, where the options say so, the name typed since the last load or save.
    bool changed() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }

Q_SIGNALS:
    // The user drew, typed the name, or cleared the panel: the host's edit begins.
    void edited();

private:
    void onClear();

    Options m_options;
    SignaturePad* m_pad = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_text = nullptr;
    SignatureKey m_key;
    bool m_changed = false;
};

} // namespace signatures
