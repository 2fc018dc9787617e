#pragma once

#include <QHash>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;

namespace completion {

// The Payment tab's controls: the page switch, the type, the amounts, one panel of details per kind of
// payment, and the note. Widgets only: PaymentScreen decides what shows and what is saved.
class PaymentTab : public QWidget {
    Q_OBJECT
public:
    explicit PaymentTab(QWidget* parent = nullptr);

    QRadioButton* payment1 = nullptr; // the details page
    QRadioButton* payment2 = nullptr; // the note page
    QStackedWidget* pages = nullptr;
    QWidget* paymentDetail1 = nullptr;
    QWidget* paymentDetail2 = nullptr;
    QComboBox* pTypeCmb = nullptr;
    QLabel* owning = nullptr;
    QLabel* outStanding = nullptr;
    QLineEdit* aPaid = nullptr;
    QPlainTextEdit* textArea = nullptr;

    // The six panels by name ("cashType", "chequeType", "creditType", "bankAcType", "bpayType",
    // "eftType") and their inputs by panel and name.
    QHash<QString, QWidget*> panels;
    QLineEdit* input(const QString& panel, const QString& name) const { return m_inputs.value(panel + u'.' + name); }
    const QHash<QString, QLineEdit*>& inputs() const { return m_inputs; }

    // Shows the one panel named, or none for "".
    void showPanel(const QString& name);

private:
    QHash<QString, QLineEdit*> m_inputs;
};

} // namespace completion
