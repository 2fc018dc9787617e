#pragma once

class QLineEdit;

namespace widgets {

// When a field's text turns upper case: as it is typed (the desktop), or when the user leaves the
// field (devices whose keyboards fight a text that changes under them).
enum class UpperCase { WhileTyping, OnLeaving };

// As typed on the desktop (Windows and Linux), on leaving the field on every other device.
inline UpperCase upperCaseOn(bool desktop) {
    return desktop ? UpperCase::WhileTyping : UpperCase::OnLeaving;
}

// Keeps a field's text in upper case, for names and product ids that the server compares as typed.
void toUpperCaseField(QLineEdit* field, UpperCase when);

} // namespace widgets
