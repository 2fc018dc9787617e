#pragma once

#include "checklists/checklistpane.h"

#include <QObject>

#include <memory>
#include <vector>

class SqlliteMgr;

namespace remote {
class Session;
}
namespace state {
struct LoginConfig;
class CodeLists;
} // namespace state

namespace checklists {

// The checklist and signature stores that every checklist pane of a login uses. The mode is known
// only once the user has logged in, and offline the local database is opened again by each
// synchronisation, so the stores are made again when either has changed since they were made.
class Stores : public QObject {
    Q_OBJECT
public:
    Stores(remote::Session& remote, const state::CodeLists& codes, QObject* parent = nullptr);
    ~Stores() override;

    // What a pane needs now, for the mode, database and configuration of the moment.
    ChecklistPane::Context context(bool online, SqlliteMgr* db, const state::LoginConfig& config);

private:
    remote::Session& m_remote;
    const state::CodeLists& m_codes;
    std::unique_ptr<ChecklistStore> m_checklists;
    std::unique_ptr<signatures::SignatureStore> m_signatures;
    // Stores made before stay until the session ends: a read under way may still answer through them.
    // Every pane takes the new ones before it is used again (each package and each record shown).
    std::vector<std::unique_ptr<QObject>> m_retired;
    bool m_online = false;
    SqlliteMgr* m_db = nullptr;
    bool m_autoAccept = false;
};

} // namespace checklists
