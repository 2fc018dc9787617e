#include "jobrecord/recordtabs.h"

#include "core/xml.h"
#include "dbLayer/layouts.h"
#include "remote/webservice.h"
#include "state/session.h"

#include <QPointer>

namespace jobrecord {

void fetchLayout(Services& services, QObject* owner, const QString& operation, const QString& fileName,
                 const std::function<QString()>& storedConfiguration, std::function<void(const core::Layout&)> then) {
    if (!services.session.online()) {
        pugi::xml_document stored;
        core::xml::parse(stored, storedConfiguration ? storedConfiguration() : QString());
        const bool compact = operation == u"ConfigCompactFileGet";
        then(core::readLayout(dbLayer::layoutRows(compact ? u'C' + fileName : fileName, stored)));
        return;
    }
    auto* call = new remote::webService(services.remote, operation, {fileName}, owner);
    QObject::connect(call, &remote::webService::onDataLoad, owner,
                     [call, then] { then(core::readLayout(call->output())); });
}

} // namespace jobrecord
