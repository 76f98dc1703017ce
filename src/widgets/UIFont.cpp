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
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include <sys/mman.h>

namespace widgets {

namespace {

// The font's bytes with zero bytes after them, in a mapping of their own: the padding is never written, so its
// pages take no memory (a megabyte of the process's resident size) unless a read reaches them.
class PaddedBytes {
public:
    PaddedBytes() = default;
    PaddedBytes(const PaddedBytes&) = delete;
    PaddedBytes& operator=(const PaddedBytes&) = delete;
    ~PaddedBytes() {
        if (p_) munmap(p_, mapped_);
    }
    bool Assign(const std::vector<unsigned char>& bytes, size_t padding) {
        mapped_ = bytes.size() + padding;
        void* p = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        p_ = static_cast<unsigned char*>(p);
        std::copy(bytes.begin(), bytes.end(), p_);
        return true;
    }
    const unsigned char* data() const { return p_; }

private:
    unsigned char* p_ = nullptr;
    size_t mapped_ = 0;
};

} // namespace

struct UIFont::Impl {
    PaddedBytes data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
    float unitsPerSize = 1; // font units per unit of size
};

namespace {

// Checks the tables the TrueType reader relies on against the file's size. The reader trusts every offset it
// reads; what it reads through 16-bit offsets and counts stays within a bounded distance of a checked start and is
// covered by the zero bytes kept after the data (kFontPadding), the rest is checked here.
constexpr size_t kFontPadding = 1 << 20;

struct FontBytes {
    const unsigned char* p;
    size_t size;
    bool has(size_t offset, size_t length) const { return offset <= size && length <= size - offset; }
    uint32_t u16(size_t at) const { return has(at, 2) ? (uint32_t{p[at]} << 8) | p[at + 1] : 0; }
    uint32_t u32(size_t at) const { return has(at, 4) ? (u16(at) << 16) | u16(at + 2) : 0; }
};

struct Table {
    size_t offset = 0, length = 0;
    bool present = false;
};

// Empty when the font can be used; else what is wrong.
std::string checkFontTables(const FontBytes& f) {
    if (f.size < 12) return "it is shorter than a font header";
    const uint32_t version = f.u32(0);
    if (version != 0x00010000 && version != 0x74727565 /* "true" */) return "it is no TrueType outline font";
    const uint32_t numTables = f.u16(4);
    if (!f.has(12, size_t{numTables} * 16)) return "its table directory is cut short";
    std::map<std::string, Table> tables;
    for (uint32_t i = 0; i < numTables; ++i) {
        const size_t rec = 12 + size_t{i} * 16;
        const std::string tag(reinterpret_cast<const char*>(f.p + rec), 4);
        const size_t offset = f.u32(rec + 8), length = f.u32(rec + 12);
        if (!f.has(offset, length)) return "its table \"" + tag + "\" lies beyond the end of the file";
        if (!tables.count(tag)) tables[tag] = {offset, length, true};
    }
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"})
        if (!tables[tag].present) return std::string("it has no \"") + tag + "\" table";
    const Table head = tables["head"], hhea = tables["hhea"], maxp = tables["maxp"], loca = tables["loca"],
                glyf = tables["glyf"], hmtx = tables["hmtx"], cmap = tables["cmap"];
    if (head.length < 54 || hhea.length < 36 || maxp.length < 6) return "its head, hhea or maxp table is too short";
    const uint32_t numGlyphs = f.u16(maxp.offset + 4);
    const bool longOffsets = f.u16(head.offset + 50) != 0;
    const uint32_t hMetrics = f.u16(hhea.offset + 34);
    if (size_t{hMetrics} * 4 > hmtx.length) return "its hmtx table is shorter than its metrics count";
    if ((size_t{numGlyphs} + 1) * (longOffsets ? 4 : 2) > loca.length) return "its loca table is too short";
    // Glyph ranges: inside glyf, and composite glyphs must not refer to themselves through any chain.
    std::vector<std::pair<size_t, size_t>> ranges(numGlyphs);
    for (uint32_t g = 0; g < numGlyphs; ++g) {
        const size_t a = longOffsets ? f.u32(loca.offset + g * 4) : size_t{f.u16(loca.offset + g * 2)} * 2;
        const size_t b = longOffsets ? f.u32(loca.offset + (g + 1) * 4) : size_t{f.u16(loca.offset + (g + 1) * 2)} * 2;
        if (a > b || b > glyf.length) return "its glyph " + std::to_string(g) + " lies outside the glyf table";
        ranges[g] = {glyf.offset + a, glyf.offset + b};
    }
    // A simple glyph whose contour starts off the curve at its last point makes the reader look one point past
    // its outline: refused. The walk follows the reader's (contour ends in the order given).
    for (uint32_t g = 0; g < numGlyphs; ++g) {
        const auto [start, end] = ranges[g];
        if (end == start) continue; // empty: the reader draws nothing
        const int contours = static_cast<int16_t>(f.u16(start));
        if (contours <= 0) continue;
        const size_t ends = start + 10;
        const size_t points = size_t{f.u16(ends + size_t(contours) * 2 - 2)} + 1;
        size_t at = ends + size_t(contours) * 2;
        at += 2 + f.u16(at);
        std::vector<uint8_t> flags(points);
        for (size_t i = 0; i < points;) {
            const uint8_t flag = at < f.size ? f.p[at] : 0;
            ++at;
            size_t repeat = 1;
            if (flag & 8) {
                repeat += at < f.size ? f.p[at] : 0;
                ++at;
            }
            for (; repeat > 0 && i < points; --repeat)
                flags[i++] = flag;
        }
        // As the reader walks: a contour that starts off the curve looks at the next point (and skips it when
        // that one is on the curve); more contour starts than contours would overrun its vertex list.
        size_t nextStart = 0, contour = 0;
        for (size_t i = 0; i < points; ++i) {
            if (i != nextStart) continue;
            if (!(flags[i] & 1)) {
                if (i + 1 >= points) return "its glyph " + std::to_string(g) + " has a broken outline";
                if (flags[i + 1] & 1) ++i;
            }
            nextStart = 1 + size_t{f.u16(ends + contour * 2)};
            if (++contour > static_cast<size_t>(contours))
                return "its glyph " + std::to_string(g) + " has a broken outline";
        }
    }
    std::vector<uint8_t> stateOf(numGlyphs, 0); // 0 unseen, 1 on the path, 2 done
    std::function<bool(uint32_t, int)> acyclic = [&](uint32_t g, int depth) {
        if (stateOf[g] == 2) return true;
        if (stateOf[g] == 1 || depth > 16) return false;
        stateOf[g] = 1;
        const auto [start, end] = ranges[g];
        if (end > start && static_cast<int16_t>(f.u16(start)) < 0) {
            size_t at = start + 10;
            // The reader follows the records while each says more follow, and reads the index as signed.
            for (uint32_t flags = 0x20; flags & 0x20;) {
                if (at + 4 > end) return false;
                flags = f.u16(at);
                const uint32_t component = f.u16(at + 2);
                if (component >= numGlyphs || component >= 0x8000 || !acyclic(component, depth + 1)) return false;
                at += 4 + ((flags & 1) ? 4 : 2);
                at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            }
        }
        stateOf[g] = 2;
        return true;
    };
    for (uint32_t g = 0; g < numGlyphs; ++g)
        if (!acyclic(g, 0)) return "its composite glyph " + std::to_string(g) + " is broken or refers to itself";
    // The character maps: every subtable inside cmap, and a 32-bit group count that fits.
    const uint32_t maps = f.u16(cmap.offset + 2);
    if (4 + size_t{maps} * 8 > cmap.length) return "its cmap table is too short";
    for (uint32_t i = 0; i < maps; ++i) {
        const size_t sub = f.u32(cmap.offset + 4 + i * 8 + 4);
        if (sub + 8 > cmap.length) return "a character map lies outside the cmap table";
        const size_t at = cmap.offset + sub;
        const uint32_t format = f.u16(at);
        if ((format == 12 || format == 13) &&
            (sub + 16 > cmap.length || size_t{f.u32(at + 12)} * 12 > cmap.length - sub - 16))
            return "a character map has more groups than it holds";
    }
    // Pair kerning by classes reads class1Count x class2Count values: those must be there.
    if (const Table gpos = tables["GPOS"]; gpos.present) {
        const size_t list = gpos.offset + f.u16(gpos.offset + 8);
        const uint32_t lookups = f.u16(list);
        for (uint32_t i = 0; i < lookups; ++i) {
            const size_t lookup = list + f.u16(list + 2 + 2 * i);
            if (f.u16(lookup) != 2) continue;
            const uint32_t subtables = f.u16(lookup + 4);
            for (uint32_t s = 0; s < subtables; ++s) {
                const size_t table = lookup + f.u16(lookup + 6 + 2 * s);
                if (f.u16(table) != 2) continue;
                const size_t values = size_t{f.u16(table + 12)} * f.u16(table + 14) * 2;
                if (!f.has(table + 16, values)) return "its GPOS kerning classes lie beyond the end of the file";
            }
        }
    }
    return {};
}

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
    if (!f->valid() && (name.empty() || name == "Default") && path != kSystemFont) {
        // A configured font that cannot be used gives way to the bundled one.
        auto bundled = std::make_shared<UIFont>(kSystemFont);
        if (bundled->valid()) {
            engine::Log::Warning(std::string("UI font: using the bundled font ") + kSystemFont + " instead of " + path);
            c[path] = bundled;
            return bundled;
        }
    }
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
    // Read whole in one go: a character at a time costs a first start several milliseconds.
    std::vector<unsigned char> bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size > 0 && in) {
        bytes.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(bytes.data()), size);
        bytes.resize(static_cast<size_t>(in.gcount()));
    } else {
        in.clear();
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    Load(std::move(bytes));
}

UIFont::UIFont(std::string name, std::vector<unsigned char> bytes) : path_(std::move(name)) {
    Load(std::move(bytes));
}

std::string UIFont::CheckTables(const unsigned char* data, size_t size) {
    return checkFontTables(FontBytes{data, size});
}

void UIFont::Load(std::vector<unsigned char> bytes) {
    if (const std::string wrong = CheckTables(bytes.data(), bytes.size()); !wrong.empty()) {
        engine::Log::Error("UI font \"" + path_ + "\" cannot be used: " + wrong + ".");
        return;
    }
    auto impl = std::make_unique<Impl>();
    if (!impl->data.Assign(bytes, kFontPadding)) {
        engine::Log::Error("UI font \"" + path_ + "\" could not be held in memory; text will not be drawn.");
        return;
    }
    if (!stbtt_InitFont(&impl->info, impl->data.data(), 0)) {
        engine::Log::Error("UI font \"" + path_ + "\" is not a TrueType font; text will not be drawn.");
        return;
    }
    stbtt_GetFontVMetrics(&impl->info, &impl->ascent, &impl->descent, &impl->lineGap);
    int em = impl->ascent - impl->descent;
    impl->unitsPerSize = em > 0 ? static_cast<float>(em) : 1.0f;
    impl_ = std::move(impl);
    denseAdvances_.assign(kDenseCount, kUnknown);
    denseKerning_.assign(static_cast<size_t>(kDenseCount) * kDenseCount, kUnknown);
}

UIFont::~UIFont() = default;

float UIFont::Ascent(float size) const {
    if (!impl_) return size;
    return size * static_cast<float>(impl_->ascent) / impl_->unitsPerSize;
}

float UIFont::Advance(char32_t ch, float size) const {
    if (!impl_) return 0;
    if (ch - kDenseFirst < kDenseCount) {
        int& adv = denseAdvances_[ch - kDenseFirst];
        if (adv == kUnknown) {
            int lsb = 0;
            stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(ch), &adv, &lsb);
        }
        return size * static_cast<float>(adv) / impl_->unitsPerSize;
    }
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
    if (a - kDenseFirst < kDenseCount && b - kDenseFirst < kDenseCount) {
        int& kern = denseKerning_[(a - kDenseFirst) * kDenseCount + (b - kDenseFirst)];
        if (kern == kUnknown)
            kern = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b));
        return size * static_cast<float>(kern) / impl_->unitsPerSize;
    }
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
    // A page starts without pixels (4 MB a page): they are drawn from its glyphs when something reads them.
    auto placed = std::make_shared<std::vector<Placed>>();
    auto page = std::make_shared<engine::Texture2D>(kPageSize, kPageSize, pagePixels(placed));
    page->SetAlphaSource(pageAlpha(placed));
    page->name = "UIFont glyphs " + std::to_string(pages_.size());
    page->filterMode = engine::FilterMode::Bilinear;
    pages_.push_back(page);
    pageDirty_.push_back(engine::TextureRegion{});
    placed_.push_back(std::move(placed));
    shelves_.push_back({{0, h, w}});
    x = 0;
    y = 0;
    pageIndex = static_cast<int>(pages_.size() - 1);
    return true;
}

const UIGlyph* UIFont::GetGlyph(char32_t ch, int pixelSize) {
    if (!impl_ || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 512);
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | ch;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // Counters (score, coins, distance) show their digits one at a time as they count: all ten go onto the page at
    // once, so the page is uploaded again once per size instead of at every new digit.
    if (ch >= U'0' && ch <= U'9')
        for (char32_t d = U'0'; d <= U'9'; ++d)
            if (d != ch) placeGlyph(d, pixelSize);
    return placeGlyph(ch, pixelSize);
}

const UIGlyph* UIFont::placeGlyph(char32_t ch, int pixelSize) {
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | ch;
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
            // A released page draws its glyphs from the list when read, this one with them: only a page whose
            // pixels were read since its last apply holds them to draw into.
            if (!page.pixelsReleased()) drawGlyph(page.mutablePixels(), px, py, w, h, bmp);
            placed_[pi]->push_back({px, py, w, h, std::move(bmp)});
            // Bottom-up rows on the page, the padding left empty.
            const engine::TextureRegion glyph{px, kPageSize - py - h, w, h};
            engine::TextureRegion& dirty = pageDirty_[pi];
            if (dirty.empty()) {
                dirty = glyph;
            } else {
                const int x0 = std::min(dirty.x, glyph.x), y0 = std::min(dirty.y, glyph.y);
                const int x1 = std::max(dirty.x + dirty.width, glyph.x + glyph.width);
                const int y1 = std::max(dirty.y + dirty.height, glyph.y + glyph.height);
                dirty = {x0, y0, x1 - x0, y1 - y0};
            }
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

void UIFont::drawGlyph(std::vector<engine::Color32>& pixels, int x, int y, int w, int h,
                       const std::vector<uint8_t>& coverage) {
    for (int row = 0; row < h; ++row) {
        // Pages keep rows bottom-up; the bitmap comes top-down.
        int ty = kPageSize - 1 - (y + row);
        for (int col = 0; col < w; ++col) {
            auto& p = pixels[static_cast<size_t>(ty) * kPageSize + x + col];
            p = {255, 255, 255, coverage[static_cast<size_t>(row) * w + col]};
        }
    }
}

std::function<void(std::vector<engine::Color32>&)> UIFont::pagePixels(std::shared_ptr<std::vector<Placed>> placed) {
    return [placed = std::move(placed)](std::vector<engine::Color32>& pixels) {
        std::fill(pixels.begin(), pixels.end(), engine::Color32{255, 255, 255, 0});
        for (const Placed& g : *placed)
            drawGlyph(pixels, g.x, g.y, g.width, g.height, g.coverage);
    };
}

std::function<void(std::vector<uint8_t>&, engine::TextureRegion)>
UIFont::pageAlpha(std::shared_ptr<std::vector<Placed>> placed) {
    return [placed = std::move(placed)](std::vector<uint8_t>& alpha, engine::TextureRegion r) {
        for (const Placed& g : *placed) {
            // The glyph's rows in the page's bottom-up rows, cut to the region.
            const int x0 = std::max(g.x, r.x), x1 = std::min(g.x + g.width, r.x + r.width);
            const int bottom = kPageSize - g.y - g.height;
            const int y0 = std::max(bottom, r.y), y1 = std::min(bottom + g.height, r.y + r.height);
            if (x1 <= x0) continue;
            for (int y = y0; y < y1; ++y) {
                const int row = kPageSize - 1 - y - g.y; // top-down row of the glyph
                std::copy_n(g.coverage.begin() + static_cast<long>(row) * g.width + (x0 - g.x), x1 - x0,
                            alpha.begin() + static_cast<long>(y - r.y) * r.width + (x0 - r.x));
            }
        }
    };
}

void UIFont::ApplyPages() {
    for (size_t i = 0; i < pages_.size(); ++i)
        if (!pageDirty_[i].empty()) {
            // The renderer sends up the part of the new glyphs alone.
            pages_[i]->ApplyRegion(pageDirty_[i]);
            pageDirty_[i] = {};
            // The page's pixels are drawn again from its glyphs when read (the renderer's upload) rather than kept;
            // a glyph placed while they were held makes them the page's own again until the next apply.
            if (pages_[i]->pixelsReleased()) continue;
            pages_[i]->SetPixelSource(pagePixels(placed_[i]));
            // The renderer uploads a page as its alpha alone: that is all it asks for.
            pages_[i]->SetAlphaSource(pageAlpha(placed_[i]));
            pages_[i]->ReleasePixels();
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
        if (gw > 0 && gh > 0 && gw <= 4 * w + 64 && gh <= 4 * h + 64) {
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
