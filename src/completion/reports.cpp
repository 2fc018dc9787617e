#include "completion/reports.h"

#include "completion/documentfiles.h"
#include "core/texts.h"
#include "frame/boxes.h"
#include "platform/linkopener.h"
#include "remote/query.h"
#include "remote/session.h"
#include "remote/webservice.h"
#include "widgets/combofill.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QPushButton>

namespace completion {

ReportPrinter::ReportPrinter(Context context, QObject* parent) : QObject(parent), m_c(context) {
    if (m_c.reportTypeCB) {
        // Long descriptions show whole in the open list.
        m_c.reportTypeCB->view()->setMinimumWidth(416);
        m_c.reportTypeCB->setMaxVisibleItems(20);
    }
    if (m_c.printbtn_pdf)
        connect(m_c.printbtn_pdf, &QPushButton::clicked, this, [this] { printReport(Format::Pdf); });
    if (m_c.printbtn_html)
        connect(m_c.printbtn_html, &QPushButton::clicked, this, [this] { printReport(Format::Html); });
}

QString ReportPrinter::reportKind(bool quotesModule, const records::JobKey& record) {
    if (quotesModule)
        return QStringLiteral("QUOTE");
    if (record.variation.value != 0)
        return QStringLiteral("VARIATIONS");
    if (record.stage.value != 0)
        return QStringLiteral("STAGES");
    return QStringLiteral("JOB CARDS");
}

QString ReportPrinter::reportListQuery(const QString& kind) {
    const bool contract = kind == u"VARIATIONS" || kind == u"STAGES";
    return QStringLiteral("SELECT repname, desc, default FROM reports WHERE reptype = ") + remote::quoted(kind) +
           (contract ? QStringLiteral(" AND jobtype = 'C'") : QStringLiteral(" AND jobtype # 'C'")) +
           QStringLiteral(" AND detail = .t. AND visible = .t. AND varnock = .t. order by desc");
}

void ReportPrinter::load(const records::JobKey& record, const QString& jobNum, bool quotesModule) {
    m_record = record;
    m_jobNum = jobNum;
    m_quotes = quotesModule;
    const int listing = ++m_listing;
    auto* call = remote::QORQuery(*m_c.session, reportListQuery(reportKind(quotesModule, record)), this);
    connect(call, &remote::webService::onDataLoad, this, [this, call, listing] {
        if (listing == m_listing)
            displayReportType(call->rows().value_or(core::Rows{}));
    });
}

void ReportPrinter::displayReportType(const core::Rows& rows) {
    m_reports = rows;
    if (!m_c.reportTypeCB)
        return;
    m_c.reportTypeCB->clear();
    int preselected = -1;
    for (int i = 0; i < rows.size(); ++i) {
        m_c.reportTypeCB->addItem(core::shownPart(rows[i].value(u"desc"), widgets::choiceCharacters));
        if (rows[i].value(u"default").compare(u"false", Qt::CaseInsensitive) != 0)
            preselected = i;
    }
    if (preselected >= 0)
        m_c.reportTypeCB->setCurrentIndex(preselected);
}

void ReportPrinter::printReport(Format format) {
    const int index = m_c.reportTypeCB ? m_c.reportTypeCB->currentIndex() : -1;
    if (index < 0 || index >= m_reports.size())
        return;
    if (m_c.busy)
        m_c.busy->show();
    const QVariantList parameters = {QStringLiteral("servcardid=") + m_jobNum,
                                     m_reports[index].value(u"repname"),
                                     reportKind(m_c.quotesModule ? m_c.quotesModule() : m_quotes, m_record),
                                     false,
                                     false,
                                     true,
                                     false,
                                     QString::number(int(format))};
    auto* call = new remote::webService(*m_c.session, QStringLiteral("QOR_WebReports"), parameters, this);
    connect(call, &remote::webService::onDataLoad, this, [this, call] {
        if (m_c.busy)
            m_c.busy->hide();
        const auto address = webReportAddress(m_c.session->ServerURL, call->output());
        if (!address || !m_c.opener || !m_c.opener->openUrl(*address)) {
            if (m_c.confirm)
                m_c.confirm->ask(errorText);
            return;
        }
        Q_EMIT opened(*address);
    });
}

} // namespace completion
