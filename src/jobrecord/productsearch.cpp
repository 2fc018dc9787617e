#include "jobrecord/productsearch.h"

#include "core/texts.h"
#include "dbLayer/products.h"
#include "dbLayer/sqllitemgr.h"
#include "frame/boxes.h"
#include "frame/cover.h"
#include "jobrecord/jobframe.h"
#include "jobrecord/searchlayouts.h"
#include "remote/query.h"
#include "remote/webservice.h"
#include "state/session.h"
#include "widgets/combofill.h"
#include "widgets/searchpopup.h"
#include "widgets/uppercase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace jobrecord {

namespace {

const QString selectType = QStringLiteral("Select Product Type");
const QString selectCategory = QStringLiteral("Select Product Category");
constexpr int productTypeList = 11;

QString collapsed(const QString& text) {
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return QString(text).replace(runs, QStringLiteral(" "));
}

const QList<widgets::Choice>& searchBy() {
    static const QList<widgets::Choice> columns{
        {QStringLiteral("Description"), QStringLiteral("descrip")},
        {QStringLiteral("Manufacturer"), QStringLiteral("manuf")},
        {QStringLiteral("Model"), QStringLiteral("model")},
        {QStringLiteral("Product ID"), QStringLiteral("productid")},
        {QStringLiteral("Product Type"), QStringLiteral("prodtype")},
    };
    return columns;
}
constexpr int productIdColumn = 3;

const QList<widgets::Choice>& categories() {
    static const QList<widgets::Choice> items{
        {selectCategory, selectCategory},
        {QStringLiteral("Equipment"), QStringLiteral("E")},
        {QStringLiteral("Spare Parts"), QStringLiteral("S")},
        {QStringLiteral("Consumables"), QStringLiteral("C")},
        {QStringLiteral("Accessories"), QStringLiteral("A")},
        {QStringLiteral("Services"), QStringLiteral("V")},
        {QStringLiteral("Expensess"), QStringLiteral("X")},
    };
    return items;
}

// The code type of each list search column.
QString codeType(const QString& column) {
    if (column == u"manuf")
        return QStringLiteral("Manufacturer");
    if (column == u"model")
        return QStringLiteral("Model");
    return QStringLiteral("Product Type");
}

} // namespace

ProductSearch::ProductSearch(QWidget* cover, Services& services, Options options, QObject* parent)
    : QObject(parent), m_s(services), m_options(std::move(options)), m_cover(cover) {
    widgets::SearchPopup::Options o;
    o.name = QStringLiteral("searchP");
    o.title = tr("Product search");
    o.inputName = QStringLiteral("input");
    o.columnName = QStringLiteral("id");
    o.columns = searchBy();
    o.defaultColumn = productIdColumn;
    o.containsName = QStringLiteral("checkValue");
    o.searchName = QStringLiteral("searchBtn");
    o.showAllName = QStringLiteral("searchAll");
    o.chooseName = QStringLiteral("productSele");
    o.closeName = QStringLiteral("closeSearch");
    o.upArrowName = m_options.upArrowName;
    o.downArrowName = m_options.downArrowName;
    o.arrowsAbove = m_options.arrowsAbove;
    o.keysAnywhere = m_options.kind == Kind::Equipment;
    o.fields = widgets::productSearchFields();
    m_popup = new widgets::SearchPopup(cover, o);
    m_popup->hide();
    // The part form's search text is a product id or name in capitals, as its product id is.
    if (m_options.kind == Kind::Part)
        widgets::toUpperCaseField(m_popup->input, widgets::upperCaseOn(m_s.session.desktop()));
    buildFilters();

    connect(m_popup, &widgets::SearchPopup::searchRequested, this, &ProductSearch::searchName);
    connect(m_popup->containsCheck, &QCheckBox::clicked, this, &ProductSearch::searchName);
    connect(m_popup, &widgets::SearchPopup::showAllRequested, this, &ProductSearch::showAll);
    connect(m_popup, &widgets::SearchPopup::columnChanged, this, [this](const QString& column) {
        m_column = column;
        columnChosen();
    });
    connect(m_popup, &widgets::SearchPopup::chosen, this, &ProductSearch::take);
    connect(m_popup, &widgets::SearchPopup::closeRequested, this, &ProductSearch::close);
}

void ProductSearch::buildFilters() {
    inputCB = m_popup->addFilterCombo(QStringLiteral("inputCB"), tr("Value"), {});
    model_equip = m_popup->addFilterCheck(QStringLiteral("model_equip"), tr("On this job's equipment"));
    category = m_popup->addFilterCombo(QStringLiteral("category"), tr("Product type"), {});
    part = m_popup->addFilterCombo(QStringLiteral("part"), tr("Product category"), categories());
    inputCB->hide();
    model_equip->hide();
    connect(category, &QComboBox::activated, this, &ProductSearch::searchName);
    connect(part, &QComboBox::activated, this, &ProductSearch::searchName);
    connect(inputCB, &QComboBox::activated, this, [this](int index) {
        if (index > 0)
            searchName();
    });
    connect(model_equip, &QCheckBox::clicked, this, &ProductSearch::columnChosen);
}

void ProductSearch::applyConfiguration() {
    if (m_options.kind == Kind::Part)
        model_equip->setChecked(m_s.session.config.model_equip_sele == u"True");
}

core::Row ProductSearch::resultRow(const core::Row& a) {
    core::Row r;
    r.set(QStringLiteral("Product"), a.value(u"productid"));
    r.set(QStringLiteral("Description"), collapsed(a.value(u"descrip")));
    r.set(QStringLiteral("Manufacturer"), a.value(u"manuf"));
    r.set(QStringLiteral("Supplier"), a.value(u"defsup"));
    r.set(QStringLiteral("Model"), a.value(u"model"));
    r.set(QStringLiteral("Type"), a.value(u"prodtype"));
    r.set(QStringLiteral("Seq"), a.value(u"seq"));
    return r;
}

void ProductSearch::useLayouts(SearchLayouts& layouts) {
    m_layouts = &layouts;
    layouts.attach(SearchLayouts::File::PartEquipment, m_popup);
}

void ProductSearch::open(const QString& productId) {
    inputCB->hide();
    model_equip->hide();
    m_popup->input->show();
    m_popup->containsCheck->show();
    m_popup->open(collapsed(productId));
    m_column = QStringLiteral("productid");
    // Over the whole record panel, tabs included, and under the header, whose buttons stay in reach.
    if (auto* cover = qobject_cast<frame::Cover*>(m_cover))
        cover->liftOver(jobrecord::frameAround(m_cover->parentWidget()));
    m_cover->show();
    m_cover->raise();
    m_popup->raise();
    category->clear();
    category->addItem(selectType, QString());
    for (const core::Row& code : m_s.session.codes.list(productTypeList))
        category->addItem(core::shownPart(code.value(u"codetext"), widgets::choiceCharacters), code.value(u"codeid"));
    category->setCurrentIndex(0);
    part->setCurrentIndex(0);
    m_popup->clearRows();
    if (m_layouts)
        m_layouts->load(SearchLayouts::File::PartEquipment);
    Q_EMIT opened();
    const QString key = m_popup->text().toUpper();
    if (key.isEmpty())
        return;
    run({}, QStringLiteral("productid"), key, false, {}, {}, true, [this](const core::Rows& rows) { show(rows); });
}

void ProductSearch::close() {
    m_popup->hide();
    m_cover->hide();
    Q_EMIT closed();
}

bool ProductSearch::listSearch() const {
    return m_options.kind == Kind::Part && (m_column == u"manuf" || m_column == u"model" || m_column == u"prodtype");
}

void ProductSearch::columnChosen() {
    m_popup->clearRows();
    if (m_options.kind == Kind::Equipment) {
        showAll();
        return;
    }
    inputCB->clear();
    const bool list = listSearch();
    m_popup->containsCheck->setVisible(!list);
    m_popup->input->setVisible(!list);
    model_equip->setVisible(list);
    inputCB->setVisible(list);
    if (list)
        loadValueList();
}

void ProductSearch::loadValueList() {
    const QString type = codeType(m_column);
    const bool onJob = model_equip->isChecked();
    auto fill = [this](const core::Rows& rows) {
        inputCB->clear();
        inputCB->addItem(QStringLiteral("Select"));
        for (const core::Row& row : rows)
            inputCB->addItem(row.value(u"codeid"));
        m_s.preloader.hide();
    };
    m_s.preloader.show();
    if (!m_s.session.online()) {
        const bool models = onJob && m_column == u"model";
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db ? m_s.db() : nullptr) {
            try {
                rows = models
                           ? db->getData(QStringLiteral("select productid, model as codeid from Model order by model"))
                           : db->getData(QStringLiteral("select codeid, codetext from Code where type = ? order by "
                                                        "codeid"),
                                         {type});
            } catch (const std::exception&) {
                // An unreadable list stays empty.
            }
        }
        fill(rows);
        return;
    }
    QString sql = QStringLiteral("SELECT codeid, codetext FROM Code WHERE type = ") + remote::quoted(type);
    if (onJob) {
        const QString onEquipment = QStringLiteral("SELECT productid FROM sevitems WHERE servcardid = %1").arg(m_job);
        sql += m_column == u"model"
                   ? QStringLiteral(" AND codeid IN (SELECT model FROM model WHERE productid IN (") + onEquipment +
                         QStringLiteral("))")
                   : QStringLiteral(" AND codeid IN (SELECT ") + m_column +
                         QStringLiteral(" FROM product WHERE productid IN (") + onEquipment + QStringLiteral("))");
        sql += QStringLiteral(" ORDER BY codeid");
    } else {
        sql += QStringLiteral(" ORDER BY codeid NOFILTER");
    }
    delete m_list.data();
    m_list = remote::QORQuery(m_s.remote, sql, this);
    remote::webService* call = m_list;
    connect(call, &remote::webService::onDataLoad, this, [call, fill] { fill(call->rows().value_or(core::Rows())); });
    connect(call, &remote::webService::unanswered, this, [this] { m_s.preloader.hide(); });
}

void ProductSearch::searchName() {
    const QString value =
        (listSearch() ? (inputCB->currentIndex() > 0 ? inputCB->currentText() : QString()) : m_popup->text()).toUpper();
    m_popup->clearRows();
    const QString type = category->currentIndex() > 0 ? category->currentData().toString() : QString();
    const QString kind = part->currentIndex() > 0 ? part->currentData().toString() : QString();
    if (value.isEmpty())
        return;
    run({}, m_column, value, m_popup->contains(), type, kind, true, [this](const core::Rows& rows) { show(rows); });
}

void ProductSearch::showAll() {
    m_popup->containsCheck->setChecked(false);
    m_popup->input->clear();
    m_popup->clearRows();
    run({}, {}, {}, false, {}, {}, false, [this](const core::Rows& rows) { show(rows); });
}

void ProductSearch::lookUp(const QString& typedId, bool offlinePrefix, Take taking,
                           remote::CurrentRecord::Refilled done) {
    const QString key = typedId.toUpper();
    const auto found = [this, key, typedId, taking](const core::Rows& rows) -> std::optional<remote::RuleRequest> {
        if (rows.size() == 1 && rows.first().value(u"productid") == key) {
            // The form takes the product's description as it stands; the one-line form is the grid's.
            core::Row result = resultRow(rows.first());
            result.set(QStringLiteral("Description"), rows.first().value(u"descrip"));
            return taking(result);
        }
        open(typedId);
        return std::nullopt;
    };
    if (!m_s.session.online()) {
        run(offlinePrefix ? QString() : key, offlinePrefix ? QStringLiteral("productid") : QString(),
            offlinePrefix ? key : QString(), false, {}, {}, true,
            [found](const core::Rows& rows) { (void)found(rows); });
        return;
    }
    const quint64 asked = ++m_asked;
    auto taken = std::make_shared<bool>(false);
    ++m_lookingUp;
    m_s.tabPreloader.show();
    m_s.currentRecord().lookUp(
        QStringLiteral("Productsearch"), {key, QString(), QString(), false, QString(), QString(), true}, this,
        [this, asked, found, taken](const core::Rows& rows) -> remote::LookUpNext {
            // A search asked since then has the pop-up and the busy indicator; this answer is nobody's.
            if (asked != m_asked)
                return std::nullopt;
            m_s.tabPreloader.hide();
            std::optional<remote::RuleRequest> rule = found(rows);
            *taken = rule.has_value();
            if (*taken)
                m_s.tabPreloader.show();
            return rule;
        },
        [this, asked, taken, done](const remote::Outcome& outcome, const std::optional<remote::ReadBack>& record) {
            --m_lookingUp;
            if (*taken) {
                if (done)
                    done(outcome, record);
                return;
            }
            // A look-up that went wrong for an id typed over since is nobody's to tell.
            if (asked != m_asked)
                return;
            // The server's error in place of the product's rows, or no answer at all, goes to the form too:
            // the typed id stays, no rule ran, and the form tells it and lets the id be asked again.
            if (!outcome.ok() && done)
                return done(outcome, record);
            m_s.tabPreloader.hide();
        });
}

void ProductSearch::run(const QString& productId, const QString& column, const QString& value, bool contains,
                        const QString& productType, const QString& productCategory, bool search,
                        std::function<void(const core::Rows&)> answered) {
    const quint64 asked = ++m_asked;
    m_s.tabPreloader.show();
    if (!m_s.session.online()) {
        core::Rows rows;
        if (SqlliteMgr* db = m_s.db ? m_s.db() : nullptr) {
            try {
                rows = db->products().Productsearch(productId, column, value, contains, productType, productCategory,
                                                    search);
            } catch (const std::exception&) {
                // A search the database cannot answer finds nothing.
            }
        }
        m_s.tabPreloader.hide();
        answered(rows);
        return;
    }
    // An older search still out is answered to nobody: its answer is not the newest question's.
    m_search = new remote::webService(m_s.remote, QStringLiteral("Productsearch"),
                                      {productId, column, value, contains, productType, productCategory, search}, this,
                                      remote::webService::Resend::Always);
    remote::webService* call = m_search;
    connect(call, &remote::webService::onDataLoad, this, [this, call, asked, answered] {
        m_s.tabPreloader.hide();
        if (asked == m_asked)
            answered(call->rows().value_or(core::Rows()));
    });
    connect(call, &remote::webService::unanswered, this, [this] { m_s.tabPreloader.hide(); });
}

void ProductSearch::show(const core::Rows& rows) {
    core::Rows results;
    results.reserve(rows.size());
    for (const core::Row& row : rows)
        results.append(resultRow(row));
    m_popup->setRows(results);
}

void ProductSearch::take(const core::Row& result) {
    m_popup->hide();
    m_cover->hide();
    if (m_s.startEdit)
        m_s.startEdit();
    Q_EMIT productChosen(result);
}

} // namespace jobrecord
