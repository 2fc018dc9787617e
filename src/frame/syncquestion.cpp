/*
 * Turns a pick in the header's module combo into a signal: listChosen for a list, backupChosen for
 * Backup, and for Sync a question that ends in syncChosen or in nothing. m_moduleIndex remembers
 * the last list the combo stood on and is fed by currentIndexChanged, while activated drives the
 * user's own picks. After the question the combo goes back to that list or to index 0, with its
 * signals blocked so that its listeners hear nothing of the move.
 */
#include "frame/syncquestion.h"

#include "frame/boxes.h"

#include "widgets/theme.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace frame {

using namespace widgets;

namespace {
QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    b->setMinimumSize(140, theme::touchTarget);
    return b;
}
} // namespace

SyncQuestion::SyncQuestion(QWidget* parent, QComboBox* modules) : Cover(parent, theme::cover), m_modules(modules) {
    setObjectName(QStringLiteral("Syn_main"));
    setAccessibleName(tr("Synchronise"));
    const Panel panel = centredPanel(this, QStringLiteral("confimr_dig"), 480, 680);
    QFrame* body = panel.frame;
    QVBoxLayout* layout = panel.content;
    m_text = messageLabel(body, QStringLiteral("synQuestion"), 96);
    m_text->setText(tr("Synchronise this device with the server now?\n"
                       "Sync jobs brings your jobs up to date; Sync all also refreshes customers, products "
                       "and codes."));
    layout->addWidget(m_text);

    auto* actions = new QHBoxLayout;
    actions->addStretch();
    m_no = button(body, QStringLiteral("No"), tr("Cancel"));
    m_yes = button(body, QStringLiteral("Yes"), tr("Sync jobs"));
    m_syncAll = button(body, QStringLiteral("SyncAll"), tr("Sync all"));
    m_yes->setIcon(theme::icon(QStringLiteral("sync")));
    m_syncAll->setIcon(theme::icon(QStringLiteral("sync"), theme::accentText));
    theme::setPrimary(m_syncAll);
    for (QPushButton* b : {m_no, m_yes, m_syncAll})
        actions->addWidget(b);
    actions->addStretch();
    layout->addLayout(actions);

    connect(m_no, &QPushButton::clicked, this, [this] {
        hide();
        restoreModule();
    });
    connect(m_yes, &QPushButton::clicked, this, [this] { answered(false); });
    connect(m_syncAll, &QPushButton::clicked, this, [this] { answered(true); });
    // Only the user's own choice counts: the lists fill the combo without choosing.
    connect(m_modules, &QComboBox::activated, this, &SyncQuestion::ModuleSelection);
    // The list shown is also the one that the lists themselves put the choice on (a job opened from the
    // assignments shows the jobs), so that coming back from the Sync or Backup question lands on it.
    connect(m_modules, &QComboBox::currentIndexChanged, this, [this](int index) {
        // With list 2 shown, moving to Sync leaves m_moduleIndex at 2, so Cancel puts the combo
        // back on 2.
        if (isList(index))
            m_moduleIndex = index;
    });
}

bool SyncQuestion::isList(int index) const {
    const QString label = m_modules->itemText(index);
    // The text of index -1 is empty and so differs from both labels; the range check is what turns
    // an empty choice away.
    return index >= 0 && label != tr("Sync") && label != tr("Backup");
}

void SyncQuestion::ModuleSelection(int index) {
    const QString label = m_modules->itemText(index);
    if (label == tr("Sync")) {
        show();
        return;
    }
    if (label == tr("Backup")) {
        // The combo stays on Backup here; restoreModule() is what takes it back to the list.
        Q_EMIT backupChosen();
        return;
    }
    Q_EMIT listChosen(index);
}

// The question is gone and the combo is on index 0 before syncChosen goes out, so its receivers
// find moduleIndex() at 0.
void SyncQuestion::answered(bool withReference) {
    hide();
    toJobs();
    Q_EMIT syncChosen(withReference);
}

void SyncQuestion::restoreModule() {
    const QSignalBlocker quiet(m_modules);
    m_modules->setCurrentIndex(m_moduleIndex);
}

void SyncQuestion::toJobs() {
    // Set by hand, because the blocked currentIndexChanged cannot record it.
    m_moduleIndex = 0;
    const QSignalBlocker quiet(m_modules);
    m_modules->setCurrentIndex(0);
}

} // namespace frame
