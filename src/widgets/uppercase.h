#pragma once

class QLineEdit;

namespace widgets {

// When a field's text turns upper case: as it is typed (the desktop), or when the user leaves the
// field (devices whose keyboards fight a text that changes under them).
enum class UpperCase { WhileTyping, OnLeaving };

// Keeps a field's text in upper case, for names and product ids that the server compares as typed.
void toUpperCaseField(QLineEdit* field, UpperCase when);

} // namespace widgets
