#pragma once

#include "platform/paths.h"
#include "platform/wholefile.h"

#include <QString>

#include <optional>

namespace state {

// The device's small settings files, each one UTF-8 text without a line ending, read and written whole.
class DeviceFiles {
public:
    explicit DeviceFiles(platform::Paths paths) : m_paths(std::move(paths)) {}

    const platform::Paths& paths() const { return m_paths; }

    // The text of a file of the storage folder; no value when the file is missing.
    std::optional<QString> read(const QString& name) const;
    // Replaces a file of the storage folder whole, or leaves it as it was and tells why.
    platform::Written write(const QString& name, const QString& text) const;
    bool exists(const QString& name) const;
    // Copies the install folder's template of that name into storage when storage lacks it; only a
    // copy that could not be written is a failure. A missing template stops nothing: the caller goes
    // on as if the file were empty.
    platform::Written copyTemplate(const QString& templateName, const QString& storageName) const;

    // go_online.ini: "true" when the box is ticked.
    bool goOnline() const;
    platform::Written setGoOnline(bool online) const;

    // ServerPath.ini and its copy in the documents folder, which outlives a reinstallation.
    platform::Written backUpServerPath() const;

    // serverversion.ini, or "UNKNOWN" when the server has never told its version.
    QString lastServerVersion() const;
    platform::Written writeServerVersion(const QString& version) const;
    // offline_reg.ini: "TRUE" only for the setting exactly "True".
    platform::Written writeOfflineReg(const QString& onlineOffline) const;

    // The small store of the first start's date.
    platform::Written storeAppCreatedDate() const;

    // An address typed into the settings panel, as it is stored: line breaks removed, then its first blank.
    static QString removeCarriageReturnsAndNewLines(QString text);

private:
    platform::Paths m_paths;
};

} // namespace state
