#include "joblist/hangcustomer.h"

#include "frame/headerbar.h"
#include "joblist/jobcentre.h"
#include "joblist/recordview.h"
#include "jobrecord/customerpage.h"
#include "jobrecord/customersearch.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/searchlayouts.h"
#include "remote/recordqueue.h"
#include "state/session.h"
#include "widgets/desktoplinks.h"

#include <QComboBox>

namespace joblist {

void hangCustomer(RecordView& view, jobrecord::Services& s, JobCentre& centre) {
    auto* layouts = new jobrecord::SearchLayouts(s.remote, s.session.online(), centre.storedConfiguration(), &view);
    static widgets::DesktopLinks links;
    jobrecord::CustomerSearch::Context context;
    context.jobRow = [&view] {
        const qlonglong job = view.openKey().job.value;
        return job == 0 ? remote::RowRef::added(QStringLiteral("Servcard"))
                        : remote::RowRef::existing(QStringLiteral("Servcard"), QStringLiteral("servcardid"), job);
    };
    context.quotes = [&s] { return s.header.InventoryCB->currentIndex() == 3; };
    context.opener = &links;
    jobrecord::CustomerPage* page = view.frame().customer;
    auto* search = new jobrecord::CustomerSearch(s, *page, *layouts, context, &view);
    QObject::connect(&view, &RecordView::packageLoaded, search, &jobrecord::CustomerSearch::rememberIds);
    QObject::connect(page, &jobrecord::CustomerPage::edited, search, [&s] {
        if (s.editing && !s.editing())
            s.startEdit();
    });
}

} // namespace joblist
