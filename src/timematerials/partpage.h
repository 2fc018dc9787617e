#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace widgets {
class Form;
}

namespace timematerials {

// The record page of a part line: what it is and costs (page 1), and how it is supplied (page 2):
// from stock, on a purchase order with its supplier, on a requisition, or quoted. Only widgets.
class PartPage : public QWidget {
    Q_OBJECT
public:
    explicit PartPage(QWidget* parent);

    QRadioButton* partDetail1 = nullptr;
    QRadioButton* partDetail2 = nullptr;
    QStackedWidget* pages = nullptr;
    widgets::Form* part1Container = nullptr;
    QWidget* part2Container = nullptr;

    QLineEdit* productTxt = nullptr;
    QPushButton* productS = nullptr;
    QPlainTextEdit* descriptArea = nullptr;
    QSpinBox* qtyValue = nullptr;
    QLineEdit* txt = nullptr; // quantity
    QLineEdit* priceTxt = nullptr;
    QLineEdit* discountTxt = nullptr;
    QLineEdit* totalTxt = nullptr;
    QCheckBox* costCheck = nullptr;
    QLineEdit* costCheckInput = nullptr;
    QComboBox* costCentre = nullptr;
    QComboBox* equipment_CB = nullptr;
    QLineEdit* refno = nullptr;

    QRadioButton* stock = nullptr;
    QRadioButton* pOrder = nullptr;
    QRadioButton* requisition = nullptr;
    QRadioButton* quote = nullptr;
    QWidget* sup_con = nullptr;
    QLineEdit* supplier = nullptr;
    QLineEdit* orderRef = nullptr;
    QLabel* order_lbl = nullptr;
    QLabel* supplier_lbl = nullptr;
    QPushButton* supp_search = nullptr;

    void showPage(int page);
    void applyCaptions(const QStringList& captions);
    void hidePrices(bool hidden);
    // Existing lines keep their kind and supplier; a new line chooses them.
    void setKindEditable(bool editable);
    // The configuration may leave purchase orders or requisitions out of the kinds offered.
    void offerKinds(bool orders, bool requisitions);
    // The configuration may keep the cost out of sight.
    void hideCost(bool hidden);
    // The product is chosen while a new line is made, and fixed once the line is written.
    void setProductLocked(bool locked);
};

} // namespace timematerials
