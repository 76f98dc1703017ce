/*
 * Keeps a texture's RGBA8 pixels in main memory, serves reads and writes, and records which
 * rectangles changed so that a reader can fetch those alone. The pixels may be absent: while
 * released_ is set, a read has ensurePixels run pixelSource_ to make them again. A write drops
 * both sources, which would no longer match the pixels. Apart from Resize, writes leave version_
 * alone, so Apply or ApplyRegion must follow before ChangedSince reports them.
 */
#include "engine/render/Texture2D.h"

#include "engine/render/AssetLibrary.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

namespace {
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f));
}
} // namespace

Color32 Color32::From(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

// Each side is at least 1, so the modulo in GetPixel32 never divides by zero.
Texture2D::Texture2D(int width, int height, Color fill)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_, Color32::From(fill)) {}

Texture2D::Texture2D(int width, int height, std::function<void(std::vector<Color32>&)> fill)
    : width_(std::max(1, width)), height_(std::max(1, height)), pixelSource_(std::move(fill)), released_(true) {}

bool Texture2D::ReleasePixels() {
    if (!pixelSource_) return false;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<Color32>().swap(pixels_);
    released_ = true;
    return true;
}

bool Texture2D::ReleasedAlpha(std::vector<uint8_t>& alpha, TextureRegion region) const {
    if (!released_ || !alphaSource_) return false;
    if (region.empty()) region = {0, 0, width_, height_};
    alpha.assign(static_cast<size_t>(region.width) * region.height, 0);
    alphaSource_(alpha, region);
    return true;
}

// Clips to the texture: on 8x8, {-2, 6, 5, 4} is stored as {0, 6, 3, 2}. A rectangle wholly
// outside makes no new version.
void Texture2D::ApplyRegion(TextureRegion r) {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + std::max(r.width, 0), width_), y1 = std::min(r.y + std::max(r.height, 0), height_);
    if (x1 <= x0 || y1 <= y0) return;
    ++version_;
    regions_[version_ % kRegionSteps] = {x0, y0, x1 - x0, y1 - y0};
}

bool Texture2D::ChangedSince(uint64_t since, TextureRegion& region) const {
    region = {};
    if (since >= version_) return true;
    // The ring holds the last 8 regions: at version 20, since 12 can still be answered from
    // 13..20, but 11 would need an overwritten slot. Versions up to regionsFrom_ have no usable
    // region.
    if (since < regionsFrom_ || version_ - since > kRegionSteps) return false;
    int x0 = width_, y0 = height_, x1 = 0, y1 = 0;
    for (uint64_t v = since + 1; v <= version_; ++v) {
        const TextureRegion& r = regions_[v % kRegionSteps];
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.width);
        y1 = std::max(y1, r.y + r.height);
    }
    region = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

namespace {
// The textures that let their pixels go at the end of this frame.
std::vector<std::weak_ptr<Texture2D>>& releasedAfterFrame() {
    static std::vector<std::weak_ptr<Texture2D>> list;
    return list;
}
} // namespace

bool Texture2D::ReleasePixelsAfterFrame() {
    if (!pixelSource_) return false;
    std::weak_ptr<Texture2D> self = weak_from_this();
    if (self.expired()) return ReleasePixels();
    // The queue holds weak handles, so waiting here does not keep a texture alive.
    releasedAfterFrame().push_back(std::move(self));
    return true;
}

void Texture2D::ReleasePixelsOfFrame() {
    // A texture written since it asked has no source any more and keeps its pixels.
    for (const std::weak_ptr<Texture2D>& t : releasedAfterFrame())
        if (std::shared_ptr<Texture2D> tex = t.lock()) tex->ReleasePixels();
    releasedAfterFrame().clear();
}

void Texture2D::ensurePixels() const {
    if (!released_) return;
    // Cleared before the source runs, so a source that reads this texture does not start itself
    // again. It receives a full-size vector of opaque black.
    released_ = false;
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{});
    pixelSource_(pixels_);
}

void Texture2D::ownPixels() {
    // The pixels are made before the source goes, or a write to one pixel would lose all the
    // others.
    ensurePixels();
    pixelSource_ = nullptr;
    alphaSource_ = nullptr;
}

std::vector<Color32>& Texture2D::mutablePixels() {
    ownPixels();
    return pixels_;
}

void Texture2D::SetPixel(int x, int y, Color c) {
    // Checked first, so an ignored write does not cost the texture its source.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    ownPixels();
    pixels_[static_cast<size_t>(y) * width_ + x] = Color32::From(c);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
    if (wrapMode == TextureWrapMode::Repeat) {
        // The remainder of a negative number is negative, hence the second step: x = -1 at width 4
        // gives -1, then 3.
        x = ((x % width_) + width_) % width_;
        y = ((y % height_) + height_) % height_;
    } else {
        x = Mathf::Clamp(x, 0, width_ - 1);
        y = Mathf::Clamp(y, 0, height_ - 1);
    }
    ensurePixels();
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Texture2D::GetPixel(int x, int y) const {
    return GetPixel32(x, y).ToColor();
}

void Texture2D::SetPixels32(std::vector<Color32> pixels) {
    // A short list is padded with opaque black and a long one cut. The old source need not run, as
    // every pixel is replaced.
    pixels.resize(static_cast<size_t>(width_) * height_);
    pixelSource_ = nullptr;
    alphaSource_ = nullptr;
    released_ = false;
    pixels_ = std::move(pixels);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres lie at half steps: u = 0.5 at width 4 gives x = 1.5, an even mix of pixels 1
    // and 2. At u = 0, floor gives -1 and the wrap mode picks that neighbour.
    float x = u * width_ - 0.5f, y = v * height_ - 0.5f;
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return Color::Lerp(a, b, fy);
}

void Texture2D::Resize(int width, int height, Color fill) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixelSource_ = nullptr;
    alphaSource_ = nullptr;
    released_ = false;
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32::From(fill));
    // Stored regions belong to the old size, so this counts as a whole change and ChangedSince
    // refuses earlier versions.
    regionsFrom_ = ++version_;
}

std::shared_ptr<Texture2D> Texture2D::white() {
    static std::shared_ptr<Texture2D> t = [] {
        auto w = std::make_shared<Texture2D>(2, 2, Color::white());
        w->name = "white";
        return w;
    }();
    return t;
}

std::shared_ptr<Texture2D> Texture2D::softSpot() {
    static std::shared_ptr<Texture2D> t = [] {
        const int n = 32;
        auto s = std::make_shared<Texture2D>(n, n, Color::clear());
        s->name = "softSpot";
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Pixel centres mapped to -1..1, so column 0 lies at -0.96875 and the spot is
                // symmetric.
                float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                float d = std::sqrt(dx * dx + dy * dy);
                float a = Mathf::Clamp01(1 - d);
                // Smoothstep of the falloff: a = 0.25 gives 0.15625, and alpha reaches 0 at
                // distance 1, which leaves the corners clear.
                s->SetPixel(x, y, Color(1, 1, 1, a * a * (3 - 2 * a)));
            }
        return s;
    }();
    return t;
}

} // namespace engine

namespace engine {
namespace {
// The comma expression registers the lookup during static initialisation; the bool only gives it a
// place to run. The textures themselves are made when first asked for.
const bool g_textureBuiltins = (TextureLibrary::SetBuiltins("texture",
                                                            [](std::string_view n) -> std::shared_ptr<Texture2D> {
                                                                if (n == "white") return Texture2D::white();
                                                                if (n == "softspot") return Texture2D::softSpot();
                                                                return nullptr;
                                                            }),
                                true);
} // namespace
} // namespace engine
