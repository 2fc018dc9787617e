/*
 * Fetches a list's column layout or a query's rows and hands the result to a callback, showing the
 * tab's busy indicator while a request is out. Offline, the callback runs before fetchLayout
 * returns; online, it runs later from the call's signals. Those connections hang on `owner`, so no
 * callback runs once it is destroyed, while `s` is held by reference and must outlive them.
 */
#include "timematerials/layouts.h"

#include "dbLayer/layouts.h"
#include "frame/boxes.h"
#include "jobrecord/recordtabs.h"
#include "remote/webservice.h"
#include "state/session.h"

#include <pugixml.hpp>

namespace timematerials {

void fetchLayout(jobrecord::Services& s, QObject* owner, const LayoutSource& source,
                 std::function<void(const core::Layout&)> then, std::function<void()> unanswered) {
    if (!s.session.online()) {
        const QString stored = s.storedConfiguration ? s.storedConfiguration() : QString();
        pugi::xml_document doc;
        const std::string text = stored.toStdString();
        // A missing or unparsable configuration still ends in `then`, with an empty layout;
        // `unanswered` is not used offline.
        if (stored.isEmpty() || !doc.load_string(text.c_str())) {
            then({});
            return;
        }
        then(core::readLayout(dbLayer::layoutRows(source.storedFile, doc.document_element())));
        return;
    }
    // A busy mark already shown belongs to a call still out (a new record's defaults): the layout's answer
    // leaves it to that call.
    const bool busy = !s.tabPreloader.isVisible();
    if (busy)
        s.tabPreloader.show();
    auto* call = new remote::webService(s.remote, source.operation, {source.file}, owner);
    QObject::connect(call, &remote::webService::onDataLoad, owner, [&s, call, then, unanswered, busy] {
        if (busy)
            s.tabPreloader.hide();
        // The indicator is already hidden here, so a fetchLayout started from `then` finds it free
        // and shows its own. An answer that yields no layout ends in `unanswered`, like a request
        // given up.
        if (const std::optional<core::Layout> layout = jobrecord::answeredLayout(s, call->output()))
            then(*layout);
        else if (unanswered)
            unanswered();
    });
    QObject::connect(call, &remote::webService::unanswered, owner, [&s, unanswered, busy] {
        if (busy)
            s.tabPreloader.hide();
        if (unanswered)
            unanswered();
    });
}

void whenAnswered(jobrecord::Services& s, QObject* owner, remote::webService* call,
                  std::function<void(const core::Rows&)> then, bool busy) {
    if (busy)
        s.tabPreloader.show();
    QObject::connect(call, &remote::webService::onDataLoad, owner, [&s, call, then, busy] {
        if (busy)
            s.tabPreloader.hide();
        // An answer without rows reaches `then` as an empty set; a call given up does not reach it
        // at all.
        then(call->rows().value_or(core::Rows()));
    });
    QObject::connect(call, &remote::webService::unanswered, owner, [&s, busy] {
        if (busy)
            s.tabPreloader.hide();
    });
}

} // namespace timematerials
