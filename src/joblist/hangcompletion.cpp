#include "joblist/hangcompletion.h"

#include "DatePicker/datepicker.h"
#include "completion/completescreen.h"
#include "completion/completiontabs.h"
#include "completion/hratab.h"
#include "completion/reports.h"
#include "editing/dispatch.h"
#include "frame/dateentry.h"
#include "frame/headerbar.h"
#include "joblist/recordview.h"
#include "jobrecord/assignmentstab.h"
#include "jobrecord/equipmentform.h"
#include "jobrecord/equipmenttab.h"
#include "jobrecord/jobframe.h"
#include "signatures/recordsignaturepage.h"
#include "signatures/signaturestore.h"
#include "state/session.h"
#include "timematerials/timepage.h"
#include "timematerials/timescreen.h"
#include "widgets/desktoplinks.h"
#include "widgets/devicecamera.h"
#include "widgets/filedialogpicker.h"
#include "widgets/rowsmodel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace joblist {

namespace {

// What a record's signature page needs of the record screen that hosts it.
struct SignedRecord {
    editing::RecordScreen* screen = nullptr;
    std::function<QString()> shownKey;   // the record on the pages ("" while one is added)
    std::function<bool()> adding;        // a new record is being made
    std::function<QSet<QString>()> keys; // the records listed now
};

// A record's signature page: read when its page is chosen, and stored as part of the record's Save
// from whichever page shows, under the record's key or the key the Save gave a new record. Cancel, or
// another record, drops what was drawn and not saved. Gives what the page is told of each record shown.
std::function<void(const QString&)> hangRecordSignature(SignedRecord r, QWidget* host, QAbstractButton* pageButton,
                                                        signatures::RecordSignaturePage::Options options,
                                                        signatures::SignatureStore& store, jobrecord::Services& s) {
    auto* page = new signatures::RecordSignaturePage(host, store, std::move(options));
    if (!host->layout())
        new QVBoxLayout(host);
    host->layout()->addWidget(page);
    page->message = &s.message;
    page->busy = &s.tabPreloader;
    struct Drawn {
        QString key;          // the record the page was read for
        bool adding = false;  // read while the record was being added
        QSet<QString> before; // then: the records that were there already
    };
    auto drawn = std::make_shared<Drawn>();
    QObject::connect(page, &signatures::RecordSignaturePage::edited, r.screen, [&s] { s.startEdit(); });
    QObject::connect(pageButton, &QAbstractButton::clicked, page, [r, page, drawn, &s] {
        // What was drawn for this record waits for its Save while other pages are shown.
        if (page->changed() && drawn->key == r.shownKey() && drawn->adding == r.adding())
            return;
        *drawn = {r.shownKey(), r.adding(), r.adding() ? r.keys() : QSet<QString>()};
        page->load(drawn->key.toLongLong(), drawn->adding, s.session.config.SignatureText_config);
    });
    // Online the signature goes once the server has committed the record, and the Save ends well only
    // when it is stored too: a refusal keeps the edit open with the drawing and the name.
    r.screen->addOnlinePart([page, drawn](const QString& key, std::function<void(bool)> done) {
        if (!drawn->adding && drawn->key != key)
            return done(true); // drawn for another record
        page->save(key.toLongLong(), std::move(done));
    });
    if (s.edits)
        QObject::connect(s.edits, &editing::Dispatch::cancelled, page, [page, drawn] {
            page->drop();
            *drawn = {};
        });
    // Offline the signature is part of the record's Save: written in its transaction, under the record's
    // key or the key the Save gave a new record, so that a refused write undoes the whole Save. A drawing
    // without its signer's name is not stored, as online: the record is, and the edit stays open on it with
    // the drawing, for the name and another Save.
    r.screen->addOfflinePart([page, drawn, screen = r.screen](SqlliteMgr& db) -> editing::RecordScreen::Kept {
        const QString key = screen->offlineKey();
        if (!page->changed() || key.isEmpty() || (!drawn->adding && drawn->key != key))
            return {};
        if (!page->saveOffline(db, key.toLongLong()))
            return [page, key] {
                page->save(key.toLongLong()); // says that the name is missing
                return false;
            };
        return [page] {
            page->markSaved();
            return true;
        };
    });
    return [r, page, drawn](const QString& key) {
        // Only the record the add made keeps the drawing, which its Save stored; any other drops it.
        const bool made = drawn->adding && !r.adding() && !key.isEmpty() && !drawn->before.contains(key);
        if (!made && key != drawn->key)
            page->drop();
        *drawn = {key, r.adding(), r.adding() ? drawn->before : QSet<QString>()};
    };
}

template <typename Tab> SignedRecord signedRecord(Tab* tab) {
    return {tab, [tab] { return tab->shownKey(); }, [tab] { return tab->adding(); },
            [tab] {
                QSet<QString> keys;
                for (int row = 0; row < tab->rows()->rowCount(); ++row)
                    keys.insert(tab->rows()->keyAt(row));
                return keys;
            }};
}

template <typename Tab>
void hangListSignature(Tab* tab, QWidget* host, QAbstractButton* pageButton, const QString& type,
                       signatures::SignatureStore& store, jobrecord::Services& s) {
    if (!tab || !host || !pageButton)
        return;
    const auto loaded = hangRecordSignature(signedRecord(tab), host, pageButton,
                                            {type, type.toLower() + QStringLiteral("Signature")}, store, s);
    QObject::connect(tab, &Tab::recordLoaded, host, loaded);
}

// A time entry's signature page: a drawing made while the entry is added stays across its pages.
void hangTimeSignature(timematerials::TimeScreen* time, signatures::SignatureStore& store, jobrecord::Services& s) {
    if (!time)
        return;
    timematerials::TimePage& page = time->page();
    SignedRecord r{time, [time] { return time->adding() ? QString() : time->openSeq(); },
                   [time] { return time->adding(); },
                   [time] {
                       QSet<QString> keys;
                       for (const core::Row& row : time->heldRows())
                           keys.insert(row.value(u"seq"));
                       return keys;
                   }};
    const auto loaded = hangRecordSignature(r, page.timeContainer3, page.time3,
                                            {QStringLiteral("TIME"), QStringLiteral("timeSignature"), true}, store, s);
    QObject::connect(time, &timematerials::TimeScreen::entryLoaded, page.timeContainer3,
                     [time, loaded] { loaded(time->adding() ? QString() : time->openSeq()); });
}

// The link opener lives as long as the tabs that use it.
class Links : public QObject, public widgets::DesktopLinks {
public:
    using QObject::QObject;
};

} // namespace

void hangCompletion(RecordView& view, jobrecord::Services& s) {
    if (!s.confirm || !s.completeBox)
        return;
    jobrecord::JobFrame& frame = view.frame();
    auto* links = new Links(&view);
    completion::CompletionTabs::Devices devices;
    devices.camera = new widgets::DeviceCamera(&view);
    devices.picker = new widgets::FileDialogPicker(frame.window(), &view);
    devices.opener = links;
    devices.documentsFolder = s.documentsFolder;
    auto* tabs = new completion::CompletionTabs(frame, s, {*s.confirm, *s.completeBox, s.dispatch}, devices, &view);
    // An assessment's date is picked from the calendar, as every other date of the job is.
    new frame::DateEntry(tabs->hraTab().dateTxt, s.clock);
    view.addLoader([tabs](const jobrecord::JobPackage& package) { tabs->setRecord(package); });
    QObject::connect(&view, &RecordView::jobRowChanged, tabs, &completion::CompletionTabs::setJobRow);
    // The equipment and assignment tabs hang in after this frame is built: their signature pages are
    // placed when the first record opens.
    auto* recordPads = new signatures::SignatureStore([&s] { return s.session.online(); }, &s.remote, s.db, &view);
    auto placed = std::make_shared<bool>(false);
    view.addLoader([&frame, &s, recordPads, placed](const jobrecord::JobPackage&) {
        if (*placed)
            return;
        *placed = true;
        if (auto* equipment = qobject_cast<jobrecord::EquipmentTab*>(frame.screen(QStringLiteral("Job Equipment")))) {
            jobrecord::EquipmentForm* f = equipment->datafields;
            hangListSignature(equipment, f->equip_sig, f->pageButtons.value(jobrecord::EquipmentForm::Signature),
                              QStringLiteral("EQUIPMENT"), *recordPads, s);
        }
        if (auto* assignments = qobject_cast<jobrecord::AssignmentsTab*>(frame.screen(QStringLiteral("Assignments"))))
            hangListSignature(assignments, assignments->detail4,
                              assignments->pageButtons.value(jobrecord::AssignmentsTab::Signature),
                              QStringLiteral("ASSIGNMENT"), *recordPads, s);
        hangTimeSignature(qobject_cast<timematerials::TimeScreen*>(frame.screen(QStringLiteral("Time"))), *recordPads,
                          s);
    });
    // The status the Complete tab read becomes the status of the package's job row.
    QObject::connect(&tabs->complete(), &completion::CompleteScreen::statusShown, &view,
                     [&view](const QString& status) {
                         core::Rows rows = view.package().slot(jobrecord::JobPackage::JobRow);
                         if (rows.isEmpty())
                             return;
                         rows.first().set(QStringLiteral("statuscode"), status);
                         view.replaceSlot(jobrecord::JobPackage::JobRow, rows);
                     });
    QObject::connect(tabs, &completion::CompletionTabs::syncWanted, &view, [&view] {
        view.gotoJSList();
        Q_EMIT view.syncWanted();
    });

    completion::ReportPrinter::Context p;
    p.session = &s.remote;
    p.busy = &s.preloader;
    p.confirm = s.confirm;
    p.opener = links;
    p.reportTypeCB = s.header.reportTypeCB;
    p.printbtn_pdf = s.header.printbtn_pdf;
    p.printbtn_html = s.header.printbtn_html;
    p.quotesModule = [&s] { return s.header.InventoryCB->currentIndex() == 3; };
    // The printer answers the header's print buttons itself.
    auto* printer = new completion::ReportPrinter(p, &view);
    // Reports are printed online only, for the record that is open. Their list is asked for ahead of the
    // package, so that the report choice is filled as soon as the record is.
    view.addLoader([&s](const jobrecord::JobPackage& package) {
        for (QWidget* w : {static_cast<QWidget*>(s.header.reportTypeCB), static_cast<QWidget*>(s.header.printbtn_pdf),
                           static_cast<QWidget*>(s.header.printbtn_html)})
            w->setVisible(package.online);
    });
    QObject::connect(&view, &RecordView::packageRequested, printer, [&s, printer](const records::JobKey& key) {
        printer->load(key, QString::number(key.job.value), s.header.InventoryCB->currentIndex() == 3);
    });
}

} // namespace joblist
