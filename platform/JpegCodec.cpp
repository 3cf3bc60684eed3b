// JPEG through libjpeg-turbo. libjpeg reports errors by calling error_exit,
// which must not return: ours longjmps back to the function that set the
// jump point. Those functions hold no object with a destructor; every C++
// object lives in the caller, whose guard destroys libjpeg's state and frees
// the output buffer on every path.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "PictureSize.h"
#include "Pictures.h"

namespace trovex {

namespace {

// A real progressive JPEG has about ten scans; thousands of tiny scans are a
// known way to make a small file cost minutes of decoding.
constexpr int kMaxJpegScans = 1000;

// The output buffer of the encoder starts at this size and doubles.
constexpr std::size_t kJpegFirstBufferSize = 64 * 1024;

struct JpegError {
    jpeg_error_mgr pub;  // first member: libjpeg sees only this part
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 8] = "damaged JPEG";
};

[[noreturn]] void FailJpeg(j_common_ptr cinfo, const char* text) {
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    std::snprintf(err->message, sizeof err->message, "JPEG: %s", text);
    std::longjmp(err->jump, 1);
}

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    FailJpeg(cinfo, text);
}

// Warnings (a file cut short, extra bytes) are not errors: libjpeg fills
// what is missing and the picture is kept, as viewers show it.
void OnJpegMessage(j_common_ptr) {}

void OnJpegProgress(j_common_ptr cinfo) {
    if (cinfo->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxJpegScans)
        FailJpeg(cinfo, "too many scans");
}

void InitErrors(JpegError& err, jpeg_progress_mgr* progress) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.output_message = OnJpegMessage;
    if (progress) {
        std::memset(progress, 0, sizeof *progress);
        progress->progress_monitor = OnJpegProgress;
    }
}

// --- decoding

// Sized outside the jump frame so that a failed allocation throws cleanly.
void PreparePicture(Pixmap& picture, std::vector<std::uint8_t>& cmykRow, JDIMENSION width, JDIMENSION height,
                    bool cmyk) {
    picture = Pixmap(static_cast<int>(width), static_cast<int>(height));
    if (cmyk) cmykRow.resize(static_cast<std::size_t>(width) * 4);
}

inline std::uint32_t Product255(std::uint32_t a, std::uint32_t b) { return (a * b + 127) / 255; }

// Photoshop, the usual writer of CMYK JPEGs, stores the inks inverted and
// says so with its Adobe marker; other writers store them plain.
void CmykRow(const std::uint8_t* src, std::uint32_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x, src += 4) {
        std::uint32_t c = src[0], m = src[1], y = src[2], k = src[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        out[x] = 0xFF000000u | (Product255(c, k) << 16) | (Product255(m, k) << 8) | Product255(y, k);
    }
}

bool ReadJpeg(jpeg_decompress_struct& cinfo, JpegError& err, jpeg_progress_mgr& progress, ByteView data,
              Pixmap& picture, std::vector<std::uint8_t>& cmykRow) {
    if (setjmp(err.jump)) return false;
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data.Data(), static_cast<unsigned long>(data.Size()));
    jpeg_read_header(&cinfo, TRUE);
    if (static_cast<std::int64_t>(cinfo.image_width) * cinfo.image_height > kMaxPicturePixels ||
        cinfo.image_width > static_cast<JDIMENSION>(kMaxPictureSide) ||
        cinfo.image_height > static_cast<JDIMENSION>(kMaxPictureSide))
        FailJpeg(reinterpret_cast<j_common_ptr>(&cinfo), "picture too large");
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    // Grey, YCbCr and RGB all come out as the bytes of a native 0xAARRGGBB word.
    if (cmyk)
        cinfo.out_color_space = JCS_CMYK;
    else if constexpr (std::endian::native == std::endian::little)
        cinfo.out_color_space = JCS_EXT_BGRA;
    else
        cinfo.out_color_space = JCS_EXT_ARGB;
    jpeg_start_decompress(&cinfo);

    PreparePicture(picture, cmykRow, cinfo.output_width, cinfo.output_height, cmyk);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : reinterpret_cast<JSAMPROW>(&picture.At(0, y));
        if (jpeg_read_scanlines(&cinfo, &row, 1) != 1)
            FailJpeg(reinterpret_cast<j_common_ptr>(&cinfo), "no rows");
        if (cmyk) CmykRow(cmykRow.data(), &picture.At(0, y), cinfo.output_width, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

// --- encoding

// A growing malloc'd buffer as libjpeg's destination. libjpeg's own memory
// destination cannot be freed after an error in the middle of a picture.
struct JpegSink {
    jpeg_destination_mgr pub;  // first member: libjpeg sees only this part
    std::uint8_t* buffer = nullptr;
    std::size_t capacity = 0;
    std::size_t length = 0;
};

void StartSink(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    if (!sink->buffer) {
        sink->buffer = static_cast<std::uint8_t*>(std::malloc(kJpegFirstBufferSize));
        if (!sink->buffer) FailJpeg(reinterpret_cast<j_common_ptr>(cinfo), "out of memory");
        sink->capacity = kJpegFirstBufferSize;
    }
    sink->pub.next_output_byte = sink->buffer;
    sink->pub.free_in_buffer = sink->capacity;
}

boolean GrowSink(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    std::size_t used = sink->capacity;  // called only when the buffer is full
    auto* bigger = static_cast<std::uint8_t*>(std::realloc(sink->buffer, used * 2));
    if (!bigger) FailJpeg(reinterpret_cast<j_common_ptr>(cinfo), "out of memory");
    sink->buffer = bigger;
    sink->capacity = used * 2;
    sink->pub.next_output_byte = bigger + used;
    sink->pub.free_in_buffer = sink->capacity - used;
    return TRUE;
}

void EndSink(j_compress_ptr cinfo) {
    auto* sink = reinterpret_cast<JpegSink*>(cinfo->dest);
    sink->length = sink->capacity - sink->pub.free_in_buffer;
}

void PackRgbRow(const Pixmap& picture, int y, std::vector<std::uint8_t>& row) {
    const std::uint32_t* src = picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width;
    std::uint8_t* d = row.data();
    for (int x = 0; x < picture.Width; ++x, d += 3) {
        d[0] = static_cast<std::uint8_t>(src[x] >> 16);
        d[1] = static_cast<std::uint8_t>(src[x] >> 8);
        d[2] = static_cast<std::uint8_t>(src[x]);
    }
}

bool WriteJpeg(jpeg_compress_struct& cinfo, JpegError& err, JpegSink& sink, const Pixmap& picture,
               int quality, bool progressive, std::vector<std::uint8_t>& row) {
    if (setjmp(err.jump)) return false;
    jpeg_create_compress(&cinfo);
    sink.pub.init_destination = StartSink;
    sink.pub.empty_output_buffer = GrowSink;
    sink.pub.term_destination = EndSink;
    cinfo.dest = &sink.pub;
    cinfo.image_width = static_cast<JDIMENSION>(picture.Width);
    cinfo.image_height = static_cast<JDIMENSION>(picture.Height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        PackRgbRow(picture, static_cast<int>(cinfo.next_scanline), row);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    return true;
}

}  // namespace

bool IsJpeg(ByteView data) {
    return data.Size() >= 3 && data.U8(0) == 0xFF && data.U8(1) == 0xD8 && data.U8(2) == 0xFF;
}

Pixmap DecodeJpeg(ByteView data) {
    struct Guard {
        jpeg_decompress_struct cinfo{};
        ~Guard() { jpeg_destroy_decompress(&cinfo); }
    } g;
    JpegError err;
    jpeg_progress_mgr progress;
    InitErrors(err, &progress);
    g.cinfo.err = &err.pub;
    Pixmap picture;
    std::vector<std::uint8_t> cmykRow;
    if (!ReadJpeg(g.cinfo, err, progress, data, picture, cmykRow)) throw PictureError(err.message);
    return picture;
}

std::vector<std::uint8_t> EncodeJpeg(const Pixmap& picture, int quality, bool progressive) {
    if (picture.IsNull() || picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * picture.Height)
        throw PictureError("cannot write a JPEG of an empty picture");
    struct Guard {
        jpeg_compress_struct cinfo{};
        JpegSink sink;
        ~Guard() {
            jpeg_destroy_compress(&cinfo);
            std::free(sink.buffer);
        }
    } g;
    JpegError err;
    InitErrors(err, nullptr);
    g.cinfo.err = &err.pub;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width) * 3);
    if (!WriteJpeg(g.cinfo, err, g.sink, picture, std::clamp(quality, 0, 100), progressive, row))
        throw PictureError(err.message);
    return std::vector<std::uint8_t>(g.sink.buffer, g.sink.buffer + g.sink.length);
}

}  // namespace trovex
