#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace widgets {
class Grid;
class RowsModel;
} // namespace widgets

namespace completion {

// The Documents tab's controls: the job's documents, the documents folder's files, the description
// of the selected document, the action buttons and the camera view. Widgets only: DocumentsScreen
// decides what shows and what each control does.
class DocumentsTab : public QWidget {
    Q_OBJECT
public:
    explicit DocumentsTab(QWidget* parent = nullptr);

    widgets::RowsModel* documentRows = nullptr;
    widgets::RowsModel* folderRows = nullptr;
    widgets::Grid* documentGD = nullptr;
    widgets::Grid* documentGD_file = nullptr;

    QPushButton* document = nullptr;     // add from the documents folder
    QPushButton* photo = nullptr;        // add a picture file
    QPushButton* photo_cam = nullptr;    // take a photo
    QPushButton* update_link = nullptr;  // replace the selected file
    QPushButton* launch_doc = nullptr;   // open on the server
    QPushButton* download_doc = nullptr; // save into the documents folder
    QPushButton* delete_doc = nullptr;
    QPushButton* select_doc = nullptr;
    QPushButton* cancel_doc = nullptr;
    QPushButton* browse_doc = nullptr;

    QLabel* des_label = nullptr;
    QLineEdit* description = nullptr;
    QLabel* folder_path = nullptr;
    QLabel* folder_path_link = nullptr;

    // The camera view: the live view's host, the text shown while the camera starts, the snapshot over
    // them, and its four buttons.
    QWidget* cameraView = nullptr;
    QWidget* liveView = nullptr;
    QLabel* cameraStatus = nullptr;
    QLabel* snapshot = nullptr;
    QPushButton* cap_photo = nullptr;
    QPushButton* save_photo = nullptr;
    QPushButton* dis_photo = nullptr;
    QPushButton* clo_camera = nullptr;

    // The size of the live view and of its snapshot.
    static constexpr QSize viewSize{800, 400};

private:
    QPushButton* button(const QString& name, const QString& text, const QString& icon = {});
};

} // namespace completion
