#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QString>

class QApplication;
class QWidget;

namespace widgets {

// The one look of the client: light surfaces, one accent, large text and targets for a finger.
namespace theme {

// Colours. Text on surface and accent meets a contrast of 4.5:1 or better.
inline const QColor surface{0xF7, 0xF8, 0xFA};
inline const QColor panel{0xFF, 0xFF, 0xFF};
inline const QColor border{0xD5, 0xDA, 0xE1};
inline const QColor text{0x1B, 0x22, 0x2C};
inline const QColor mutedText{0x4F, 0x5B, 0x6A};
inline const QColor accent{0x0B, 0x5C, 0xAD};
inline const QColor accentText{0xFF, 0xFF, 0xFF};
inline const QColor accentSoft{0xE3, 0xEE, 0xFA};
inline const QColor danger{0xB4, 0x23, 0x18};
inline const QColor success{0x1E, 0x6B, 0x34};
inline const QColor cover{0x1B, 0x22, 0x2C, 0x66};

// Metrics in device-independent pixels.
constexpr int touchTarget = 44; // the smallest height of anything pressed
constexpr int textPx = 15;      // body text
constexpr int smallTextPx = 14; // the smallest text shown
constexpr int titlePx = 20;
constexpr int spacing = 8;
constexpr int radius = 6;

// Applies the font, palette and style sheet to the whole application.
void apply(QApplication& app);

// The style sheet the application runs with; tests apply it to widgets shown alone.
QString styleSheet();

QFont font(int px = textPx, int weight = QFont::Normal);

// An icon from the client's own SVG set, by name ("save", "cancel", "add", ...); a null icon when unknown.
QIcon icon(const QString& name);
// The same icon drawn in another colour, for buttons filled with the accent.
QIcon icon(const QString& name, const QColor& colour);

// Marks a button as the screen's main action (filled with the accent colour).
void setPrimary(QWidget* button);

} // namespace theme
} // namespace widgets
