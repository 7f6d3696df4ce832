#include "sdl/PngFile.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <utility>
#include <vector>

namespace eng {

namespace {

// libpng reports a damaged file by jumping back to the setjmp of the step that read it. Each
// step keeps only plain values between its setjmp and the calls that may jump, so nothing
// needing a destructor is skipped; what must be freed is owned by the caller's Session.
struct Session {
    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;
    ~Session() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (file) std::fclose(file);
    }
};

void onError(png_structp png, png_const_charp message) {
    static_cast<Session*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

bool readHeader(Session& s, png_uint_32& width, png_uint_32& height, int& depth, int& type) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    png_init_io(s.png, s.file);
    png_read_info(s.png, s.info);
    int interlace = 0;
    png_get_IHDR(s.png, s.info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
    return true;
}

bool readRows(Session& s, png_bytep* rows) {
    if (setjmp(png_jmpbuf(s.png))) return false;
    // R, G, B, A bytes in the file; a pixel in memory is 0xAARRGGBB, B first on this machine.
    png_set_bgr(s.png);
    png_set_interlace_handling(s.png);
    png_read_update_info(s.png, s.info);
    png_read_image(s.png, rows);
    png_read_end(s.png, nullptr);
    return true;
}

}  // namespace

PngFile::Read PngFile::read(const std::string& path, Image& out, std::string& error) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "rows are read as B, G, R, A bytes");
    Session s;
    s.file = std::fopen(path.c_str(), "rb");
    if (!s.file) return Read::NotMine;
    unsigned char signature[8];
    if (std::fread(signature, 1, sizeof signature, s.file) != sizeof signature || png_sig_cmp(signature, 0, 8) != 0)
        return Read::NotMine;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
    if (!s.png) return Read::NotMine;
    s.info = png_create_info_struct(s.png);
    if (!s.info) return Read::NotMine;
    png_set_sig_bytes(s.png, 8);

    png_uint_32 width = 0, height = 0;
    int depth = 0, type = 0;
    if (!readHeader(s, width, height, depth, type)) {
        error = s.error;
        return Read::Failed;
    }
    // Sides past this are SDL_image's to refuse or read, as they always were.
    constexpr png_uint_32 MAX_SIDE = 1u << 15;
    if (depth != 8 || type != PNG_COLOR_TYPE_RGB_ALPHA || width > MAX_SIDE || height > MAX_SIDE) return Read::NotMine;

    Image pixels(static_cast<int>(width), static_cast<int>(height));
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels.row(static_cast<int>(y)));
    if (!readRows(s, rows.data())) {
        error = s.error;
        return Read::Failed;
    }
    out = std::move(pixels);
    return Read::Done;
}

}  // namespace eng
