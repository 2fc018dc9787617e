#pragma once

#include <QLabel>

namespace widgets {

// A label of one line of the server's text, such as the open job's name: it takes the room its row gives
// it and no more, and shows as much of the text as fits, ending in a mark where it had to cut. So a long
// name never widens the window, and a name of megabytes takes a moment only.
class LineLabel : public QLabel {
    Q_OBJECT
public:
    explicit LineLabel(QWidget* parent = nullptr);

    // The text to show; only its first few hundred characters are kept, since no window shows more.
    void setLine(const QString& text);
    // The text as given, or its first part and the mark when it was longer than a label ever shows.
    const QString& line() const { return m_line; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    QString m_line;
};

} // namespace widgets
