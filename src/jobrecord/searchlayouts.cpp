/*
 * Loads the column layouts of the search pop-ups and gives them to the pop-ups attached. Rows from
 * the stored configuration and from the server both end in apply, which keeps them, turns them
 * into columns and emits applied. A file counts as loaded when its kept rows are not empty.
 */
#include "jobrecord/searchlayouts.h"

#include "core/xml.h"
#include "dbLayer/layouts.h"
#include "remote/webservice.h"
#include "widgets/searchpopup.h"

#include <pugixml.hpp>

namespace jobrecord {

core::Rows layoutDocumentRows(QStringView xml) {
    pugi::xml_document doc;
    if (!core::xml::parse(doc, xml))
        return {};
    core::Rows rows;
    // Row elements deeper than directly under the root are passed over.
    for (const pugi::xml_node row : doc.document_element().children("Row")) {
        core::Row r;
        for (const char* column : {"Column", "Visibility", "Position"})
            r.set(QString::fromLatin1(column), core::xml::childText(row, column));
        rows.append(r);
    }
    return rows;
}

SearchLayouts::SearchLayouts(remote::Session& session, bool online, std::function<QString()> storedConfiguration,
                             QObject* parent)
    : QObject(parent), m_session(session), m_online(online), m_storedConfiguration(std::move(storedConfiguration)) {
}

QString SearchLayouts::fileName(File file) {
    return file == File::CustomerSiteSupplier ? QStringLiteral("Customer - Site - Supplier Search.txt")
                                              : QStringLiteral("Part - Equipment Search.txt");
}

void SearchLayouts::attach(File file, widgets::SearchPopup* popup) {
    Loaded& loaded = m_files[index(file)];
    loaded.popups.append(popup);
    // A late pop-up gets its columns here; the file's other pop-ups are set again and applied is
    // emitted again.
    if (!loaded.rows.isEmpty())
        apply(file, loaded.rows);
}

void SearchLayouts::load(File file) {
    if (!m_files[index(file)].rows.isEmpty())
        return;
    if (!m_online) {
        pugi::xml_document stored;
        core::xml::parse(stored, m_storedConfiguration ? m_storedConfiguration() : QString());
        // Offline, applied is emitted before load returns, so a listener has to be connected
        // beforehand.
        apply(file, dbLayer::layoutRows(fileName(file), stored));
        return;
    }
    auto* call = new remote::webService(m_session, QStringLiteral("ConfigListFileGet"), {fileName(file)}, this);
    connect(call, &remote::webService::onDataLoad, this,
            [this, call, file] { apply(file, layoutDocumentRows(call->output())); });
}

// The rows come by value because attach passes the kept rows themselves, which must not be moved
// onto themselves.
void SearchLayouts::apply(File file, core::Rows rows) {
    Loaded& loaded = m_files[index(file)];
    loaded.rows = std::move(rows);
    if (loaded.rows.isEmpty())
        return;
    const auto& fields =
        file == File::CustomerSiteSupplier ? widgets::customerSearchFields() : widgets::productSearchFields();
    const QList<widgets::Column> columns = widgets::searchLayoutColumns(loaded.rows, fields);
    for (const auto& popup : loaded.popups) {
        // The list holds guarded pointers, so a pop-up destroyed since it was attached reads as
        // null and is skipped.
        if (popup)
            popup->setColumns(columns);
    }
    Q_EMIT applied(file);
}

} // namespace jobrecord
