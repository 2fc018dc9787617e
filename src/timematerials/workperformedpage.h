#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace widgets {
class DateField;
}

namespace timematerials {

// The Work Performed tab's controls: whether and when the work commenced, and what was done, with
// canned phrases. Where work notes are appended, the earlier text stands read-only beside the new.
class WorkPerformedPage : public QWidget {
    Q_OBJECT
public:
    explicit WorkPerformedPage(QWidget* parent);

    QCheckBox* commenced = nullptr;
    widgets::DateField* dateTxt = nullptr;
    QComboBox* hour = nullptr;
    QComboBox* minute = nullptr;
    QLabel* workper_lbl = nullptr;
    QComboBox* wperformed = nullptr;
    QPlainTextEdit* workPTextArea = nullptr;  // the text being written
    QPlainTextEdit* workPTextArea1 = nullptr; // all earlier text, read only
    QCheckBox* All_work = nullptr;            // shows the earlier text instead of the new

    // All work ticked shows the earlier text; unticked the text being written.
    void allwork(bool all);
    void setAppending(bool appending);
    // The company's words: the first names the commenced tick box, the second the work performed.
    void applyCaptions(const QStringList& captions);
};

} // namespace timematerials
