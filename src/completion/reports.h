#pragma once

#include "core/row.h"
#include "records/jobkey.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QComboBox;
class QPushButton;

namespace frame {
class BusyIndicator;
class ConfirmBox;
} // namespace frame
namespace platform {
class LinkOpener;
}
namespace remote {
class Session;
}

namespace completion {

// The printed reports of the open record: the header's report list and its PDF and HTML buttons. The
// server renders the chosen report into its WebReports folder, which opens in the system's browser.
class ReportPrinter : public QObject {
    Q_OBJECT
public:
    struct Context {
        remote::Session* session = nullptr;
        frame::BusyIndicator* busy = nullptr; // preloader_mc
        frame::ConfirmBox* confirm = nullptr; // confirm_main
        platform::LinkOpener* opener = nullptr;
        QComboBox* reportTypeCB = nullptr;
        QPushButton* printbtn_pdf = nullptr;
        QPushButton* printbtn_html = nullptr;
        // Whether the header's module choice is Quotes now; a print asks for the kind of that moment.
        std::function<bool()> quotesModule;
    };
    enum class Format { Pdf = 4, Html = 7 };

    ReportPrinter(Context context, QObject* parent = nullptr);

    // "QUOTE" in the Quotes module, else "VARIATIONS", "STAGES" or "JOB CARDS" by the open record.
    static QString reportKind(bool quotesModule, const records::JobKey& record);
    static QString reportListQuery(const QString& kind);

    // A record was opened online: asks for its report list. jobNum is the job number the header shows;
    // quotesModule tells whether the Quotes module is chosen at this moment.
    void load(const records::JobKey& record, const QString& jobNum, bool quotesModule);
    void displayReportType(const core::Rows& rows);
    void printReport(Format format);

    const core::Rows& reports() const { return m_reports; }

Q_SIGNALS:
    // A rendered report was handed to the browser (or refused), with its address.
    void opened(const QUrl& address);

private:
    Context m_c;
    core::Rows m_reports;
    records::JobKey m_record;
    QString m_jobNum;
    bool m_quotes = false;
    int m_listing = 0;
};

} // namespace completion
