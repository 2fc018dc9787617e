#include "jobrecord/listtab.h"

#include "dbLayer/sqllitemgr.h"
#include "editing/listrecordtab.h"
#include "editing/listsave.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "remote/query.h"
#include "remote/saves.h"
#include "remote/webservice.h"
#include "state/session.h"

#include <QAbstractButton>

namespace jobrecord {

ListTab::ListTab(QWidget* container, Services& services, OpenRecord record, Source source)
    : editing::RecordScreen(container), m_s(services), m_record(std::move(record)), m_source(std::move(source)),
      m_answers(services) {
}

ListTab::~ListTab() = default;

void ListTab::showIn(editing::ListRecordTab* shownIn) {
    list = shownIn;
    connect(list, &editing::ListRecordTab::recordOpened, this, &ListTab::opened);
    connect(list, &editing::ListRecordTab::recordSwitched, this, &ListTab::switchTo);
    connect(list, &editing::ListRecordTab::compactLayoutWanted, this, [this] {
        fetchLayout(m_s, this, QStringLiteral("ConfigCompactFileGet"), m_source.layoutFile,
                    m_record.storedConfiguration,
                    [this](const core::Layout& compact) { list->setCompactLayout(compact); });
    });
}

void ListTab::setGridFields(QList<editing::ListRecordTab::Field> fields) {
    list->setGridFields(std::move(fields));
    if (m_layoutRead)
        list->setGridLayout(m_layout);
}

void ListTab::open() {
    m_s.gridButtons();
    // The compact layout is read again at the next opening of a record.
    list->dropCompactLayout();
    list->showGrid();
    const records::JobKey key = m_record.package().key;
    if (!m_stale && sameRows(m_listed, key))
        return Q_EMIT listed();
    m_stale = false;
    if (m_listed.job != key.job)
        list->forgetSelection();
    m_listed = key;
    m_s.tabPreloader.show();
    if (m_layoutRead)
        return loadRows();
    fetchLayout(
        m_s, this, m_source.listOperation, m_source.layoutFile, m_record.storedConfiguration,
        [this](const core::Layout& layout) {
            m_layout = layout;
            m_layoutRead = true;
            list->setGridLayout(layout);
            loadRows();
        },
        // The next opening asks again.
        [this] {
            m_stale = true;
            m_s.tabPreloader.hide();
        });
}

void ListTab::savedOffline() {
    reloadAfterSave(m_endsAdd);
}

void ListTab::savedOfflineInPart(const QString& key) {
    if (adding())
        list->setLanded(key);
}

void ListTab::cancel() {
    if (adding())
        return list->showGrid();
    if (recordShown() && !m_shown.isEmpty())
        readRecord(m_shown);
}

void ListTab::opened(const QString& key) {
    m_s.gridButtons();
    if (!online()) {
        if (key.toLongLong() >= 0)
            signaturePage()->setEnabled(true);
        return readRecord(key);
    }
    readRecord(key);
    m_s.currentRecord().open(remote::RowRef::existing(m_source.table, QStringLiteral("seq"), key), this,
                             refusedOpening(
                                 m_s, [this, key] { return key == m_shown; },
                                 [this] {
                                     m_shown.clear();
                                     list->showGrid();
                                 }));
}

void ListTab::switchTo(const QString& key) {
    if (!online()) {
        if (key.toLongLong() >= 0)
            signaturePage()->setEnabled(true);
        return readRecord(key);
    }
    m_shown = key;
    seekThen(
        m_s, this, m_source.table, key, [this, key] { return key == m_shown; }, [this, key] { readRecord(key); });
}

widgets::RowsModel* ListTab::rows() const {
    return &list->model();
}

QString ListTab::shownKey() const {
    return list->openKey();
}

bool ListTab::adding() const {
    return list->adding();
}

bool ListTab::recordShown() const {
    return list->recordShown();
}

bool ListTab::online() const {
    return m_s.session.online();
}

void ListTab::packageLoaded() {
    m_stale = true;
    if (recordShown() && !adding())
        list->showGrid();
}

remote::Saves& ListTab::saves() {
    if (!m_saves)
        m_saves = new remote::Saves(m_s.currentRecord(), m_answers, this);
    return *m_saves;
}

ListTab::Target ListTab::saveTarget() const {
    const QString& landed = list->landedKey();
    Target t;
    t.isNew = adding() && landed.isEmpty();
    t.key = landed.isEmpty() ? m_shown : landed;
    t.row = t.isNew ? remote::RowRef::added(m_source.table)
                    : remote::RowRef::existing(m_source.table, QStringLiteral("seq"), t.key);
    return t;
}

void ListTab::committed(const remote::Outcome& outcome, const Target& target) {
    if (!outcome.ok()) {
        m_busy = false;
        m_s.tabPreloader.hide();
        return Q_EMIT saveEnded(false);
    }
    editing::CommittedSave save;
    save.screen = this;
    save.list = list;
    if (target.isNew)
        save.findNew = [this] { reloadAfterSave(true); };
    save.key = target.key;
    save.reread = [this] { reloadAfterSave(false); };
    save.ended = [this](bool saved) { ended(saved); };
    editing::endCommittedSave(std::move(save));
}

void ListTab::ended(bool saved) {
    m_busy = false;
    m_s.tabPreloader.hide();
    if (!saved)
        m_s.startEdit();
    Q_EMIT saveEnded(saved);
}

core::Rows ListTab::knownRows() const {
    return list->rows();
}

void ListTab::loadRows() {
    if (!m_afterAdd)
        return showRows(m_record.package().slot(slot()));
    if (!online()) {
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db())
            rows = localRows(*db);
        m_record.replaceSlot(slot(), rows);
        m_afterAdd = false;
        return showRows(rows);
    }
    m_listCall = remote::QORQuery(m_s.remote, listStatement(), this);
    connect(m_listCall, &remote::webService::unanswered, this, [this, call = m_listCall.data()] {
        if (call == m_listCall)
            list->releaseNewRow();
    });
    connect(m_listCall, &remote::webService::onDataLoad, this,
            [this, call = m_listCall.data(), asked = m_record.package().key] {
                if (call != m_listCall)
                    return;
                m_afterAdd = false;
                const core::Rows rows = call->rows().value_or(core::Rows());
                if (m_record.package().key == asked)
                    m_record.replaceSlot(slot(), rows);
                showRows(rows);
            });
}

void ListTab::reloadAfterSave(bool added) {
    if (added)
        list->expectNewRow(knownRows());
    m_afterAdd = true;
    loadRows();
}

qint64 ListTab::offlineSeq(SqlliteMgr& db) {
    // An add that an earlier Save stored, while a part of it waited, is written again under its key.
    const QString& landed = list->landedKey();
    m_endsAdd = adding();
    m_savedNew = m_endsAdd && landed.isEmpty();
    return m_savedNew ? db.getNextID(m_source.table) : (landed.isEmpty() ? m_shown : landed).toLongLong();
}

editing::DeleteCheck ListTab::deleteCheck() const {
    return list->deleteCheck();
}

void ListTab::remove() {
    const editing::DeleteCheck check = deleteCheck();
    if (check.kind == editing::DeleteCheck::Kind::Ask)
        removeRecord(check.key);
}

void ListTab::removeRecord(const QString& key) {
    m_busy = true;
    deleteRecord(m_s, this, m_source.table, key, [this](bool ok) {
        m_busy = false;
        if (ok) {
            m_afterAdd = true;
            list->showGrid();
            loadRows();
        }
        Q_EMIT removed(ok);
    });
}

} // namespace jobrecord
