#include "editing/dispatch.h"

#include "dbLayer/sqllitemgr.h"
#include "editing/editmode.h"

#include <QApplication>
#include <QWidget>

namespace editing {

namespace {
const QString editDenied = QStringLiteral("User do not have permission to edit job");
const QString addDenied = QStringLiteral("User do not have permission to add job");
const QString localError = QStringLiteral("An error has occured");
} // namespace

Dispatch::Dispatch(EditMode& edit, Hooks hooks, QObject* parent)
    : QObject(parent), m_edit(edit), m_h(std::move(hooks)) {
}

void Dispatch::hangModule(Module module, RecordScreen* screen) {
    m_modules.insert(static_cast<int>(module), screen);
}

RecordScreen* Dispatch::screen() const {
    const Place p = m_h.place();
    if (p.listShown && p.module != Module::Assignments && p.module != Module::Tasks)
        return nullptr;
    return screenOf(p.module, p.innerTab);
}

RecordScreen* Dispatch::screenOf(Module module, const QString& innerTab) const {
    if (module == Module::Assignments || module == Module::Tasks)
        return m_modules.value(static_cast<int>(module));
    return m_h.tab ? m_h.tab(innerTab) : nullptr;
}

void Dispatch::save() {
    if (m_cancelling)
        return;
    // A lookup that the field's loss of focus starts goes into the queue before the save, which then
    // waits for it.
    if (QWidget* focused = QApplication::focusWidget())
        focused->clearFocus();
    m_edit.leave();
    const Place p = m_h.place();
    RecordScreen* target = screen();
    if (p.listShown && p.module != Module::Assignments && p.module != Module::Tasks)
        target = nullptr;
    if (target) {
        if (m_h.online()) {
            connect(
                target, &RecordScreen::saveEnded, this, [this] { Q_EMIT saving(false); }, Qt::SingleShotConnection);
            target->save();
            if (target->busy())
                Q_EMIT saving(true);
        } else
            saveOffline(target);
    }
    // Where the user is now: a new assignment or task stored on the device has gone back to its list.
    if (!m_edit.editing() && m_h.viewingHeader)
        m_h.viewingHeader(m_h.place());
}

void Dispatch::saveOffline(RecordScreen* target) {
    SqlliteMgr* db = m_h.db ? m_h.db() : nullptr;
    if (!db) {
        m_edit.enter();
        m_h.message(localError);
        return;
    }
    OfflineSave result = OfflineSave::NotSaved;
    QList<RecordScreen::Kept> kept;
    // One Save is one transaction: a write the database refuses undoes every write of this Save, the
    // writes other screens add to it included.
    const db::Status status = db->runner().write([&] {
        result = target->saveOffline(*db);
        if (result == OfflineSave::Saved)
            kept = target->writeOfflineParts(*db);
    });
    const QString written = target->offlineKey();
    target->setOfflineKey({});
    if (!status.ok()) {
        m_edit.enter();
        m_h.message(localError + u'\n' + status.error);
        Q_EMIT target->saveEnded(false);
        return;
    }
    switch (result) {
    case OfflineSave::Held:
        // The screen showed why; the edit stays open with what was typed.
        m_edit.enter();
        Q_EMIT target->saveEnded(false);
        return;
    case OfflineSave::Saved: {
        bool whole = true;
        for (const RecordScreen::Kept& then : kept)
            whole = then() && whole;
        if (!whole) {
            // The record is stored; what it waits for was said, and the edit stays open on it.
            target->savedOfflineInPart(written);
            m_edit.enter();
            Q_EMIT target->saveEnded(false);
            return;
        }
        target->savedOffline();
        Q_EMIT target->saveEnded(true);
        return;
    }
    case OfflineSave::NotSaved:
        return;
    case OfflineSave::BySave:
        target->save();
        return;
    }
}

bool Dispatch::mayEdit() {
    if (!m_h.mayEdit || m_h.mayEdit())
        return true;
    m_h.message(editDenied);
    return false;
}

void Dispatch::add() {
    const Place p = m_h.place();
    const bool moduleScreen = p.module == Module::Assignments || p.module == Module::Tasks;
    // A new record goes with an edit: where editing is denied, nothing is made on the server or the device.
    if (!p.listShown && !moduleScreen) {
        if (!mayEdit())
            return;
        m_adding = true;
        if (RecordScreen* s = screen())
            s->add();
        m_edit.enter();
        return;
    }
    switch (p.module) {
    case Module::Jobs:
        if (m_h.mayAddJob && !m_h.mayAddJob()) {
            m_h.message(addDenied);
            return;
        }
        [[fallthrough]];
    case Module::Quotes:
        if (!mayEdit())
            return;
        m_adding = true;
        if (!m_h.newJob || !m_h.newJob()) {
            m_adding = false;
            return;
        }
        m_edit.enter();
        return;
    case Module::Assignments:
    case Module::Tasks:
        if (RecordScreen* s = screen()) {
            if (!mayEdit())
                return;
            m_adding = true;
            s->add();
            m_edit.enter();
        }
        return;
    }
}

DeleteCheck Dispatch::askDelete() {
    m_deleteScreen.clear();
    m_deleteKey.clear();
    // Equipment items and assignments are the job's own records: without the right to edit the job
    // they are not deleted either. Time entries and part lines keep their own rights.
    const Place p = m_h.place();
    const bool jobRecord =
        p.module == Module::Assignments || (!p.listShown && (p.module == Module::Jobs || p.module == Module::Quotes) &&
                                            (p.innerTab == u"Job Equipment" || p.innerTab == u"Assignments"));
    if (jobRecord && m_h.mayEdit && !m_h.mayEdit())
        return {DeleteCheck::Kind::Refused, {}, editDenied};
    m_deleteScreen = screen();
    const DeleteCheck check = m_deleteScreen ? m_deleteScreen->deleteCheck() : DeleteCheck{};
    m_deleteKey = check.kind == DeleteCheck::Kind::Ask ? check.key : QString();
    if (check.kind != DeleteCheck::Kind::Ask)
        m_deleteScreen.clear();
    return check;
}

void Dispatch::confirmDelete() {
    // The record the question named; a question whose screen has gone deletes nothing.
    const QPointer<RecordScreen> target = m_deleteScreen;
    const QString key = m_deleteKey;
    m_deleteScreen.clear();
    m_deleteKey.clear();
    if (target && !key.isEmpty())
        target->removeRecord(key);
}

void Dispatch::cancel() {
    if (m_cancelling)
        return;
    const QPointer<RecordScreen> s = screen();
    if (m_h.online() && m_h.revert) {
        // The edit ends when the server has dropped what it wrote; Save does nothing meanwhile.
        m_cancelling = true;
        m_h.revert([this, s](bool reverted) {
            m_cancelling = false;
            // Unanswered, the server may still hold the edit's writes: the typed values stay in
            // edit mode, and the connection message's OK shows Save and Cancel again.
            if (!reverted)
                return;
            m_edit.leave();
            if (s)
                s->cancel();
            endCancel(s);
        });
        return;
    }
    m_edit.leave();
    // The screen drops what the edit left behind, such as the blank row of a new record.
    if (s)
        s->cancel();
    endCancel(s);
}

void Dispatch::endCancel(const RecordScreen* cancelled) {
    m_adding = false;
    Q_EMIT this->cancelled();
    if (m_h.cancelled)
        m_h.cancelled(!cancelled || cancelled->refreshesAfterCancel());
}

bool Dispatch::busy() const {
    if (m_cancelling)
        return true;
    const RecordScreen* s = screen();
    return s && s->busy();
}

} // namespace editing
