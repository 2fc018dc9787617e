#pragma once

#include "core/layout.h"
#include "remote/currentrecord.h"
#include "timematerials/partline.h"
#include "timematerials/recordlist.h"

#include <QPointer>

#include <functional>
#include <optional>

class QRadioButton;

namespace editing {
class ListRecordTab;
}
namespace jobrecord {
class ProductSearch;
}
namespace remote {
class webService;
struct ReadBack;
} // namespace remote

namespace timematerials {

class PartPage;
class SupplierSearch;

inline const QString invalidQuantityText = QStringLiteral("Please select valid Quantity");
inline const QString needOrderText = QStringLiteral("Supplier and order # must be entered for purchase order");
inline const QString needProductText = QStringLiteral("Please enter product ID");
inline const QString noDeletePartText = QStringLiteral("User do not have permission to delete part record");

struct PartsContext {
    std::function<bool()> shown;
    std::function<QString()> customerId; // the Customer tab's customer id as typed
    std::function<QString()> siteId;     // the Customer tab's site id
    std::function<QString()> priority;   // the Job tab's priority code
    std::function<remote::Module()> module;
    QRadioButton* actual = nullptr; // the list's choice of actual and quoted lines
    QRadioButton* quoted = nullptr;
    jobrecord::ProductSearch* search = nullptr;
    SupplierSearch* suppliers = nullptr;
};

// The Parts tab: the open record's part lines in a list beside one line's form. A chosen product is
// priced by the server's rules online and the device's offline; the total follows quantity, price
// and discount; a line is saved from stock, on a purchase order, on a requisition or as a quote.
class PartsScreen : public RecordList {
    Q_OBJECT
public:
    PartsScreen(PartPage& page, editing::ListRecordTab& tab, jobrecord::Services& services, PartsContext context,
                QObject* parent = nullptr);
    ~PartsScreen() override;

    void add() override;
    void save() override;
    void cancel() override;
    // The list shows the actual lines, or the quoted ones.
    void showKind(bool actual);

    partline::Kind kind() const;
    partline::Line line() const;
Q_SIGNALS:
    void lineLoaded();

private:
    struct Amounts {
        QString qty;
        QString price;
        QString discount;
        QString cost;
        QString total;
    };

    void prepare() override;
    void requery() override;
    void showingPackageRows() override;
    // The lines read again, of the kind the list shows.
    core::Rows listedLines(const core::Rows& all) const;
    void refill(const remote::ReadBack& record) override;
    core::Row savedRecord(core::Row stored) const override;
    void wire();
    void query(std::optional<bool> actual);
    void openLine(const QString& key);
    void loadLine(const core::Row& row);
    void showAmounts();
    void fillCostCentre(const QString& code);
    void preselect(const core::Row& row);
    // A product picked in the search, or a typed id found: the form takes it, and online it names the
    // rule that prices it on the server.
    void productPicked(const core::Row& result);
    std::optional<remote::RuleRequest> takeProduct(const core::Row& result, bool fromSearch);
    // The device's price rules for the product; a pick from the search also takes its cost centre.
    void priceLocally(const QString& id, bool fromSearch);
    void productTyped();
    void stepped(int value);
    // The end of a typed or picked product's look-up and rule, then as ruleAnswered.
    void productAnswered(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record);
    void ruleAnswered(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record);
    void recalculate();
    void supplierChosen(const QString& supplier);
    void askOrderReference();
    // A new purchase-order line moves the employee's next order number on, saved or not.
    void advanceOrderNumber();
    editing::OfflineSave writeOffline() override;
    bool checked(const partline::Line& l, partline::Kind k);
    // A line being added whose typed product id has not been priced yet.
    bool productUnpriced() const;
    partline::Owner owner() const;

    void lockPartProduct(bool locked) override;
    void updateListRow(remote::ListRow) override;

    PartPage& m_page;
    PartsContext m_c;
    Amounts m_amounts;
    QString m_location;
    QString m_product; // the product id last priced
    int m_step = 1;    // the stepper's last value
    quint64 m_loads = 0;
    bool m_actual = true;
    // The kind of lines the list shows since the user chose one (true: actual); none for every line.
    std::optional<bool> m_listedKind;
    qint64 m_nextOrder = 0;         // the next order number the line's order reference was made from
    QString m_supplierTyped;        // the supplier as it was when the field got the focus
    bool m_quantityChecked = false; // the refill after a quantity check keeps description and cost centre
    // A quantity typed that the server's record has not been told of: its answers keep it.
    std::optional<QString> m_typedQty;
    std::optional<QString> m_typedPrice; // likewise a price typed
    QPointer<remote::webService> m_listCall;
};

} // namespace timematerials
