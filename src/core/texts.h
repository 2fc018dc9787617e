#pragma once

#include <QString>

namespace core {

// A text as a grid row shows it on one line: each tab and each line break becomes one blank, and each
// run of white space that begins with any other white-space character, whatever follows in the run,
// becomes one blank.
QString tidyForRow(QStringView text);

// The words that follow a message shown only in part.
inline const QString messageCutText = QStringLiteral("[The rest of this message was too long to show.]");

// A message as a box or an error line shows it: at most `characters` characters on at most `lines` lines,
// then messageCutText on a line of its own; a run of more than 40 characters without a blank may be broken
// anywhere. A message cut short goes to the log, its first 20,000 characters. Whatever its size, this takes
// a moment only.
QString shownMessage(QStringView text, qsizetype characters = 600, int lines = 12);

// The mark that ends a text shown only in part on one line.
inline const QString lineCutText = QStringLiteral("\u2026");

// A text from the server as a cell, a choice or a label shows it: the whole text when it has at most
// `characters` characters, else its first ones (a pair of surrogates kept whole or not at all) and
// lineCutText. Whatever its size, this takes a moment only; what is saved keeps the whole text.
QString shownPart(const QString& text, qsizetype characters = 120);

} // namespace core
