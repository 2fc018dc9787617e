/*
 * Runs the Documents tab: lists a job's documents, adds, replaces, describes, deletes, downloads
 * and opens them, and takes photos. Handlers send requests to the store, which answers through
 * callbacks wrapped by m_calls; a successful change usually ends in callDocListing, and
 * docListLoad then restores the buttons and the selection. Where a question must be asked first,
 * its subject waits in m_chosenPath or m_pendingDownload until the handlers registered in the
 * constructor take it. m_camera tells which camera use is open, and photos are encoded on a worker
 * thread before they join the ordinary upload path.
 */
#include "completion/documentsscreen.h"

#include "completion/documentfiles.h"
#include "completion/documentphoto.h"
#include "completion/documentstab.h"
#include "core/clock.h"
#include "core/fileutils.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "platform/camera.h"
#include "platform/filepicker.h"
#include "platform/jpegencoder.h"
#include "platform/linkopener.h"
#include "platform/wholefile.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"

#include <QDir>
#include <QFile>
#include <QFutureWatcher>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtConcurrent>

namespace completion {

namespace {

const QString imagesFilter = QStringLiteral("Images (*.jpg, *.jpeg, *.gif, *.png)");
const QStringList imagePatterns = {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.gif"),
                                   QStringLiteral("*.png")};

void show(std::initializer_list<QWidget*> widgets, bool shown) {
    for (QWidget* w : widgets)
        w->setVisible(shown);
}

// Size holds the text for display, while bytes keeps the plain number.
core::Row folderRow(const QFileInfo& file) {
    core::Row row;
    row.set(QStringLiteral("FileName"), file.fileName());
    row.set(QStringLiteral("Size"), sizeText(QString::number(file.size())));
    row.set(QStringLiteral("bytes"), QString::number(file.size()));
    return row;
}

QString progressText(int percent) {
    return QStringLiteral(" Photo encoding  ") + QString::number(percent) + u'%';
}

} // namespace

DocumentsScreen::DocumentsScreen(DocumentsTab& tab, Context context, QObject* parent)
    : editing::RecordScreen(parent), m_tab(tab), m_c(std::move(context)) {
    m_tab.cameraView->hide();
    hideFolderView();
    show({m_tab.description, m_tab.des_label}, false);

    connect(m_tab.document, &QPushButton::clicked, this, &DocumentsScreen::documentHandler);
    connect(m_tab.photo, &QPushButton::clicked, this, &DocumentsScreen::photoHandler);
    connect(m_tab.photo_cam, &QPushButton::clicked, this, &DocumentsScreen::photoHandler_cam);
    connect(m_tab.update_link, &QPushButton::clicked, this, &DocumentsScreen::updateHandler_doc);
    connect(m_tab.launch_doc, &QPushButton::clicked, this, &DocumentsScreen::launchHandler_doc);
    connect(m_tab.download_doc, &QPushButton::clicked, this, [this] { download(true); });
    connect(m_tab.delete_doc, &QPushButton::clicked, this, &DocumentsScreen::delete_doc);
    connect(m_tab.select_doc, &QPushButton::clicked, this, &DocumentsScreen::selectFile);
    connect(m_tab.cancel_doc, &QPushButton::clicked, this, &DocumentsScreen::cancelFile);
    connect(m_tab.browse_doc, &QPushButton::clicked, this, &DocumentsScreen::browse_handler);
    connect(m_tab.cap_photo, &QPushButton::clicked, this, &DocumentsScreen::photoHandler_cap);
    connect(m_tab.save_photo, &QPushButton::clicked, this, &DocumentsScreen::photoHandler_save);
    connect(m_tab.dis_photo, &QPushButton::clicked, this, &DocumentsScreen::photoHandler_discard);
    connect(m_tab.clo_camera, &QPushButton::clicked, this, &DocumentsScreen::photoHandler_close);
    // A double click or a held press only saves the file; the open belongs to the Download button.
    connect(m_tab.documentGD, &widgets::Grid::rowOpened, this, [this] { download(false); });
    connect(m_tab.documentGD, &widgets::Grid::rowSelected, this, [this](const QString& key) {
        if (const core::Row* row = m_tab.documentRows->find(key))
            m_tab.description->setText(row->value(u"Description"));
    });
    connect(m_tab.documentGD_file, &widgets::Grid::rowOpened, this, &DocumentsScreen::chooseFile);
    connect(m_tab.description, &QLineEdit::textEdited, this, [this] {
        if (m_c.startEdit)
            m_c.startEdit();
    });
    if (m_c.picker)
        connect(m_c.picker, &platform::FilePicker::chosen, this, [this](const QString& path) {
            // The picker's signal arrives here whoever asked for the file. The flag is taken and
            // cleared in one step, so a path is uploaded only when this screen asked, and once per
            // request.
            if (!std::exchange(m_picking, false))
                return;
            hideFolderView();
            uploadFile(path);
        });
    if (m_c.camera) {
        connect(m_c.camera, &platform::Camera::readyChanged, this, &DocumentsScreen::onReady);
        connect(m_c.camera, &platform::Camera::captured, this, &DocumentsScreen::onCaptured);
        connect(m_c.camera, &platform::Camera::saved, this, &DocumentsScreen::onSaved);
        connect(m_c.camera, &platform::Camera::failed, this, &DocumentsScreen::onCameraFailed);
    }
    m_progress.setInterval(m_c.progressIntervalMs);
    connect(&m_progress, &QTimer::timeout, this, &DocumentsScreen::showEncodingProgress);
    if (m_c.dispatch) {
        // The dispatch keeps these handlers apart from this screen's lifetime, so they hold a
        // guarded pointer and do nothing once the screen is gone.
        const QPointer<DocumentsScreen> self(this);
        m_c.dispatch->onOk(existsOnJobText, [self] {
            if (!self || !self->m_chosenPath)
                return;
            // The path is emptied as it is taken, so a second OK without a new question finds
            // nothing to upload.
            const QString path = *std::exchange(self->m_chosenPath, std::nullopt);
            self->hideFolderView();
            if (self->m_c.showJobsModule)
                self->m_c.showJobsModule();
            self->uploadFile(path);
        });
        m_c.dispatch->onCancel(existsOnJobText, [self] {
            if (self)
                self->m_chosenPath.reset();
        });
        // The same pattern as for uploads: download stores what was asked for, OK takes it and
        // fetches it, Cancel drops it.
        m_c.dispatch->onOk(existsInFolderText, [self] {
            if (self && self->m_pendingDownload)
                self->fetch(*std::exchange(self->m_pendingDownload, std::nullopt));
        });
        m_c.dispatch->onCancel(existsInFolderText, [self] {
            if (self)
                self->m_pendingDownload.reset();
        });
    }
}

DocumentsScreen::~DocumentsScreen() {
    // A camera left open by either the view or the pop-up is released here. The pop-up has the
    // tab's window as its parent, not this screen, so it has to be deleted by hand.
    if (m_camera != CameraUse::None && m_c.camera)
        m_c.camera->close();
    delete m_popup;
}

void DocumentsScreen::setJob(const records::JobKey& job) {
    // Setting the same job again keeps the rows and any text being edited. A different job clears
    // them along with the marks for the next selection, but asks for no listing; the caller does
    // that through callDocListing.
    if (job == m_job)
        return;
    m_job = job;
    m_replacing.reset();
    m_described.reset();
    m_uploaded = false;
    m_tab.documentRows->setRows({});
    m_tab.description->clear();
}

bool DocumentsScreen::mayEdit() const {
    // Without a canEdit callback editing is allowed.
    return !m_c.canEdit || m_c.canEdit();
}

QString DocumentsScreen::deviceId() const {
    return m_c.deviceId ? m_c.deviceId() : QString();
}

bool DocumentsScreen::desktop() const {
    const QString device = deviceId();
    return device == u"W" || device == u"L";
}

bool DocumentsScreen::permitted() {
    // Call this at the start of an action that changes something: it tells the user about a
    // refusal itself, so the caller only has to return.
    if (mayEdit())
        return true;
    hideBusy();
    if (m_c.message)
        m_c.message->ask(noPermissionText);
    return false;
}

void DocumentsScreen::showError(const QString& message) {
    // The indicator goes first, so that no failure path leaves it over the tab. An empty message
    // falls back to the general error text.
    hideBusy();
    if (m_c.confirm)
        m_c.confirm->ask(message.isEmpty() ? errorText : message);
}

void DocumentsScreen::showRefusal(const DocumentAnswer& answer) {
    // An answer marked as told needs no second message, only the end of the indicator.
    if (answer.told)
        return hideBusy();
    showError(answer.message);
}

void DocumentsScreen::showBusy() {
    if (m_c.busy)
        m_c.busy->show();
}

void DocumentsScreen::hideBusy() {
    if (m_c.busy)
        m_c.busy->hide();
}

std::optional<core::Row> DocumentsScreen::selectedRow() const {
    const core::Row* row = m_tab.documentRows->find(m_tab.documentGD->currentKey());
    // A hidden list counts as no selection, so row actions do nothing while the folder or the
    // camera takes its place. The row is returned as a copy, which stays valid when a new listing
    // replaces the rows.
    if (!row || m_tab.documentGD->isHidden())
        return std::nullopt;
    return *row;
}

// Listing

void DocumentsScreen::callDocListing() {
    if (m_c.formHeader)
        m_c.formHeader();
    // The server's answer takes a moment; the listing hides the indicator.
    if (m_c.store->online() && m_camera != CameraUse::View)
        showBusy();
    // Each request gets its own number, and only the latest may fill the list. If requests 3 and 4
    // are both under way and 3 answers last, 3 no longer equals m_listing and its rows are
    // dropped.
    const int listing = ++m_listing;
    m_c.store->list(m_job, this, [this, listing](const core::Rows& rows) {
        if (listing == m_listing)
            docListLoad(rows);
    });
}

void DocumentsScreen::showListControls() {
    m_tab.delete_doc->show();
    hideFolderView();
    show({m_tab.description, m_tab.des_label}, false);
    // Launch needs the server, so it goes by the connection; the next group goes by the kind of
    // device instead.
    m_tab.launch_doc->setVisible(m_c.store->online());
    show({m_tab.download_doc, m_tab.update_link, m_tab.photo, m_tab.document}, desktop());
    // While a pop-up photo is being encoded or uploaded, a listing must not bring the camera
    // button back.
    m_tab.photo_cam->setVisible(!m_encoding);
}

void DocumentsScreen::docListLoad(const core::Rows& rows) {
    showListControls();
    // Read before the rows are replaced, so the user's selection can be found again afterwards.
    const QString previous = m_tab.documentGD->currentKey();
    QStringList fields = {QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Type"),
                          QStringLiteral("Size")};
    // Status is worth a column only offline, where it tells documents held on the server from the
    // others.
    if (!m_c.store->online())
        fields.append(QStringLiteral("Status"));
    m_tab.documentGD->view()->setShownFields(fields);
    m_tab.documentRows->setRows(rows);
    if (rows.isEmpty()) {
        // The Update button was shown with the other controls a moment ago; with no rows there is
        // nothing to replace, so it is hidden again.
        show({m_tab.documentGD, m_tab.update_link}, false);
    } else {
        show({m_tab.description, m_tab.des_label, m_tab.documentGD}, true);
        m_tab.documentGD->checkScroll();
        m_tab.documentGD->fitColumns();
        std::optional<QString> chosen;
        // Later checks override earlier ones. After a plain upload the last row is taken as the
        // new document; a replaced row wins over that, and a row whose description was just saved
        // wins over both. A key no longer in the list is passed over.
        if (m_uploaded)
            chosen = m_tab.documentRows->keyAt(int(rows.size()) - 1);
        if (m_replacing && m_tab.documentRows->find(*m_replacing))
            chosen = m_replacing;
        if (m_described && m_tab.documentRows->find(*m_described))
            chosen = m_described;
        if (chosen) {
            m_tab.documentGD->selectKey(*chosen);
            // The text is set here as well, so the description matches the row even if selecting
            // it again reports no change.
            m_tab.description->setText(m_tab.documentRows->find(*chosen)->value(u"Description"));
        } else if (!m_tab.documentGD->selectKey(previous)) {
            // With no row to return to, because it was deleted or the job changed, the first one
            // is selected.
            m_tab.documentGD->selectKey(m_tab.documentRows->keyAt(0));
        }
    }
    hideBusy();
    // The marks serve one listing. Left in place, they would pull the selection back at the next
    // refresh, and m_replacing would turn a later upload into a replacement.
    m_uploaded = false;
    m_replacing.reset();
    m_described.reset();
    Q_EMIT listed();
}

// The documents folder

void DocumentsScreen::showFolderView() {
    show({m_tab.photo_cam, m_tab.update_link, m_tab.launch_doc, m_tab.photo, m_tab.document, m_tab.description,
          m_tab.des_label, m_tab.documentGD, m_tab.download_doc, m_tab.delete_doc},
         false);
    show({m_tab.select_doc, m_tab.cancel_doc, m_tab.folder_path, m_tab.folder_path_link, m_tab.documentGD_file}, true);
    // Browsing outside the documents folder is offered on device W alone.
    m_tab.browse_doc->setVisible(deviceId() == u"W");
    m_tab.folder_path_link->setText(QDir::toNativeSeparators(m_c.documentsFolder));
    core::Rows rows;
    // The folder is read afresh each time the view opens, so files added since then appear.
    for (const QFileInfo& file : core::FileUtils::GetAllFilesFromDir(m_c.documentsFolder, false))
        rows.append(folderRow(file));
    m_tab.folderRows->setRows(rows);
    m_tab.documentGD_file->checkScroll();
    m_tab.documentGD_file->fitColumns();
    if (!rows.isEmpty())
        m_tab.documentGD_file->selectKey(m_tab.folderRows->keyAt(0));
}

void DocumentsScreen::hideFolderView() {
    show({m_tab.folder_path, m_tab.folder_path_link, m_tab.documentGD_file, m_tab.select_doc, m_tab.cancel_doc,
          m_tab.browse_doc},
         false);
}

void DocumentsScreen::documentHandler() {
    m_tab.delete_doc->hide();
    if (!permitted())
        return;
    showFolderView();
}

void DocumentsScreen::updateHandler_doc() {
    if (!permitted())
        return;
    const auto row = selectedRow();
    if (!row)
        return;
    // This mark turns the next upload into a replacement: SavingFiles reads it however the file is
    // chosen, from the folder or through Browse. Cancel, a change of job and the next loaded
    // listing clear it.
    m_replacing = row->value(u"seq");
    showFolderView();
}

void DocumentsScreen::selectFile() {
    chooseFile(m_tab.documentGD_file->currentKey());
}

void DocumentsScreen::chooseFile(const QString& fileName) {
    if (fileName.isEmpty())
        return;
    const QString path = QDir(m_c.documentsFolder).filePath(fileName);
    for (const core::Row& row : m_tab.documentRows->rows()) {
        // The name is compared with the documents already listed for the job. On a match nothing
        // is uploaded yet: the path waits in m_chosenPath, and the OK handler from the constructor
        // carries on from there.
        if (row.value(u"Link_FName") == fileName) {
            m_chosenPath = path;
            m_c.confirm->ask(existsOnJobText);
            return;
        }
    }
    hideFolderView();
    uploadFile(path);
}

void DocumentsScreen::cancelFile() {
    // Without this, a later upload would replace the document whose update was given up. The
    // listing then brings back the buttons that the folder view hid.
    m_replacing.reset();
    hideFolderView();
    callDocListing();
}

void DocumentsScreen::browse_handler() {
    if (!m_c.picker)
        return showError();
    // Set before the picker opens, since its answer is ignored without the flag.
    m_picking = true;
    m_c.picker->pick(QStringLiteral("Documents"), {QStringLiteral("*.*")}, m_c.documentsFolder);
}

void DocumentsScreen::photoHandler() {
    if (!permitted())
        return;
    if (!m_c.picker)
        return showError();
    show({m_tab.description, m_tab.des_label}, false);
    m_picking = true;
    m_c.picker->pick(imagesFilter, imagePatterns, m_c.documentsFolder);
}

// Uploads

void DocumentsScreen::uploadFile(const QString& path, std::optional<records::JobKey> job) {
    showBusy();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return showError();
    // The whole file is held in memory, and again as base64, which is about a third larger.
    const QByteArray bytes = file.readAll();
    // The size sent is that of the file itself, not of the encoded text: a file of 3 bytes is sent
    // as 4 characters with the size "3".
    Upload upload{QString::fromLatin1(bytes.toBase64()), QFileInfo(path).fileName(), QString(),
                  QString::number(bytes.size()), std::nullopt};
    // A photo names the job it was taken for; other files go to the job open now.
    SavingFiles(job.value_or(m_job), upload);
}

void DocumentsScreen::SavingFiles(const records::JobKey& job, const Upload& given, std::function<void(bool)> answered) {
    Upload upload = given;
    // A replacement carries the number of the old document and keeps its description, as long as
    // that row is still listed.
    if (m_replacing) {
        upload.replaces = m_replacing->toLongLong();
        if (const core::Row* row = m_tab.documentRows->find(*m_replacing))
            upload.description = row->value(u"Description");
    }
    // Copied now, because the member may have changed by the time the answer arrives.
    const bool webcam = m_webcam;
    m_c.store->upload(job, upload, this,
                      m_calls.track([this, webcam, answered = std::move(answered)](const DocumentAnswer& answer) {
                          // The caller hears the result first, so a photo's own state is settled
                          // before any message or new listing changes the tab.
                          if (answered)
                              answered(answer.ok);
                          Q_EMIT uploadAnswered(answer.ok);
                          if (!answer.ok) {
                              m_webcam = false;
                              return showRefusal(answer);
                          }
                          m_uploaded = true;
                          // Offline the mark is dropped, so the next listing selects the last row
                          // rather than the replaced one. Online it stays, and the replaced row is
                          // selected again.
                          if (!m_c.store->online())
                              m_replacing.reset();
                          // With the live view still open the user may take more photos, so the
                          // list is not loaded over it. m_uploaded stays set, and the listing made
                          // when the camera closes selects the last row.
                          if (webcam && m_camera == CameraUse::View) {
                              m_webcam = false;
                              hideBusy();
                              return;
                          }
                          callDocListing();
                      }));
}

// Description and deletion

void DocumentsScreen::updateLink() {
    const auto row = selectedRow();
    if (!row) {
        hideBusy();
        // With no document selected there is nothing to save, and that is reported as success so
        // that whoever waits for saveEnded can go on.
        return Q_EMIT saveEnded(true);
    }
    showBusy();
    const QString key = row->value(u"seq");
    m_c.store->describe(key.toLongLong(), m_tab.description->text(), this,
                        m_calls.track([this, key](const DocumentAnswer& answer) {
                            // After a failed save the screen returns to editing before saveEnded
                            // is sent, so the user's text is still open for another try.
                            if (!answer.ok && m_c.startEdit)
                                m_c.startEdit();
                            Q_EMIT saveEnded(answer.ok);
                            if (!answer.ok)
                                return showRefusal(answer);
                            // Makes the coming listing return to this row.
                            m_described = key;
                            callDocListing();
                        }));
}

void DocumentsScreen::delete_doc() {
    const editing::DeleteCheck check = deleteCheck();
    switch (check.kind) {
    case editing::DeleteCheck::Kind::Refused:
        hideBusy();
        m_c.message->ask(check.message);
        return;
    case editing::DeleteCheck::Kind::Ask: {
        // The question's OK deletes the document selected now, whatever is chosen or open by then.
        const QPointer<DocumentsScreen> self(this);
        // The key is captured from the check above; reading the selection again on OK could delete
        // another document.
        m_c.dispatch->askDelete([self, key = check.key] {
            if (self)
                self->removeRecord(key);
        });
        return;
    }
    case editing::DeleteCheck::Kind::NoRecord:
    case editing::DeleteCheck::Kind::Nothing:
        return;
    }
}

editing::OfflineSave DocumentsScreen::saveOffline(SqlliteMgr& db) {
    const auto row = selectedRow();
    if (!row)
        return editing::OfflineSave::NotSaved;
    const QString key = row->value(u"seq");
    // Offline the description is written straight to the local database, without the store or an
    // indicator.
    dbLayer::Runner::require(db.documents().QOR_Insert_Query_linkdesc(m_tab.description->text(), key.toLongLong()));
    m_described = key;
    return editing::OfflineSave::Saved;
}

editing::DeleteCheck DocumentsScreen::deleteCheck() const {
    using Kind = editing::DeleteCheck::Kind;
    if (!mayEdit())
        return {Kind::Refused, {}, noPermissionText};
    const auto row = selectedRow();
    if (!row)
        return {};
    // Offline, a row with the status ONLINE cannot be deleted; other rows can.
    if (!m_c.store->online() && row->value(u"Status") == u"ONLINE")
        return {Kind::Refused, {}, cannotDeleteText};
    return {Kind::Ask, row->value(u"seq"), {}};
}

void DocumentsScreen::removeRecord(const QString& key) {
    // An empty key would turn into document number 0.
    if (key.isEmpty())
        return;
    showBusy();
    m_c.store->remove(key.toLongLong(), this, m_calls.track([this, key](const DocumentAnswer& answer) {
        if (!answer.ok)
            return showRefusal(answer);
        // The row disappears as soon as the removal is confirmed, without waiting for the new
        // listing.
        m_tab.documentRows->removeRow(key);
        callDocListing();
    }));
}

// Downloads

void DocumentsScreen::download(bool open) {
    const auto row = selectedRow();
    if (!row)
        return;
    // Offline there is no copy of such a document to fetch, so the user is told before anything
    // starts.
    if (!m_c.store->online() && row->value(u"Status") == u"ONLINE") {
        m_c.confirm->ask(onServerOnlyText);
        return;
    }
    // Online the file name comes from Link_FName, offline from Link. A name that safeFileName does
    // not accept stops the download, since it would become part of a path.
    const auto name = safeFileName(m_c.store->online() ? row->value(u"Link_FName") : row->value(u"Link"));
    if (!name)
        return showError();
    const PendingDownload pending{*row, *name, open};
    bool exists = false;
    for (const QFileInfo& file : core::FileUtils::GetAllFilesFromDir(m_c.documentsFolder, false))
        exists = exists || file.fileName() == *name;
    // An existing file is not overwritten without a question. The row, the name and the wish to
    // open the file wait together, so OK fetches what was asked for even if the selection has
    // moved.
    if (exists) {
        m_pendingDownload = pending;
        m_c.confirm->ask(existsInFolderText);
        return;
    }
    fetch(pending);
}

void DocumentsScreen::fetch(const PendingDownload& pending) {
    showBusy();
    m_c.store->fetch(pending.row, this, m_calls.track([this, pending](const std::optional<QString>& contents) {
        // Missing contents end the download without a message from here.
        if (!contents)
            return hideBusy();
        write(pending, *contents);
    }));
}

void DocumentsScreen::write(const PendingDownload& pending, const QString& contents) {
    // The size given in the row is passed along with the contents; when decoding yields nothing,
    // no file is written.
    const auto bytes = decodeContents(contents, pending.row.value(u"bytes"));
    if (!bytes)
        return showError();
    const QString path = QDir(m_c.documentsFolder).filePath(pending.name);
    // A download cut short by a full disk is not kept in place of the file that was there.
    if (const platform::Written written = platform::writeWhole(path, *bytes); !written)
        return showError(errorText + u'\n' + written.error);
    hideBusy();
    Q_EMIT downloaded(path);
    // The file opens only if the Download button asked for it, on device W, with an opener
    // present, and if its name is not that of a program.
    if (pending.open && deviceId() == u"W" && m_c.opener && !isProgram(pending.name))
        m_c.opener->openUrl(QUrl::fromLocalFile(path));
}

void DocumentsScreen::launchHandler_doc() {
    const auto row = selectedRow();
    if (!row || !m_c.store->online())
        return;
    m_c.store->publish(row->value(u"Link"), this, m_calls.track([this](const QString& answer) {
        // The address is built from the server's own address and its answer. No address, no opener
        // and a failed opening all end in the same error.
        const auto address = webReportAddress(m_c.serverUrl ? m_c.serverUrl() : QString(), answer);
        if (!address || !m_c.opener || !m_c.opener->openUrl(*address))
            showError();
    }));
}

// Photos

QSize DocumentsScreen::captureSize() const {
    const QSize window = m_c.windowSize ? m_c.windowSize() : QSize(1024, 600);
    // Leaves 15 percent of the window's height free, in whole numbers: 600 gives 600 - 90 = 510,
    // so the default size is 1024 by 510.
    return {window.width(), window.height() - window.height() * 15 / 100};
}

void DocumentsScreen::photoHandler_cam() {
    if (!permitted())
        return;
    // One photo at a time: the camera must be closed and the last pop-up photo fully dealt with.
    if (m_camera != CameraUse::None || m_encoding)
        return;
    if (!m_c.camera || !m_c.camera->available())
        return showError();
    if (deviceId() == u"W")
        return openCameraView();
    openPhotoPopup();
}

void DocumentsScreen::onReady(bool ready) {
    if (m_camera == CameraUse::View) {
        // A camera that becomes ready during a capture must not enable the button again.
        m_tab.cap_photo->setEnabled(ready && !m_capturing);
        showCameraStarting(false);
    } else if (m_camera == CameraUse::Popup) {
        m_popup->setReady(ready);
    }
}

namespace {

// The snapshot is the view as it showed the picture: the whole view's size, the picture fitted in its middle
// on the view's black ground.
QImage viewSnapshot(const QImage& picture) {
    QImage snapshot(DocumentsTab::viewSize, QImage::Format_RGB32);
    snapshot.fill(Qt::black);
    // The picture keeps its proportions and the rest stays black. In a view of 640 by 480, for
    // example, a picture of 1280 by 720 shrinks to 640 by 360 and is drawn 60 pixels from the top.
    const QImage fitted = picture.scaled(DocumentsTab::viewSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&snapshot);
    painter.drawImage((snapshot.width() - fitted.width()) / 2, (snapshot.height() - fitted.height()) / 2, fitted);
    return snapshot;
}

} // namespace

void DocumentsScreen::onCaptured(const QImage& picture) {
    if (m_camera == CameraUse::Popup && deviceId() != u"L") {
        // The pop-up closes before the encoding starts, so the camera is free and the user can go
        // on working. A picture that arrives when neither camera use is open is ignored.
        closePhotoPopup();
        return encodePopupPhoto(picture);
    }
    if (m_camera != CameraUse::View)
        return;
    m_capturing = false;
    // The job is kept with the picture, so a photo saved after the user has moved to another job
    // still goes to the one it was taken for.
    m_snapshotJob = m_job;
    m_snapshot = viewSnapshot(picture);
    m_tab.snapshot->setPixmap(QPixmap::fromImage(m_snapshot));
    m_tab.snapshot->show();
    m_tab.snapshot->raise();
    m_tab.cap_photo->hide();
    show({m_tab.save_photo, m_tab.dis_photo}, true);
}

void DocumentsScreen::onSaved(const QString& path) {
    // Only device L has the camera write a file; the other devices deliver the picture to
    // onCaptured.
    if (m_camera != CameraUse::Popup || deviceId() != u"L")
        return;
    // The camera's own file, under the camera's own name, as a file chosen from the documents folder.
    closePhotoPopup();
    // The camera writes that file itself: one cut short by a full disk is not stored as a photo.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !platform::isWholeJpeg(file.readAll()))
        return showError(errorText + u'\n' + photoNotWholeText);
    uploadFile(path, m_photoJob);
}

// A camera that cannot start or stops working: the user is told, and the tab is as it was before
// the camera was asked for, camera button included.
void DocumentsScreen::onCameraFailed() {
    // Closing sets m_camera to None, so a second failure report for the same camera stops here.
    if (m_camera == CameraUse::None)
        return;
    if (m_camera == CameraUse::View)
        photoHandler_close();
    else
        closePhotoPopup();
    // This has to follow the closing, because the button shows only when no camera use is open.
    // The error comes last and takes away the indicator that a new listing may have shown.
    restoreCameraButton();
    showError();
}

// The camera button shows again wherever the document list is shown and no photo is on its way.
void DocumentsScreen::restoreCameraButton() {
    m_tab.photo_cam->setVisible(!m_encoding && m_camera == CameraUse::None && m_tab.documentGD_file->isHidden());
}

// The desktop's view

void DocumentsScreen::openCameraView() {
    // Set before the camera is opened, because its signals may arrive during the call and are
    // ignored while m_camera is None.
    m_camera = CameraUse::View;
    show({m_tab.documentGD, m_tab.documentGD_file, m_tab.description, m_tab.des_label, m_tab.save_photo,
          m_tab.dis_photo, m_tab.snapshot, m_tab.document, m_tab.photo, m_tab.photo_cam, m_tab.update_link,
          m_tab.launch_doc, m_tab.download_doc, m_tab.delete_doc},
         false);
    show({m_tab.cameraView, m_tab.cap_photo, m_tab.clo_camera}, true);
    m_tab.cap_photo->setEnabled(false);
    showCameraStarting(true);
    if (!m_c.camera->open(m_tab.liveView, captureSize())) {
        photoHandler_close();
        return showError();
    }
    // A camera that failed as it started has been dealt with already.
    if (m_camera == CameraUse::View && m_c.camera->isReady())
        onReady(true);
}

void DocumentsScreen::showCameraStarting(bool starting) {
    m_tab.cameraStatus->setVisible(starting);
    if (starting)
        m_tab.cameraStatus->raise();
}

void DocumentsScreen::photoHandler_cap() {
    // A picture waiting to be saved or discarded also blocks a new one, which would otherwise take
    // its place.
    if (m_camera != CameraUse::View || !m_c.camera->isReady() || m_capturing || !m_snapshot.isNull())
        return;
    // One press, one picture: the button comes back with the next live view.
    m_capturing = true;
    m_tab.cap_photo->setEnabled(false);
    m_c.camera->capture();
}

void DocumentsScreen::photoHandler_save() {
    // The disabled Save button also marks an upload under way, so the same picture is not sent
    // twice.
    if (m_snapshot.isNull() || !m_tab.save_photo->isEnabled())
        return;
    showBusy();
    // Tells SavingFiles that the photo comes from the live view, so a successful upload leaves the
    // camera open.
    m_webcam = true;
    m_tab.save_photo->setEnabled(false);
    const records::JobKey job = m_snapshotJob;
    encode(m_snapshot, 50, nullptr, [this, job](const QString& content) {
        uploadPhoto(job, content, [this](bool ok) {
            // The button comes back either way. After a failure the snapshot stays on screen and
            // can be saved again; after a success it is discarded and the live view returns.
            m_tab.save_photo->setEnabled(true);
            if (!ok)
                return;
            photoHandler_discard();
            show({m_tab.description, m_tab.des_label}, false);
        });
    });
}

void DocumentsScreen::photoHandler_discard() {
    // An empty snapshot is what lets photoHandler_cap take the next picture.
    m_snapshot = QImage();
    m_tab.snapshot->clear();
    m_tab.snapshot->hide();
    // This also runs while the view is closing; m_camera is None by then, so the capture button
    // stays hidden.
    const bool open = m_camera == CameraUse::View;
    m_tab.cap_photo->setVisible(open);
    m_tab.cap_photo->setEnabled(open && m_c.camera && m_c.camera->isReady());
    show({m_tab.save_photo, m_tab.dis_photo}, false);
}

void DocumentsScreen::photoHandler_close() {
    if (m_c.camera && m_camera == CameraUse::View)
        m_c.camera->close();
    // Must come before the two calls below: the discard uses it to hide the capture button, and
    // the listing shows its indicator only when the live view is closed.
    m_camera = CameraUse::None;
    m_capturing = false;
    photoHandler_discard();
    showCameraStarting(false);
    show({m_tab.cameraView, m_tab.cap_photo, m_tab.clo_camera}, false);
    callDocListing();
}

// The pop-up of other systems

void DocumentsScreen::openPhotoPopup() {
    // Made on first use and then kept, so the signals are connected once.
    if (!m_popup) {
        m_popup = new PhotoPopup(m_tab.window());
        connect(m_popup, &PhotoPopup::takeRequested, this, &DocumentsScreen::takePopupPhoto);
        // Closed without a photo: nothing happens.
        connect(m_popup, &PhotoPopup::cancelled, this, &DocumentsScreen::closePhotoPopup);
    }
    // Remembered at opening, since the job may change before the photo is encoded and uploaded.
    m_photoJob = m_job;
    m_camera = CameraUse::Popup;
    m_popup->start();
    // As with the view, the state is set and the pop-up shown before the camera opens, so an early
    // ready or failed signal finds them in place.
    if (!m_c.camera->open(m_popup->viewfinder(), captureSize())) {
        closePhotoPopup();
        return showError();
    }
    if (m_camera == CameraUse::Popup && m_c.camera->isReady())
        m_popup->setReady(true);
}

void DocumentsScreen::takePopupPhoto() {
    if (m_camera != CameraUse::Popup)
        return;
    if (deviceId() == u"L")
        m_c.camera->captureToFile();
    else
        m_c.camera->capture();
}

void DocumentsScreen::closePhotoPopup() {
    // Safe to call again after the pop-up has closed: the camera is closed only while the pop-up
    // is the one using it.
    if (m_camera == CameraUse::Popup)
        m_c.camera->close();
    m_camera = CameraUse::None;
    if (m_popup)
        m_popup->hide();
}

void DocumentsScreen::encodePopupPhoto(const QImage& picture) {
    // Stays set until the upload is answered, not just until the encoding ends; it keeps the
    // camera button hidden and blocks another photo.
    m_encoding = true;
    m_tab.photo_cam->hide();
    showPhotoProgress(true);
    // The worker thread writes this counter and the timer reads it on the screen's thread, so it
    // is atomic, and shared so that it lives as long as either needs it.
    m_rowsRead = std::make_shared<std::atomic<int>>(0);
    // At least 1, because the progress sum divides by it.
    m_rows = std::max(1, picture.height());
    m_progress.start();
    const records::JobKey job = m_photoJob;
    encode(picture, 40, m_rowsRead, [this, job](const QString& content) {
        // Stopped before the text changes, or the next tick would write the percentage over the
        // uploading message.
        m_progress.stop();
        if (!content.isEmpty() && m_c.photoProgress)
            m_c.photoProgress->setText(uploadingPhotoText);
        uploadPhoto(job, content, [this](bool) { endPopupPhoto(); });
    });
}

void DocumentsScreen::showEncodingProgress() {
    // Adding half the divisor rounds to the nearest percent: 100 of 720 rows gives (10000 + 360) /
    // 720 = 14, where plain division would give 13.
    if (m_c.photoProgress && m_rowsRead)
        m_c.photoProgress->setText(progressText((m_rowsRead->load() * 100 + m_rows / 2) / m_rows));
}

void DocumentsScreen::endPopupPhoto() {
    // Cleared before the camera button is restored, which would otherwise stay hidden.
    m_encoding = false;
    m_progress.stop();
    showPhotoProgress(false);
    restoreCameraButton();
}

// Both kinds of photo

// The picture is encoded off the screen's thread; the photo belongs to the job it was taken for.
void DocumentsScreen::encode(const QImage& picture, int quality, std::shared_ptr<std::atomic<int>> rowsRead,
                             std::function<void(const QString&)> done) {
    auto* watcher = new QFutureWatcher<QString>(this);
    // Connected before the future is set, so a quick finish is not missed. With this screen as the
    // context, done runs on its thread and is dropped if the screen has been destroyed.
    connect(watcher, &QFutureWatcher<QString>::finished, this, [watcher, done = std::move(done)] {
        watcher->deleteLater();
        done(watcher->result());
    });
    // The worker gets its own copies and touches no member, so it can finish even after the screen
    // is gone.
    watcher->setFuture(QtConcurrent::run([picture, quality, rowsRead] {
        const QByteArray jpeg = platform::encodeJpeg(picture, quality, [&rowsRead](int rows) {
            if (rowsRead)
                rowsRead->store(rows);
        });
        // An empty string stands for a failed encoding; uploadPhoto checks for it.
        return jpeg.isEmpty() ? QString() : QString::fromLatin1(jpeg.toBase64());
    }));
}

// The photo is kept by its caller until its upload is answered.
void DocumentsScreen::uploadPhoto(const records::JobKey& job, const QString& content,
                                  std::function<void(bool)> answered) {
    if (content.isEmpty()) {
        m_webcam = false;
        // Nothing is sent, so the caller is told here instead of by SavingFiles. It therefore gets
        // its answer on this path too and can put its buttons or progress back.
        answered(false);
        return showError();
    }
    // The name is made from the job and the present time; description and size are left empty.
    const Upload upload{content, photoName(job.job.value, m_c.clock->now()), QString(), QString(), std::nullopt};
    SavingFiles(job, upload, std::move(answered));
}

void DocumentsScreen::showPhotoProgress(bool shown) {
    // The modules are locked and released by the same call, and only offline. The indicator's text
    // starts again at 0 percent each time.
    if (m_c.lockModules && !m_c.store->online())
        m_c.lockModules(shown);
    if (!m_c.photoProgress)
        return;
    m_c.photoProgress->setText(progressText(0));
    m_c.photoProgress->setVisible(shown);
}

} // namespace completion
