/*
 * These tests drive the documents tab of a job with no server: a Screen is built over a local
 * database and a documents folder, buttons are clicked, and the result is read back from the list,
 * the database and the disk. Work runs from folder or camera through the screen into the database
 * and, for downloads, back out to the folder. Adding, saving, deleting and photo work finish
 * later, so the tests wait for a condition or for uploadAnswered before checking. The device
 * letter given to Screen decides how the camera appears: "W" shows it inside the tab, "L" and "i"
 * in a pop-up.
 */
#include "completion/documentfiles.h"
#include "signatures/loggedin.h"
#include "tabfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <string>

using namespace completion;
using completion::fixture::Screen;

namespace {

// The job number is the first part and the other two are zero. Documents are stored and listed by
// the job part alone.
const records::JobKey job101{{101}, {0}, {0}};

// Returns a marker when the file cannot be opened, so a missing file does not compare equal to an
// empty one.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Creates the file or truncates an existing one. A short write counts as failure, so callers
// assert on the result before relying on the file.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The members are initialised in declaration order: local is built from dbClock and folder is read
// from local, so the three must keep this order. Screens made in one test share this database, and
// what one stores the next can list.
struct Offline : ::testing::Test {
    core::ManualClock dbClock{QDateTime(QDate(2024, 3, 3), QTime(9, 0))};
    testsupport::LocalDb local{dbClock};
    QString folder = local.paths.documents;

    // A failed assertion here keeps the test body from running, so the tests use local.db without
    // checking it again.
    void SetUp() override {
        ASSERT_TRUE(local.db);
        QDir().mkpath(folder);
    }
    // A document stored on the device under the given name and contents.
    void store(const QString& name, const QString& content, const QString& size, const QString& docType, qint64 seq) {
        // The contents go in as given, normally Base64 text, with no check against the size. Tests
        // use this to store rows whose contents are broken or missing.
        records::JobDocument d;
        d.seq = seq;
        d.job = job101.job;
        d.content = content;
        d.fileName = name;
        d.size = size;
        d.docType = docType;
        // A fatal failure inside a helper leaves the helper, not the calling test, which carries
        // on with the row missing.
        ASSERT_TRUE(local.db->documents().insertDocument(d));
    }
};

} // namespace

// Follows one document through its whole life: picked from the folder, listed, refused as a
// duplicate, described, and deleted after a question.
TEST_F(Offline, AFolderFileIsAddedListedDescribedAndDeleted) {
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/report.final.pdf"), "%PDF-1.4 body"));
    // The sub-folder is there to be left out: with one file beside it, the folder view must show
    // exactly one row.
    QDir(folder).mkdir(QStringLiteral("backup"));
    Screen s(false, nullptr, local.db.get(), folder, QStringLiteral("W"));
    s.screen->setJob(job101);
    ASSERT_TRUE(s.list());
    EXPECT_TRUE(s.rows().isEmpty());
    EXPECT_FALSE(s.tab->documentGD->isVisible());
    EXPECT_FALSE(s.tab->launch_doc->isVisible()) << "offline nothing opens on the server";

    QTest::mouseClick(s.tab->document, Qt::LeftButton);
    ASSERT_TRUE(s.tab->documentGD_file->isVisible());
    EXPECT_EQ(s.tab->folder_path_link->text(), QDir::toNativeSeparators(folder));
    ASSERT_EQ(s.tab->folderRows->rows().size(), 1) << "sub-folders are not listed";
    s.grab(QStringLiteral("folder"));
    QTest::mouseClick(s.tab->select_doc, Qt::LeftButton);
    // Adding finishes after the click returns, so the test runs the event loop until the row
    // appears or five seconds pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rows().size() == 1; }, 5000));
    const core::Row row = s.rows().first();
    // The name is cut at its dots for display: report.final.pdf gives the name "report" and the
    // type "final", not "pdf".
    EXPECT_EQ(row.value(u"Name"), QStringLiteral("report"));
    EXPECT_EQ(row.value(u"Type"), QStringLiteral("final"));
    EXPECT_EQ(row.value(u"Status"), QStringLiteral("OFFLINE"));
    // The body is 13 bytes, and 13 / 1024 is 0.0127, shown with two decimals as 0.01.
    EXPECT_EQ(row.value(u"Size"), QStringLiteral("0.01 Kb"));
    // A document added on the device gets a negative seq, which keeps it apart from the positive
    // number used for a server row in the next test.
    EXPECT_LT(row.value(u"seq").toLongLong(), 0);
    // The database holds the contents as Base64 text, so the file's bytes are encoded before they
    // are compared.
    EXPECT_EQ(local.db->documents().downloadDocument(row.value(u"seq").toLongLong()),
              QString::fromLatin1(QByteArray("%PDF-1.4 body").toBase64()));

    // The same name again asks first; Cancel adds nothing.
    QTest::mouseClick(s.tab->document, Qt::LeftButton);
    QTest::mouseClick(s.tab->select_doc, Qt::LeftButton);
    ASSERT_TRUE(s.confirmAsked(existsOnJobText));
    QTest::mouseClick(s.confirm.cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(s.tab->documentGD_file->isVisible()) << "the folder view stays open";
    EXPECT_EQ(s.rows().size(), 1);
    s.screen->cancelFile();

    // Typing the description starts the edit; Save stores it and keeps the row selected.
    QTest::keyClicks(s.tab->description, QStringLiteral("Signed off"));
    EXPECT_GT(s.edits, 0);
    s.screen->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rows().first().value(u"Description") == u"Signed off"; }, 5000));
    EXPECT_EQ(s.tab->description->text(), QStringLiteral("Signed off"));
    s.grab(QStringLiteral("list"));

    // deleteCheck gives the verdict and the key of the selected row, while remove puts the
    // question on screen. The row goes after OK is clicked, so both steps are tested before the
    // wait.
    const editing::DeleteCheck check = s.screen->deleteCheck();
    EXPECT_EQ(check.kind, editing::DeleteCheck::Kind::Ask);
    EXPECT_EQ(check.key, s.rows().first().value(u"seq"));
    s.screen->remove();
    ASSERT_TRUE(s.confirmAsked(frame::ConfirmDispatch::deleteQuestion));
    QTest::mouseClick(s.confirm.okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rows().isEmpty(); }, 5000));
    EXPECT_TRUE(local.db->documents().DocListing(job101.job).isEmpty());
}

// A row marked ONLINE with a positive seq can be neither deleted nor saved to the folder, but a
// file from the folder may take its place.
TEST_F(Offline, ARowFromTheServerIsNeitherDeletedNorDownloadedButCanBeReplaced) {
    // The row does have contents, so the refusal to download it below cannot be put down to an
    // empty body.
    store(QStringLiteral("plan.pdf"), QStringLiteral("cGxhbg=="), QStringLiteral("4"), QStringLiteral("ONLINE"), 7);
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/plan2.pdf"), "plan two"));
    Screen s(false, nullptr, local.db.get(), folder, QStringLiteral("W"));
    s.screen->setJob(job101);
    ASSERT_TRUE(s.list());
    ASSERT_TRUE(s.select(QStringLiteral("plan.pdf")));
    s.screen->remove();
    EXPECT_TRUE(s.message.isVisible());
    EXPECT_EQ(s.message.text(), cannotDeleteText);
    // The header's Delete is refused with the same words, before any question.
    const editing::DeleteCheck check = s.screen->deleteCheck();
    EXPECT_EQ(check.kind, editing::DeleteCheck::Kind::Refused);
    EXPECT_EQ(check.message, cannotDeleteText);
    s.screen->download(true);
    EXPECT_TRUE(s.confirmAsked(onServerOnlyText));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/plan.pdf")));

    QTest::mouseClick(s.tab->update_link, Qt::LeftButton);
    // Rows in the folder view are keyed by file name, so the replacement is chosen by name and not
    // by its position.
    s.tab->documentGD_file->selectKey(QStringLiteral("plan2.pdf"));
    QTest::mouseClick(s.tab->select_doc, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rows().first().value(u"Status") == u"OFFLINE"; }, 5000));
    EXPECT_EQ(s.rows().size(), 1) << "replaced, not added";
    EXPECT_EQ(s.rows().first().value(u"Link_FName"), QStringLiteral("plan2.pdf"));
    // The replacement is read back under seq 7: the row keeps its key while its contents, link
    // name and status change.
    EXPECT_EQ(local.db->documents().downloadDocument(7), QString::fromLatin1(QByteArray("plan two").toBase64()));
}

// Stores one document for each way a download can go wrong beside some that succeed, then checks
// both the folder and what lies around it.
TEST_F(Offline, DownloadsStayInTheFolderAndNeverReplaceAFileWithBadContents) {
    const QByteArray old = "the old file";
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/c.pdf"), old));
    store(QStringLiteral("a/b/../c.pdf"), QStringLiteral("bmV3"), QStringLiteral("3"), QStringLiteral("OFFLINE"), -1);
    // This name has no usable file part; taken literally it would point at the parent of the
    // documents folder.
    store(QStringLiteral(".."), QStringLiteral("bmV3"), QStringLiteral("3"), QStringLiteral("OFFLINE"), -2);
    store(QStringLiteral("broken.pdf"), QStringLiteral("not base64!"), QStringLiteral("3"), QStringLiteral("OFFLINE"),
          -3);
    // The recorded size of 2048 disagrees with the empty contents, so a download that trusted the
    // size would leave an empty file behind.
    store(QStringLiteral("empty.pdf"), QString(), QStringLiteral("2048"), QStringLiteral("OFFLINE"), -4);
    store(QStringLiteral("tool.sh"), QStringLiteral("ZWNobw=="), QStringLiteral("4"), QStringLiteral("OFFLINE"), -5);
    store(QStringLiteral("sheet.pdf"), QStringLiteral("c2hlZXQ="), QStringLiteral("5"), QStringLiteral("OFFLINE"), -6);
    QDir(folder).mkdir(QStringLiteral("sheet.pdf")); // something that is not a file stands in the way
    store(QStringLiteral("notes.txt"), QStringLiteral("bm90ZXM="), QStringLiteral("5"), QStringLiteral("OFFLINE"), -7);
    Screen s(false, nullptr, local.db.get(), folder, QStringLiteral("W"));
    s.screen->setJob(job101);
    ASSERT_TRUE(s.list());
    // Taken after the fixtures and the Screen exist, so that a later difference can come from the
    // downloads alone. Only the names directly under the temporary root are compared, not what is
    // inside the folders.
    const QStringList before = QDir(local.temp.path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // The last component names the file, and the overwrite question is about it.
    ASSERT_TRUE(s.select(QStringLiteral("a/b/../c.pdf")));
    s.screen->download(false);
    ASSERT_TRUE(s.confirmAsked(existsInFolderText));
    QTest::mouseClick(s.confirm.okButton(), Qt::LeftButton);
    // For a/b/../c.pdf the directories are dropped and c.pdf is written in the documents folder.
    // Once OK is clicked its old text is replaced by the decoded "new".
    EXPECT_EQ(readAll(folder + QStringLiteral("/c.pdf")), QByteArray("new"));

    for (const char* refused : {"..", "broken.pdf", "empty.pdf", "sheet.pdf"}) {
        // A message left over from the previous name would satisfy the check below, so it is
        // hidden before the next attempt.
        s.confirm.hide();
        ASSERT_TRUE(s.select(QString::fromLatin1(refused))) << refused;
        s.screen->download(true);
        // A file that could not be written says why after the message.
        EXPECT_TRUE(s.confirm.isVisible() && s.confirm.text().startsWith(errorText)) << refused;
    }
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/broken.pdf")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/empty.pdf")));
    EXPECT_EQ(QDir(local.temp.path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before)
        << "nothing was written beside the documents folder";

    // A program is saved but never opened; a document opens on a desktop from the Download button only.
    s.confirm.hide();
    ASSERT_TRUE(s.select(QStringLiteral("tool.sh")));
    s.screen->download(true);
    EXPECT_EQ(readAll(folder + QStringLiteral("/tool.sh")), QByteArray("echo"));
    EXPECT_TRUE(s.opener.opened.isEmpty());
    ASSERT_TRUE(s.select(QStringLiteral("notes.txt")));
    s.screen->download(false);
    EXPECT_TRUE(s.opener.opened.isEmpty()) << "a double click only saves";
    // With the saved copy gone, the next download does not meet the overwrite question and can go
    // straight on to opening the file.
    QFile::remove(folder + QStringLiteral("/notes.txt"));
    QTest::mouseClick(s.tab->download_doc, Qt::LeftButton);
    ASSERT_EQ(s.opener.opened.size(), 1);
    EXPECT_EQ(s.opener.opened.first(), QUrl::fromLocalFile(folder + QStringLiteral("/notes.txt")));
}

// On "W" taking and saving are two steps: cap_photo takes the snapshot, and save_photo appears
// once there is a picture to store.
TEST_F(Offline, ADesktopPhotoIsStoredUnderItsNameWithoutASizeAndTheCameraViewStaysOpen) {
    Screen s(false, nullptr, local.db.get(), folder, QStringLiteral("W"));
    s.screen->setJob(job101);
    ASSERT_TRUE(s.list());
    QTest::mouseClick(s.tab->photo_cam, Qt::LeftButton);
    ASSERT_TRUE(s.screen->cameraOpen());
    EXPECT_TRUE(s.tab->cap_photo->isVisible());
    ASSERT_TRUE(s.takePhoto());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.tab->save_photo->isVisible(); }, 5000));
    s.grab(QStringLiteral("camera"));
    // QSignalSpy::wait counts only signals that arrive after it is called. The test therefore
    // relies on the upload being answered from the event loop and not during the click itself.
    QSignalSpy answered(s.screen.get(), &DocumentsScreen::uploadAnswered);
    QTest::mouseClick(s.tab->save_photo, Qt::LeftButton);
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_TRUE(s.tab->cap_photo->isVisible()) << "ready for the next photo";
    EXPECT_TRUE(s.tab->cap_photo->isEnabled());
    EXPECT_FALSE(s.tab->save_photo->isVisible());
    const core::Rows stored = local.db->documents().DocListing(job101.job);
    ASSERT_EQ(stored.size(), 1);
    // The name is built from the job number and the date; job 102 in a later test gives the same
    // text with 102 in front.
    EXPECT_EQ(stored.first().value(u"linkdest_fname"), QStringLiteral("101 03-Mar-2024 957.JPG"));
    // No size is stored for a snapshot, and the list then shows the empty value as "0 Kb" further
    // down.
    EXPECT_EQ(stored.first().value(u"size"), QString());
    const QByteArray jpeg = QByteArray::fromBase64(
        local.db->documents().downloadDocument(stored.first().value(u"seq").toLongLong()).toLatin1());
    const QImage photo = QImage::fromData(jpeg, "JPG");
    EXPECT_EQ(photo.size(), QSize(800, 400)) << "the snapshot as the view showed it";
    // Both samples lie at y = 200, halfway down the 400 rows. x = 20 falls in the dark band at the
    // left edge and x = 400 in the centre, so the picture must be centred with its surroundings
    // kept.
    EXPECT_LT(qGray(photo.pixel(20, 200)), 40) << "the view's ground beside the picture";
    EXPECT_GT(qGray(photo.pixel(400, 200)), 40) << "the picture in the middle";

    QTest::mouseClick(s.tab->clo_camera, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.rows().size() == 1; }, 5000));
    EXPECT_EQ(s.rows().first().value(u"Size"), QStringLiteral("0 Kb"));
    EXPECT_FALSE(s.tab->cameraView->isVisible());
    EXPECT_FALSE(s.camera.opened);
}

// Every system starts the camera, waits until it is ready, and takes one picture per press.
TEST_F(Offline, APictureIsTakenOnlyOnceTheCameraIsReadyAndOncePerPress) {
    for (const char* device : {"W", "L", "i"}) {
        SCOPED_TRACE(device);
        Screen s(false, nullptr, local.db.get(), folder, QString::fromLatin1(device));
        // The camera now stays in its starting state until setReady is called, which gives the
        // test time to look at the disabled button.
        s.camera.autoReady = false;
        s.camera.savedPath = local.temp.path(QStringLiteral("IMG_0002.jpg"));
        s.screen->setJob(job101);
        ASSERT_TRUE(s.list());
        QTest::mouseClick(s.tab->photo_cam, Qt::LeftButton);
        QPushButton* take = s.takeButton();
        ASSERT_TRUE(take && take->isVisible());
        EXPECT_FALSE(take->isEnabled());
        // The letter is compared as a std::string because comparing two char pointers would
        // compare addresses, not text. The status label sits in the tab for "W" and in the pop-up
        // for the others.
        const QLabel* starting = device == std::string("W") ? s.tab->cameraStatus : s.screen->photoPopup()->status;
        EXPECT_TRUE(starting->isVisible()) << "the camera is seen to be starting";
        if (device != std::string("W"))
            s.grab(QStringLiteral("camera-popup-starting"));
        // A click on the disabled button must be ignored, and not remembered and carried out once
        // the camera becomes ready.
        QTest::mouseClick(take, Qt::LeftButton);
        EXPECT_EQ(s.camera.captures, 0);

        s.camera.setReady(true);
        ASSERT_TRUE(take->isEnabled());
        EXPECT_FALSE(starting->isVisible());
        if (device != std::string("W"))
            s.grab(QStringLiteral("camera-popup"));
        QTest::mouseClick(take, Qt::LeftButton);
        s.camera.setReady(true); // a camera is ready again before the picture it took has come
        QTest::mouseClick(take, Qt::LeftButton);
        // Two clicks with a second ready signal between them still make one capture, so readiness
        // alone must not allow another picture while one is awaited.
        EXPECT_EQ(s.camera.captures, 1) << "one press, one picture";
        // The picture is waited for before the Screen is destroyed at the end of the pass, so no
        // capture or encoding is left running into the next device.
        if (device == std::string("W"))
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.tab->save_photo->isVisible(); }, 5000));
        else
            ASSERT_TRUE(QTest::qWaitFor([&] { return !s.screen->encoding() && s.tab->photo_cam->isVisible(); }, 10000));
    }
}

// The camera writes its own file; one a full disk cut short is told and stored nowhere.
TEST_F(Offline, ACamerasFileCutShortIsNotStoredAsAPhoto) {
    Screen s(false, nullptr, local.db.get(), folder, QStringLiteral("L"));
    s.camera.savedPath = local.temp.path(QStringLiteral("IMG_0003.jpg"));
    // Makes the camera leave a shortened file, so the path exists and has data but is not a whole
    // picture.
    s.camera.cutBy = 200;
    s.screen->setJob(job101);
    QTest::mouseClick(s.tab->photo_cam, Qt::LeftButton);
    ASSERT_TRUE(s.takePhoto());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.confirmAsked(errorText + u'\n' + photoNotWholeText); }, 5000))
        << s.confirm.text().toStdString();
    EXPECT_TRUE(local.db->documents().DocListing(job101.job).isEmpty());
    EXPECT_FALSE(s.screen->photoPopup()->isVisible());
    EXPECT_TRUE(s.tab->photo_cam->isVisible()) << "the camera can be used again";
}

// On "L" the file the camera wrote is uploaded as it is, with its own name and byte count. On "i"
// the picture in memory is encoded first and gets a name made from the job and date.
TEST_F(Offline, OtherSystemsUploadTheCamerasFileOrEncodeThePictureInTheBackground) {
    {
        Screen s(false, nullptr, local.db.get(), folder, QStringLiteral("L"));
        s.camera.savedPath = local.temp.path(QStringLiteral("IMG_0001.jpg"));
        s.screen->setJob(job101);
        QSignalSpy answered(s.screen.get(), &DocumentsScreen::uploadAnswered);
        QTest::mouseClick(s.tab->photo_cam, Qt::LeftButton);
        ASSERT_TRUE(s.screen->photoPopup() && s.screen->photoPopup()->isVisible());
        ASSERT_TRUE(s.takePhoto());
        ASSERT_TRUE(answered.wait(10000));
        const core::Rows stored = local.db->documents().DocListing(job101.job);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored.first().value(u"linkdest_fname"), QStringLiteral("IMG_0001.jpg")) << "the camera's own name";
        EXPECT_EQ(stored.first().value(u"size"), QString::number(QFileInfo(s.camera.savedPath).size()));
        EXPECT_FALSE(s.camera.opened);
        EXPECT_FALSE(s.screen->photoPopup()->isVisible());
    }
    Screen s(false, nullptr, local.db.get(), folder, QStringLiteral("i"));
    // A different job is used because the first half has already stored a photo for job 101 in the
    // same database; the count of one below then refers to this photo alone.
    s.screen->setJob({{102}, {0}, {0}});
    ASSERT_TRUE(s.list());
    QSignalSpy answered(s.screen.get(), &DocumentsScreen::uploadAnswered);
    QTest::mouseClick(s.tab->photo_cam, Qt::LeftButton);
    ASSERT_TRUE(s.takePhoto());
    // The checks that follow run without returning to the event loop, so the screen cannot move on
    // from the encoding state between them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.screen->encoding(); }, 5000));
    EXPECT_FALSE(s.screen->photoPopup()->isVisible());
    EXPECT_FALSE(s.camera.opened) << "the camera goes as soon as it has given the picture";
    EXPECT_FALSE(s.tab->photo_cam->isVisible()) << "one encoding at a time";
    EXPECT_TRUE(s.photoProgress.isVisible());
    EXPECT_TRUE(s.photoProgress.text().startsWith(QStringLiteral(" Photo encoding  ")));
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_TRUE(s.tab->photo_cam->isVisible());
    EXPECT_FALSE(s.photoProgress.isVisible());
    const core::Rows stored = local.db->documents().DocListing({102});
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().value(u"linkdest_fname"), QStringLiteral("102 03-Mar-2024 957.JPG"));
}

// The share of the picture the encoder has read shows while it works, from 0 % up.
TEST_F(Offline, APictureBeingEncodedShowsItsProgress) {
    Screen s(false, nullptr, local.db.get(), folder, QStringLiteral("i"));
    // At four bytes a pixel, 4000 by 3000 comes to 48 million bytes, so that encoding lasts long
    // enough for the timer to catch values between 0 and 100.
    QImage large(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        // In RGB32 a pixel is exactly one QRgb, so a scan line can be filled as an array. The
        // mixed pattern gives the encoder detail to work through; x = 300, y = 2 becomes (44, 2,
        // 88).
        auto* line = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            line[x] = qRgb(x % 256, y % 256, (x * y) % 256);
    }
    s.camera.picture = large;
    s.screen->setJob(job101);
    ASSERT_TRUE(s.list());
    QStringList seen;
    // Samples the text every millisecond and keeps it only when it changes. The timer is declared
    // after seen and so is destroyed first, which means its callback cannot touch a dead list.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (s.photoProgress.isVisible() && (seen.isEmpty() || seen.last() != s.photoProgress.text()))
            seen.append(s.photoProgress.text());
    });
    watch.start(1);
    QSignalSpy answered(s.screen.get(), &DocumentsScreen::uploadAnswered);
    QTest::mouseClick(s.tab->photo_cam, Qt::LeftButton);
    ASSERT_TRUE(s.takePhoto());
    ASSERT_TRUE(answered.wait(20000));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QStringLiteral(" Photo encoding  0%"));
    int last = 0;
    bool between = false;
    for (const QString& text : seen) {
        // The text after the last space loses its percent sign, so " Photo encoding  37%" gives
        // "37". Empty digits fail the test, since toInt would quietly turn them into 0.
        const QString digits = text.section(u' ', -1).chopped(1);
        ASSERT_TRUE(text.startsWith(QStringLiteral(" Photo encoding  ")) && !digits.isEmpty()) << text.toStdString();
        EXPECT_GE(digits.toInt(), last) << "never goes back";
        last = digits.toInt();
        between = between || (last > 0 && last < 100);
    }
    EXPECT_TRUE(between) << "the progress moves: " << seen.join(u'|').toStdString();
    EXPECT_EQ(local.db->documents().DocListing(job101.job).size(), 1);
}

// Closing the pop-up takes nothing; no camera, or a camera that fails, says so. Either way the tab
// is as before, camera button included, and nothing waits.
TEST_F(Offline, ACancelledOrFailingCameraLeavesTheTabAsItWas) {
    // The text in what is also the switch that sets up the case below. It must match one of the
    // compared strings exactly, or the case runs as an ordinary camera start. error says whether
    // the error text must be showing at the end.
    struct Case {
        const char* device;
        const char* what;
        bool error;
    };
    const Case cases[] = {
        {"L", "cancel", false},           {"i", "cancel", false},
        {"i", "no camera", true},         {"W", "fails starting", true},
        {"L", "fails starting", true},    {"i", "fails starting", true},
        {"W", "fails after ready", true}, {"i", "unreadable picture", true},
        {"W", "fails as it opens", true}, {"L", "fails as it opens", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + ": " + c.what);
        const std::string what = c.what;
        Screen s(false, nullptr, local.db.get(), folder, QString::fromLatin1(c.device));
        s.camera.present = what != "no camera";
        s.camera.autoReady = what != "fails starting";
        s.camera.failsAsItOpens = what == "fails as it opens";
        if (what == "unreadable picture")
            s.camera.picture = QImage();
        s.screen->setJob(job101);
        ASSERT_TRUE(s.list());
        QTest::mouseClick(s.tab->photo_cam, Qt::LeftButton);
        // The pop-up is used without a null check, so the cancel case suits only the devices that
        // open one.
        if (what == "cancel")
            QTest::mouseClick(s.screen->photoPopup()->cancelPhoto, Qt::LeftButton);
        if (what == "fails starting")
            Q_EMIT s.camera.failed(QStringLiteral("no picture from the device"));
        if (what == "fails after ready") {
            // The failure is to strike a running camera, so the test waits for cap_photo to be
            // enabled. That button belongs to the tab, which is why this case uses "W".
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.tab->cap_photo->isEnabled(); }, 5000));
            Q_EMIT s.camera.failed(QStringLiteral("unplugged"));
        }
        if (what == "unreadable picture") {
            ASSERT_TRUE(s.takePhoto());
            ASSERT_TRUE(QTest::qWaitFor([&] { return s.confirm.isVisible(); }, 10000));
        }
        // Equality tests both directions: a failure must show the error text, and a cancelled
        // camera must not.
        EXPECT_EQ(s.confirmAsked(errorText), c.error);
        EXPECT_FALSE(s.camera.opened);
        EXPECT_FALSE(s.screen->cameraOpen());
        EXPECT_FALSE(s.screen->encoding());
        EXPECT_FALSE(s.tab->cameraView->isVisible());
        // This holds both when no pop-up was made and when one exists but is hidden.
        EXPECT_FALSE(s.screen->photoPopup() && s.screen->photoPopup()->isVisible());
        EXPECT_FALSE(s.photoProgress.isVisible());
        EXPECT_TRUE(s.tab->photo_cam->isVisible()) << "the camera can be tried again";
        EXPECT_TRUE(local.db->documents().DocListing(job101.job).isEmpty());
    }
}

TEST_F(Offline, WithoutACameraOrPermissionNothingHangs) {
    Screen s(false, nullptr, local.db.get(), folder, QStringLiteral("W"));
    s.camera.present = false;
    QTest::mouseClick(s.tab->photo_cam, Qt::LeftButton);
    EXPECT_TRUE(s.confirmAsked(errorText));
    EXPECT_FALSE(s.screen->cameraOpen());

    Screen r(false, nullptr, local.db.get(), folder, QStringLiteral("W"));
    // The fixture's screen is destroyed before another is built on the same tab, so a click is not
    // answered by two screens at once. The new one differs in that canEdit refuses.
    r.screen.reset();
    DocumentsScreen::Context c;
    c.store = &r.store;
    c.confirm = &r.confirm;
    c.message = &r.message;
    c.dispatch = &r.dispatch;
    c.camera = &r.camera;
    c.canEdit = [] { return false; };
    r.screen = std::make_unique<DocumentsScreen>(*r.tab, c);
    for (QPushButton* b : {r.tab->document, r.tab->photo, r.tab->photo_cam, r.tab->update_link, r.tab->delete_doc}) {
        // Hiding the message makes each button raise it anew, and showing the button lets the
        // click reach it even if the screen had hidden it.
        r.message.hide();
        b->show();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_TRUE(r.message.isVisible() && r.message.text() == noPermissionText) << b->objectName().toStdString();
    }
    EXPECT_FALSE(r.camera.opened);
}
