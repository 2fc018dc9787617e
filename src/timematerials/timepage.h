#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace widgets {
class DateField;
class Form;
} // namespace widgets

namespace timematerials {

// The record page of a time entry: the entry's form (page 1), a page of its own (page 2) and the
// entry's signature (page 3), chosen with three page buttons. Only widgets.
class TimePage : public QWidget {
    Q_OBJECT
public:
    explicit TimePage(QWidget* parent);

    QRadioButton* time1 = nullptr;
    QRadioButton* time2 = nullptr;
    QRadioButton* time3 = nullptr;
    QStackedWidget* pages = nullptr;
    widgets::Form* timeContainer1 = nullptr;
    QWidget* timeContainer2 = nullptr;
    QWidget* timeContainer3 = nullptr; // the record signature hangs here

    QComboBox* empId = nullptr;
    widgets::DateField* dateTxt = nullptr;
    QComboBox* Time0 = nullptr; // start hour
    QComboBox* Time1 = nullptr; // start minute
    QComboBox* Time2 = nullptr; // finish hour
    QComboBox* Time3 = nullptr; // finish minute
    QPushButton* strtNow = nullptr;
    QPushButton* finishNow = nullptr;
    QLineEdit* hourTxt = nullptr;
    QLineEdit* billTxt = nullptr;
    QComboBox* labourType = nullptr;
    QLineEdit* rateTxt = nullptr;
    QLineEdit* totTxt = nullptr;
    QComboBox* costCentre = nullptr;
    QComboBox* equipment_CB = nullptr;
    QComboBox* SRCmb = nullptr;
    QPlainTextEdit* memoNotes = nullptr;

    // Page 1, 2 or 3.
    void showPage(int page);
    // The Time caption set's first ten rows label the form.
    void applyCaptions(const QStringList& captions);
    void hidePrices(bool hidden);
    QString start() const;
    QString finish() const;
};

} // namespace timematerials
