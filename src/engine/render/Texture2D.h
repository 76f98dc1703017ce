#pragma once
// A texture made from pixels by code (RGBA8), with filter and wrap modes; readable back by tests and tools.

#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/render/AssetLibrary.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };
ENGINE_ENUM_NAMES(FilterMode, {FilterMode::Point, "Point"}, {FilterMode::Bilinear, "Bilinear"},
                  {FilterMode::Trilinear, "Trilinear"});
ENGINE_ENUM_NAMES(TextureWrapMode, {TextureWrapMode::Repeat, "Repeat"}, {TextureWrapMode::Clamp, "Clamp"});

// 8-bit RGBA pixel.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(Color c);
    Color ToColor() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }
};

// A rectangle of a texture's pixels, x and y from the bottom-left corner.
struct TextureRegion {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// Made with std::make_shared (a raw pointer to one can give back its shared handle).
class Texture2D : public std::enable_shared_from_this<Texture2D> {
public:
    Texture2D(int width, int height, Color fill = Color::white());
    // Made with its pixels released: `fill` draws them whenever something reads them (see SetPixelSource).
    Texture2D(int width, int height, std::function<void(std::vector<Color32>&)> fill);
    std::string name;

    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Clamp;

    // Pixel (0,0) is the bottom-left corner; rows run upwards. Out-of-range writes are ignored.
    void SetPixel(int x, int y, Color c);
    Color GetPixel(int x, int y) const;
    Color32 GetPixel32(int x, int y) const;
    void SetPixels32(std::vector<Color32> pixels); // width*height entries, bottom row first
    const std::vector<Color32>& pixels() const {
        ensurePixels();
        return pixels_;
    }
    std::vector<Color32>& mutablePixels();
    // Bilinear sample at uv in 0..1 with the wrap mode.
    Color GetPixelBilinear(float u, float v) const;
    // New size; the contents become the fill colour.
    void Resize(int width, int height, Color fill = Color::clear());
    // Marks the pixels changed so the device uploads them again.
    void Apply() { regionsFrom_ = ++version_; }
    // Marks only that rectangle changed (clipped to the texture): a device holding a recent version sends up the
    // changed part alone.
    void ApplyRegion(TextureRegion region);
    // What changed after version `since`: false when it may be more than the regions (a whole change, or too many
    // steps ago); else true and their bounding rectangle (empty when nothing changed).
    bool ChangedSince(uint64_t since, TextureRegion& region) const;
    uint64_t version() const { return version_; }
    uint64_t id() const { return id_.value; }

    // A texture made by code can let its pixels go while nothing reads them: any read makes them again with
    // `fill`, which must put back exactly the pixels the texture holds when it is set. A write ends that.
    void SetPixelSource(std::function<void(std::vector<Color32>&)> fill) {
        pixelSource_ = std::move(fill);
        alphaSource_ = nullptr;
    }
    // Such a texture of white with some alpha (glyph pages) can also give that alpha alone, a quarter of the
    // pixels' size: `fill` puts one byte a pixel of the region, bottom row first, the alpha the pixel source would
    // put there (`alpha` comes zeroed, region.width * region.height). Set after the pixel source; it goes with it.
    void SetAlphaSource(std::function<void(std::vector<uint8_t>&, TextureRegion)> fill) {
        alphaSource_ = std::move(fill);
    }
    // While the pixels are released and an alpha source is set: the alpha of the region's pixels (the whole
    // texture when empty), without making the pixels.
    bool ReleasedAlpha(std::vector<uint8_t>& alpha, TextureRegion region = {}) const;
    // Drops the pixels when a source is set (size, version and everything else stay); false without a source.
    bool ReleasePixels();
    // ReleasePixels at the end of the frame instead of now: a texture drawn in the frame that made its pixels is
    // uploaded from them rather than from pixels made again. Now when not held by a shared handle.
    bool ReleasePixelsAfterFrame();
    // Releases the pixels of the textures that asked for it this frame (the render system, after drawing).
    static void ReleasePixelsOfFrame();
    bool pixelsReleased() const { return released_; }

    // Built-in textures: plain white, and a soft round spot for particles.
    static std::shared_ptr<Texture2D> white();
    static std::shared_ptr<Texture2D> softSpot();

private:
    void ensurePixels() const;
    // A write: the pixels are the texture's own from now on.
    void ownPixels();

    int width_, height_;
    // Made again on a read while released.
    mutable std::vector<Color32> pixels_;
    std::function<void(std::vector<Color32>&)> pixelSource_;
    std::function<void(std::vector<uint8_t>&, TextureRegion)> alphaSource_;
    mutable bool released_ = false;
    uint64_t version_ = 1;
    // The regions of the versions after regionsFrom_ (the last whole change), the last few by version.
    static constexpr int kRegionSteps = 8;
    uint64_t regionsFrom_ = 1;
    std::array<TextureRegion, kRegionSteps> regions_{};
    AssetId id_;
};

} // namespace engine
