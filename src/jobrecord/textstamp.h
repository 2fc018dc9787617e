#pragma once

#include <QString>

class QPlainTextEdit;

namespace core {
class Clock;
}
namespace state {
struct Session;
}

namespace jobrecord {

// The date, the time and the login name that a text gets once per edit, where the configuration asks
// for them, and the canned phrase chosen after them. One per text: the job's service request and notes,
// an equipment item's service request and comments, a time entry's comment and the work performed.
class TextStamp {
public:
    // Where a chosen phrase goes. Standard: alone in an empty text, on the stamp's line right after a
    // stamp, else closed by a line break. Reversed (an equipment item's service request): closed by a
    // line break in an empty text and right after a stamp, else alone.
    enum class Placement { Standard, Reversed };

    TextStamp(const state::Session& session, const core::Clock& clock, Placement placement = Placement::Standard)
        : m_session(session), m_clock(clock), m_placement(placement) {}

    // Puts the stamp at the end of the text unless this edit stamped it already or the text may not be
    // changed; `setting` is the text's own switch. True when it stamped.
    bool stamp(QPlainTextEdit* text, const QString& setting);
    // The stamp first, then the phrase at the end of the text, placed as the text's placement says.
    void phrase(QPlainTextEdit* text, const QString& setting, const QString& chosen);
    // The edit ended (saved, refused or cancelled): the next click stamps again.
    void reset() { m_stamped = false; }

private:
    const state::Session& m_session;
    const core::Clock& m_clock;
    Placement m_placement;
    bool m_stamped = false;
    bool m_justStamped = false; // no phrase has followed the last stamp yet
};

} // namespace jobrecord
