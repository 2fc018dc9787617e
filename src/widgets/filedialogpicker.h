#pragma once

#include "platform/filepicker.h"

#include <QPointer>

class QFileDialog;
class QWidget;

namespace widgets {

// Qt's file dialog, opened beside the window and never waited for: a choice raises chosen.
class FileDialogPicker : public platform::FilePicker {
    Q_OBJECT
public:
    explicit FileDialogPicker(QWidget* window, QObject* parent = nullptr);
    ~FileDialogPicker() override;

    void pick(const QString& filterName, const QStringList& patterns, const QString& folder) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QFileDialog> m_dialog;
};

} // namespace widgets
