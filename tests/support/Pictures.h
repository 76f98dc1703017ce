#pragma once
// Pictures the window tests save and read back: loading, pixels from the top-left, and where they are kept.

#include "engine/Math.h"
#include "support/StbImage.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* Raw(int x, int y) const { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
    engine::Color At(int x, int y) const {
        const uint8_t* p = Raw(x, y);
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

// An empty picture when the file is missing or unreadable.
inline Picture LoadPicture(const std::string& path) {
    Picture pic;
    int n = 0;
    if (unsigned char* data = stbi_load(path.c_str(), &pic.w, &pic.h, &n, 4)) {
        pic.px.assign(data, data + static_cast<size_t>(pic.w) * pic.h * 4);
        stbi_image_free(data);
    }
    return pic;
}

// Pixels that differ between two pictures inside a rectangle (fractions of the picture, y from the top).
inline int ChangedPixels(const Picture& a, const Picture& b, float x0, float y0, float x1, float y1) {
    if (a.w != b.w || a.h != b.h || a.w == 0) return 0;
    int n = 0;
    for (int y = static_cast<int>(y0 * a.h); y < static_cast<int>(y1 * a.h); ++y)
        for (int x = static_cast<int>(x0 * a.w); x < static_cast<int>(x1 * a.w); ++x) {
            const uint8_t *p = a.Raw(x, y), *q = b.Raw(x, y);
            if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 40) ++n;
        }
    return n;
}

// RUNNER_SCREENSHOT_DIR when set (to keep them), else a folder of this process's own in the temporary folder, so
// two test programs drawing at once never read each other's pictures: "runner-<kind>-<name>.png".
inline std::string PicturePath(const std::string& kind, const std::string& name) {
    std::filesystem::path base;
    if (const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR")) {
        base = dir;
    } else {
        base = std::filesystem::temp_directory_path() / ("runner-pictures-" + std::to_string(::getpid()));
        std::filesystem::create_directories(base);
    }
    return (base / ("runner-" + kind + "-" + name + ".png")).string();
}
