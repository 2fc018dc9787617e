/*
 * Runs the synchronisation dialog and the module question as real widgets, without a network. The
 * first test drives a whole Synchronisation with ReadyServer's answers and records what the
 * dialog's label painted and which widgets were covered meanwhile. The second works the module
 * list and the question's buttons by hand and follows the index that the list returns to. Both
 * write screenshots through saveShot() when a folder for them is set.
 */
#include "dbLayer/fixture.h"
#include "frame/syncdialog.h"
#include "frame/syncquestion.h"
#include "state/offlinesettings.h"
#include "state/session.h"
#include "sync/synchronisation.h"
#include "widgets/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace dbtest;
using synchro::Synchronisation;

namespace {

// Answers every call at once: the upload is done and the download is the given text.
class ReadyServer : public synchro::Transport {
public:
    QString download;
    // The answer is queued for the event loop, so done runs after send() has returned, and not at
    // all if the owner is destroyed first. The polls get "100", which ends the waiting at the
    // first one.
    void send(const QString& operation, const QVariantList&, QObject* owner, Done done) override {
        Outcome outcome{true, {}, 0, {}};
        outcome.text = operation == u"GetQORData"             ? QStringLiteral("True")
                       : operation == u"CheckProgressQORData" ? QStringLiteral("100")
                       : operation == u"GetFinalQORData"      ? download
                                                              : QStringLiteral("100");
        QTimer::singleShot(0, owner, [done, outcome] { done(outcome); });
    }
};

// Notes the text of a label each time it is painted.
class PaintWatch : public QObject {
public:
    QStringList painted;
    // The text is read before the label handles the event, and false lets the painting go on. The
    // cast holds only while the filter is installed on labels.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.append(static_cast<QLabel*>(watched)->text());
        return false;
    }
};

void saveShot(QWidget* widget, const QString& name) {
    const QString folder = qEnvironmentVariable("VARNOCK_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(QDir(folder).filePath(name));
}

class Dialogs : public DbTest {};

} // namespace

TEST_F(Dialogs, TheProgressIsPaintedWhileTheDownloadIsWrittenAndOnlyLogoutStaysUsable) {
    QWidget root;
    root.setStyleSheet(widgets::theme::styleSheet());
    root.resize(1024, 600);
    auto* field = new QLineEdit(&root);
    // Declared after root, so it is destroyed first and leaves root's children; otherwise root
    // would try to delete an object on the stack.
    frame::SyncDialog dialog(&root);
    root.show();

    // 12000 rows in all, so that the writing lasts long enough for the texts to be painted in
    // between.
    QString rows;
    for (int i = 1; i <= 6000; ++i)
        rows += QStringLiteral("<ServCard><ServCardID>%1</ServCardID><JobName>Job %1</JobName></ServCard>").arg(i);
    for (int i = 1; i <= 6000; ++i)
        rows += QStringLiteral("<Time><Seq>%1</Seq><Servcardid>%1</Servcardid><Hours>1.5</Hours></Time>").arg(i);
    ReadyServer server;
    server.download = QStringLiteral("<NewDataSet>") + rows + QStringLiteral("</NewDataSet>");
    state::Session session;
    session.deploymentType = QStringLiteral("Device");
    state::OfflineSettings settings(m_folders.paths);
    Synchronisation sync({.transport = server,
                          .session = session,
                          .settings = settings,
                          .database = [this] { return m_db.get(); },
                          .reopenDatabase = [this] { return m_db.get(); },
                          .deviceId = [] { return QStringLiteral("D"); },
                          .documents = m_folders.paths.documents,
                          .pollMs = 1,
                          .sliceMs = 5});
    QObject::connect(&sync, &Synchronisation::dialogChanged, &dialog, &frame::SyncDialog::present);
    PaintWatch watch;
    dialog.synMsg()->installEventFilter(&watch);
    QStringList shownWhileBlocking;
    // Connected after the dialog's own slot and therefore called after it: the dialog has already
    // taken over the new state when the cover is examined here.
    QObject::connect(&sync, &Synchronisation::dialogChanged, [&](bool visible, const QString& text, bool) {
        if (visible && frame::Cover::blocks(field) && !frame::Cover::blocks(dialog.logoutButton()))
            shownWhileBlocking.append(text);
        if (text == u"Syncing Jobs")
            saveShot(&root, QStringLiteral("syn_mc.png"));
    });

    QSignalSpy ended(&sync, &Synchronisation::ended);
    // The spy must exist before the start, and its wait() counts only a signal that comes while it
    // waits.
    ASSERT_TRUE(sync.syncManual(false));
    ASSERT_TRUE(ended.wait(20000));
    EXPECT_EQ(count(QStringLiteral("Time")), 6000);
    // A signal alone proves no painting. The label paints a text only if the event loop gets a
    // turn before the next text replaces it, so a write that blocked the thread would fail here.
    EXPECT_TRUE(watch.painted.contains(u"Syncing Jobs")) << watch.painted.join(u'|').toStdString();
    EXPECT_TRUE(watch.painted.contains(u"Syncing Time")) << watch.painted.join(u'|').toStdString();
    EXPECT_TRUE(shownWhileBlocking.contains(u"Syncing Time"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(Dialogs, TheModuleChoiceComesBackToTheListShown) {
    QWidget root;
    root.setStyleSheet(widgets::theme::styleSheet());
    root.resize(1024, 600);
    auto* modules = new QComboBox(&root);
    modules->addItems({"Jobs", "Assignments", "Tasks", "Quotes", "Sync", "Backup"});
    frame::SyncQuestion question(&root, modules);
    root.show();
    QSignalSpy lists(&question, &frame::SyncQuestion::listChosen);
    QSignalSpy syncs(&question, &frame::SyncQuestion::syncChosen);
    QSignalSpy backups(&question, &frame::SyncQuestion::backupChosen);
    // setCurrentIndex() does not send activated, which Qt keeps for a choice by the user, so it is
    // sent by hand.
    const auto choose = [&](int index) {
        modules->setCurrentIndex(index);
        Q_EMIT modules->activated(index);
    };

    // Index 2 is a list and is reported as one. Index 4 opens the question instead, and No has to
    // put the choice back to 2.
    choose(2);
    EXPECT_EQ(lists.size(), 1);
    choose(4);
    EXPECT_TRUE(question.isVisible());
    saveShot(&root, QStringLiteral("Syn_main.png"));
    QTest::mouseClick(question.noButton(), Qt::LeftButton);
    EXPECT_FALSE(question.isVisible());
    EXPECT_EQ(modules->currentIndex(), 2) << "No returns to the list shown before";

    choose(4);
    QTest::mouseClick(question.syncAllButton(), Qt::LeftButton);
    ASSERT_EQ(syncs.size(), 1);
    // The argument tells the two buttons apart: true for everything, false for Yes.
    EXPECT_EQ(syncs.first().first().toBool(), true);
    EXPECT_EQ(modules->currentIndex(), 0);
    choose(4);
    QTest::mouseClick(question.yesButton(), Qt::LeftButton);
    EXPECT_EQ(syncs.last().first().toBool(), false);

    choose(1);
    choose(5);
    EXPECT_EQ(backups.size(), 1);
    question.restoreModule();
    EXPECT_EQ(modules->currentIndex(), 1) << "after the backup question the choice matches the list shown";
    // The two are choose(2) and choose(1). restoreModule() moves the index from 5 back to 1
    // without reporting a list.
    EXPECT_EQ(lists.size(), 2) << "coming back chooses nothing again";

    // A job opened from the assignments puts the choice on the jobs, which are then the list shown.
    modules->setCurrentIndex(0);
    // Index 0 was set without activated, yet No must return to 0 and not to 1, the last list
    // chosen by hand.
    choose(4);
    QTest::mouseClick(question.noButton(), Qt::LeftButton);
    EXPECT_EQ(modules->currentIndex(), 0);
    choose(5);
    question.restoreModule();
    EXPECT_EQ(modules->currentIndex(), 0);
}
