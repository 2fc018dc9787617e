#pragma once

#include <QHash>
#include <QObject>

#include <functional>

namespace frame {

class ConfirmBox;

// What OK and Cancel of the one confirmation box do, chosen by the exact text the box shows. Each
// screen registers the questions it asks; a text nobody registered is only closed.
class ConfirmDispatch : public QObject {
    Q_OBJECT
public:
    static inline const QString deleteQuestion = QStringLiteral("Are you sure you want to delete");
    static inline const QString unsavedWarning =
        QStringLiteral("Warning : You have not saved your Work. Press save to save your work.");
    static inline const QString invalidDate = QStringLiteral("Please enter valid date");

    // editing tells whether a record is being edited (the header's Save is shown); editHeader
    // applies the edit-mode header again; hideTabBusy hides the tab's busy indicator.
    ConfirmDispatch(ConfirmBox& box, std::function<bool()> editing, std::function<void()> editHeader,
                    std::function<void()> hideTabBusy, QObject* parent = nullptr);

    void onOk(const QString& text, std::function<void()> action);
    void onCancel(const QString& text, std::function<void()> action);
    // The pending action: the name of the button that asked ("deleteBtn", "addBtn"); cleared by every OK.
    QString messageType;
    // What the OK of the delete question now showing deletes. Whoever asks the question names it; its
    // OK or Cancel drops it, so that no later question deletes a record an earlier one named.
    std::function<void()> deleteSelectedTab;
    // Asks the delete question of a Delete button; OK runs yes.
    void askDelete(std::function<void()> yes);

    void confirmMessage();
    void fonfirmHandler();

private:
    ConfirmBox& m_box;
    std::function<bool()> m_editing;
    std::function<void()> m_editHeader;
    std::function<void()> m_hideTabBusy;
    QHash<QString, std::function<void()>> m_ok;
    QHash<QString, std::function<void()>> m_cancel;
};

} // namespace frame
