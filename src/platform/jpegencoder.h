#pragma once

#include <QByteArray>
#include <QImage>

#include <functional>

namespace platform {

// A picture as JPEG bytes, row by row, so that a photo being encoded off the screen's thread can tell
// how much of it the encoder has read. rowsRead is called on the encoding thread after each row
// with the number of rows read so far (of picture.height()). Empty bytes when the picture cannot be
// encoded.
QByteArray encodeJpeg(const QImage& picture, int quality, const std::function<void(int rowsRead)>& rowsRead = {});

// The bytes are a JPEG file written to its end: its start and end markers are both there. A file that a
// camera wrote on a full disk is cut short and lacks the end.
bool isWholeJpeg(const QByteArray& bytes);

} // namespace platform
