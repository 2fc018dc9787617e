/*
 * Keeps the open record's rows of one slot in a list beside one record's form, working with the
 * server online and with the device's database offline. setPackage() takes a record in and open()
 * sees that the grid layout is there; fill() then shows the package's rows or, when m_afterAdd
 * marks them stale, has the derived screen's requery() read them again for showRows(). An edited
 * record's online Save updates its own row, while an added record is looked for in the list read
 * again. m_saving and m_removing feed busy(), so each path that sets one must also reach the step
 * that clears it.
 */
#include "timematerials/recordlist.h"

#include "dbLayer/runner.h"
#include "dbLayer/sqllitemgr.h"
#include "editing/listdelete.h"
#include "editing/listrecordtab.h"
#include "editing/listsave.h"
#include "frame/boxes.h"
#include "remote/currentrecord.h"
#include "remote/query.h"
#include "state/session.h"
#include "widgets/combofill.h"

#include <QComboBox>

namespace timematerials {

namespace {

// Only the word "true", in any letter case, counts as on; "1" or an empty setting counts as off.
bool on(const QString& setting) {
    return setting.compare(u"true", Qt::CaseInsensitive) == 0;
}

} // namespace

core::Layout withoutColumns(core::Layout layout, const QStringList& names) {
    // Only the layout's names are trimmed, so " Price " is removed by "price", but the names
    // passed in must come without padding. The layout is taken by value and the caller's own stays
    // whole.
    layout.removeIf(
        [&names](const core::LayoutEntry& e) { return names.contains(e.name().trimmed(), Qt::CaseInsensitive); });
    return layout;
}

core::Layout allShown(const QList<editing::ListRecordTab::Field>& fields) {
    core::Layout layout;
    // Raised before use, so positions start at 1: three fields get 1, 2 and 3.
    int position = 0;
    for (const editing::ListRecordTab::Field& f : fields)
        layout.append({f.name, QStringLiteral("True"), ++position});
    return layout;
}

RecordList::RecordList(editing::ListRecordTab& tab, jobrecord::Services& services, Options options,
                       std::function<bool()> shown, QObject* parent)
    : editing::RecordScreen(parent), m_tab(tab), m_s(services), m_options(std::move(options)),
      m_shown(std::move(shown)) {
    // The compact layout is fetched whenever the tab asks for it and goes straight to the tab;
    // only the grid layout is kept here.
    connect(&m_tab, &editing::ListRecordTab::compactLayoutWanted, this,
            [this] { fetchLayout(true, [this](const core::Layout& layout) { m_tab.setCompactLayout(layout); }); });
    connect(&m_tab, &editing::ListRecordTab::gridShown, this, [this] {
        // A list answered after the user moved on to another tab leaves that tab's header alone.
        if (m_s.gridButtons && (!m_shown || m_shown()))
            m_s.gridButtons();
    });
}

RecordList::~RecordList() = default;

SqlliteMgr* RecordList::db() const {
    return m_s.db ? m_s.db() : nullptr;
}

void RecordList::userEdited() {
    // Changes reported while m_loading is set start no edit, so a screen can fill its form under
    // that flag.
    if (!m_loading && m_s.startEdit)
        m_s.startEdit();
}

void RecordList::ask(const QString& text) {
    (m_s.confirm ? *m_s.confirm : m_s.message).ask(text);
}

remote::Saves& RecordList::saves() {
    // Made at first use, so m_s.currentRecord() is not called for this before something needs
    // saving.
    if (!m_saves)
        m_saves = new remote::Saves(m_s.currentRecord(), *this, this);
    return *m_saves;
}

void RecordList::saveRecord(const remote::ScreenKeys& keys, const remote::RowRef& row, remote::Saves::Fields fields,
                            remote::Saves::Finished done) {
    // Busy until savedOnline() has ended the Save, its parts and the list's reading included.
    m_saving = true;
    // Nothing here clears m_saving: `done` has to lead to savedOnline(), or the tab stays busy.
    saves().save(keys, row, std::move(fields), false, std::move(done));
}

void RecordList::readRecord(const std::function<core::Rows(SqlliteMgr& db)>& fromDevice, const QString& query,
                            std::function<bool()> stillWanted, std::function<void(const core::Row& record)> load) {
    // The device answers within this call, so no other record can have opened meanwhile and
    // stillWanted is not asked.
    if (!m_s.session.online()) {
        core::Rows rows;
        if (SqlliteMgr* d = db()) {
            try {
                rows = fromDevice(*d);
            } catch (const std::exception&) {
                // A record that cannot be read leaves the form as it is.
            }
        }
        if (!rows.isEmpty())
            load(rows.first());
        return;
    }
    whenAnswered(m_s, this, remote::QORQuery(m_s.remote, query, this),
                 [stillWanted = std::move(stillWanted), load = std::move(load)](const core::Rows& rows) {
                     if (stillWanted() && !rows.isEmpty())
                         load(rows.first());
                 });
}

void RecordList::afterQueue(std::function<void(bool)> then) {
    m_saving = true;
    // The chain does no work of its own. It takes a place in the queue and finishes as soon as its
    // turn comes, so its end tells that the calls ahead are done.
    m_s.currentRecord().queue().start(
        this, [](remote::Chain& chain) { chain.finish(); },
        [this, then = std::move(then)](const remote::Outcome& waited) {
            // Cleared before `then` runs: `then` may start a Save that sets the flag again, and
            // clearing it afterwards would make that Save look finished.
            m_saving = false;
            then(waited.ok());
        });
}

bool RecordList::addingNew() const {
    // m_adding alone is not enough. If an add was stored as 57 but a part of it failed, m_adding
    // is still true while the landed key is "57"; the next Save must then write over 57 instead of
    // adding a second record.
    return m_adding && m_tab.landedKey().isEmpty();
}

remote::RowRef RecordList::row(const QString& table) const {
    if (addingNew())
        return remote::RowRef::added(table);
    // A record that an earlier Save stored while a part of it did not go is the one written now.
    const QString& landed = m_tab.landedKey();
    return remote::RowRef::existing(table, QStringLiteral("seq"), landed.isEmpty() ? m_openSeq : landed);
}

void RecordList::setPackage(const jobrecord::JobPackage& package, const jobrecord::JobContext& job) {
    // Compared before m_package is replaced. The same job coming in again keeps its selection,
    // another job drops it.
    if (package.key.job != m_package.key.job)
        m_tab.forgetSelection();
    m_package = package;
    m_job = job;
    // Forgetting the filled key makes open() fill the list again even for the same record, and
    // with m_afterAdd false it does so from the rows just handed in.
    m_filledFor.reset();
    m_afterAdd = false;
    // Without an m_shown function the tab counts as out of view here, and the list waits for
    // open().
    if (m_shown && m_shown())
        open();
}

void RecordList::keepIn(std::function<const jobrecord::JobPackage&()> package,
                        std::function<void(jobrecord::JobPackage::Slot, core::Rows)> replaceSlot) {
    m_recordPackage = std::move(package);
    m_replaceSlot = std::move(replaceSlot);
}

const jobrecord::JobPackage* RecordList::sharedPackage() const {
    if (!m_recordPackage)
        return nullptr;
    const jobrecord::JobPackage& shared = m_recordPackage();
    // Once the record view holds another record, its slots are no longer this list's, and callers
    // fall back on m_package.
    return shared.key == m_package.key ? &shared : nullptr;
}

const core::Rows& RecordList::slotRows(jobrecord::JobPackage::Slot slot) const {
    const jobrecord::JobPackage* shared = sharedPackage();
    // The reference points into whichever package was picked, so it must not be held across
    // keepRows() or setPackage(), which replace those rows.
    return (shared ? *shared : m_package).slot(slot);
}

bool RecordList::keepRows(const records::JobKey& key, jobrecord::JobPackage::Slot slot, const core::Rows& rows) {
    // A list answered after another record opened belongs to none of its slots.
    if (!(key == m_package.key))
        return false;
    // The list's own copy is updated even when a shared package exists, so slotRows() gives the
    // same rows if it has to fall back on that copy.
    m_package.slot(slot) = rows;
    if (m_replaceSlot && sharedPackage())
        m_replaceSlot(slot, rows);
    return true;
}

void RecordList::rowsChanged() {
    // Nothing is read now. The next open() gets past its check for a filled record, and m_afterAdd
    // sends fill() to requery() rather than to the old rows.
    m_filledFor.reset();
    m_afterAdd = true;
}

void RecordList::open() {
    if (m_s.gridButtons)
        m_s.gridButtons();
    prepare();
    m_tab.showGrid();
    m_tab.dropCompactLayout();
    // This record is already in the list, so choosing the tab again shows the grid without reading
    // anything.
    if (m_filledFor && *m_filledFor == m_package.key)
        return;
    if (m_gridLayout) {
        m_filledFor = m_package.key;
        fill();
        return;
    }
    // The record counts as filled only once its layout is in: the answer fills the list of the record
    // open then, and a request that goes unanswered is made again at the next opening.
    if (m_layoutAsked)
        return;
    // Set before the request, so that an answer arriving inside the call leaves the flag cleared.
    m_layoutAsked = true;
    fetchLayout(
        false,
        [this](const core::Layout& layout) {
            m_layoutAsked = false;
            m_gridLayout = layout.isEmpty() ? m_options.fallback : layout;
            m_tab.setGridLayout(*m_gridLayout);
            m_filledFor = m_package.key;
            fill();
        },
        [this] { m_layoutAsked = false; });
}

void RecordList::forgetLayout() {
    m_gridLayout.reset();
    // Without this, open() would return at its check for a filled record and never ask for the
    // layout.
    m_filledFor.reset();
}

void RecordList::fetchLayout(bool compact, std::function<void(const core::Layout&)> then,
                             std::function<void()> unanswered) {
    const QStringList hidden = on(m_s.session.config.HidePrices) ? m_options.priceColumns : QStringList();
    // The namespace is spelled out because this member hides the free function of the same name.
    // The price columns go before `then` sees the layout, for the grid and the compact list alike.
    timematerials::fetchLayout(
        m_s, this, compact ? m_options.compact : m_options.grid,
        [then, hidden](const core::Layout& layout) { then(withoutColumns(layout, hidden)); }, std::move(unanswered));
}

void RecordList::reread() {
    // The flag holds only while requery() itself runs. An implementation whose answer comes later
    // must read unseen() during the call and carry the value along to showRows().
    m_unseen = true;
    requery();
    m_unseen = false;
}

void RecordList::rereadWhenStale() {
    // showRows() clears m_afterAdd, so a second call after an answered read does nothing. While a
    // record is being added, nothing is read here.
    if (m_afterAdd && !m_adding)
        reread();
}

void RecordList::fill() {
    if (!m_afterAdd) {
        showingPackageRows();
        showRows(slotRows(m_options.slot));
        return;
    }
    // m_afterAdd is left set until showRows() runs, so a read that gets no answer leaves the rows
    // marked stale.
    requery();
}

void RecordList::showRows(const core::Rows& stored, bool endsBusy) {
    m_afterAdd = false;
    core::Rows rows;
    rows.reserve(stored.size());
    // listRow is called without a check, so the options must name a function although its default
    // is null.
    for (const core::Row& row : stored)
        rows.append(m_options.listRow(row));
    m_tab.setRows(std::move(rows));
    if (endsBusy)
        m_s.tabPreloader.hide();
    Q_EMIT listed();
}

void RecordList::seek(const QString& key) {
    m_s.currentRecord().open(remote::RowRef::existing(m_options.table, QStringLiteral("seq"), key), this,
                             [this](const remote::Outcome& o) {
                                 if (o.end != remote::Outcome::End::Done) {
                                     showMessage(o.message);
                                     keepEditing();
                                 }
                             });
}

void RecordList::savedOnline(bool added, const remote::Outcome& outcome) {
    // m_adding stays as it was, so another Save of a failed add is still treated as an add unless
    // its key has landed.
    if (outcome.end != remote::Outcome::End::Done) {
        m_saving = false;
        return Q_EMIT saveEnded(false);
    }
    editing::CommittedSave committed;
    committed.screen = this;
    committed.list = &m_tab;
    if (added)
        committed.findNew = [this] { findAdded(); };
    committed.key = m_tab.landedKey().isEmpty() ? m_openSeq : m_tab.landedKey();
    // The key is captured by value, because m_openSeq and the landed key may change before this
    // runs.
    committed.reread = [this, key = committed.key] { showSaved(key); };
    committed.ended = [this](bool saved) {
        // Cleared before saveEnded() goes out, so that a listener no longer finds the tab busy
        // with this Save.
        m_saving = false;
        if (saved)
            m_adding = false;
        else
            keepEditing();
        hideBusy();
        Q_EMIT saveEnded(saved);
    };
    editing::endCommittedSave(std::move(committed));
}

void RecordList::showSaved(const QString& key) {
    // Works on a copy, which keepRows() then puts in both the list's own package and the shared
    // one.
    core::Rows rows = heldRows();
    const auto held =
        std::find_if(rows.begin(), rows.end(), [&key](const core::Row& r) { return r.value(u"seq") == key; });
    core::Row saved;
    if (held != rows.end()) {
        *held = savedRecord(*held);
        saved = *held;
        keepRows(m_package.key, m_options.slot, rows);
    } else {
        // A row shown but not held (the quoted lines, say) is brought up to date where it shows.
        saved.set(QStringLiteral("seq"), key);
        saved = savedRecord(saved);
    }
    m_tab.updateRow(key, m_options.listRow(saved));
    Q_EMIT listed();
}

void RecordList::refilled(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record) {
    // A true result implies that `record` has a value, which the dereference relies on.
    if (refilledRecord(outcome, record))
        refill(*record);
}

bool RecordList::refilledRecord(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record) {
    m_s.tabPreloader.hide();
    // A chain that ended well may still carry a message, so it is shown before the outcome is
    // looked at.
    if (!outcome.message.isEmpty())
        showMessage(outcome.message);
    if (outcome.end != remote::Outcome::End::Done) {
        keepEditing();
        return false;
    }
    return record && record->holds(m_options.table);
}

void RecordList::fillEquipment(QComboBox* combo, const QString& esiseq) const {
    combo->clear();
    combo->addItem(QString(), QStringLiteral("0"));
    int chosen = 0;
    for (const core::Row& item : slotRows(jobrecord::JobPackage::Equipment)) {
        combo->addItem(item.value(u"productid"), item.value(u"seq"));
        // Seqs are compared as numbers, so "015" finds "15". With items 12 and 15 and esiseq "15",
        // the combo holds the blank, 12 and 15 when the match is found, and chosen becomes 3 - 1 =
        // 2. No match leaves 0, the blank item.
        if (!esiseq.isEmpty() && item.value(u"seq").toLongLong() == esiseq.toLongLong())
            chosen = combo->count() - 1;
    }
    combo->setCurrentIndex(chosen);
}

editing::DeleteCheck RecordList::deleteCheck() const {
    // A list whose options name no right refuses deletes. In the check below, an empty optional
    // means there is no refusal.
    const bool allowed = m_options.deleteRight && on(m_s.session.config.*m_options.deleteRight);
    return editing::listDeleteCheck(m_tab, allowed ? std::nullopt : std::optional<QString>(m_options.noDeleteText));
}

void RecordList::removeRecord(const QString& key) {
    if (key.isEmpty())
        return;
    editing::RowDelete request;
    request.table = m_options.deleteTable.isEmpty() ? m_options.table : m_options.deleteTable;
    request.key = key;
    request.online = m_s.session.online();
    request.record = [this]() -> remote::CurrentRecord& { return m_s.currentRecord(); };
    request.db = [this] { return db(); };
    request.owner = this;
    if (request.online)
        m_s.tabPreloader.show();
    m_removing = true;
    editing::deleteRow(request, [this](bool deleted, const QString& message) {
        m_removing = false;
        m_s.tabPreloader.hide();
        // A refused delete keeps the row where it is, with the words of whoever refused it.
        if (!deleted) {
            showMessage(message);
            return;
        }
        // Marks the rows stale until the new ones arrive, so the deleted row is not taken for
        // current if the read goes unanswered.
        m_afterAdd = true;
        m_tab.showGrid();
        requery();
    });
}

editing::OfflineSave RecordList::saveOffline(SqlliteMgr& db) {
    Q_UNUSED(db);
    return writeOffline();
}

void RecordList::saveLocally() {
    const editing::OfflineSave result = writeOffline();
    setOfflineKey({});
    if (result == editing::OfflineSave::Saved)
        savedOffline();
    // Saved reports true and Held reports false; NotSaved sends no signal at all.
    if (result != editing::OfflineSave::NotSaved)
        Q_EMIT saveEnded(result == editing::OfflineSave::Saved);
}

void RecordList::savedOffline() {
    if (m_adding)
        returnToGrid(remote::GridReturn::Added);
    else
        reread();
}

void RecordList::savedOfflineInPart(const QString& key) {
    // The landed key turns the next Save into an update of that record. An edit needs none, as
    // m_openSeq already names its row.
    if (m_adding)
        m_tab.setLanded(key);
}

editing::OfflineSave RecordList::refuse(const QString& text) {
    keepEditing();
    m_s.message.ask(text);
    return editing::OfflineSave::Held;
}

editing::OfflineSave RecordList::writeLocal(const std::function<db::Status(qint64 seq)>& insert,
                                            const std::function<db::Status(qint64 seq)>& update) {
    SqlliteMgr* d = db();
    if (!d)
        return editing::OfflineSave::NotSaved;
    qint64 seq = 0;
    db::Status status;
    try {
        // An add that an earlier Save stored, while a part of it waited, is written again under its key.
        const QString& landed = m_tab.landedKey();
        // An add takes the next free seq, say 58, and inserts; a landed "57" or an open "12" is
        // updated under its own number.
        seq =
            addingNew() ? d->runner().getNextID(m_options.table) : (landed.isEmpty() ? m_openSeq : landed).toLongLong();
        status = addingNew() ? insert(seq) : update(seq);
    } catch (const std::exception& error) {
        // A thrown error becomes a failed status, so both kinds of failure end in the same
        // refusal.
        status = db::Status::failed(QString::fromUtf8(error.what()));
    }
    // The device's words follow the Save's own message, as for every write it refuses.
    if (!status.ok())
        return refuse(remote::anErrorHasOccuredText + u'\n' + status.error);
    setOfflineKey(QString::number(seq));
    return editing::OfflineSave::Saved;
}

void RecordList::showMessage(const QString& text) {
    if (!text.isEmpty())
        ask(text);
}

void RecordList::keepEditing() {
    // Unlike userEdited(), this does not look at m_loading: the edit has to stay open whatever the
    // form is doing.
    if (m_s.startEdit)
        m_s.startEdit();
}

void RecordList::hideBusy() {
    m_s.tabPreloader.hide();
}

void RecordList::returnToGrid(remote::GridReturn how) {
    m_s.tabPreloader.hide();
    // Online the end of the Save reads the list again, once the server has answered it whole.
    if (how != remote::GridReturn::Added || m_s.session.online())
        return;
    m_adding = false;
    findAdded();
}

void RecordList::findAdded() {
    // The new record opens once the list is read again.
    m_afterAdd = true;
    // The list may show only some of the rows (the actual or the quoted lines): the new row is the one
    // that none of the rows held or shown had.
    core::Rows known = m_tab.rows();
    for (const core::Row& stored : heldRows())
        known.append(m_options.listRow(stored));
    // Told to the tab before the read, since an answer may come within requery(). If 12 and 14 are
    // known and the new list has 12, 14 and 15, then 15 is the row to open.
    m_tab.expectNewRow(known);
    requery();
}

} // namespace timematerials
