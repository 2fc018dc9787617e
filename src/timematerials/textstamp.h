#pragma once

#include <QString>

#include <utility>

class QPlainTextEdit;

namespace core {
class Clock;
}
namespace state {
struct Session;
}

namespace timematerials {

// The date, the time and the login name that a note gets once per edit, where the configuration asks
// for them, and the canned phrase chosen after them. One per text.
class TextStamp {
public:
    TextStamp(const state::Session& session, const core::Clock& clock) : m_session(session), m_clock(clock) {}

    // Puts the stamp at the end of the text unless this edit stamped it already; `setting` is the
    // text's own switch. True when it stamped.
    bool stamp(QPlainTextEdit* text, const QString& setting);
    // The stamp first, then the phrase: alone in an empty text, on the stamp's line right after a stamp,
    // else followed by a line break.
    void phrase(QPlainTextEdit* text, const QString& setting, const QString& chosen);
    // Whether no phrase has followed the last stamp yet; a phrase placed now follows it.
    bool takeFresh() { return std::exchange(m_justStamped, false); }
    // The edit ended: the next one is stamped again.
    void reset() { m_stamped = m_justStamped = false; }

private:
    const state::Session& m_session;
    const core::Clock& m_clock;
    bool m_stamped = false;
    bool m_justStamped = false;
};

} // namespace timematerials
