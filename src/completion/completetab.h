#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
namespace widgets {
class LineLabel;
}
class QLineEdit;
class QPushButton;

namespace widgets {
class Grid;
class RowsModel;
} // namespace widgets

namespace completion {

// The Complete tab's controls: the record's status and completion date, the invoice, its edit panel and
// the Complete button. Widgets only: CompleteScreen decides what they show and do.
class CompleteTab : public QWidget {
    Q_OBJECT
public:
    explicit CompleteTab(QWidget* parent = nullptr);

    widgets::LineLabel* jStatus = nullptr;
    QLabel* completed = nullptr;
    widgets::RowsModel* invoiceRows = nullptr;
    widgets::Grid* completeText = nullptr;
    QPushButton* eidtCom = nullptr;
    QPushButton* jComplete = nullptr;

    // The edit panel.
    QWidget* EdictGridC = nullptr;
    QCheckBox* partCheck = nullptr;
    QCheckBox* labour = nullptr;
    QCheckBox* mcharge = nullptr;
    QLabel* parts = nullptr;
    QLabel* labrs = nullptr;
    QLineEdit* partt = nullptr;
    QLineEdit* labourt = nullptr;
    QLineEdit* service = nullptr;
    QLineEdit* delivery = nullptr;
    QLabel* gst = nullptr;
    QLabel* totaljob = nullptr;
    QLabel* paid = nullptr;
    QLabel* amtowning = nullptr;
    QLabel* quoted = nullptr;
    QPushButton* editCClose = nullptr;

    // A quoted amount can be typed only while its box is ticked.
    void setQuotedOpen(QLineEdit* amount, bool open);
};

} // namespace completion
