#include "platform/jpegencoder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace platform {

namespace {

// The library reports a fault by calling error_exit, which must not return: it jumps back to the
// encoder, which then gives up cleanly. Kept in one struct so that nothing the jump crosses lives in
// a register.
struct Encoding {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    unsigned char* out = nullptr;
    unsigned long size = 0;
};

[[noreturn]] void giveUp(j_common_ptr info) {
    std::longjmp(reinterpret_cast<Encoding*>(info->client_data)->failed, 1);
}

void quiet(j_common_ptr) {
}

// Everything that can jump lives here, apart from the objects that need their destructors.
bool compress(Encoding& e, const QImage& rgb, int quality, const std::function<void(int)>& rowsRead) {
    if (setjmp(e.failed))
        return false;
    jpeg_create_compress(&e.info);
    jpeg_mem_dest(&e.info, &e.out, &e.size);
    e.info.image_width = JDIMENSION(rgb.width());
    e.info.image_height = JDIMENSION(rgb.height());
    e.info.input_components = 3;
    e.info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&e.info);
    jpeg_set_quality(&e.info, quality, TRUE);
    jpeg_start_compress(&e.info, TRUE);
    while (e.info.next_scanline < e.info.image_height) {
        auto* row = const_cast<JSAMPLE*>(rgb.constScanLine(int(e.info.next_scanline)));
        jpeg_write_scanlines(&e.info, &row, 1);
        if (rowsRead)
            rowsRead(int(e.info.next_scanline));
    }
    jpeg_finish_compress(&e.info);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& picture, int quality, const std::function<void(int rowsRead)>& rowsRead) {
    if (picture.isNull())
        return {};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    Encoding e;
    e.info.err = jpeg_std_error(&e.errors);
    e.errors.error_exit = giveUp;
    e.errors.output_message = quiet;
    e.info.client_data = &e;
    const bool done = compress(e, rgb, std::clamp(quality, 1, 100), rowsRead);
    QByteArray bytes;
    if (done)
        bytes = QByteArray(reinterpret_cast<const char*>(e.out), qsizetype(e.size));
    jpeg_destroy_compress(&e.info);
    std::free(e.out);
    return bytes;
}

bool isWholeJpeg(const QByteArray& bytes) {
    return bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9");
}

} // namespace platform
