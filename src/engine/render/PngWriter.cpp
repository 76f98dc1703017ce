/*
 * Turns RGBA pixels into PNG files or bytes and image bytes back into RGBA, with the stb
 * single-header libraries compiled in here as static code. Both writers check the buffer size
 * first, then hand stb tightly packed rows of four bytes a pixel. Row order goes through stb's
 * global flip flags, so each call sets its flag just before the stb call and puts it back to 0
 * right after.
 */
#include "engine/render/PngWriter.h"

#include "engine/Log.h"

#include <filesystem>

// Static so that another part of the program may carry its own copy of the writer.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

// The decoder checks every length against the bytes it was given and fails on bad data instead of reading past.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>
#include <cstring>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp) {
    // Widening to size_t before multiplying keeps large sizes from overflowing int. A 2x2 picture
    // needs 16 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        Log::Error("PNG \"" + path + "\" not written: no pixels");
        return false;
    }
    std::error_code ec;
    std::filesystem::path p(path);
    // With the error code this overload doesn't throw on a filesystem error; a folder that
    // couldn't be made shows up as the failed write below.
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
    stbi_flip_vertically_on_write(bottomUp ? 1 : 0);
    int ok = stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    if (!ok) {
        Log::Error("PNG \"" + path + "\" could not be written");
        return false;
    }
    return true;
}

namespace {
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}
} // namespace

std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp) {
    std::vector<uint8_t> out;
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) return out;
    stbi_flip_vertically_on_write(bottomUp ? 1 : 0);
    int ok = stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba.data(), width * 4);
    stbi_flip_vertically_on_write(0);
    // Bytes appended before a failure are dropped, so empty is the one failure sign.
    if (!ok) out.clear();
    return out;
}

bool DecodeImage(const uint8_t* data, size_t size, bool bottomUp, DecodedImage& out) {
    // stb takes the length as an int, so larger inputs are refused before the cast.
    if (!data || size == 0 || size > static_cast<size_t>(INT_MAX)) return false;
    int w = 0, h = 0, channels = 0;
    stbi_set_flip_vertically_on_load(bottomUp ? 1 : 0);
    // The final 4 makes stb expand any source to RGBA; channels only receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
    stbi_set_flip_vertically_on_load(0);
    if (!pixels) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(pixels);
        return false;
    }
    out.width = w;
    out.height = h;
    // Copied out because stb owns its buffer; out stays untouched on the failure returns above.
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return true;
}

} // namespace engine
