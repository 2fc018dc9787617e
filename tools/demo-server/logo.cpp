/*
 * Paints the logo pixel by pixel in memory and encodes it as an uncompressed BMP. logoImage
 * chooses the size and positions, fills a Canvas with the background, paints the mark and the
 * lettering over it, and calls bmp() last, because that call copies the pixels as they stand.
 * Shapes overwrite whatever lies beneath them, so the order of the painting calls decides what
 * stays visible.
 */
#include "logo.h"

#include <QtEndian>

#include <cmath>
#include <vector>

namespace demo {

namespace {

struct Rgb {
    unsigned char r, g, b;
};

// Pixels are kept top row first in one vector, with (x, y) at index y * width + x. Both writers,
// fill and set, clip to the canvas, so a shape that overhangs an edge is cut off rather than
// written outside the vector.
class Canvas {
public:
    Canvas(int width, int height, Rgb background)
        : m_width(width), m_height(height), m_pixels(width * height, background) {}

    void fill(int x0, int y0, int w, int h, Rgb colour) {
        for (int y = qMax(0, y0); y < qMin(m_height, y0 + h); ++y)
            for (int x = qMax(0, x0); x < qMin(m_width, x0 + w); ++x)
                m_pixels[y * m_width + x] = colour;
    }
    // A rounded square with a white check mark: the company's mark.
    void mark(int x0, int y0, int size, Rgb colour) {
        const double radius = size * 0.22;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // dx and dy measure how far a pixel lies outside the inner square that holds the
                // corner centres; they are 0 along the straight edges. With size 36 the radius is
                // 7.92: pixel (0, 0) gives 62.7 + 62.7, more than 62.7, and stays background,
                // while (0, 18) gives 62.7 + 0 and is painted.
                const double dx = qMax(0.0, qMax(radius - x, x - (size - 1 - radius)));
                const double dy = qMax(0.0, qMax(radius - y, y - (size - 1 - radius)));
                if (dx * dx + dy * dy <= radius * radius)
                    set(x0 + x, y0 + y, colour);
            }
        const Rgb white{255, 255, 255};
        // The two arms of the check mark share the point (0.43, 0.72), so that they join without a
        // gap.
        stroke(x0 + size * 0.24, y0 + size * 0.52, x0 + size * 0.43, y0 + size * 0.72, size * 0.09, white);
        stroke(x0 + size * 0.43, y0 + size * 0.72, x0 + size * 0.78, y0 + size * 0.30, size * 0.09, white);
    }
    void text(const char* word, int x0, int y0, int scale, Rgb colour) {
        for (int i = 0; word[i]; ++i) {
            // A character without a glyph gives null and leaves an empty cell, since the position
            // depends on i alone. Each cell is six columns wide: five for the glyph and one as the
            // gap.
            const auto* glyph = glyphFor(word[i]);
            for (int row = 0; glyph && row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (glyph[row] & (0x10 >> col))
                        fill(x0 + (i * 6 + col) * scale, y0 + row * scale, scale, scale, colour);
        }
    }

    QByteArray bmp() const {
        // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and gets
        // (15 + 3) & ~3 = 16.
        const int rowBytes = (m_width * 3 + 3) & ~3;
        // The zero fill matters: header fields not set below, such as the compression, and the row
        // padding must be 0.
        QByteArray out(54 + rowBytes * m_height, '\0');
        auto put32 = [&](int at, quint32 v) { qToLittleEndian(v, out.data() + at); };
        auto put16 = [&](int at, quint16 v) { qToLittleEndian(v, out.data() + at); };
        out[0] = 'B';
        out[1] = 'M';
        put32(2, out.size());
        put32(10, 54);
        put32(14, 40);
        put32(18, m_width);
        put32(22, m_height);
        put16(26, 1);
        put16(28, 24);
        put32(34, rowBytes * m_height);
        put32(38, 2835);
        put32(42, 2835);
        for (int y = 0; y < m_height; ++y) {
            char* row = out.data() + 54 + (m_height - 1 - y) * rowBytes; // bottom-up
            for (int x = 0; x < m_width; ++x) {
                const Rgb& p = m_pixels[y * m_width + x];
                // A 24-bit BMP stores blue first, then green, then red.
                row[x * 3] = static_cast<char>(p.b);
                row[x * 3 + 1] = static_cast<char>(p.g);
                row[x * 3 + 2] = static_cast<char>(p.r);
            }
        }
        return out;
    }

private:
    void set(int x, int y, Rgb colour) {
        if (x >= 0 && y >= 0 && x < m_width && y < m_height)
            m_pixels[y * m_width + x] = colour;
    }
    void stroke(double x1, double y1, double x2, double y2, double width, Rgb colour) {
        const double length = std::hypot(x2 - x1, y2 - y1);
        for (int y = int(qMin(y1, y2) - width); y <= int(qMax(y1, y2) + width); ++y)
            for (int x = int(qMin(x1, x2) - width); x <= int(qMax(x1, x2) + width); ++x) {
                // t is the place on the segment nearest to the pixel, 0 at the start and 1 at the
                // end. Clamping it gives the stroke round ends.
                const double t = qBound(0.0, ((x - x1) * (x2 - x1) + (y - y1) * (y2 - y1)) / (length * length), 1.0);
                if (std::hypot(x - (x1 + t * (x2 - x1)), y - (y1 + t * (y2 - y1))) <= width / 2)
                    set(x, y, colour);
            }
    }
    static const unsigned char* glyphFor(char c) {
        // Each entry is the character followed by its seven rows, hence the glyph + 1 below.
        static const unsigned char glyphs[][8] = {
            {'T', 0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, {'A', 0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11},
            {'R', 0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, {'N', 0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},
            {'W', 0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}, {'E', 0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},
            {'L', 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F},
        };
        for (const auto& glyph : glyphs)
            if (glyph[0] == c)
                return glyph + 1;
        return nullptr;
    }

    int m_width, m_height;
    std::vector<Rgb> m_pixels;
};

} // namespace

QByteArray logoImage(bool header) {
    const Rgb background{247, 249, 251}, accent{31, 111, 139}, ink{27, 42, 51};
    if (header) {
        Canvas canvas(200, 48, background);
        canvas.mark(6, 6, 36, accent);
        canvas.text("TARNWELL", 52, 14, 3, ink);
        return canvas.bmp();
    }
    Canvas canvas(400, 112, background);
    canvas.mark(14, 16, 80, accent);
    canvas.text("TARNWELL", 112, 28, 6, ink);
    // The bar is as wide as the word above it: 8 cells of 6 * 6 pixels are 288, less the last gap
    // of 6, which makes 282. A change of word or scale needs a new width here.
    canvas.fill(112, 84, 282, 4, accent);
    return canvas.bmp();
}

} // namespace demo
