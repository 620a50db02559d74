// Straight through libjpeg: Qt's image writer copies every row into a packed RGB buffer and the
// file through a QBuffer, which cost more than the compression itself on a page picture.
#include "pageglance/JpegEncoder.h"

#include "core/Error.h"

#include <QImage>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
// jerror.h's macros use jpeglib.h's types.
#include <jerror.h>

namespace pageglance {

namespace {

// libjpeg ends a failed call through error_exit, which must not return: it jumps back to
// compress() with the library's message.
struct ErrorExit {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jumpBack(j_common_ptr info) {
    auto* exit = reinterpret_cast<ErrorExit*>(info->err);
    (*info->err->format_message)(info, exit->message);
    std::longjmp(exit->back, 1);
}

// The compressed bytes collect in a buffer of the calling thread, kept for its next picture (an
// export encodes page after page on each thread) and doubled when full.
struct ThreadBuffer {
    unsigned char* data = nullptr;
    std::size_t capacity = 0;
    ~ThreadBuffer() { std::free(data); }
};
thread_local ThreadBuffer threadBuffer;

struct Destination {
    jpeg_destination_mgr manager;
    unsigned char* buffer;
    std::size_t capacity;
};

void grow(j_compress_ptr info, std::size_t capacity) {
    auto* to = reinterpret_cast<Destination*>(info->dest);
    auto* bigger = static_cast<unsigned char*>(std::realloc(to->buffer, capacity));
    if (!bigger) ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
    to->buffer = bigger;
    to->capacity = capacity;
}

void startOutput(j_compress_ptr info) {
    auto* to = reinterpret_cast<Destination*>(info->dest);
    // A page picture of text at the default quality takes about a tenth of a megabyte.
    if (!to->buffer) grow(info, std::size_t(1) << 18);
    to->manager.next_output_byte = to->buffer;
    to->manager.free_in_buffer = to->capacity;
}

boolean outputFull(j_compress_ptr info) {
    auto* to = reinterpret_cast<Destination*>(info->dest);
    const std::size_t used = to->capacity;
    grow(info, used * 2);
    to->manager.next_output_byte = to->buffer + used;
    to->manager.free_in_buffer = to->capacity - used;
    return TRUE;
}

void endOutput(j_compress_ptr) {}

// The C part, with nothing that needs a destructor between setjmp and a jump back.
bool compress(jpeg_compress_struct* info, ErrorExit* error, Destination* to, JSAMPROW* rows,
              const QImage& image, J_COLOR_SPACE space) {
    if (setjmp(error->back)) return false;
    jpeg_create_compress(info);
    info->dest = &to->manager;
    info->image_width = static_cast<JDIMENSION>(image.width());
    info->image_height = static_cast<JDIMENSION>(image.height());
    info->input_components = 4;
    info->in_color_space = space;
    jpeg_set_defaults(info);
    if (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0) {
        info->density_unit = 1;  // dots per inch
        info->X_density = static_cast<UINT16>(std::max(1, qRound(image.dotsPerMeterX() * 0.0254)));
        info->Y_density = static_cast<UINT16>(std::max(1, qRound(image.dotsPerMeterY() * 0.0254)));
    }
    jpeg_start_compress(info, TRUE);
    while (info->next_scanline < info->image_height)
        jpeg_write_scanlines(info, rows + info->next_scanline,
                             info->image_height - info->next_scanline);
    jpeg_finish_compress(info);
    return true;
}

}  // namespace

std::string encodeJpeg(const QImage& picture) {
    const bool direct =
        picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32;
    const QImage image = direct ? picture : picture.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw core::Error(core::ErrorCategory::External, "Cannot encode an empty picture as JPEG");
    // A 32-bit pixel 0xAARRGGBB lies in memory as B, G, R, A on a little-endian machine.
    const J_COLOR_SPACE space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    std::vector<JSAMPROW> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(image.constScanLine(y));

    jpeg_compress_struct info{};
    ErrorExit error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jumpBack;
    Destination to{};
    to.buffer = threadBuffer.data;
    to.capacity = threadBuffer.capacity;
    to.manager.init_destination = startOutput;
    to.manager.empty_output_buffer = outputFull;
    to.manager.term_destination = endOutput;
    const bool ok = compress(&info, &error, &to, rows.data(), image, space);
    jpeg_destroy_compress(&info);
    threadBuffer.data = to.buffer;
    threadBuffer.capacity = to.capacity;
    if (!ok)
        throw core::Error(core::ErrorCategory::External, "Cannot encode the picture as JPEG",
                          error.message);
    std::string bytes(reinterpret_cast<const char*>(to.buffer),
                      to.capacity - to.manager.free_in_buffer);
    return bytes;
}

}  // namespace pageglance
