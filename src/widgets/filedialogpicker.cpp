#include "widgets/filedialogpicker.h"

#include <QFileDialog>

namespace widgets {

FileDialogPicker::FileDialogPicker(QWidget* window, QObject* parent) : platform::FilePicker(parent), m_window(window) {
}

FileDialogPicker::~FileDialogPicker() {
    delete m_dialog;
}

void FileDialogPicker::pick(const QString& filterName, const QStringList& patterns, const QString& folder) {
    delete m_dialog;
    m_dialog = new QFileDialog(m_window, filterName, folder);
    m_dialog->setObjectName(QStringLiteral("file"));
    m_dialog->setFileMode(QFileDialog::ExistingFile);
    m_dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // The caption as the user reads it, then the patterns Qt filters by.
    m_dialog->setNameFilter(filterName + QStringLiteral(" (") + patterns.join(u' ') + u')');
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_dialog, &QFileDialog::fileSelected, this, &FileDialogPicker::chosen);
    // open() shows the dialog over the window and returns at once; the choice comes as a signal.
    m_dialog->open();
}

} // namespace widgets
