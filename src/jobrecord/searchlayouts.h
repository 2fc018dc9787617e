#pragma once

#include "core/row.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

namespace remote {
class Session;
}
namespace widgets {
class SearchPopup;
}

namespace jobrecord {

// The result columns of the search pop-ups, as the company configures them: one file for the
// customer, site and supplier searches, one for the product searches. Each file is fetched once per
// login, when the first pop-up that needs it opens, and applied to every pop-up it serves at once.
class SearchLayouts : public QObject {
    Q_OBJECT
public:
    enum class File { CustomerSiteSupplier, PartEquipment };

    // storedConfiguration gives config.xml's text, whose support files hold the layouts offline.
    SearchLayouts(remote::Session& session, bool online, std::function<QString()> storedConfiguration,
                  QObject* parent = nullptr);

    static QString fileName(File file);

    // The pop-up takes the file's columns now, when it is loaded, and whenever it is loaded later.
    void attach(File file, widgets::SearchPopup* popup);
    // Loads the file unless it is loaded. A file without rows, or a failed request, stays unloaded, so
    // the next opening asks again.
    void load(File file);
    const core::Rows& rows(File file) const { return m_files[index(file)].rows; }

Q_SIGNALS:
    // The file's columns were given to its pop-ups; what waited for them may stop showing busy.
    void applied(File file);

private:
    struct Loaded {
        core::Rows rows;
        QList<QPointer<widgets::SearchPopup>> popups;
    };
    static int index(File file) { return file == File::CustomerSiteSupplier ? 0 : 1; }
    void apply(File file, core::Rows rows);

    remote::Session& m_session;
    bool m_online;
    std::function<QString()> m_storedConfiguration;
    Loaded m_files[2];
};

// The Row elements of a layout document under its root, each with its Column, Visibility and Position.
core::Rows layoutDocumentRows(QStringView xml);

} // namespace jobrecord
