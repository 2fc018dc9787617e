#include "app/serverapi.h"
#include "app/shell.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/confirmdispatch.h"
#include "frame/headerbar.h"
#include "frame/syncdialog.h"
#include "frame/syncquestion.h"
#include "joblist/jobscreens.h"
#include "sync/synchronisation.h"

#include <QComboBox>

namespace app {

namespace {
const QString backupQuestion = QStringLiteral("Are you sure you want to backup this data?");
}

void Shell::wireSync() {
    synchro::Synchronisation::Environment environment{
        .transport = m_server.transport(),
        .session = m_session,
        .settings = m_offline,
        .database = [this] { return m_sqlLiteObj.get(); },
        .reopenDatabase =
            [this] {
                reopenDatabase();
                return m_sqlLiteObj.get();
            },
        .deviceId = [this] { return m_deviceId; },
        .position =
            [this] {
                return std::pair<double, double>{latitude(), longitude()};
            },
        .documents = m_options.paths.documents,
        .pollMs = m_options.syncPollMs,
    };
    m_sync = std::make_unique<synchro::Synchronisation>(environment);

    m_syncDialog = new frame::SyncDialog(m_screens.root);
    m_syncQuestion = new frame::SyncQuestion(m_screens.root, m_screens.HeaderMc->InventoryCB);
    using synchro::Synchronisation;
    connect(m_sync.get(), &Synchronisation::dialogChanged, m_syncDialog, &frame::SyncDialog::present);
    connect(m_sync.get(), &Synchronisation::logoutOffered, m_syncDialog, &frame::SyncDialog::offerLogout);
    connect(m_syncDialog, &frame::SyncDialog::logoutRequested, this, [this] {
        if (m_sync->logoutSafe())
            logoutFunction();
    });
    connect(m_sync.get(), &Synchronisation::messageShown, m_screens.confirm_main_message, &frame::ConfirmBox::ask);
    connect(m_sync.get(), &Synchronisation::busyHidden, this, [this] {
        for (frame::BusyIndicator* b :
             {m_screens.preloader_mc, m_screens.grid_pre, m_screens.tab_preloader_mc, m_screens.all_preloader_mc})
            b->hide();
    });
    connect(m_sync.get(), &Synchronisation::wentOffline, this,
            [this] { m_screens.HeaderMc->setMode(QStringLiteral("Offline")); });
    connect(m_sync.get(), &Synchronisation::ended, this, [this](Synchronisation::Then then) {
        if (then == Synchronisation::Then::OfflineSession)
            offlineSessionReady();
        else
            dataRefresh();
    });

    connect(m_syncQuestion, &frame::SyncQuestion::syncChosen, this, [this](bool withReference) {
        m_jobScreens->centre().afterSynJobcenter();
        m_sync->syncManual(withReference);
    });
    connect(m_syncQuestion, &frame::SyncQuestion::listChosen, this, &Shell::listChosen);
    connect(m_syncQuestion, &frame::SyncQuestion::backupChosen, this,
            [this] { m_screens.confirm_main->ask(backupQuestion); });
    m_confirm->onOk(backupQuestion, [this] {
        const synchro::Upload::Backup backup = m_sync->saveBackup();
        m_screens.confirm_main_message->ask(
            backup.written ? QStringLiteral("Backup created successfully under users documents directory")
                           : backup.reason);
        m_syncQuestion->restoreModule();
    });
    m_confirm->onCancel(backupQuestion, [this] { m_syncQuestion->restoreModule(); });
}

} // namespace app
