#pragma once

#include "core/row.h"
#include "jobrecord/services.h"
#include "remote/currentrecord.h"

#include <QObject>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QWidget;

namespace remote {
class webService;
}
namespace widgets {
class SearchPopup;
}

namespace jobrecord {

class SearchLayouts;

// The product search pop-up of the equipment and part forms: products found by the start of (or a text
// within) one of five columns, narrowed by product type and category, or all of them. The part form's
// search also looks for a manufacturer, model or product type picked from a list, which may be limited
// to what stands on the job's equipment. Online the server searches; offline the local database.
class ProductSearch : public QObject {
    Q_OBJECT
public:
    enum class Kind { Equipment, Part };
    struct Options {
        Kind kind = Kind::Equipment;
        QString upArrowName = {};   // "upArrow_JE_search", "upArrow_Part_search"
        QString downArrowName = {}; // "downArrow_JE_search", "downArrow_Part_search"
        int arrowsAbove = 8;
    };

    // cover: the search cover the pop-up stands on, shown with it.
    ProductSearch(QWidget* cover, Services& services, Options options, QObject* parent = nullptr);

    widgets::SearchPopup* popup() const { return m_popup; }
    // The pop-up's result columns come from the session's product search layout, loaded at the first
    // opening of any product search.
    void useLayouts(SearchLayouts& layouts);
    QComboBox* inputCB = nullptr;     // the value list of the part form's list searches
    QComboBox* category = nullptr;    // product type
    QComboBox* part = nullptr;        // product category
    QCheckBox* model_equip = nullptr; // value lists limited to the job's equipment

    // Opens with the form's product id as the text, searching by product id, and runs that search.
    void open(const QString& productId);
    void close();
    // The search with the text (or the value picked) in the column chosen, and the filters.
    void searchName();
    // Every product, whatever the filters show.
    void showAll();
    // What taking a typed product does: it fills the form and names the rule that writes it into the
    // server's record (none offline). Its Description keeps the product's line breaks and blanks.
    using Take = std::function<std::optional<remote::RuleRequest>(const core::Row& result)>;
    // A typed product id: taken when exactly that product is found, else the pop-up opens on it. Online
    // the search runs in the turn of the record, and the rule of the product taken in the same turn, so
    // that a Save pressed meanwhile waits for both and writes what they filled in; the record that rule
    // reads back goes to `done`. The equipment form asks the local database for the ids that begin with
    // it (offlinePrefix), so that an id that begins another's opens the search offline.
    // `done` gets the rule's end, or, when no rule ran, the look-up's own failure (the server's error in place
    // of the product's rows, or no answer); the failure of an id typed over since goes nowhere.
    void lookUp(const QString& typedId, bool offlinePrefix, Take taking, remote::CurrentRecord::Refilled done);
    // A typed id is being looked up on the server, its rule included.
    bool lookingUp() const { return m_lookingUp > 0; }
    // The login's configuration: the part form's search starts limited to the job's equipment where the
    // company lists parts by model.
    void applyConfiguration();
    // The job whose equipment limits the value lists.
    void setJob(qlonglong job) { m_job = job; }
    // The search column in force: productid, descrip, manuf, model or prodtype.
    const QString& column() const { return m_column; }

    // A result as the forms take it: Product, Description, Manufacturer, Supplier, Model, Type, Seq.
    static core::Row resultRow(const core::Row& answer);

Q_SIGNALS:
    // A result was picked in the pop-up: by a double click or choose.
    void productChosen(const core::Row& result);
    void opened();
    void closed();

private:
    enum class Shown { Named, All };
    void buildFilters();
    void columnChosen();
    void loadValueList();
    bool listSearch() const;
    void run(const QString& productId, const QString& column, const QString& value, bool contains,
             const QString& productType, const QString& productCategory, bool search,
             std::function<void(const core::Rows&)> answered);
    void show(const core::Rows& rows);
    void take(const core::Row& result);

    Services& m_s;
    Options m_options;
    QWidget* m_cover = nullptr;
    widgets::SearchPopup* m_popup = nullptr;
    QString m_column = QStringLiteral("productid");
    qlonglong m_job = 0;
    QPointer<SearchLayouts> m_layouts;
    QPointer<remote::webService> m_search;
    QPointer<remote::webService> m_list;
    quint64 m_asked = 0; // the search an answer belongs to
    int m_lookingUp = 0;
};

} // namespace jobrecord
