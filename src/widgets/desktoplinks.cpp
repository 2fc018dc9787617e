/*
 * Opens valid addresses through QDesktopServices; an invalid one returns false untried.
 */
#include "widgets/desktoplinks.h"

#include <QDesktopServices>

namespace widgets {

bool DesktopLinks::openUrl(const QUrl& address) {
    return address.isValid() && QDesktopServices::openUrl(address);
}

} // namespace widgets
