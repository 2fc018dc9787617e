#pragma once

#include <QString>

#include <functional>

namespace editing {

class ListRecordTab;
class RecordScreen;

// The end of an online Save on a list-and-record tab once the server has committed the record. The
// parts that other screens add to the Save (a record's signature) go under the record's key, and only
// when each went does the list move and the Save end well. A part that did not go leaves the page as
// it is, with what it holds, for another Save; a new record that the server now holds is edited by
// that Save, not added again.
struct CommittedSave {
    RecordScreen* screen = nullptr;
    ListRecordTab* list = nullptr;
    // The commit made a new record: reads the list again with its new row expected. Empty when the
    // Save edited a record.
    std::function<void()> findNew;
    QString key;                  // the record edited
    std::function<void()> reread; // an edited record: the list read again once the Save has ended well
    // The tab's own end of the Save: its busy mark off, and the edit open again when not saved.
    std::function<void(bool saved)> ended;
};
void endCommittedSave(CommittedSave save);

} // namespace editing
