#pragma once

#include <QObject>

namespace platform {

// Asks the desktop not to dim or sleep while the client runs, through its screen saver service where
// it has one; where there is none, nothing happens. The request ends with the object.
class KeepAwake : public QObject {
    Q_OBJECT
public:
    explicit KeepAwake(QObject* parent = nullptr);
    ~KeepAwake() override;

    bool active() const { return m_cookie != 0; }

private:
    uint m_cookie = 0;
};

} // namespace platform
