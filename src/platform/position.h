#pragma once

#include <QObject>

class QGeoPositionInfoSource;

namespace platform {

// The device's position, where it has a source of one: the last latitude and longitude, 0 until the
// first update arrives.
class Position : public QObject {
    Q_OBJECT
public:
    explicit Position(QObject* parent = nullptr);

    double latitude() const { return m_latitude; }
    double longitude() const { return m_longitude; }
    bool available() const { return m_source != nullptr; }

Q_SIGNALS:
    void updated(double latitude, double longitude);

private:
    QGeoPositionInfoSource* m_source = nullptr;
    double m_latitude = 0;
    double m_longitude = 0;
};

} // namespace platform
