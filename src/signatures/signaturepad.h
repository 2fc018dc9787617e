#pragma once

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QWidget>

namespace signatures {

// The area a signature is drawn on, by finger, pen or mouse. Strokes are smoothed as they are drawn,
// dark on white; a stored picture can lie beneath them at the top-left corner. A stroke that runs
// into the pad's 3-pixel border ends there, and only a new press starts another.
class SignaturePad : public QWidget {
    Q_OBJECT
public:
    static constexpr int margin = 3;
    static constexpr qreal penWidth = 3.0;

    explicit SignaturePad(QWidget* parent = nullptr, const QString& name = QStringLiteral("signature"));

    // The picture stored before, shown beneath the strokes; a null image removes it.
    void setPicture(const QImage& picture);
    bool showsPicture() const { return !m_picture.isNull(); }
    // Removes the strokes and the stored picture.
    void clear();
    void clearStrokes();

    bool hasStrokes() const;
    const QList<QPolygonF>& strokes() const { return m_strokes; }

    // The pad as it shows, at its current size: white, the stored picture, the strokes.
    QImage image() const;
    // That image as JPEG of quality 100, written as Base64 text: how a signature is stored.
    QString imageText() const;
    // A stored signature's text decoded into a picture; a null image when it is not one.
    static QImage pictureFromText(const QString& imageText);

    QSize sizeHint() const override { return {480, 200}; }

Q_SIGNALS:
    // A stroke began: the pad is now changed.
    void pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    bool event(QEvent* event) override;

private:
    void press(QPointF at);
    void moveTo(QPointF at);
    void release();
    bool inBorder(QPointF at) const;
    void paintOn(QPainter& painter) const;

    QList<QPolygonF> m_strokes;
    QImage m_picture;
    bool m_tracking = false;
};

} // namespace signatures
