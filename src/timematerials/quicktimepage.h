#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace timematerials {

// The QuickTime tab's controls: three legs of a visit (travel to, on site, travel from), each with a
// Start and a Finish button that stamp the time, a clear button beside each time, a labour type, canned
// phrases and a comment. Only widgets; the screen decides what a press does.
class QuickTimePage : public QWidget {
    Q_OBJECT
public:
    explicit QuickTimePage(QWidget* parent);

    struct Leg {
        QLabel* title = nullptr;
        QPushButton* startButton = nullptr; // ttlsTime, olsTime, tflsTime
        QLineEdit* start = nullptr;         // startTime1..3
        QPushButton* clearStart = nullptr;  // c_1, c_3, c_5
        QPushButton* finishButton = nullptr;
        QLineEdit* finish = nullptr;
        QPushButton* clearFinish = nullptr;
        QLabel* typeLabel = nullptr; // ttl_lbl, the on-site one, tfl_lbl
        QComboBox* type = nullptr;   // ttlType, olType, tflType
        QComboBox* phrase = nullptr; // tttc, otc, tftc
        QLabel* commentLabel = nullptr;
        QPlainTextEdit* comment = nullptr; // travelToComm, onsiteComment, travelTimeC
        QWidget* box = nullptr;
    };
    std::array<Leg, 3> legs;

    // A Start or Finish button drawn as stamped once its time is set, plain when the form is cleared.
    static void setStamped(QPushButton* button, bool stamped);
    static bool isStamped(const QPushButton* button);
    // The start field's border: red while a finish waits for its start, plain otherwise.
    static void setMissing(QLineEdit* field, bool missing);
    static bool isMissing(const QLineEdit* field);

    // Only the on-site leg stays: the travel legs are recorded with the company's travel labour type.
    void hideTravelLegs();
    // Every time, comment and choice emptied, the buttons plain; borders are left as they are.
    void clearQTComment();
};

} // namespace timematerials
