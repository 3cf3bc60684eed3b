// PNG through libpng. libpng reports errors by longjmp: each function that
// sets the jump point holds no object with a destructor, every C++ object
// lives in the caller, and the caller's guard releases libpng's structures
// on every path, so a damaged stream costs neither a leak nor a crash.
#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "PictureSize.h"
#include "Pictures.h"

namespace trovex {

namespace {

// What the callbacks share with the decoder and the encoder.
struct PngState {
    const std::uint8_t* data = nullptr;  // reading
    std::size_t size = 0;
    std::size_t position = 0;
    std::vector<std::uint8_t>* out = nullptr;  // writing
    char message[200] = "damaged PNG";
};

void OnPngError(png_structp png, png_const_charp text) {
    auto* state = static_cast<PngState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "PNG: %s", text);
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}  // benign chunk complaints are not the user's concern

void ReadPngBytes(png_structp png, png_bytep target, std::size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    if (length > state->size - state->position) png_error(png, "data cut short");
    std::memcpy(target, state->data + state->position, length);
    state->position += length;
}

void WritePngBytes(png_structp png, png_bytep bytes, std::size_t length) {
    auto* state = static_cast<PngState*>(png_get_io_ptr(png));
    bool failed = false;
    try {
        state->out->insert(state->out->end(), bytes, bytes + length);
    } catch (...) {
        failed = true;  // no exception may cross libpng's C frames
    }
    if (failed) png_error(png, "out of memory");
}

void FlushPng(png_structp) {}

// Sized outside the jump frame so that a failed allocation throws cleanly.
void PreparePicture(Pixmap& picture, std::vector<png_bytep>& rows, png_uint_32 width, png_uint_32 height) {
    picture = Pixmap(static_cast<int>(width), static_cast<int>(height));
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(&picture.At(0, static_cast<int>(y)));
}

bool ReadPng(png_structp png, png_infop info, PngState& state, Pixmap& picture,
             std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &state, ReadPngBytes);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info);
    png_uint_32 height = png_get_image_height(png, info);
    if (static_cast<std::int64_t>(width) * height > kMaxPicturePixels) png_error(png, "picture too large");

    // Every colour type and depth becomes 8-bit RGBA, stored as the bytes of
    // a native 0xAARRGGBB word.
    png_set_expand(png);  // palette and grey below 8 bits to 8 bits, tRNS to alpha
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // only pictures without alpha get one
    if constexpr (std::endian::native == std::endian::little)
        png_set_bgr(png);
    else
        png_set_swap_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 4)
        png_error(png, "unexpected row layout");

    PreparePicture(picture, rows, width, height);
    png_read_image(png, rows.data());
    // The chunks after the pixels (text, time) are not needed: a file cut
    // short after its last pixel still decodes.
    return true;
}

void PackRgbaRow(const Pixmap& picture, int y, std::vector<std::uint8_t>& row) {
    const std::uint32_t* src = picture.Pixels.data() + static_cast<std::size_t>(y) * picture.Width;
    std::uint8_t* d = row.data();
    for (int x = 0; x < picture.Width; ++x, d += 4) {
        std::uint32_t px = src[x];
        d[0] = static_cast<std::uint8_t>(px >> 16);
        d[1] = static_cast<std::uint8_t>(px >> 8);
        d[2] = static_cast<std::uint8_t>(px);
        d[3] = static_cast<std::uint8_t>(px >> 24);
    }
}

bool WritePng(png_structp png, png_infop info, PngState& state, const Pixmap& picture,
              std::vector<std::uint8_t>& row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &state, WritePngBytes, FlushPng);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.Width), static_cast<png_uint_32>(picture.Height),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.Height; ++y) {
        PackRgbaRow(picture, y, row);
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    return true;
}

}  // namespace

bool IsPng(ByteView data) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    return data.Size() >= 8 && std::memcmp(data.Data(), kSignature, 8) == 0;
}

Pixmap DecodePng(ByteView data) {
    PngState state;
    state.data = data.Data();
    state.size = data.Size();
    struct Guard {
        png_structp png = nullptr;
        png_infop info = nullptr;
        ~Guard() { png_destroy_read_struct(&png, &info, nullptr); }
    } g;
    g.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (g.png) g.info = png_create_info_struct(g.png);
    if (!g.png || !g.info) throw PictureError("PNG: out of memory");
    Pixmap picture;
    std::vector<png_bytep> rows;
    if (!ReadPng(g.png, g.info, state, picture, rows)) throw PictureError(state.message);
    return picture;
}

std::vector<std::uint8_t> EncodePng(const Pixmap& picture) {
    if (picture.IsNull() || picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * picture.Height)
        throw PictureError("cannot write a PNG of an empty picture");
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(picture.Width) * 4);
    PngState state;
    state.out = &out;
    struct Guard {
        png_structp png = nullptr;
        png_infop info = nullptr;
        ~Guard() { png_destroy_write_struct(&png, &info); }
    } g;
    g.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &state, OnPngError, OnPngWarning);
    if (g.png) g.info = png_create_info_struct(g.png);
    if (!g.png || !g.info) throw PictureError("PNG: out of memory");
    if (!WritePng(g.png, g.info, state, picture, row)) throw PictureError(state.message);
    return out;
}

}  // namespace trovex
