/*
 * Appends a configured stamp and canned phrases to the end of a text box. phrase() calls stamp()
 * first, and m_justStamped tells it whether a stamp still waits for its phrase, even one from an
 * earlier click. m_stamped limits an edit to one stamp until reset().
 */
#include "jobrecord/textstamp.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/myglobal.h"
#include "state/session.h"
#include "widgets/memo.h"

#include <QPlainTextEdit>

#include <utility>

namespace jobrecord {

namespace {

bool on(const QString& setting) {
    return setting.compare(u"true", Qt::CaseInsensitive) == 0;
}

void append(QPlainTextEdit* text, const QString& add) {
    // Moving the cursor first also drops a selection, which insertPlainText would otherwise
    // replace.
    text->moveCursor(QTextCursor::End);
    text->insertPlainText(add);
    text->moveCursor(QTextCursor::End);
}

} // namespace

bool TextStamp::stamp(QPlainTextEdit* text, const QString& setting) {
    const state::LoginConfig& c = m_session.config;
    const bool date = on(c.DateStamp_config);
    const bool time = on(c.TimeStamp_config);
    const bool user = on(c.UStamp_config);
    // With no part configured, going on would add a bare line break and use up the edit's one
    // stamp.
    if (m_stamped || text->isReadOnly() || !on(setting) || !(date || time || user))
        return false;
    QString add = widgets::memoText(text).isEmpty() ? QString() : QStringLiteral("\n");
    const QDateTime now = m_clock.now();
    if (date)
        add += core::displayDate(now.date()) + u' ';
    // The time as it is said: 9:5, not 09:05.
    if (time)
        add += QStringLiteral("%1:%2 ").arg(now.time().hour()).arg(now.time().minute());
    if (user)
        add += core::MyGlobal::myUserName.value_or(m_session.varUserNam) + u' ';
    append(text, add);
    m_stamped = true;
    m_justStamped = true;
    return true;
}

void TextStamp::phrase(QPlainTextEdit* text, const QString& setting, const QString& chosen) {
    stamp(text, setting);
    // An empty text, or one whose stamp no phrase has followed yet; an empty text keeps that mark.
    const bool fresh = widgets::memoText(text).isEmpty() || std::exchange(m_justStamped, false);
    const bool reversed = m_placement == Placement::Reversed;
    // Without a stamp, choosing A then B in an empty text gives "AB\n" for Standard and "A\nB" for
    // Reversed.
    const bool lineBreak = reversed ? fresh : !fresh;
    append(text, lineBreak ? chosen + u'\n' : chosen);
}

} // namespace jobrecord
