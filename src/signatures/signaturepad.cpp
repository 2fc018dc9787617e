/*
 * Turns finger, pen and mouse input into strokes and paints them over an optional stored picture.
 * All three inputs go through press, moveTo and release, which fill a list of polygons; m_tracking
 * says whether moves still extend the last one. paintOn draws both the screen and the exported
 * image, so the two agree except for the frame. imageText and pictureFromText convert between that
 * image and its stored text.
 */
#include "signatures/signaturepad.h"

#include "widgets/theme.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTabletEvent>
#include <QTouchEvent>

namespace signatures {

namespace {

// A stroke drawn through the midpoints of its samples, so that the corners a finger's samples make
// become curves.
QPainterPath smoothPath(const QPolygonF& points) {
    // Needs at least one point. For (0,0), (10,0), (10,10) the curve bends towards (10,0) and ends
    // at the midpoint (10,5), then a straight line runs to (10,10). Each curve starts where the
    // one before ended, so the joins are smooth.
    QPainterPath path(points.first());
    if (points.size() == 2) {
        path.lineTo(points.last());
        return path;
    }
    for (qsizetype i = 1; i + 1 < points.size(); ++i)
        path.quadTo(points[i], (points[i] + points[i + 1]) / 2);
    path.lineTo(points.last());
    return path;
}

// Samples closer than this to the last one are jitter, not drawing.
constexpr qreal minStep = 0.75;

} // namespace

SignaturePad::SignaturePad(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    setAccessibleName(tr("Signature"));
    // Without this attribute Qt sends the widget no touch events, and event would see none of its
    // touch cases.
    setAttribute(Qt::WA_AcceptTouchEvents);
    // Qt no longer clears the background before painting, which is why paintOn must fill the whole
    // pad first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::CrossCursor);
}

void SignaturePad::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void SignaturePad::clear() {
    m_picture = {};
    clearStrokes();
}

void SignaturePad::clearStrokes() {
    m_strokes.clear();
    m_tracking = false;
    update();
}

// A press without a move leaves a stroke of one point. It does not count here, and paintOn does
// not draw it either.
bool SignaturePad::hasStrokes() const {
    return std::any_of(m_strokes.begin(), m_strokes.end(), [](const QPolygonF& s) { return s.size() > 1; });
}

QImage SignaturePad::image() const {
    QImage out(size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    paintOn(painter);
    return out;
}

QString SignaturePad::imageText() const {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no transparency, so the image is made opaque before it is written.
    image().convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 100);
    return QString::fromLatin1(bytes.toBase64());
}

QImage SignaturePad::pictureFromText(const QString& imageText) {
    if (imageText.isEmpty())
        return {};
    return QImage::fromData(QByteArray::fromBase64(imageText.toLatin1()), "JPG");
}

void SignaturePad::paintOn(QPainter& painter) const {
    // The order matters: the white ground would cover anything drawn before it, and the strokes
    // belong on top of the picture. The picture is drawn unscaled, so on a smaller pad its right
    // and lower parts are cut off.
    painter.fillRect(rect(), Qt::white);
    if (!m_picture.isNull())
        painter.drawImage(QPointF(0, 0), m_picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF& stroke : m_strokes)
        if (stroke.size() > 1)
            painter.drawPath(smoothPath(stroke));
}

void SignaturePad::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintOn(painter);
    // The frame shows where to sign; it is not part of the stored picture.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(widgets::theme::border, 1));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height. On a pad 480
    // wide the right edge thus falls on column 479, the last visible one.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

bool SignaturePad::inBorder(QPointF at) const {
    return at.x() < margin || at.x() > width() - margin || at.y() < margin || at.y() > height() - margin;
}

void SignaturePad::press(QPointF at) {
    m_strokes.append(QPolygonF{at});
    m_tracking = true;
    Q_EMIT pressed();
}

void SignaturePad::moveTo(QPointF at) {
    if (!m_tracking || m_strokes.isEmpty())
        return;
    QPolygonF& stroke = m_strokes.last();
    const QPointF step = at - stroke.last();
    // The distance is the sum of both axes: a step of (0.3, 0.4) gives 0.7 and is dropped, (0.5,
    // 0.3) gives 0.8 and is kept. A sample in the border is taken however small the step, or the
    // stroke would not end there.
    if (std::abs(step.x()) + std::abs(step.y()) < minStep && !inBorder(at))
        return;
    stroke.append(at);
    if (inBorder(at))
        m_tracking = false;
    const int reach = int(penWidth) + 2;
    const qsizetype n = stroke.size();
    // A new sample turns the old straight end into a curve, so the last three points bound
    // everything that changed. The reach, 3 + 2 = 5 pixels, makes room for the pen's width and its
    // smoothed edge.
    QRectF dirty = QPolygonF(stroke.mid(std::max<qsizetype>(0, n - 3))).boundingRect();
    update(dirty.toAlignedRect().adjusted(-reach, -reach, reach, reach));
}

void SignaturePad::release() {
    m_tracking = false;
    update();
}

void SignaturePad::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        press(event->position());
}

void SignaturePad::mouseMoveEvent(QMouseEvent* event) {
    moveTo(event->position());
}

void SignaturePad::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        release();
}

void SignaturePad::tabletEvent(QTabletEvent* event) {
    switch (event->type()) {
    case QEvent::TabletPress:
        press(event->position());
        break;
    case QEvent::TabletMove:
        moveTo(event->position());
        break;
    case QEvent::TabletRelease:
        release();
        break;
    default:
        break;
    }
    event->accept(); // so that no mouse event follows the pen's
}

bool SignaturePad::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        if (touch->points().isEmpty())
            return true;
        // Only the first touch point draws; further fingers add nothing.
        const QEventPoint& point = touch->points().first();
        if (event->type() == QEvent::TouchBegin)
            press(point.position());
        else if (event->type() == QEvent::TouchUpdate)
            moveTo(point.position());
        else
            release();
        event->accept(); // the finger draws; no mouse events are made from it
        return true;
    }
    case QEvent::TouchCancel:
        // A cancelled touch ends the stroke but keeps what was drawn so far.
        release();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace signatures
