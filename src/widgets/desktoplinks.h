#pragma once

#include "platform/linkopener.h"

namespace widgets {

// Addresses and written files go to the system's browser or default application.
class DesktopLinks : public platform::LinkOpener {
public:
    bool openUrl(const QUrl& address) override;
};

} // namespace widgets
