/*
 * Drives the documents tab, its camera, the report printer and the file picker through their
 * widgets and judges them mainly by what a scripted test server received. In the server tests a
 * click or direct call starts a request, the test waits for a signal or a visible state, and only
 * then reads the rows, the confirm box, the recorded openings and the server's call list. A
 * scripted answer has to be set before the action it is meant for. The full-disk test builds its
 * own screen, since its folder must lie on the limited disk, and the file picker test needs no
 * server at all.
 */
#include "completion/documentfiles.h"
#include "completion/reports.h"
#include "signatures/loggedin.h"
#include "support/fulldisk.h"
#include "tabfixture.h"
#include "widgets/filedialogpicker.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace completion;
using completion::fixture::Screen;
using testsupport::DemoBehaviour;

namespace {

// The first number is what uploads carry as nServCardID. The two keys differ only there, so a
// photo sent to the wrong job would show up as 990002 instead of 990001.
const records::JobKey newJob{{990001}, {0}, {0}};
const records::JobKey otherJob{{990002}, {0}, {0}};

// Member order matters: folder is initialised from temp, and s comes last so that the screen is
// destroyed before the session, server and storage it uses.
struct Online : ::testing::Test {
    testsupport::LoggedIn li;
    testsupport::TempStorage temp;
    QString folder = temp.documents();
    std::unique_ptr<Screen> s;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use an
        // s that was never created.
        ASSERT_TRUE(li.logIn());
        QDir().mkpath(folder);
        // Keeps any retry far inside the 10-second waits used by the tests.
        li.session.retryDelay = std::chrono::milliseconds(20);
        s = std::make_unique<Screen>(true, &li.session, nullptr, folder, QStringLiteral("W"), li.server.address());
        s->screen->setJob(newJob);
    }

    // Runs the action, then spins the event loop until the screen reports a listing or 10 seconds
    // pass. wait() counts only signals that arrive after it starts, so a listing emitted during
    // action() itself would return false. Wrap just the step that causes the listing.
    bool listed(const std::function<void()>& action) {
        QSignalSpy spy(s->screen.get(), &DocumentsScreen::listed);
        action();
        return spy.wait(10000);
    }
};

} // namespace

// Follows one document through upload, description, download, launch, a refused delete and an
// accepted one. Each stage relies on the row left by the stage before. The content is 9 + 10 +
// 3000 = 3019 bytes, which is the size the listed row must show.
TEST_F(Online, ADocumentGoesToTheServerAndComesBackWhole) {
    QByteArray bytes = "%PDF-1.4\nsite plan ";
    bytes.append(QByteArray(3000, '\x07'));
    ASSERT_TRUE(QFile(folder + QStringLiteral("/site plan.pdf")).open(QIODevice::WriteOnly));
    {
        // The inner block ends the file's life, which flushes and closes it, so the upload reads
        // all the bytes and not just those already written out.
        QFile file(folder + QStringLiteral("/site plan.pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ASSERT_TRUE(listed([&] { s->screen->open(); }));
    EXPECT_TRUE(s->rows().isEmpty());
    EXPECT_TRUE(s->tab->launch_doc->isHidden() == false);

    QTest::mouseClick(s->tab->document, Qt::LeftButton);
    ASSERT_TRUE(listed([&] { QTest::mouseClick(s->tab->select_doc, Qt::LeftButton); }));
    ASSERT_EQ(s->rows().size(), 1);
    EXPECT_EQ(s->rows().first().value(u"Link_FName"), QStringLiteral("site plan.pdf"));
    EXPECT_EQ(s->rows().first().value(u"bytes"), QString::number(bytes.size()));
    const auto sent = li.server.calls(QStringLiteral("QOR_LinkDoc"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value(QStringLiteral("nServCardID")), QStringLiteral("990001"));
    // QString treats null and empty as equal, so this passes whether nSeq was sent empty or not
    // sent.
    EXPECT_EQ(sent.first().value(QStringLiteral("nSeq")), QString()) << "a new document";

    // A quote in the description reaches the server as it was typed.
    QTest::keyClicks(s->tab->description, QStringLiteral("Plan's <final> & signed"));
    ASSERT_TRUE(listed([&] { s->screen->save(); }));
    EXPECT_EQ(s->rows().first().value(u"Description"), QStringLiteral("Plan's <final> & signed"));

    // Downloading over the folder's copy asks first; OK writes what the server holds.
    QFile::remove(folder + QStringLiteral("/site plan.pdf"));
    // The folder's copy has just been removed, so no OK is pressed here, and the bytes read back
    // can only come from the download.
    QSignalSpy written(s->screen.get(), &DocumentsScreen::downloaded);
    QTest::mouseClick(s->tab->download_doc, Qt::LeftButton);
    ASSERT_TRUE(written.wait(10000));
    QFile back(folder + QStringLiteral("/site plan.pdf"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
    ASSERT_EQ(s->opener.opened.size(), 1) << "the Download button opens what it wrote";
    // Emptied so that the wait after the next click can't be satisfied by the download's own
    // opening.
    s->opener.opened.clear();

    // Published, the document opens from the server's web folder.
    QTest::mouseClick(s->tab->launch_doc, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->opener.opened.isEmpty(); }, 10000));
    const QUrl address = s->opener.opened.first();
    EXPECT_TRUE(address.toString(QUrl::FullyEncoded).endsWith(QStringLiteral("/WebReports/site%20plan.pdf")))
        << address.toString().toStdString();
    // Splitting the address at slashes gives scheme, empty part and host as fields 0 to 2. Taking
    // everything from field 3 and putting a slash in front leaves the path to request, still
    // percent-encoded.
    EXPECT_EQ(li.server.request("GET", address.toString(QUrl::FullyEncoded).section(u'/', 3).prepend(u'/')).body,
              bytes);

    // A delete the server refuses keeps the document and says why.
    DemoBehaviour inUse;
    // The text after the comma is the reason the user must see. The second delete below succeeds
    // without a new script, so it relies on this answer serving one call only.
    inUse.answer = QStringLiteral("false,The document is in use");
    ASSERT_TRUE(li.server.script(QStringLiteral("QOR_Delete"), inUse));
    s->screen->remove();
    QTest::mouseClick(s->confirm.okButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->confirmAsked(QStringLiteral("The document is in use")); }, 10000));
    EXPECT_EQ(s->rows().size(), 1);
    // Hidden so that the visibility check after the next remove() proves a new question was asked.
    s->confirm.hide();

    s->screen->remove();
    ASSERT_TRUE(s->confirm.isVisible() && s->confirm.text() == frame::ConfirmDispatch::deleteQuestion);
    ASSERT_TRUE(listed([&] { QTest::mouseClick(s->confirm.okButton(), Qt::LeftButton); }));
    EXPECT_TRUE(s->rows().isEmpty());
    EXPECT_EQ(li.server.calls(QStringLiteral("QOR_Delete")).size(), 2);
}

namespace {

// Runs once per disk kind. The disk is declared first and so outlives the login, while the screen
// is local to the test and goes before both.
class FullDiskDownload : public ::testing::TestWithParam<testsupport::DiskKind> {
protected:
    testsupport::FullDisk disk{GetParam()};
    testsupport::LoggedIn li;
};

// A download that does not fit says why and leaves the folder's copy as it was.
TEST_P(FullDiskDownload, ADownloadThatDoesNotFitKeepsTheCopyThere) {
    // An empty text means the disk can be used; otherwise the text is the reason reported for the
    // skip.
    if (!disk.unavailable().isEmpty())
        GTEST_SKIP() << disk.unavailable().toStdString();
    ASSERT_TRUE(li.logIn());
    const QString folder = disk.path(QStringLiteral("Varnock_DOC"));
    QDir().mkpath(folder);
    Screen s(true, &li.session, nullptr, folder, QStringLiteral("W"), li.server.address());
    s.screen->setJob(newJob);
    QSignalSpy listed(s.screen.get(), &DocumentsScreen::listed);
    s.screen->open();
    ASSERT_TRUE(listed.wait(10000));
    const QByteArray plan(20000, 'p');
    // Handing over the content directly leaves no plan.pdf in the folder. The size given is that
    // of the raw bytes, 20000, not of the base64 text, which is 26668 characters long.
    s.screen->SavingFiles(
        newJob,
        {QString::fromLatin1(plan.toBase64()), QStringLiteral("plan.pdf"), {}, QString::number(plan.size()), {}});
    ASSERT_TRUE(listed.wait(10000));
    ASSERT_EQ(s.rows().size(), 1);
    const QString path = QDir(folder).filePath(QStringLiteral("plan.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the copy made yesterday");
    }

    // Filled only now, because the old copy had to be written while there was room.
    disk.fill(4096);
    QTest::mouseClick(s.tab->download_doc, Qt::LeftButton);
    ASSERT_TRUE(s.confirm.isVisible()) << "the copy in the folder is asked about first";
    QTest::mouseClick(s.confirm.okButton(), Qt::LeftButton);
    // The reason after the line break depends on the disk, so only the start is compared.
    // Requiring this prefix also tells the error from the overwrite question shown just before in
    // the same box.
    const QString told = errorText + u'\n';
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.confirm.isVisible() && s.confirm.text().startsWith(told); }, 10000))
        << s.confirm.text().toStdString();
    disk.release();
    QFile back(path);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), QByteArray("the copy made yesterday"));
    // A single name means no partly written file was left beside the old copy. Hidden files are
    // not part of this list.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("plan.pdf")});
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskDownload, testsupport::bothDisks(), testsupport::diskName);

} // namespace

TEST_F(Online, ARefusedDescriptionShowsTheErrorAndKeepsWhatWasTyped) {
    ASSERT_TRUE(listed([&] {
        s->screen->SavingFiles(newJob, {QStringLiteral("aGk="), QStringLiteral("a.txt"), {}, QStringLiteral("2"), {}});
    }));
    ASSERT_EQ(s->rows().size(), 1);
    QTest::keyClicks(s->tab->description, QStringLiteral("Meter readings"));
    DemoBehaviour refused;
    // No reason follows a comma here, so the box must show errorText alone.
    refused.answer = QStringLiteral("false");
    ASSERT_TRUE(li.server.script(QStringLiteral("QORQuery_Update"), refused));
    s->screen->save();
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->confirm.isVisible(); }, 10000));
    EXPECT_EQ(s->confirm.text(), errorText);
    EXPECT_EQ(s->tab->description->text(), QStringLiteral("Meter readings"));
    // The row still holds the server's empty description while the field holds the typed one; a
    // failed save must not make them agree.
    EXPECT_EQ(s->rows().first().value(u"Description"), QString());
}

// The first upload fails with status 500 and the second succeeds after the screen has moved to
// another job. The photo has to survive the failure and keep the job it was taken for.
TEST_F(Online, APhotoIsKeptUntilItsUploadIsAnsweredAndGoesToItsOwnJob) {
    ASSERT_TRUE(listed([&] { s->screen->open(); }));
    QTest::mouseClick(s->tab->photo_cam, Qt::LeftButton);
    ASSERT_TRUE(s->takePhoto());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->tab->save_photo->isVisible(); }, 5000));

    DemoBehaviour refused;
    refused.status = 500;
    ASSERT_TRUE(li.server.script(QStringLiteral("QOR_LinkDoc"), refused));
    QSignalSpy answered(s->screen.get(), &DocumentsScreen::uploadAnswered);
    QTest::mouseClick(s->tab->save_photo, Qt::LeftButton);
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_FALSE(answered.first().first().toBool());
    EXPECT_EQ(li.server.calls(QStringLiteral("QOR_LinkDoc")).size(), 1)
        << "an add that reached the server is not sent again";
    EXPECT_TRUE(s->tab->save_photo->isVisible()) << "the photo is still there to be saved";
    EXPECT_FALSE(s->tab->snapshot->pixmap().isNull());

    // Another job is opened meanwhile: the photo still goes to the job it was taken for.
    s->screen->setJob(otherJob);
    s->clock.advanceSecs(10);
    QTest::mouseClick(s->tab->save_photo, Qt::LeftButton);
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_TRUE(answered.last().first().toBool());
    const auto sent = li.server.calls(QStringLiteral("QOR_LinkDoc"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().value(QStringLiteral("nServCardID")), QStringLiteral("990001"));
    // The file name starts with the job number too, so it must also come from the photo's job and
    // not from the one now open.
    EXPECT_EQ(sent.last().value(QStringLiteral("cFileName")), QStringLiteral("990001 03-Mar-2024 9517.JPG"));
    EXPECT_FALSE(s->tab->save_photo->isVisible());
    // The one listing is from open() at the start; neither the job change nor the successful
    // upload may add another.
    EXPECT_TRUE(li.server.calls(QStringLiteral("QOR_LinkDocList")).size() == 1) << "no listing while the view is open";

    // Closing the camera view lists the current job, so the photo's job has to be set again first
    // for its row to appear.
    s->screen->setJob(newJob);
    ASSERT_TRUE(listed([&] { QTest::mouseClick(s->tab->clo_camera, Qt::LeftButton); }));
    ASSERT_EQ(s->rows().size(), 1);
    EXPECT_EQ(s->rows().first().value(u"Type"), QStringLiteral("JPG"));
}

// Away from desktops a photo shows its encoding, then its upload, and the camera comes back once the
// server has answered.
TEST_F(Online, APhotoFromThePopupShowsItsUploadUntilTheServerAnswers) {
    // Replaces the screen from SetUp with one built with "i" instead of "W". The job has to be set
    // again, since it was given to the old screen.
    s = std::make_unique<Screen>(true, &li.session, nullptr, folder, QStringLiteral("i"), li.server.address());
    s->screen->setJob(newJob);
    ASSERT_TRUE(listed([&] { s->screen->open(); }));
    DemoBehaviour slow;
    // Holds the answer back for 400 ms so that the uploading state lasts long enough to be checked
    // and the job can be switched during it.
    slow.delayMs = 400;
    ASSERT_TRUE(li.server.script(QStringLiteral("QOR_LinkDoc"), slow));
    QTest::mouseClick(s->tab->photo_cam, Qt::LeftButton);
    ASSERT_TRUE(s->takePhoto());
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->photoProgress.text() == uploadingPhotoText; }, 10000));
    EXPECT_TRUE(s->photoProgress.isVisible());
    EXPECT_FALSE(s->tab->photo_cam->isVisible()) << "one photo at a time";
    s->screen->setJob(otherJob); // the photo stays with the job it was taken for
    // encoding() is expected to stay true through the upload as well, so its end marks the point
    // where the progress text goes and the camera button returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->screen->encoding(); }, 10000));
    EXPECT_FALSE(s->photoProgress.isVisible());
    EXPECT_TRUE(s->tab->photo_cam->isVisible());
    const auto sent = li.server.calls(QStringLiteral("QOR_LinkDoc"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value(QStringLiteral("nServCardID")), QStringLiteral("990001"));
}

TEST_F(Online, AReportIsRenderedAndOpensFromTheWebFolder) {
    QComboBox combo;
    QPushButton pdf, html;
    // The printer gets a function that reads this variable by reference, so it has to outlive the
    // printer, and changing it later affects the next print without another load().
    bool quotes = false;
    ReportPrinter printer(
        {&li.session, nullptr, &s->confirm, &s->opener, &combo, &pdf, &html, [&quotes] { return quotes; }});
    printer.printReport(ReportPrinter::Format::Pdf);
    EXPECT_TRUE(li.server.calls(QStringLiteral("QOR_WebReports")).isEmpty()) << "no report listed, nothing sent";

    printer.load(records::JobKey{{10401}, {0}, {0}}, QStringLiteral("10401"), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return combo.count() > 0; }, 10000));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Job Card")) << "the default report";
    QSignalSpy opened(&printer, &ReportPrinter::opened);
    QTest::mouseClick(&pdf, Qt::LeftButton);
    ASSERT_TRUE(opened.wait(10000));
    const QUrl address = opened.first().first().toUrl();
    const auto reply = li.server.request("GET", address.toString(QUrl::FullyEncoded).section(u'/', 3).prepend(u'/'));
    EXPECT_EQ(reply.status, 200);
    EXPECT_TRUE(reply.body.startsWith("%PDF-1.4")) << reply.body.left(40).toStdString();
    EXPECT_EQ(li.server.calls(QStringLiteral("QOR_WebReports")).last().value(QStringLiteral("cRepType")),
              QStringLiteral("JOB CARDS"));

    // The module choice moved to Quotes while the record stayed open: the print asks for a quote's report.
    quotes = true;
    s->opener.opened.clear();
    QTest::mouseClick(&pdf, Qt::LeftButton);
    // Two calls are the two Pdf clicks; the printReport() made with an empty list must not have
    // added a third.
    ASSERT_TRUE(QTest::qWaitFor([&] { return li.server.calls(QStringLiteral("QOR_WebReports")).size() == 2; }, 10000));
    EXPECT_EQ(li.server.calls(QStringLiteral("QOR_WebReports")).last().value(QStringLiteral("cRepType")),
              QStringLiteral("QUOTE"));
    // Either outcome will do, as only the requested report type matters here. Waiting for one
    // keeps a late answer from being mistaken for the result of the Html click below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s->opener.opened.isEmpty() || s->confirm.isVisible(); }, 10000));
    s->confirm.hide();

    DemoBehaviour refusal;
    refusal.answer = QStringLiteral("false,Report not found");
    ASSERT_TRUE(li.server.script(QStringLiteral("QOR_WebReports"), refusal));
    s->opener.opened.clear();
    QTest::mouseClick(&html, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s->confirm.isVisible(); }, 10000));
    // Unlike the refused delete, the server's reason is not shown: the box holds errorText alone.
    EXPECT_EQ(s->confirm.text(), errorText);
    EXPECT_TRUE(s->opener.opened.isEmpty());
}

TEST(FilePicker, TheDialogOpensBesideTheWindowAndItsChoiceArrivesAsASignal) {
    testsupport::TempStorage temp;
    QDir().mkpath(temp.documents());
    const QString path = temp.documents() + QStringLiteral("/pump.png");
    // Creates an empty file. It has to exist because canonicalFilePath() returns an empty string
    // for a missing one, and two empty strings would compare equal at the end.
    QFile(path).open(QIODevice::WriteOnly);
    QWidget window;
    window.show();
    widgets::FileDialogPicker picker(&window);
    QSignalSpy chosen(&picker, &platform::FilePicker::chosen);
    picker.pick(QStringLiteral("Images (*.jpg, *.jpeg, *.gif, *.png)"), {QStringLiteral("*.png")}, temp.documents());
    // Finding the dialog straight after pick() shows that the call returned while the dialog was
    // still open.
    auto* dialog = window.findChild<QFileDialog*>(QStringLiteral("file"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible()) << "shown without waiting for it";
    // The patterns are appended in their own brackets even though the caption already has a
    // bracketed list, so the filter ends in a second group, (*.png).
    EXPECT_EQ(dialog->nameFilters().value(0), QStringLiteral("Images (*.jpg, *.jpeg, *.gif, *.png) (*.png)"));
    dialog->selectFile(path);
    // accept() is protected in QFileDialog, so it is invoked by name. On the same thread the call
    // is direct, which is why the signal can be counted without waiting.
    QMetaObject::invokeMethod(dialog, "accept");
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(QFileInfo(chosen.first().first().toString()).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
}
