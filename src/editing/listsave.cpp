#include "editing/listsave.h"

#include "editing/listrecordtab.h"
#include "editing/recordscreen.h"

#include <QPointer>

namespace editing {

namespace {

void sendParts(const CommittedSave& save, const QString& key, std::function<void()> moved) {
    const QPointer<ListRecordTab> list(save.list);
    save.screen->sendOnlineParts(key, [save, key, list, moved](bool sent) {
        if (!list)
            return;
        if (sent)
            moved();
        else if (list->adding())
            list->setLanded(key);
        save.ended(sent);
    });
}

} // namespace

void endCommittedSave(CommittedSave save) {
    if (save.findNew) {
        save.list->holdNewRow([save](const QString& key) {
            // Rows without the new record: there is nothing to store under its key.
            if (key.isEmpty()) {
                save.list->showGrid();
                return save.ended(true);
            }
            sendParts(save, key, [list = save.list, key] { list->openRow(key); });
        });
        return save.findNew();
    }
    // A record added by an earlier Save, whose parts did not all go then, opens once they have.
    const bool added = save.list->adding();
    sendParts(save, save.key, [save, added] {
        if (added)
            save.list->openRow(save.key);
        if (save.reread)
            save.reread();
    });
}

} // namespace editing
