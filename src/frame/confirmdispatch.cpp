/*
 * Turns a press on the confirmation box into the action registered for the text it shows. Both
 * handlers copy the text first, then lower the tab's busy indicator and hide the box before they
 * run that action.
 */
#include "frame/confirmdispatch.h"

#include "frame/boxes.h"

#include <utility>

namespace frame {

ConfirmDispatch::ConfirmDispatch(ConfirmBox& box, std::function<bool()> editing, std::function<void()> editHeader,
                                 std::function<void()> hideTabBusy, QObject* parent)
    : QObject(parent), m_box(box), m_editing(std::move(editing)), m_editHeader(std::move(editHeader)),
      m_hideTabBusy(std::move(hideTabBusy)) {
    connect(&box, &ConfirmBox::okPressed, this, &ConfirmDispatch::confirmMessage);
    connect(&box, &ConfirmBox::cancelPressed, this, &ConfirmDispatch::fonfirmHandler);
    onOk(invalidDate, [this] { m_editHeader(); });
    onCancel(invalidDate, [this] { m_editHeader(); });
}

void ConfirmDispatch::onOk(const QString& text, std::function<void()> action) {
    // A text registered again replaces its earlier action.
    m_ok.insert(text, std::move(action));
}

void ConfirmDispatch::onCancel(const QString& text, std::function<void()> action) {
    m_cancel.insert(text, std::move(action));
}

void ConfirmDispatch::askDelete(std::function<void()> yes) {
    messageType = QStringLiteral("deleteBtn");
    deleteSelectedTab = std::move(yes);
    m_box.ask(deleteQuestion);
}

void ConfirmDispatch::confirmMessage() {
    const QString text = m_box.text();
    // Moved out, so that one OK uses the pending deletion up; under another text it stays where it
    // is and yes is empty.
    const std::function<void()> yes = text == deleteQuestion ? std::exchange(deleteSelectedTab, nullptr) : nullptr;
    if (m_editing())
        m_editHeader();
    m_hideTabBusy();
    m_box.hide();
    if (const auto action = m_ok.value(text))
        action();
    if (messageType == u"deleteBtn" && yes)
        yes();
    messageType.clear();
}

void ConfirmDispatch::fonfirmHandler() {
    const QString text = m_box.text();
    if (text == deleteQuestion)
        deleteSelectedTab = nullptr;
    m_hideTabBusy();
    // Hidden before the action runs: a question that the action asks in this same box would
    // otherwise be hidden at once.
    m_box.hide();
    if (const auto action = m_cancel.value(text))
        action();
}

} // namespace frame
