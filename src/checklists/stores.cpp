/*
 * Hands checklist panes a context of raw pointers to one shared pair of stores, made at the first
 * call and replaced together when the mode, the auto-accept setting or, offline, the database
 * differs.
 */
#include "checklists/stores.h"

#include "state/loginconfig.h"

namespace checklists {

Stores::Stores(remote::Session& remote, const state::CodeLists& codes, QObject* parent)
    : QObject(parent), m_remote(remote), m_codes(codes) {
}

Stores::~Stores() = default;

ChecklistPane::Context Stores::context(bool online, SqlliteMgr* db, const state::LoginConfig& config) {
    const bool autoAccept = state::on(config.AutoAcceptJob_config);
    // Online the database is not used, and a store made again would drop the reads under way.
    const bool stale = !m_checklists || online != m_online || autoAccept != m_autoAccept || (!online && db != m_db);
    if (stale) {
        m_online = online;
        m_db = db;
        m_autoAccept = autoAccept;
        if (m_checklists) {
            m_retired.push_back(std::move(m_checklists));
            m_retired.push_back(std::move(m_signatures));
        }
        m_checklists =
            std::make_unique<ChecklistStore>(ChecklistStore::Setup{online, &m_remote, db, &m_codes, autoAccept});
        m_signatures = std::make_unique<signatures::SignatureStore>(online, &m_remote, db);
    }
    // CheckEditJob is tested as not off and OffChklist as on, so a value that is neither leaves
    // the first true and the second false.
    return {m_checklists.get(), m_signatures.get(), !state::off(config.CheckEditJob), state::on(config.OffChklist),
            config.SignatureText_config};
}

} // namespace checklists
