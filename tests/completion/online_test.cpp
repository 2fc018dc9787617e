#include "completion/documentfiles.h"
#include "completion/documentsscreen.h"
#include "completion/documentstab.h"
#include "completion/reports.h"
#include "core/clock.h"
#include "fakes.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "signatures/loggedin.h"
#include "widgets/grid.h"
#include "widgets/rowsmodel.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace completion;
using testsupport::DemoBehaviour;

namespace {

const records::JobKey newJob{{990001}, {0}, {0}};
const records::JobKey otherJob{{990002}, {0}, {0}};

struct Online : ::testing::Test {
    testsupport::LoggedIn li;
    testsupport::TempStorage temp;
    QString folder = temp.documents();
    QWidget window;
    DocumentsTab* tab = new DocumentsTab(&window);
    frame::ConfirmBox confirm{&window, QStringLiteral("confirm_main"), QStringLiteral("confimr_dig"),
                              QStringLiteral("confirm_ok"), frame::ConfirmBox::Buttons::OkCancel};
    frame::ConfirmBox message{&window, QStringLiteral("confirm_main_message"), QStringLiteral("confimr_dig_message"),
                              QStringLiteral("confirm_ok_message"), frame::ConfirmBox::Buttons::OkOnly};
    frame::ConfirmDispatch dispatch{confirm, [] { return false; }, [] {}, [] {}};
    FakeCamera camera;
    FakeOpener opener;
    core::ManualClock clock{QDateTime(QDate(2024, 3, 3), QTime(9, 5, 7))};
    std::unique_ptr<DocumentStore> store;
    std::unique_ptr<DocumentsScreen> screen;

    void SetUp() override {
        ASSERT_TRUE(li.logIn());
        QDir().mkpath(folder);
        li.session.retryDelay = std::chrono::milliseconds(20);
        store = std::make_unique<DocumentStore>(true, &li.session, nullptr);
        DocumentsScreen::Context c;
        c.store = store.get();
        c.confirm = &confirm;
        c.message = &message;
        c.dispatch = &dispatch;
        c.camera = &camera;
        c.opener = &opener;
        c.clock = &clock;
        c.documentsFolder = folder;
        c.serverUrl = li.server.address();
        c.deviceId = QStringLiteral("W");
        screen = std::make_unique<DocumentsScreen>(*tab, c);
        dispatch.deleteSelectedTab = [this] { screen->deleteSelected(); };
        new QVBoxLayout(&window);
        window.layout()->addWidget(tab);
        window.resize(1024, 600);
        window.show();
        screen->setJob(newJob);
    }

    const core::Rows& rows() const { return tab->documentRows->rows(); }
    bool listed(const std::function<void()>& action) {
        QSignalSpy spy(screen.get(), &DocumentsScreen::listed);
        action();
        return spy.wait(10000);
    }
};

} // namespace

TEST_F(Online, ADocumentGoesToTheServerAndComesBackWhole) {
    QByteArray bytes = "%PDF-1.4\nsite plan ";
    bytes.append(QByteArray(3000, '\x07'));
    ASSERT_TRUE(QFile(folder + QStringLiteral("/site plan.pdf")).open(QIODevice::WriteOnly));
    {
        QFile file(folder + QStringLiteral("/site plan.pdf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ASSERT_TRUE(listed([&] { screen->open(); }));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(tab->launch_doc->isHidden() == false);

    QTest::mouseClick(tab->document, Qt::LeftButton);
    ASSERT_TRUE(listed([&] { QTest::mouseClick(tab->select_doc, Qt::LeftButton); }));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().value(u"Link_FName"), QStringLiteral("site plan.pdf"));
    EXPECT_EQ(rows().first().value(u"bytes"), QString::number(bytes.size()));
    const auto sent = li.server.calls(QStringLiteral("QOR_LinkDoc"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().value(QStringLiteral("nServCardID")), QStringLiteral("990001"));
    EXPECT_EQ(sent.first().value(QStringLiteral("nSeq")), QString()) << "a new document";

    // A quote in the description reaches the server as it was typed.
    QTest::keyClicks(tab->description, QStringLiteral("Plan's <final> & signed"));
    ASSERT_TRUE(listed([&] { screen->save(); }));
    EXPECT_EQ(rows().first().value(u"Description"), QStringLiteral("Plan's <final> & signed"));

    // Downloading over the folder's copy asks first; OK writes what the server holds.
    QFile::remove(folder + QStringLiteral("/site plan.pdf"));
    QSignalSpy written(screen.get(), &DocumentsScreen::downloaded);
    QTest::mouseClick(tab->download_doc, Qt::LeftButton);
    ASSERT_TRUE(written.wait(10000));
    QFile back(folder + QStringLiteral("/site plan.pdf"));
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), bytes);
    ASSERT_EQ(opener.opened.size(), 1) << "the Download button opens what it wrote";
    opener.opened.clear();

    // Published, the document opens from the server's web folder.
    QTest::mouseClick(tab->launch_doc, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opener.opened.isEmpty(); }, 10000));
    const QUrl address = opener.opened.first();
    EXPECT_TRUE(address.toString(QUrl::FullyEncoded).endsWith(QStringLiteral("/WebReports/site%20plan.pdf")))
        << address.toString().toStdString();
    EXPECT_EQ(li.server.request("GET", address.toString(QUrl::FullyEncoded).section(u'/', 3).prepend(u'/')).body,
              bytes);

    screen->remove();
    ASSERT_TRUE(confirm.isVisible() && confirm.text() == frame::ConfirmDispatch::deleteQuestion);
    ASSERT_TRUE(listed([&] { QTest::mouseClick(confirm.okButton(), Qt::LeftButton); }));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(li.server.calls(QStringLiteral("QOR_Delete")).size(), 1);
}

TEST_F(Online, APhotoIsKeptUntilItsUploadIsAnsweredAndGoesToItsOwnJob) {
    ASSERT_TRUE(listed([&] { screen->open(); }));
    QTest::mouseClick(tab->photo_cam, Qt::LeftButton);
    QTest::mouseClick(tab->cap_photo, Qt::LeftButton);
    ASSERT_TRUE(tab->save_photo->isVisible());

    DemoBehaviour refused;
    refused.status = 500;
    ASSERT_TRUE(li.server.script(QStringLiteral("QOR_LinkDoc"), refused));
    QSignalSpy answered(screen.get(), &DocumentsScreen::uploadAnswered);
    QTest::mouseClick(tab->save_photo, Qt::LeftButton);
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_FALSE(answered.first().first().toBool());
    EXPECT_EQ(li.server.calls(QStringLiteral("QOR_LinkDoc")).size(), 1)
        << "an add that reached the server is not sent again";
    EXPECT_TRUE(tab->save_photo->isVisible()) << "the photo is still there to be saved";
    EXPECT_FALSE(tab->snapshot->pixmap().isNull());

    // Another job is opened meanwhile: the photo still goes to the job it was taken for.
    screen->setJob(otherJob);
    clock.advanceSecs(10);
    QTest::mouseClick(tab->save_photo, Qt::LeftButton);
    ASSERT_TRUE(answered.wait(10000));
    EXPECT_TRUE(answered.last().first().toBool());
    const auto sent = li.server.calls(QStringLiteral("QOR_LinkDoc"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.last().value(QStringLiteral("nServCardID")), QStringLiteral("990001"));
    EXPECT_EQ(sent.last().value(QStringLiteral("cFileName")), QStringLiteral("990001 03-Mar-2024 9517.JPG"));
    EXPECT_FALSE(tab->save_photo->isVisible());
    EXPECT_TRUE(li.server.calls(QStringLiteral("QOR_LinkDocList")).size() == 1) << "no listing while the view is open";

    screen->setJob(newJob);
    ASSERT_TRUE(listed([&] { QTest::mouseClick(tab->clo_camera, Qt::LeftButton); }));
    ASSERT_EQ(rows().size(), 1);
    EXPECT_EQ(rows().first().value(u"Type"), QStringLiteral("JPG"));
}

TEST_F(Online, AReportIsRenderedAndOpensFromTheWebFolder) {
    QComboBox combo;
    QPushButton pdf, html;
    ReportPrinter printer({&li.session, nullptr, &confirm, &opener, &combo, &pdf, &html});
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

    DemoBehaviour refusal;
    refusal.answer = QStringLiteral("false,Report not found");
    ASSERT_TRUE(li.server.script(QStringLiteral("QOR_WebReports"), refusal));
    opener.opened.clear();
    QTest::mouseClick(&html, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm.isVisible(); }, 10000));
    EXPECT_EQ(confirm.text(), errorText);
    EXPECT_TRUE(opener.opened.isEmpty());
}
