/*
 * Holds the questions of one checklist screen in memory: load() fills the list from query rows,
 * the setters change answers and comments through set(), and saveText() and toRows() write the
 * list out again. Questions are found by their seq, and m_changed tells whether an edit has been
 * made since the last load, clear or markSaved(). Options::of() fixes how the uses differ; load()
 * depends on it for the text shown.
 */
#include "checklists/checklistmodel.h"

#include <QHash>
#include <QRegularExpression>

namespace checklists {

namespace {

bool isTrue(const QString& flag) {
    return flag.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || flag.trimmed() == u"1";
}

// "&", "<" and ">" as entities: once for a value inside the document, once more for the document.
QString markup(QStringView text) {
    // One pass over the source text, so the "&" of an entity just written is not escaped again. A
    // second call does escape it: "a<b" becomes "a&lt;b", then "a&amp;lt;b".
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'>')
            out += QLatin1String("&gt;");
        else
            out += c;
    }
    return out;
}

} // namespace

Options Options::of(Use use) {
    // Starts from the defaults declared in Options, and a case sets just what differs. Changing a
    // default there reaches each use whose case leaves that field alone.
    Options o;
    o.use = use;
    switch (use) {
    case Use::Job:
        o.wholeQuestion = false;
        o.blankAnswerStored = false;
        o.canAdd = true;
        o.groupFilterItems = 20;
        break;
    case Use::Safety:
        o.defaultsFollowFilter = false;
        o.stateFilterResetAtLoad = true;
        o.stateFilterStartsEdit = true;
        o.arrowsAbove = 5;
        break;
    case Use::Equipment:
        o.autoSelectFrom = 1;
        o.stateFilterResetOnline = true;
        o.canAdd = true;
        o.signatureHidesAdd = true;
        break;
    case Use::Assignment:
        o.stateFilterResetOnline = true;
        o.canAdd = true;
        o.signatureHidesAdd = true;
        o.arrowsAbove = 8;
        break;
    case Use::AllAssignments:
        o.defaultsFollowFilter = false;
        o.checklistFilter = false;
        o.stateFilterResetAtLoad = true;
        o.firstRowAfterFilter = true;
        break;
    }
    return o;
}

AnswerList AnswerList::from(const core::Rows& rows) {
    AnswerList list;
    // The empty entry keeps index 0 for "no answer", so the offered answers start at index 1.
    list.entries.append(QString());
    for (const core::Row& row : rows) {
        const QString result = row.value(u"result");
        list.entries.append(result);
        // A later flagged row overwrites an earlier one. With Yes and then No flagged, the default
        // here is No, whereas applyDefaults() takes Yes.
        if (isTrue(row.value(u"default")))
            list.defaultAnswer = result;
    }
    return list;
}

void ChecklistModel::load(const core::Rows& rows) {
    m_questions.clear();
    m_changed = false;
    for (const core::Row& row : rows) {
        Question q;
        q.seq = row.value(u"seq").trimmed();
        q.description = row.value(u"descrip");
        // The cut is at the first CR or LF: "Check brakes\r\nFront axle" is shown as "Check
        // brakes". The whole text stays in description, which toRows() writes back.
        q.question = m_options.wholeQuestion
                         ? q.description
                         : q.description.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0);
        q.response = row.value(u"chkresult");
        q.resultGroup = row.value(u"resultgrp");
        q.comment = row.value(u"comment");
        q.checklistId = row.value(u"chklistid");
        q.group = row.value(u"group");
        q.required = isTrue(row.value(u"required"));
        m_questions.append(q);
    }
}

void ChecklistModel::clear() {
    m_questions.clear();
    m_changed = false;
}

// The pointer leads into m_questions, so it must not be kept across load() or clear(). With a
// repeated seq the first question wins, as in set().
const Question* ChecklistModel::find(const QString& seq) const {
    for (const Question& q : m_questions)
        if (q.seq == seq)
            return &q;
    return nullptr;
}

QStringList ChecklistModel::groupKeys() const {
    QStringList keys;
    for (const Question& q : m_questions)
        if (!keys.contains(q.groupKey()))
            keys.append(q.groupKey());
    return keys;
}

QList<Question> ChecklistModel::filtered(const QString& groupKey, StateFilter state) const {
    QList<Question> out;
    for (const Question& q : m_questions) {
        if (!groupKey.isEmpty() && q.groupKey() != groupKey)
            continue;
        // Answered means not empty, without trimming, so a stored single blank counts as an
        // answer. Mandatory goes by required alone and passes answered questions too.
        const bool keep = state == StateFilter::All || (state == StateFilter::Answered && !q.response.isEmpty()) ||
                          (state == StateFilter::Unanswered && q.response.isEmpty()) ||
                          (state == StateFilter::Mandatory && q.required);
        if (keep)
            out.append(q);
    }
    return out;
}

bool ChecklistModel::set(const QString& seq, QString Question::*field, const QString& value) {
    for (Question& q : m_questions)
        if (q.seq == seq) {
            // Writing the value that is already there returns false and leaves m_changed alone.
            if (q.*field == value)
                return false;
            q.*field = value;
            m_changed = true;
            return true;
        }
    return false;
}

bool ChecklistModel::setResponse(const QString& seq, const QString& response) {
    return set(seq, &Question::response, response);
}

bool ChecklistModel::setComment(const QString& seq, const QString& comment) {
    return set(seq, &Question::comment, comment);
}

QStringList ChecklistModel::resultGroups(const QList<Question>& scope) const {
    QStringList groups;
    for (const Question& q : scope)
        groups.append(q.resultGroup);
    return groups;
}

int ChecklistModel::applyDefaults(const core::Rows& answers, const QList<Question>& scope) {
    QHash<QString, QString> firstDefault;
    for (const core::Row& row : answers)
        if (isTrue(row.value(u"default")) && !firstDefault.contains(row.value(u"resultgrp")))
            firstDefault.insert(row.value(u"resultgrp"), row.value(u"result"));
    int changed = 0;
    for (const Question& shown : scope) {
        // The scope holds copies that may be older than the model when the defaults arrive. The
        // question is looked up again, so an answer given in the meantime is kept.
        const Question* q = find(shown.seq);
        if (!q || !q->response.isEmpty() || q->resultGroup.isEmpty() || !firstDefault.contains(q->resultGroup))
            continue;
        if (setResponse(q->seq, firstDefault.value(q->resultGroup)))
            ++changed;
    }
    return changed;
}

bool ChecklistModel::allAnswered() const {
    // An empty checklist gives true, and optional questions count as much as required ones.
    return std::all_of(m_questions.begin(), m_questions.end(), [](const Question& q) { return !q.response.isEmpty(); });
}

QString ChecklistModel::saveText() const {
    if (m_questions.isEmpty())
        return {};
    QString document = QStringLiteral("<replaceFields>");
    // A value is escaped here and again with the whole document at the end, the tags at the end
    // only. The comment "A&B" leaves as "A&amp;amp;B", its opening tag as "&lt;Comment&gt;".
    for (const Question& q : m_questions)
        document += QLatin1String("<field><seq>") + markup(q.seq) + QLatin1String("</seq><ChkResult>") +
                    markup(q.response) + QLatin1String("</ChkResult><Comment>") + markup(q.comment) +
                    QLatin1String("</Comment></field>");
    document += QLatin1String("</replaceFields>");
    return markup(document);
}

core::Rows ChecklistModel::toRows() const {
    // The rows share one column list, built on the first call. Values are appended by position, so
    // they must stay in the order of these names, which are the ones load() reads.
    static const auto columns = std::make_shared<const QStringList>(QStringList{
        QStringLiteral("seq"), QStringLiteral("chkresult"), QStringLiteral("comment"), QStringLiteral("descrip"),
        QStringLiteral("chklistid"), QStringLiteral("resultgrp"), QStringLiteral("required"), QStringLiteral("group")});
    core::Rows rows;
    for (const Question& q : m_questions) {
        core::Row row(columns);
        for (const QString& value : {q.seq, q.response, q.comment, q.description, q.checklistId, q.resultGroup,
                                     q.required ? QStringLiteral("true") : QStringLiteral("false"), q.group})
            row.appendValue(value);
        rows.append(row);
    }
    return rows;
}

} // namespace checklists
