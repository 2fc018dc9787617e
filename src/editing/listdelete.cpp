/*
 * Decides what a Delete may ask about, then carries it out on the remote record or in the local
 * database. deleteRow() reports both ways through one callback: before it returns when offline,
 * with the remote outcome when online. deleteFromTab() builds on it to update the list.
 */
#include "editing/listdelete.h"

#include "dbLayer/sqllitemgr.h"
#include "editing/listrecordtab.h"
#include "remote/currentrecord.h"
#include "remote/session.h"

#include <QPointer>

namespace editing {

DeleteCheck listDeleteCheck(const ListRecordTab& tab, std::optional<QString> refusal) {
    if (tab.rows().isEmpty())
        return {DeleteCheck::Kind::NoRecord};
    // A list with rows tells a user without the right so, whether a row is chosen or not.
    if (refusal)
        return {DeleteCheck::Kind::Refused, {}, *refusal};
    if (tab.selectedKey().isEmpty())
        return {DeleteCheck::Kind::NoRecord};
    return {DeleteCheck::Kind::Ask, tab.selectedKey()};
}

void deleteRow(const RowDelete& request, std::function<void(bool deleted, const QString& message)> done) {
    if (request.online) {
        request.record().remove(
            remote::RowRef::existing(request.table, QStringLiteral("seq"), request.key), request.owner,
            [done, fromList = request.fromList](const remote::Outcome& outcome) {
                // Only a lost login without words of its own gets the timeout text, and only from
                // a list; otherwise the message passed on may be empty.
                const bool lost = outcome.end == remote::Outcome::End::LoginLost && outcome.message.isEmpty();
                done(outcome.ok(), lost && fromList ? remote::sessionTimedOutText : outcome.message);
            });
        return;
    }
    SqlliteMgr* db = request.db ? request.db() : nullptr;
    if (!db)
        return done(false, QStringLiteral("An error has occured"));
    const db::Status status = db->removal().deleteRow(request.table, request.key.toLongLong());
    done(status.ok(), status.ok() ? QString() : QStringLiteral("An error has occured\n") + status.error);
}

void deleteFromTab(ListRecordTab& tab, const RowDelete& request, std::function<void(const QString& message)> refused) {
    // The tab may be destroyed before the answer; then neither the list nor `refused` is touched.
    const QPointer<ListRecordTab> guard(&tab);
    deleteRow(request, [guard, key = request.key, refused](bool deleted, const QString& message) {
        if (!guard)
            return;
        if (!deleted)
            return refused(message);
        // Removed first, so that showGrid() finds the chosen key missing and falls back to the
        // first row.
        guard->model().removeRow(key);
        guard->showGrid();
    });
}

} // namespace editing
