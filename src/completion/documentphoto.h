#pragma once

#include "frame/cover.h"

class QLabel;
class QPushButton;

namespace completion {

// The text over a camera's live view while the camera starts: light on dark, where the picture will be.
QLabel* cameraStatusLabel(QWidget* parent);

// The camera over the whole window, for systems that take a photo in one go rather than in the
// Documents tab's own view: the live view, Take photo and Cancel. Take photo waits until the camera
// is ready, and is pressed once per photo.
class PhotoPopup : public frame::Cover {
    Q_OBJECT
public:
    explicit PhotoPopup(QWidget* window);

    // Where the camera shows its live view.
    QWidget* viewfinder() const { return m_viewfinder; }
    // Shows the pop-up with the camera still starting.
    void start();
    void setReady(bool ready);

    QPushButton* takePhoto = nullptr;
    QPushButton* cancelPhoto = nullptr;
    QLabel* status = nullptr;

    static constexpr QSize viewSize{640, 360};

Q_SIGNALS:
    void takeRequested();
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void refresh();

    QWidget* m_viewfinder = nullptr;
    bool m_ready = false;
    bool m_taken = false;
};

} // namespace completion
