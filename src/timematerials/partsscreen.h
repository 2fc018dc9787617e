#pragma once

#include "core/layout.h"
#include "editing/recordscreen.h"
#include "jobrecord/package.h"
#include "jobrecord/services.h"
#include "remote/saves.h"
#include "timematerials/partline.h"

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
};

// The Parts tab: the open record's part lines in a list beside one line's form. A chosen product is
// priced by the server's rules online and the device's offline; the total follows quantity, price
// and discount; a line is saved from stock, on a purchase order, on a requisition or as a quote.
class PartsScreen : public editing::RecordScreen, private remote::RecordAnswers {
    Q_OBJECT
public:
    PartsScreen(PartPage& page, editing::ListRecordTab& tab, jobrecord::Services& services, PartsContext context,
                QObject* parent = nullptr);
    ~PartsScreen() override;

    void setPackage(const jobrecord::JobPackage& package, const jobrecord::JobContext& job);
    void open() override;
    void add() override;
    void save() override;
    void remove() override;
    void cancel() override;
    void deleteSelected();
    // The list shows the actual lines, or the quoted ones.
    void showKind(bool actual);

    partline::Kind kind() const;
    partline::Line line() const;
    bool adding() const { return m_adding; }

Q_SIGNALS:
    void listed();
    void lineLoaded();
    void saved(bool ok);

private:
    struct Amounts {
        QString qty;
        QString price;
        QString discount;
        QString cost;
        QString total;
    };

    void wire();
    void fill();
    void query(std::optional<bool> actual);
    void showRows(const core::Rows& stored);
    void fetchLayout(bool compact, std::function<void(const core::Layout&)> then);
    void openLine(const QString& key);
    void loadLine(const core::Row& row);
    void showAmounts();
    void fillEquipment(const QString& esiseq);
    void fillCostCentre(const QString& code);
    void preselect(const core::Row& row);
    void partDefault(const remote::ReadBack& record);
    void refilled(const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record);
    void productChosen(const core::Row& result, bool fromSearch);
    void productTyped();
    void stepped(int value);
    void recalculate();
    void saveOffline();
    bool checked(const partline::Line& l, partline::Kind k);
    remote::RowRef row() const;
    partline::Owner owner() const;
    SqlliteMgr* db() const;
    void userEdited();
    void ask(const QString& text);

    void showMessage(const QString& text) override;
    void keepEditing() override;
    void hideBusy() override;
    void lockPartProduct(bool locked) override;
    void updateListRow(remote::ListRow) override;
    void rowsChanged() override {}
    void returnToGrid(remote::GridReturn how) override;
    void reloadJobHeader() override {}
    void rebuildJobList() override {}
    void showWorkPerformed(const QString&) override {}

    PartPage& m_page;
    editing::ListRecordTab& m_tab;
    jobrecord::Services& m_s;
    PartsContext m_c;
    remote::Saves* m_saves = nullptr;
    jobrecord::JobPackage m_package;
    jobrecord::JobContext m_job;
    std::optional<records::JobKey> m_filledFor;
    std::optional<core::Layout> m_gridLayout;
    Amounts m_amounts;
    QString m_openSeq;
    QString m_location;
    QString m_product; // the product id last priced
    int m_step = 1;    // the stepper's last value
    quint64 m_loads = 0;
    bool m_actual = true;
    bool m_afterAdd = false;
    bool m_adding = false;
    bool m_quantityChecked = false; // the refill after a quantity check keeps description and cost centre
    bool m_loading = false;
    QPointer<remote::webService> m_listCall;
    QPointer<remote::webService> m_lineCall;
};

} // namespace timematerials
