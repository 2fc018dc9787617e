#include "app/recordanswers.h"

#include "editing/recordscreen.h"

namespace app {

void RecordAnswers::showMessage(const QString& text) {
    if (!text.isEmpty())
        m_h.confirm(text);
}

void RecordAnswers::lockPartProduct(bool locked) {
    if (editing::RecordScreen* s = m_h.saving())
        s->lockProduct(locked);
}

void RecordAnswers::updateListRow(remote::ListRow row) {
    if (row == remote::ListRow::Job)
        m_h.updateJobRow();
    if (editing::RecordScreen* s = m_h.saving())
        s->editCommitted();
}

void RecordAnswers::rowsChanged() {
    if (editing::RecordScreen* s = m_h.saving())
        s->rowsChanged();
}

void RecordAnswers::returnToGrid(remote::GridReturn how) {
    if (m_h.returnElsewhere && m_h.returnElsewhere(how))
        return;
    if (editing::RecordScreen* s = m_h.saving())
        s->returnToGrid(how == remote::GridReturn::Added);
}

void RecordAnswers::showWorkPerformed(const QString& text) {
    if (editing::RecordScreen* s = m_h.saving())
        s->showWorkPerformed(text);
}

void RecordAnswers::workPerformedUnread() {
    if (editing::RecordScreen* s = m_h.saving())
        s->workPerformedUnread();
}

} // namespace app
