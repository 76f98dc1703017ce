#pragma once
// A TrueType font read with stb_truetype, with a cache of rasterised glyphs on shared texture pages.

#include "engine/Math.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Texture2D;
struct Color32;
} // namespace engine

namespace widgets {

// A glyph rasterised at one pixel size: where it sits on its page and how it hangs from the pen position.
struct UIGlyph {
    engine::Texture2D* page = nullptr; // null for glyphs without pixels (spaces)
    engine::Vector2 uv0, uv1;          // bottom-left and top-right on the page
    int width = 0, height = 0;         // bitmap size in pixels
    float xOffset = 0;                 // pixels from the pen to the bitmap's left edge
    float top = 0;                     // pixels from the baseline up to the bitmap's top edge
};

// Fonts are shared by name: "" (or "Default") is the configured font; "Bold" its bold face beside it; a name with
// a '/' or ending in ".ttf" is a file; any other name is a file of that name beside the default font.
class UIFont {
public:
    // The preference key and environment variable that override the default font file.
    static constexpr const char* kPreferenceKey = "UIFontPath";
    static constexpr const char* kEnvironmentVariable = "RUNNER_FONT";
    static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The default font file: $RUNNER_FONT, else the preference UIFontPath, else the system font.
    static std::string DefaultPath();
    // Shared instance by name; a font that cannot be read is still returned (invalid) after one logged error.
    static std::shared_ptr<UIFont> Get(std::string_view name = {});
    // Tests: forget every loaded font (and its pages).
    static void ClearCache();
    // Pushes new glyph pixels of every loaded font to their textures (the widget system does it each frame).
    static void ApplyAllPages();

    // Reads a TrueType file; one whose tables do not fit its size is reported and stays invalid.
    explicit UIFont(std::string path);
    // The same from bytes in memory (name is for messages).
    UIFont(std::string name, std::vector<unsigned char> bytes);
    // Empty when the tables the reader relies on fit the data; else what is wrong.
    static std::string CheckTables(const unsigned char* data, size_t size);
    ~UIFont();
    UIFont(const UIFont&) = delete;
    UIFont& operator=(const UIFont&) = delete;

    bool valid() const { return impl_ != nullptr; }
    const std::string& path() const { return path_; }

    // Metrics for a font size in any unit: the ascent minus the descent equals the size.
    float Ascent(float size) const;
    float Advance(char32_t ch, float size) const;
    float Kerning(char32_t a, char32_t b, float size) const;
    bool HasGlyph(char32_t ch) const;

    // Rasterises the characters of a text at a pixel size now (so that the first frame that shows them is not slow).
    void RequestCharacters(std::string_view utf8, int pixelSize);
    // The glyph rasterised at a pixel size (ascent minus descent in pixels), made on first use.
    const UIGlyph* GetGlyph(char32_t ch, int pixelSize);
    const std::vector<std::shared_ptr<engine::Texture2D>>& pages() const { return pages_; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }
    // Pushes pixels written since the last call to the pages' textures (once per frame at most).
    void ApplyPages();

    // Coverage (0..255) of a text line drawn at a pixel size into a top-down buffer of w x h, centred.
    std::vector<uint8_t> RenderText(std::u32string_view text, int pixelSize, int w, int h);

private:
    // Rasterises one glyph onto a page (pixelSize already clamped) unless it is there.
    const UIGlyph* placeGlyph(char32_t ch, int pixelSize);
    struct Impl;
    struct Shelf {
        int y, height, x;
    };
    // A glyph's coverage where it sits on its page (top-down from x, y), kept so that a page that let its pixels
    // go can draw them again: far smaller than the page itself.
    struct Placed {
        int x, y, width, height;
        std::vector<uint8_t> coverage;
    };
    bool allocate(int w, int h, int& x, int& y, int& pageIndex);
    // A page's pixels, and their alpha alone, drawn from its glyphs (for a page that let its pixels go).
    static std::function<void(std::vector<engine::Color32>&)> pagePixels(std::shared_ptr<std::vector<Placed>> placed);
    static std::function<void(std::vector<uint8_t>&, engine::TextureRegion)>
    pageAlpha(std::shared_ptr<std::vector<Placed>> placed);
    static void drawGlyph(std::vector<engine::Color32>& pixels, int x, int y, int w, int h,
                          const std::vector<uint8_t>& coverage);
    void Load(std::vector<unsigned char> bytes);

    std::string path_;
    std::unique_ptr<Impl> impl_;
    std::unordered_map<uint64_t, UIGlyph> glyphs_;
    mutable std::unordered_map<char32_t, int> advances_;
    mutable std::unordered_map<uint64_t, int> kerning_;
    // Printable ASCII, what labels ask for most (a counter meets new digit pairs all run long): dense tables made
    // with the font and filled as asked, so that a new pair reaches no heap. kUnknown marks an entry not asked yet.
    static constexpr char32_t kDenseFirst = 32, kDenseCount = 95;
    static constexpr int kUnknown = -0x7fffffff - 1;
    mutable std::vector<int> denseAdvances_, denseKerning_;
    std::vector<std::shared_ptr<engine::Texture2D>> pages_;
    // Per page: the glyphs placed since the last apply, empty when none.
    std::vector<engine::TextureRegion> pageDirty_;
    std::vector<std::shared_ptr<std::vector<Placed>>> placed_;
    std::vector<std::vector<Shelf>> shelves_;
    static constexpr int kPageSize = 1024;
};

} // namespace widgets
