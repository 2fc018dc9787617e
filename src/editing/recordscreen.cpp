/*
 * Sends the parts added to an online Save as a chain, each one started from the done callback of
 * the one before.
 */
#include "editing/recordscreen.h"

#include <QPointer>

namespace editing {

void RecordScreen::sendOnlineParts(const QString& key, std::function<void(bool sent)> ended) {
    m_sendingParts = true;
    sendPart(0, key, std::move(ended));
}

void RecordScreen::sendPart(qsizetype index, const QString& key, std::function<void(bool sent)> ended) {
    if (index == m_onlineParts.size()) {
        // The flag falls before ended runs, so that code called from there finds sendingParts()
        // false.
        m_sendingParts = false;
        return ended(true);
    }
    const QPointer<RecordScreen> self(this);
    m_onlineParts.at(index)(key, [self, index, key, ended](bool sent) {
        if (!self)
            return;
        if (!sent) {
            self->m_sendingParts = false;
            return ended(false);
        }
        self->sendPart(index + 1, key, ended);
    });
}

} // namespace editing
