#pragma once

#include <QUrl>

namespace platform {

// Hands an address to the system's browser, or a written file to the application the system opens it with.
class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // False when the system could not open it.
    virtual bool openUrl(const QUrl& address) = 0;
};

} // namespace platform
