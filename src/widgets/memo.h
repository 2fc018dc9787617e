#pragma once

#include <QString>

class QPlainTextEdit;

namespace widgets {

// A multi-line field's text. A text of megabytes is laid out whole before it shows, which holds the window
// for seconds: the field shows its start and a mark that says it goes on, and keeps the whole text, so that
// what the technician saves is the whole text, the rest standing where the mark stands. Taking the mark away takes
// the rest of the text away with it.
void setMemo(QPlainTextEdit* memo, const QString& text);
QString memoText(const QPlainTextEdit* memo);

} // namespace widgets
