#pragma once

#include "completion/documentphoto.h"
#include "completion/documentstore.h"
#include "core/callsout.h"
#include "editing/recordscreen.h"
#include "records/jobkey.h"

#include <QImage>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace core {
class Clock;
}
namespace frame {
class BusyIndicator;
class ConfirmBox;
class ConfirmDispatch;
} // namespace frame
namespace platform {
class Camera;
class FilePicker;
class LinkOpener;
} // namespace platform

namespace completion {

class DocumentsTab;

inline const QString existsOnJobText = QStringLiteral("Document already exist on the job Click OK to continue");
inline const QString existsInFolderText =
    QStringLiteral("Document already exist in the Varnock_DOC folder click OK to overwrite");
inline const QString onServerOnlyText = QStringLiteral(
    "Document is currently located on server. You will need to use ONLINE mode to download the document");
inline const QString cannotDeleteText = QStringLiteral("This Document is on Server and cannot be Deleted");
inline const QString uploadingPhotoText = QStringLiteral(" Photo uploading");
inline const QString noPermissionText = QStringLiteral("User do not have permission to edit job");

// What the Documents tab does: listing the open job's documents, adding files and photos, replacing,
// describing, downloading, opening and deleting them, online and offline alike through its store.
class DocumentsScreen : public editing::RecordScreen {
    Q_OBJECT
public:
    struct Context {
        DocumentStore* store = nullptr;
        frame::ConfirmBox* confirm = nullptr; // confirm_main
        frame::ConfirmBox* message = nullptr; // confirm_main_message
        frame::ConfirmDispatch* dispatch = nullptr;
        frame::BusyIndicator* busy = nullptr; // tab_preloader_mc
        QLabel* photoProgress = nullptr;      // HeaderMc.photo_prog
        platform::FilePicker* picker = nullptr;
        platform::Camera* camera = nullptr;
        platform::LinkOpener* opener = nullptr;
        const core::Clock* clock = nullptr;
        QString documentsFolder; // Varnock_DOC
        // Asked at each use, as a later login or the Settings may change them.
        std::function<QString()> serverUrl;    // the service description's address
        std::function<QString()> deviceId;     // "W", "L", ...
        std::function<bool()> canEdit;         // the configuration's CheckEditJob is not "false"
        std::function<void()> startEdit;       // the user changed the description
        std::function<void()> showJobsModule;  // the header's module choice back on Jobs
        std::function<QSize()> windowSize;     // the application's window, for the camera's pictures
        std::function<void(bool)> lockModules; // offline the module choice is locked while a photo is encoded
        std::function<void()> formHeader;      // the header of a tab without Add and Delete
        int progressIntervalMs = 2000;         // how often the progress of a photo being encoded is shown
    };

    DocumentsScreen(DocumentsTab& tab, Context context, QObject* parent = nullptr);
    ~DocumentsScreen() override;

    // The open job, stage or variation, with the job number the header shows.
    void setJob(const records::JobKey& job);
    const records::JobKey& job() const { return m_job; }

    // The tab was chosen or the job loaded again: lists the documents.
    void open() override { callDocListing(); }
    // Saves the description typed for the selected document.
    void save() override { updateLink(); }
    // Offline the description goes into the document's row; the list then shows it selected.
    editing::OfflineSave saveOffline(SqlliteMgr& db) override;
    void savedOffline() override { callDocListing(); }
    // Asks whether to delete the selected document.
    void remove() override { delete_doc(); }
    // What the header's Delete acts on: the selected document, unless the user may not edit jobs or,
    // offline, the document is the server's.
    editing::DeleteCheck deleteCheck() const override;
    // Deletes the document the question named.
    void removeRecord(const QString& key) override;
    // An upload, a description, a deletion or a download is out.
    bool busy() const override { return m_calls.any(); }

    void callDocListing();
    void updateLink();
    void delete_doc();
    void documentHandler();
    void updateHandler_doc();
    void selectFile();
    void cancelFile();
    void browse_handler();
    void photoHandler();
    void photoHandler_cam();
    void photoHandler_cap();
    void photoHandler_save();
    void photoHandler_discard();
    void photoHandler_close();
    // Download of the selected row; open: the written file is opened on a desktop.
    void download(bool open);
    void launchHandler_doc();
    // The upload operation the tab and the camera share.
    void SavingFiles(const records::JobKey& job, const Upload& upload, std::function<void(bool)> answered = {});

    // The desktop's camera view is open in the tab.
    bool cameraOpen() const { return m_camera == CameraUse::View; }
    // A photo from the camera's pop-up is being encoded or uploaded.
    bool encoding() const { return m_encoding; }
    // The camera's pop-up of systems other than desktops, over the tab's window; made when first used.
    PhotoPopup* photoPopup() const { return m_popup; }

Q_SIGNALS:
    // Every listing has been shown.
    void listed();
    // An upload was answered (ok false: not taken).
    void uploadAnswered(bool ok);
    // A downloaded file was written, with its path.
    void downloaded(const QString& path);

private:
    struct PendingDownload {
        core::Row row;
        QString name;
        bool open = false;
    };

    void docListLoad(const core::Rows& rows);
    void showListControls();
    void showFolderView();
    void hideFolderView();
    void chooseFile(const QString& fileName);
    // A file read whole and uploaded to the job (the open one unless given).
    void uploadFile(const QString& path, std::optional<records::JobKey> job = std::nullopt);
    void fetch(const PendingDownload& pending);
    void write(const PendingDownload& pending, const QString& contents);
    // What the camera is open for: the desktop's view in the tab, or the pop-up of other systems.
    enum class CameraUse { None, View, Popup };
    QSize captureSize() const;
    void openCameraView();
    void openPhotoPopup();
    void closePhotoPopup();
    void takePopupPhoto();
    void onReady(bool ready);
    void onCaptured(const QImage& picture);
    void onSaved(const QString& path);
    void onCameraFailed();
    void showCameraStarting(bool starting);
    // The picture from the pop-up, encoded in the background with its progress shown, then uploaded.
    void encodePopupPhoto(const QImage& picture);
    void showEncodingProgress();
    void endPopupPhoto();
    void restoreCameraButton();
    // Encodes off the screen's thread; done gets the Base64 JPEG, "" when the picture could not be
    // encoded. rowsRead, when given, follows the encoder.
    void encode(const QImage& picture, int quality, std::shared_ptr<std::atomic<int>> rowsRead,
                std::function<void(const QString&)> done);
    void uploadPhoto(const records::JobKey& job, const QString& content, std::function<void(bool)> answered);
    void showPhotoProgress(bool shown);

    std::optional<core::Row> selectedRow() const;
    bool permitted();
    bool mayEdit() const;
    QString deviceId() const;
    bool desktop() const;
    // The message box with the words given, or "An error has occured" when none; the busy mark goes.
    void showError(const QString& message = {});
    // What did not go through: told as showError tells it, unless the session has told it already.
    void showRefusal(const DocumentAnswer& answer);
    void showBusy();
    void hideBusy();

    DocumentsTab& m_tab;
    Context m_c;
    records::JobKey m_job;
    records::JobKey m_photoJob; // the job a picture on its way from the camera was taken for
    int m_listing = 0;
    // Marks that live until the next listing.
    bool m_uploaded = false;
    std::optional<QString> m_replacing;
    std::optional<QString> m_described;
    bool m_webcam = false;
    bool m_picking = false;
    CameraUse m_camera = CameraUse::None;
    bool m_capturing = false; // the desktop's view has asked for a picture that has not come yet
    bool m_encoding = false;
    QPointer<PhotoPopup> m_popup;
    QTimer m_progress;
    std::shared_ptr<std::atomic<int>> m_rowsRead; // of the photo being encoded
    int m_rows = 1;
    QImage m_snapshot;
    records::JobKey m_snapshotJob;
    std::optional<QString> m_chosenPath;
    std::optional<PendingDownload> m_pendingDownload;
    core::CallsOut m_calls;
};

} // namespace completion
