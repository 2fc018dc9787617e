#include "remote/answers.h"

namespace remote {

QString failedAnswerText(QStringView answer) {
    const QStringView words = answer.trimmed();
    return words.isEmpty() || words.startsWith(u'<') ? anErrorHasOccuredText : words.toString();
}

} // namespace remote
