/*
 * Joins the pad, the name field, the Clear button and the acknowledgement text into one widget
 * with one key and one changed mark. User input sets the mark and raises edited; showStored, reset
 * and an accepted save take it back. The key must be set before save, since save files the
 * signature under whatever key the panel holds at that moment.
 */
#include "signatures/signaturepanel.h"

#include "core/texts.h"
#include "signatures/signaturepad.h"
#include "widgets/theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace signatures {

SignaturePanel::SignaturePanel(QWidget* parent, Options options) : QWidget(parent), m_options(std::move(options)) {
    setObjectName(m_options.name);
    m_pad = new SignaturePad(this, m_options.padName);

    m_text = new QLabel(this);
    m_text->setObjectName(m_options.textName);
    // Plain text keeps QLabel from reading markup in an acknowledgement as formatting.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setAccessibleName(tr("Acknowledgement"));

    auto* nameLabel = new QLabel(tr("Signed by"), this);
    nameLabel->setObjectName(m_options.nameFieldName + QStringLiteral("_lbl"));
    m_name = new QLineEdit(this);
    m_name->setObjectName(m_options.nameFieldName);
    m_name->setAccessibleName(tr("Name of the signer"));
    m_name->setMinimumHeight(widgets::theme::touchTarget);
    nameLabel->setBuddy(m_name);
    nameLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

    m_clear = new QPushButton(widgets::theme::icon(QStringLiteral("delete")), tr("Clear"), this);
    m_clear->setObjectName(m_options.clearName);
    m_clear->setAccessibleName(tr("Clear the signature"));
    m_clear->setMinimumHeight(widgets::theme::touchTarget);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(widgets::theme::spacing);
    layout->addWidget(m_pad, 0, 0, 1, 3);
    layout->addWidget(m_text, 1, 0, 1, 3);
    layout->addWidget(nameLabel, 2, 0);
    layout->addWidget(m_name, 2, 1);
    layout->addWidget(m_clear, 2, 2);
    layout->setColumnStretch(1, 1);
    // Extra height goes to the pad; the rows below keep their own.
    layout->setRowStretch(0, 1);

    connect(m_pad, &SignaturePad::pressed, this, [this] {
        m_changed = true;
        Q_EMIT edited();
    });
    // textEdited comes only from the user's typing, not from setText or clear, so filling the
    // field for a record does not mark the panel changed.
    connect(m_name, &QLineEdit::textEdited, this, [this] {
        if (!m_options.nameMarksChanged)
            return;
        m_changed = true;
        Q_EMIT edited();
    });
    connect(m_clear, &QPushButton::clicked, this, &SignaturePanel::onClear);
}

void SignaturePanel::setAcknowledgement(const QString& text) {
    m_text->setText(core::shownMessage(text));
}

void SignaturePanel::showStored(const StoredSignature& stored) {
    // clear has to come first, because it removes the stored picture as well as the strokes.
    m_pad->clear();
    m_pad->setPicture(SignaturePad::pictureFromText(stored.imageText));
    m_name->setText(stored.signedBy);
    m_changed = false;
}

void SignaturePanel::reset() {
    // An empty stored signature has no text, which pictureFromText turns into a null image, so the
    // pad ends up blank.
    showStored({});
}

QString SignaturePanel::signer() const {
    return m_name->text();
}

void SignaturePanel::save(SignatureStore& store, SignatureStore::Saved done) {
    store.save(m_key, m_pad->imageText(), signer(), this, [this, done = std::move(done)](const core::Verdict& verdict) {
        if (verdict.ok)
            m_changed = false;
        done(verdict);
    });
}

void SignaturePanel::onClear() {
    m_pad->clear();
    if (!m_options.clearResetsName)
        return;
    m_name->clear();
    m_changed = false;
    // Emptying the field from code raises no textEdited, so the host is told here.
    Q_EMIT edited();
}

} // namespace signatures
