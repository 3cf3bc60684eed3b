/*
 * Compresses a picture with libjpeg into memory: each row is unpacked from packed pixels into
 * three bytes per pixel, written as one scanline, and the finished stream is copied into a vector.
 * The order of the libjpeg calls matters, because jpeg_set_defaults resets the parameters that the
 * quality, progression and coding settings then adjust.
 */
#include "JpegFile.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

namespace trovex::sample {

std::vector<std::uint8_t> EncodeProgressiveJpeg(const Pixmap& picture, int quality) {
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    c.err = jpeg_std_error(&errors);
    // The generator draws its own pictures; a libjpeg error here is a
    // programming error and libjpeg's default (message and exit) will do.
    jpeg_create_compress(&c);
    // libjpeg allocates and enlarges this buffer itself. Pointer and size are final only after
    // jpeg_finish_compress, and the caller has to free the memory, hence the copy and the free
    // below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(picture.Width);
    c.image_height = static_cast<JDIMENSION>(picture.Height);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_simple_progression(&c);
    c.optimize_coding = TRUE;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(picture.Width) * 3);
    // jpeg_write_scanlines advances next_scanline, so the loop keeps no row counter of its own.
    while (c.next_scanline < c.image_height) {
        int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < picture.Width; ++x) {
            std::uint32_t p = picture.At(x, y);
            row[x * 3] = static_cast<JSAMPLE>(p >> 16);
            row[x * 3 + 1] = static_cast<JSAMPLE>(p >> 8);
            row[x * 3 + 2] = static_cast<JSAMPLE>(p);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&c, rows, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&c);
    std::free(buffer);
    return out;
}

}  // namespace trovex::sample
