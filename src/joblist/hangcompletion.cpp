#include "joblist/hangcompletion.h"

#include "completion/completiontabs.h"
#include "completion/reports.h"
#include "frame/headerbar.h"
#include "joblist/recordview.h"
#include "jobrecord/jobframe.h"
#include "state/session.h"
#include "widgets/desktoplinks.h"
#include "widgets/devicecamera.h"
#include "widgets/filedialogpicker.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace joblist {

namespace {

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
    view.addLoader([tabs](const jobrecord::JobPackage& package) { tabs->setRecord(package); });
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
    auto* printer = new completion::ReportPrinter(p, &view);
    QObject::connect(s.header.printbtn_pdf, &QPushButton::clicked, printer,
                     [printer] { printer->printReport(completion::ReportPrinter::Format::Pdf); });
    QObject::connect(s.header.printbtn_html, &QPushButton::clicked, printer,
                     [printer] { printer->printReport(completion::ReportPrinter::Format::Html); });
    // Reports are printed online only, for the record that is open.
    view.addLoader([&s, printer](const jobrecord::JobPackage& package) {
        const bool online = package.online;
        for (QWidget* w : {static_cast<QWidget*>(s.header.reportTypeCB), static_cast<QWidget*>(s.header.printbtn_pdf),
                           static_cast<QWidget*>(s.header.printbtn_html)})
            w->setVisible(online);
        if (online)
            printer->load(package.key, s.header.jobNum->text(), s.header.InventoryCB->currentIndex() == 3);
    });
}

} // namespace joblist
