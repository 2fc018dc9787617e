/*
 * Ties one signature panel to the record a screen has open. The panel holds the strokes, the name
 * and the changed mark; the page decides which key they go under and when they are read, stored or
 * dropped. load and drop both raise m_generation, so an answer asked for before them is not shown.
 * save goes through the store, saveOffline straight to the database it is given.
 */
#include "signatures/recordsignaturepage.h"

#include "dbLayer/runner.h"
#include "dbLayer/signatures.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "signatures/signaturepad.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace signatures {

RecordSignaturePage::RecordSignaturePage(QWidget* parent, SignatureStore& store, Options options)
    : QWidget(parent), m_store(store), m_options(std::move(options)) {
    setObjectName(m_options.name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    SignaturePanel::Options panel;
    panel.name = m_options.name + QStringLiteral("Panel");
    m_panel = new SignaturePanel(this, panel);
    layout->addWidget(m_panel, 1);
    connect(m_panel, &SignaturePanel::edited, this, &RecordSignaturePage::edited);
}

void RecordSignaturePage::load(qint64 key, bool adding, const QString& acknowledgement) {
    // If one record is asked for as generation 1 and the next as generation 2, the late answer to
    // the first finds 1 unequal to 2 and leaves the panel alone.
    const int generation = ++m_generation;
    m_panel->setAcknowledgement(acknowledgement);
    if (adding) {
        if (m_options.keepStrokesWhileAdding) {
            // The strokes stay; the name and any stored picture do not.
            m_panel->pad()->setPicture({});
            // The changed mark is not touched in this branch, so strokes that were kept are still
            // stored by the next save.
            m_panel->nameField()->clear();
        } else {
            m_panel->reset();
        }
        Q_EMIT loaded();
        return;
    }
    m_panel->reset();
    const SignatureKey signed_{m_options.type, key};
    m_panel->setKey(signed_);
    if (busy && m_store.online())
        busy->show();
    m_store.load(signed_, this, [this, generation](const StoredSignature& stored) {
        if (busy)
            busy->hide();
        // The answer of a page loaded since for another record belongs to nobody.
        if (generation != m_generation)
            return;
        m_panel->showStored(stored);
        Q_EMIT loaded();
    });
}

void RecordSignaturePage::save(qint64 key, std::function<void(bool stored)> stored) {
    if (!m_panel->changed()) {
        if (stored)
            stored(true);
        return;
    }
    // The key is set again at save time because an add has no key when load runs.
    m_panel->setKey({m_options.type, key});
    if (busy && m_store.online())
        busy->show();
    m_panel->save(m_store, [this, stored = std::move(stored)](const core::Verdict& verdict) {
        if (busy)
            busy->hide();
        if (!verdict.ok && message && !verdict.message.isEmpty())
            message->ask(verdict.message);
        Q_EMIT saved(verdict.ok, verdict.message);
        if (stored)
            stored(verdict.ok);
    });
}

bool RecordSignaturePage::saveOffline(SqlliteMgr& db, qint64 key) {
    const QString signer = m_panel->signer();
    if (signer.trimmed().isEmpty())
        return false;
    m_panel->setKey({m_options.type, key});
    // require throws when the write is refused. The changed mark stays set even after a good
    // write, until markSaved is called.
    dbLayer::Runner::require(db.signatures().saveSignature(key, m_options.type, m_panel->pad()->imageText(), signer));
    return true;
}

void RecordSignaturePage::clearPad() {
    m_panel->reset();
}

void RecordSignaturePage::drop() {
    // Without this step, an answer still on its way would put the dropped record's signature back
    // on the pad.
    ++m_generation;
    m_panel->reset();
}

} // namespace signatures
