/*
 * Appends the date, time and user name to a note at most once per edit, and puts a chosen phrase
 * after them. One flag blocks a second stamp until reset, the other lets the next phrase share the
 * stamp's line.
 */
#include "timematerials/textstamp.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/myglobal.h"
#include "state/session.h"

#include <QPlainTextEdit>

namespace timematerials {

namespace {

bool on(const QString& setting) {
    return setting.compare(u"true", Qt::CaseInsensitive) == 0;
}

void append(QPlainTextEdit* text, const QString& add) {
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
    // A call that returns here leaves both flags alone, so a later call in the same edit can still
    // stamp.
    if (m_stamped || !on(setting) || !(date || time || user))
        return false;
    QString add = text->toPlainText().isEmpty() ? QString() : QStringLiteral("\n");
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
    QString add = chosen;
    // takeFresh clears its mark as it is read, so only the first phrase after a stamp goes in
    // without the line break.
    if (!text->toPlainText().isEmpty() && !takeFresh())
        add += u'\n';
    append(text, add);
}

} // namespace timematerials
