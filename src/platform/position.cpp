/*
 * Keeps the latest coordinates from the system's default position source and passes each update on
 * as a signal.
 */
#include "platform/position.h"

#include <QGeoPositionInfoSource>

namespace platform {

Position::Position(QObject* parent) : QObject(parent) {
    m_source = QGeoPositionInfoSource::createDefaultSource(this);
    if (!m_source)
        return;
    // Connected before startUpdates(), so that the first update is not missed.
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo& info) {
        m_latitude = info.coordinate().latitude();
        m_longitude = info.coordinate().longitude();
        Q_EMIT updated(m_latitude, m_longitude);
    });
    m_source->setUpdateInterval(m_source->minimumUpdateInterval());
    m_source->startUpdates();
}

} // namespace platform
