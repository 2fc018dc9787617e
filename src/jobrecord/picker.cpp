#include "jobrecord/picker.h"

#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/headerbar.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/combofill.h"

#include <QComboBox>

namespace jobrecord {

namespace {

const QString noJob = QStringLiteral("0");

bool none(const QString& value) {
    return value.isEmpty() || value == noJob;
}

// A record or a choice on no stage or variation of a job that has some shows "0" first, carrying the
// stored value, so that it keeps none rather than taking the job's first key.
void fillKeys(QComboBox* combo, const QStringList& keys, const Picker::Keep& keep) {
    const QString& own = keep.key;
    const QSignalBlocker quiet(combo);
    combo->clear();
    if (keep.noneFirst && none(own) && !keys.isEmpty())
        combo->addItem(noJob, own);
    for (const QString& key : keys)
        combo->addItem(key, key);
    if (!none(own) && combo->findData(own, widgets::comboValueRole) < 0)
        combo->addItem(own, own);
    const int at = none(own) ? 0 : combo->findData(own, widgets::comboValueRole);
    combo->setCurrentIndex(combo->count() ? std::max(0, at) : -1);
    combo->setEnabled(combo->count() > 0);
}

} // namespace

Picker::Picker(Services& services, QComboBox* job, QComboBox* stage, QComboBox* variation, QObject* parent)
    : QObject(parent), m_s(services), m_job(job), m_stage(stage), m_variation(variation) {
    connect(m_job, &QComboBox::activated, this, &Picker::jobChosen);
}

QString Picker::labelOf(const core::Row& row) {
    QString label = row.value(u"servcardid");
    if (!row.value(u"stage").isEmpty())
        label += QStringLiteral(" |S| ") + row.value(u"stage");
    if (!row.value(u"varno").isEmpty())
        label += QStringLiteral(" |V| ") + row.value(u"varno");
    return label;
}

QList<Picker::Entry> Picker::entries(const core::Rows& rows) {
    QList<Entry> list{{noJob, {}, {}, {}}};
    for (const core::Row& row : rows)
        list.append({labelOf(row), row.value(u"servcardid"), row.value(u"stage"), row.value(u"varno")});
    return list;
}

int Picker::select(QList<Entry>& entries, const Own& own) {
    if (none(own.jobNum))
        return 0;
    const auto number = [](const QString& v) { return none(v) ? QString() : v; };
    const Entry wanted{{}, own.jobNum, number(own.stageNum), number(own.varNum)};
    for (int i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (e.jobNum == wanted.jobNum && number(e.stageNum) == wanted.stageNum && number(e.varNum) == wanted.varNum)
            return i;
    }
    core::Row row;
    row.set(QStringLiteral("servcardid"), wanted.jobNum);
    row.set(QStringLiteral("stage"), wanted.stageNum);
    row.set(QStringLiteral("varno"), wanted.varNum);
    entries.append({labelOf(row), wanted.jobNum, wanted.stageNum, wanted.varNum});
    return static_cast<int>(entries.size() - 1);
}

QStringList Picker::employees() const {
    const state::Session& s = m_s.session;
    if (s.MyEType.toUpper() != u"SUPERVISOR")
        return {s.varUserNam};
    const QComboBox* staff = m_s.header.myGrpStaffCB;
    if (staff->currentIndex() == 1)
        return {s.varUserNam};
    if (staff->currentIndex() >= 2)
        return {staff->currentText()};
    QStringList ids{s.varUserNam};
    for (const core::Row& e : s.logged_EMP_ID)
        if (!ids.contains(e.value(u"employeeid")))
            ids.append(e.value(u"employeeid"));
    return ids;
}

QString Picker::pickerStatement(const QStringList& ids, bool online) {
    QStringList in;
    for (const QString& id : ids)
        in.append(online ? remote::quoted(id) : QStringLiteral("?"));
    return QStringLiteral("select distinct j.servcardid as servcardid, st.stage as stage, st.stageseq as stageseq, "
                          "v.varno as varno, v.varseq as varseq from ServCard j left join Stages st on "
                          "st.servcardid = j.servcardid left join Variatio v on v.stageseq = st.stageseq left join "
                          "Assignment asg on asg.servcardid = j.servcardid where asg.employeeid in (%1) order by "
                          "j.servcardid, st.stage, v.varno")
        .arg(in.join(u", "));
}

QString Picker::stageStatement(const Entry& entry) {
    QStringList where{QStringLiteral("j.servcardid = %1").arg(entry.jobNum.toLongLong())};
    if (!entry.stageNum.isEmpty())
        where.append(QStringLiteral("st.stage = %1").arg(entry.stageNum.toLongLong()));
    if (!entry.varNum.isEmpty())
        where.append(QStringLiteral("v.varno = %1").arg(entry.varNum.toLongLong()));
    return QStringLiteral("select st.stage as stage, st.stageseq as stageseq, v.varno as varno, v.varseq as varseq "
                          "from ServCard j left join Stages st on st.servcardid = j.servcardid left join Variatio v "
                          "on v.stageseq = st.stageseq where %1")
        .arg(where.join(QStringLiteral(" and ")));
}

core::Rows Picker::local(const QString& sql, const QStringList& values) const {
    SqlliteMgr* db = m_s.db();
    if (!db)
        return {};
    db::Values bound;
    for (const QString& v : values)
        bound.push_back(v);
    try {
        return db->getData(sql, bound);
    } catch (const db::Error&) {
        return {};
    }
}

void Picker::fill(const Own& own) {
    // The answers still out are for the record shown before: they must not fill this one.
    m_jobCall.clear();
    m_stageCall.clear();
    const QStringList ids = employees();
    const bool online = m_s.session.online();
    fillKeys(m_stage, {}, {own.stageKey, true});
    fillKeys(m_variation, {}, {own.varKey, true});
    if (!online)
        return showEntries(entries(local(pickerStatement(ids, false), ids)), own);
    m_s.tabPreloader.show();
    m_jobCall = remote::QORQuery(m_s.remote, pickerStatement(ids, true), this);
    connect(m_jobCall, &remote::webService::onDataLoad, this, [this, call = m_jobCall.data(), own] {
        if (call != m_jobCall)
            return;
        showEntries(entries(call->rows().value_or(core::Rows())), own);
    });
}

void Picker::showEntries(QList<Entry> list, const Own& own) {
    const int at = select(list, own);
    m_entries = std::move(list);
    {
        const QSignalBlocker quiet(m_job);
        m_job->clear();
        for (const Entry& e : m_entries)
            m_job->addItem(e.label, e.jobNum);
        m_job->setCurrentIndex(at);
    }
    if (!m_s.session.online() || at == 0) {
        m_s.tabPreloader.hide();
        return Q_EMIT filled();
    }
    // The job's stages and variations, with the record's own keys kept selected.
    m_stageCall = remote::QORQuery(m_s.remote, stageStatement(m_entries[at]), this);
    connect(m_stageCall, &remote::webService::onDataLoad, this, [this, call = m_stageCall.data(), own] {
        if (call != m_stageCall)
            return;
        showStages(call->rows().value_or(core::Rows()), {own.stageKey, true}, {own.varKey, true});
        m_s.tabPreloader.hide();
        Q_EMIT filled();
    });
}

void Picker::showStages(const core::Rows& rows, const Keep& stage, const Keep& variation) {
    QStringList stages;
    QStringList variations;
    for (const core::Row& row : rows) {
        if (!row.value(u"stageseq").isEmpty())
            stages.append(row.value(u"stageseq"));
        if (!row.value(u"varseq").isEmpty())
            variations.append(row.value(u"varseq"));
    }
    fillKeys(m_stage, stages, stage);
    fillKeys(m_variation, variations, variation);
}

void Picker::jobChosen() {
    const Entry entry = chosen();
    if (entry.jobNum.isEmpty()) {
        // No job: no stage or variation either.
        fillKeys(m_stage, {}, {});
        fillKeys(m_variation, {}, {});
        return;
    }
    // The first key of the job is taken, unless the entry names no stage or no variation.
    const Keep stage{{}, entry.stageNum.isEmpty()};
    const Keep variation{{}, entry.varNum.isEmpty()};
    if (!m_s.session.online())
        return showStages(local(stageStatement(entry), {}), stage, variation);
    m_s.tabPreloader.show();
    m_stageCall = remote::QORQuery(m_s.remote, stageStatement(entry), this);
    connect(m_stageCall, &remote::webService::onDataLoad, this, [this, call = m_stageCall.data(), stage, variation] {
        if (call != m_stageCall)
            return;
        showStages(call->rows().value_or(core::Rows()), stage, variation);
        m_s.tabPreloader.hide();
    });
}

Picker::Entry Picker::chosen() const {
    return m_entries.value(m_job->currentIndex(), Entry{noJob, {}, {}, {}});
}

QString Picker::stageKey() const {
    return m_stage->isEnabled() ? widgets::comboValue(m_stage) : QString();
}

QString Picker::varKey() const {
    return m_variation->isEnabled() ? widgets::comboValue(m_variation) : QString();
}

} // namespace jobrecord
