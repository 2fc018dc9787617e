/*
 * Fetches column layouts, deletes records and moves the server's current record for the record
 * tabs, and gives their save answers default handlers. Layouts and deletes ask the session whether
 * it is online and hand their result to a callback either way. Seeks go through the session's
 * queue of calls on the current record, and their refusals end in one shared handler. The
 * callbacks hold Services by reference, so it must outlive the calls started here.
 */
#include "jobrecord/recordtabs.h"

#include "core/xml.h"
#include "dbLayer/layouts.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/listdelete.h"
#include "frame/boxes.h"
#include "remote/answers.h"
#include "remote/currentrecord.h"
#include "remote/webservice.h"
#include "state/session.h"

#include <QPointer>

namespace jobrecord {

std::optional<core::Layout> answeredLayout(Services& services, QStringView answer) {
    std::optional<core::Layout> layout = core::readLayoutAnswer(answer);
    if (!layout)
        services.message.ask(remote::failedAnswerText(answer));
    return layout;
}

void fetchLayout(Services& services, QObject* owner, const QString& operation, const QString& fileName,
                 const std::function<QString()>& storedConfiguration, std::function<void(const core::Layout&)> then,
                 std::function<void()> unanswered) {
    if (!services.session.online()) {
        pugi::xml_document stored;
        // Without a provider an empty text is parsed and layoutRows still runs, so offline `then`
        // is called in either case, before fetchLayout returns.
        core::xml::parse(stored, storedConfiguration ? storedConfiguration() : QString());
        const bool compact = operation == u"ConfigCompactFileGet";
        then(core::readLayout(dbLayer::layoutRows(compact ? u'C' + fileName : fileName, stored)));
        return;
    }
    auto* call = new remote::webService(services.remote, operation, {fileName}, owner);
    // The owner is the connection's context, so an answer that arrives after its destruction calls
    // nothing.
    QObject::connect(call, &remote::webService::onDataLoad, owner, [&services, call, then, unanswered] {
        if (const std::optional<core::Layout> layout = answeredLayout(services, call->output()))
            then(*layout);
        else if (unanswered)
            unanswered();
    });
}

// listRow, changed and backToGrid stay empty here; the overrides test each one before calling it,
// so a tab sets only those it needs.
TabAnswers::TabAnswers(Services& services) {
    message = [&services](const QString& text) { services.message.ask(text); };
    editAgain = [&services] { services.startEdit(); };
    busyDone = [&services] { services.tabPreloader.hide(); };
}

void deleteRecord(Services& services, QObject* owner, const QString& table, const QString& key,
                  std::function<void(bool)> done) {
    // Read once, so that the hide in the answer matches the show even if the session's state
    // changes in between.
    const bool online = services.session.online();
    const editing::RowDelete request{
        table,       key,  online, [&services]() -> remote::CurrentRecord& { return services.currentRecord(); },
        services.db, owner};
    if (online)
        services.tabPreloader.show();
    // A refusal says so, with the words of whoever refused it, or "An error has occured" where it has
    // none; the row stays.
    editing::deleteRow(request, [&services, done, online](bool deleted, const QString& message) {
        if (online)
            services.tabPreloader.hide();
        if (!message.isEmpty())
            services.message.ask(message);
        done(deleted);
    });
}

void seekThen(Services& services, QObject* owner, const QString& table, const QString& key,
              std::function<bool()> stillWanted, std::function<void()> then, std::function<void()> refused) {
    seekThen(services, owner, remote::RowRef::existing(table, QStringLiteral("seq"), key), std::move(stillWanted),
             std::move(then), std::move(refused));
}

void seekThen(Services& services, QObject* owner, const remote::RowRef& row, std::function<bool()> stillWanted,
              std::function<void()> then, std::function<void()> refused) {
    // Nothing here hides the mark once the opening succeeds; that is left to `then` or what it
    // starts.
    services.tabPreloader.show();
    services.currentRecord().open(
        row, owner,
        [&services, stillWanted, then,
         refused = refusedOpening(services, stillWanted, refused)](const remote::Outcome& outcome) {
            if (!outcome.ok())
                return refused(outcome);
            if (stillWanted())
                then();
        });
}

remote::CurrentRecord::Finished refusedOpening(Services& services, std::function<bool()> stillWanted,
                                               std::function<void()> refused) {
    return [&services, stillWanted, refused](const remote::Outcome& outcome) {
        // A refusal of a key no longer wanted leaves the busy mark alone, since a later seek may
        // be the one showing it.
        if (outcome.ok() || !stillWanted())
            return;
        services.tabPreloader.hide();
        if (!outcome.message.isEmpty())
            services.message.ask(outcome.message);
        if (refused)
            refused();
    };
}

} // namespace jobrecord
