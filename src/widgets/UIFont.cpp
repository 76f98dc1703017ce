#include "widgets/UIFont.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/render/Texture2D.h"
#include "widgets/UIText.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace widgets {

struct UIFont::Impl {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerSize = 1; // font units per unit of size
};

namespace {

std::map<std::string, std::shared_ptr<UIFont>>& fontCache() {
    static std::map<std::string, std::shared_ptr<UIFont>> c;
    return c;
}

std::string resolveName(std::string_view name) {
    std::string def = UIFont::DefaultPath();
    if (name.empty() || name == "Default") return def;
    std::string n(name);
    if (n.find('/') != std::string::npos || (n.size() > 4 && n.substr(n.size() - 4) == ".ttf")) return n;
    std::filesystem::path dir = std::filesystem::path(def).parent_path();
    if (n == "Bold") {
        std::string stem = std::filesystem::path(def).stem().string();
        return (dir / (stem + "-Bold.ttf")).string();
    }
    return (dir / (n + ".ttf")).string();
}

} // namespace

std::string UIFont::DefaultPath() {
    if (const char* env = std::getenv(kEnvironmentVariable); env && *env) return env;
    std::string pref = engine::Preferences::GetString(kPreferenceKey, "");
    if (!pref.empty()) return pref;
    return kSystemFont;
}

std::shared_ptr<UIFont> UIFont::Get(std::string_view name) {
    std::string path = resolveName(name);
    auto& c = fontCache();
    if (auto it = c.find(path); it != c.end()) return it->second;
    auto f = std::make_shared<UIFont>(path);
    if (!f->valid() && !name.empty() && name != "Default") {
        // An unknown face falls back to the default font so that text still shows.
        auto def = Get();
        if (def->valid()) {
            engine::Log::Warning("UI font \"" + std::string(name) + "\" is missing; using " + def->path());
            c[path] = def;
            return def;
        }
    }
    c[path] = f;
    return f;
}

void UIFont::ClearCache() {
    fontCache().clear();
}

void UIFont::ApplyAllPages() {
    for (auto& [path, font] : fontCache())
        if (font) font->ApplyPages();
}

UIFont::UIFont(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) {
        engine::Log::Error("UI font \"" + path_ +
                           "\" could not be opened; text will not be drawn. Install the fonts-dejavu-core package, "
                           "or set RUNNER_FONT or the preference UIFontPath to a TrueType file.");
        return;
    }
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    int offset = impl->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        engine::Log::Error("UI font \"" + path_ + "\" is not a TrueType font; text will not be drawn.");
        return;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    int em = impl->ascent - impl->descent;
    impl->unitsPerSize = em > 0 ? static_cast<float>(em) : 1.0f;
    impl_ = std::move(impl);
}

UIFont::~UIFont() = default;

float UIFont::Ascent(float size) const {
    if (!impl_) return size;
    return size * static_cast<float>(impl_->ascent) / impl_->unitsPerSize;
}

float UIFont::Advance(char32_t ch, float size) const {
    if (!impl_) return 0;
    auto it = advances_.find(ch);
    if (it == advances_.end()) {
        int adv = 0, lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(ch), &adv, &lsb);
        it = advances_.emplace(ch, adv).first;
    }
    return size * static_cast<float>(it->second) / impl_->unitsPerSize;
}

float UIFont::Kerning(char32_t a, char32_t b, float size) const {
    if (!impl_) return 0;
    uint64_t key = (static_cast<uint64_t>(a) << 32) | b;
    auto it = kerning_.find(key);
    if (it == kerning_.end())
        it =
            kerning_.emplace(key, stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b)))
                .first;
    return size * static_cast<float>(it->second) / impl_->unitsPerSize;
}

bool UIFont::HasGlyph(char32_t ch) const {
    return impl_ && stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(ch)) != 0;
}

bool UIFont::allocate(int w, int h, int& x, int& y, int& pageIndex) {
    const int pad = 1;
    w += pad;
    h += pad;
    if (w > kPageSize || h > kPageSize) return false;
    for (size_t p = 0; p < pages_.size(); ++p) {
        auto& shelves = shelves_[p];
        for (auto& s : shelves) {
            if (h <= s.height && s.x + w <= kPageSize && h * 10 >= s.height * 7) {
                x = s.x;
                y = s.y;
                s.x += w;
                pageIndex = static_cast<int>(p);
                return true;
            }
        }
        int top = shelves.empty() ? 0 : shelves.back().y + shelves.back().height;
        if (top + h <= kPageSize) {
            shelves.push_back({top, h, w});
            x = 0;
            y = top;
            pageIndex = static_cast<int>(p);
            return true;
        }
    }
    auto page = std::make_shared<engine::Texture2D>(kPageSize, kPageSize, engine::Color(1, 1, 1, 0));
    page->name = "UIFont glyphs " + std::to_string(pages_.size());
    page->filterMode = engine::FilterMode::Bilinear;
    pages_.push_back(page);
    pageDirty_.push_back(true);
    shelves_.push_back({{0, h, w}});
    x = 0;
    y = 0;
    pageIndex = static_cast<int>(pages_.size() - 1);
    return true;
}

const UIGlyph* UIFont::GetGlyph(char32_t ch, int pixelSize) {
    if (!impl_ || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 512);
    uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | ch;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    UIGlyph g;
    float scale = static_cast<float>(pixelSize) / impl_->unitsPerSize;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(ch), scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    g.xOffset = static_cast<float>(x0);
    g.top = static_cast<float>(-y0);
    if (w > 0 && h > 0) {
        int px, py, pi;
        if (allocate(w, h, px, py, pi)) {
            std::vector<unsigned char> bmp(static_cast<size_t>(w) * h);
            stbtt_MakeCodepointBitmap(&impl_->info, bmp.data(), w, h, w, scale, scale, static_cast<int>(ch));
            engine::Texture2D& page = *pages_[pi];
            auto& pixels = page.mutablePixels();
            for (int row = 0; row < h; ++row) {
                // Pages keep rows bottom-up; the bitmap comes top-down.
                int ty = kPageSize - 1 - (py + row);
                for (int col = 0; col < w; ++col) {
                    auto& p = pixels[static_cast<size_t>(ty) * kPageSize + px + col];
                    p = {255, 255, 255, bmp[static_cast<size_t>(row) * w + col]};
                }
            }
            pageDirty_[pi] = true;
            g.page = &page;
            g.width = w;
            g.height = h;
            float inv = 1.0f / kPageSize;
            g.uv0 = {px * inv, (kPageSize - py - h) * inv};
            g.uv1 = {(px + w) * inv, (kPageSize - py) * inv};
        } else {
            engine::Log::Warning("UI font: glyph too large for a page at size " + std::to_string(pixelSize));
        }
    }
    return &glyphs_.emplace(key, g).first->second;
}

void UIFont::RequestCharacters(std::string_view utf8, int pixelSize) {
    for (char32_t ch : UIText::DecodeUtf8(utf8))
        GetGlyph(ch, pixelSize);
    ApplyPages();
}

void UIFont::ApplyPages() {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pageDirty_[i]) {
            pages_[i]->Apply();
            pageDirty_[i] = false;
        }
}

std::vector<uint8_t> UIFont::RenderText(std::u32string_view text, int pixelSize, int w, int h) {
    std::vector<uint8_t> out(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0), 0);
    if (!impl_ || w <= 0 || h <= 0) return out;
    float scale = static_cast<float>(pixelSize) / impl_->unitsPerSize;
    float width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        width += Advance(text[i], static_cast<float>(pixelSize));
        if (i + 1 < text.size()) width += Kerning(text[i], text[i + 1], static_cast<float>(pixelSize));
    }
    float pen = std::floor((w - width) * 0.5f);
    float baseline = std::floor((h - pixelSize) * 0.5f + Ascent(static_cast<float>(pixelSize)));
    for (size_t i = 0; i < text.size(); ++i) {
        int x0, y0, x1, y1;
        int cp = static_cast<int>(text[i]);
        stbtt_GetCodepointBitmapBox(&impl_->info, cp, scale, scale, &x0, &y0, &x1, &y1);
        int gw = x1 - x0, gh = y1 - y0;
        if (gw > 0 && gh > 0) {
            std::vector<unsigned char> bmp(static_cast<size_t>(gw) * gh);
            stbtt_MakeCodepointBitmap(&impl_->info, bmp.data(), gw, gh, gw, scale, scale, cp);
            int ox = static_cast<int>(pen) + x0, oy = static_cast<int>(baseline) + y0;
            for (int r = 0; r < gh; ++r)
                for (int c = 0; c < gw; ++c) {
                    int tx = ox + c, ty = oy + r;
                    if (tx < 0 || ty < 0 || tx >= w || ty >= h) continue;
                    uint8_t& d = out[static_cast<size_t>(ty) * w + tx];
                    d = std::max(d, bmp[static_cast<size_t>(r) * gw + c]);
                }
        }
        pen += Advance(text[i], static_cast<float>(pixelSize));
        if (i + 1 < text.size()) pen += Kerning(text[i], text[i + 1], static_cast<float>(pixelSize));
    }
    return out;
}

} // namespace widgets
