#pragma once

#include "core/row.h"
#include "jobrecord/services.h"

#include <QObject>
#include <QPointer>

namespace remote {
class webService;
}
namespace widgets {
class SearchPopup;
}

namespace timematerials {

// The supplier search of the part form: suppliers found by the start of (or a text within) one of
// seven columns, or all of them, online by the server and offline by the device. A pick names the
// supplier of a purchase order, and then its order reference.
class SupplierSearch : public QObject {
    Q_OBJECT
public:
    SupplierSearch(QWidget* cover, jobrecord::Services& services, QObject* parent = nullptr);

    widgets::SearchPopup* popup() const { return m_popup; }

    // Opens with the supplier typed, searching by customer id.
    void open(const QString& supplier);
    void close();
    void search();
    void showAll();

    // The order reference of a purchase order from that supplier: the server's online; offline the
    // supplier's earliest, else a new one from the next order number when the line has none yet.
    // `number`: the next order number a new reference was made from, 0 for none.
    void orderReference(const QString& supplier, const QString& current,
                        std::function<void(const QString& reference, qint64 number)> done);

    // A result as the form takes it: CustId, Company, LastName, Address, Suburb, WorkPhone, HomePhone.
    static core::Row resultRow(const core::Row& answer);

Q_SIGNALS:
    void chosen(const QString& supplierId);

private:
    void run(bool all);
    void show(const core::Rows& rows);

    jobrecord::Services& m_s;
    QWidget* m_cover = nullptr;
    widgets::SearchPopup* m_popup = nullptr;
    QString m_column = QStringLiteral("customerid");
    quint64 m_asked = 0;
    QPointer<remote::webService> m_refCall;
};

} // namespace timematerials
