/*
 * Turns sprite recipes and ready-made pixel blocks into one texture plus a table of where each
 * sprite lies. Adding or loading sprites just sets dirty_; the lookups run Build when it is set,
 * and after loading the renderer's beforeRender event can run it sooner. Build packs by size,
 * fills data_ and byName_, and gives the texture a callback that draws the pixels on demand. That
 * callback renders a recipe by finding, per pixel, a distance to the shape's edge or a glyph's
 * coverage, and composing fill and outline from it. Default builds a ready atlas through the same
 * Add path.
 */
#include "widgets/UIAtlas.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "widgets/UIFont.h"
#include "widgets/UIText.h"

#define STBRP_STATIC
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_DATA_AS(widgets::UIAtlas, "UIAtlas");

namespace widgets {

using engine::Color;
using engine::Color32;
using engine::Vector2;

void UISpriteRecipe::describe(engine::Fields& f) {
    f("name", name)("size", size)("shape", shape)("color", color)("gradient", gradient)("bottomColor", bottomColor);
    f("radius", radius)("outline", outline)("outlineColor", outlineColor)("thickness", thickness)("angle", angle);
    f("border", border)("text", text)("fontSize", fontSize);
}

void UIAtlas::describe(engine::Fields& f) {
    f("pixelSize", pixelSize)("padding", padding)("sprites", sprites);
    // Reading may have replaced the recipes, so whatever was built before no longer matches them.
    if (f.reading()) dirty_ = true;
}

namespace {

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Signed distance from p, measured from the box's centre, to a box of half extents half with
// corners of radius r. With half 10 by 10, r 4 and p (12, 0): qx is 6, qy is -6, and the result is
// 6 + 0 - 4 = 2, two pixels outside. At the centre it is -10.
float sdRoundBox(Vector2 p, Vector2 half, float r) {
    float qx = std::fabs(p.x) - (half.x - r), qy = std::fabs(p.y) - (half.y - r);
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float distSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a, ap = p - a;
    // Clamping keeps the nearest point on the segment, which gives strokes round ends. The floor
    // under the divisor covers a segment of zero length, where t becomes 0 and the distance is
    // that to a.
    float t = std::clamp(Vector2::Dot(ap, ab) / std::max(Vector2::Dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return (ap - ab * t).magnitude();
}

// Signed distance to a convex polygon of positive signed area (outside positive; exact near the edges).
float sdPolygon(Vector2 p, const std::vector<Vector2>& v) {
    float d = -1e9f;
    for (size_t i = 0; i < v.size(); ++i) {
        Vector2 a = v[i], b = v[(i + 1) % v.size()];
        Vector2 e = (b - a).normalized();
        // Points outward only for positive signed area: for the edge (0,0) to (1,0) of a unit
        // square lying at y above 0, n is (0,-1). RenderSpriteRecipe reverses its corners where
        // needed to meet this.
        Vector2 n{e.y, -e.x};
        d = std::max(d, Vector2::Dot(p - a, n));
    }
    return d;
}

// Lays the fill over the outline: the outline gets just the share the fill leaves open. An opaque
// fill at coverage 0.25 over an opaque outline at 1 gives weights 0.25 and 0.75. Dividing by the
// total alpha keeps the colour unpremultiplied.
Color32 compose(Color fill, float cf, Color outline, float ct) {
    float af = fill.a * cf, ao = outline.a * ct * (1 - af);
    float a = af + ao;
    // Avoids a division by zero. Transparent white, not black, keeps texture filtering from
    // drawing a dark fringe round light sprites.
    if (a <= 0) return {255, 255, 255, 0};
    auto ch = [&](float f, float o) { return static_cast<uint8_t>(std::lround(clamp01((f * af + o * ao) / a) * 255)); };
    return {ch(fill.r, outline.r), ch(fill.g, outline.g), ch(fill.b, outline.b),
            static_cast<uint8_t>(std::lround(clamp01(a) * 255))};
}

} // namespace

// Build packs by these sizes and RenderSpriteRecipe draws by them, so both must use this function;
// a different rounding would make a sprite spill out of its rectangle.
void SpriteRecipeSize(const UISpriteRecipe& s, int& w, int& h) {
    w = std::max(1, static_cast<int>(std::lround(s.size.x)));
    h = std::max(1, static_cast<int>(std::lround(s.size.y)));
}

// Sets w and h itself and returns w * h pixels, top row first, which is the order blit expects.
std::vector<Color32> RenderSpriteRecipe(const UISpriteRecipe& s, int& w, int& h) {
    SpriteRecipeSize(s, w, h);
    std::vector<Color32> px(static_cast<size_t>(w) * h, Color32{255, 255, 255, 0});
    const Vector2 c{w * 0.5f, h * 0.5f};
    const float m = static_cast<float>(std::min(w, h));
    // Callers pass the pixel centre, so in a sprite 4 high the first row is blended at 0.5 / 4 =
    // 0.125 rather than 0.
    auto fillAt = [&](float y) { return s.gradient ? Color::Lerp(s.color, s.bottomColor, y / h) : s.color; };

    if (s.shape == UISpriteShape::Glyph) {
        auto font = UIFont::Get();
        // Without a font size the glyph takes 80 percent of the height: 40 for a sprite 50 high.
        int size = s.fontSize > 0 ? static_cast<int>(s.fontSize) : static_cast<int>(h * 0.8f);
        std::vector<uint8_t> cov = font->RenderText(UIText::DecodeUtf8(s.text), size, w, h);
        // Rounded up to whole pixels, so an outline of 1.5 reaches 2.
        int r = static_cast<int>(std::ceil(s.outline));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float cf = cov[static_cast<size_t>(y) * w + x] / 255.0f, ct = cf;
                // The outline is the glyph grown by r: a pixel takes the strongest coverage found
                // within a disc of that radius. The work per pixel grows with the square of r.
                if (r > 0) {
                    for (int dy = -r; dy <= r; ++dy)
                        for (int dx = -r; dx <= r; ++dx) {
                            int xx = x + dx, yy = y + dy;
                            if (xx < 0 || yy < 0 || xx >= w || yy >= h || dx * dx + dy * dy > r * r) continue;
                            ct = std::max(ct, cov[static_cast<size_t>(yy) * w + xx] / 255.0f);
                        }
                }
                px[static_cast<size_t>(y) * w + x] = compose(fillAt(y + 0.5f), cf, s.outlineColor, ct);
            }
        return px;
    }

    std::vector<Vector2> poly;
    if (s.shape == UISpriteShape::Triangle || s.shape == UISpriteShape::Diamond) {
        // Keeps the unrotated corners a pixel inside the image, leaving room for the softened
        // edge.
        const float pad = 1.0f;
        if (s.shape == UISpriteShape::Triangle)
            poly = {{c.x, pad}, {pad, h - pad}, {w - pad, h - pad}};
        else
            poly = {{c.x, pad}, {pad, c.y}, {c.x, h - pad}, {w - pad, c.y}};
        float a = -s.angle * engine::Mathf::Deg2Rad; // anticlockwise on screen is clockwise in a y-down frame
        float ca = std::cos(a), sa = std::sin(a);
        for (auto& v : poly) {
            Vector2 d = v - c;
            float sx = static_cast<float>(w) / h;
            // Rotates in a frame scaled to a square, so a turned shape still fills a sprite that
            // is not square. At 64 by 32 and angle 90, sx is 2 and the apex offset (0, -15)
            // becomes (-30, 0): it moves from one pixel below the top to two pixels from the left.
            v = c + Vector2{d.x * ca - d.y * sa * sx, d.x * sa / sx + d.y * ca};
        }
        // Keep the corners in a consistent winding for the distance function.
        float area = 0;
        // The shoelace sum gives twice the signed area; just its sign is used.
        for (size_t i = 0; i < poly.size(); ++i) {
            Vector2 p0 = poly[i], p1 = poly[(i + 1) % poly.size()];
            area += p0.x * p1.y - p1.x * p0.y;
        }
        if (area < 0) std::reverse(poly.begin(), poly.end());
    }

    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            float d = 0; // signed distance to the outer edge, pixels
            switch (s.shape) {
            case UISpriteShape::Rect:
                // The centre doubles as the half extents, since the box fills the whole sprite.
                d = sdRoundBox(p - c, c, 0);
                break;
            case UISpriteShape::RoundRect:
                // Limited to half the shorter side, beyond which half - r would turn negative: a
                // radius of 40 on 64 by 32 becomes 16.
                d = sdRoundBox(p - c, c, std::min(s.radius, m * 0.5f));
                break;
            case UISpriteShape::Circle:
                d = (p - c).magnitude() - m * 0.5f;
                break;
            case UISpriteShape::Ring: {
                float t = s.outline > 0 ? s.outline : s.thickness * m;
                // Distance to the middle line of the band, less half its width. With m 64 and t 4
                // the line has radius 30 and the band runs from 28 to 32.
                d = std::fabs((p - c).magnitude() - (m * 0.5f - t * 0.5f)) - t * 0.5f;
                break;
            }
            case UISpriteShape::SoftCircle: {
                // Has no edge to soften, so it writes its pixel here and skips the coverage step
                // below. Alpha falls with the square: halfway out, f is 0.5 and a quarter of the
                // alpha is left.
                float f = 1 - clamp01((p - c).magnitude() / (m * 0.5f));
                Color col = fillAt(p.y);
                px[static_cast<size_t>(y) * w + x] = Color32::From({col.r, col.g, col.b, col.a * f * f});
                continue;
            }
            case UISpriteShape::Triangle:
            case UISpriteShape::Diamond:
                d = sdPolygon(p, poly);
                break;
            case UISpriteShape::Check: {
                Vector2 a{0.18f * w, 0.52f * h}, b{0.42f * w, 0.76f * h}, e{0.84f * w, 0.26f * h};
                // The nearer of the two strokes counts, which joins them. Thickness is a fraction
                // of the shorter side: 0.25 at 48 pixels gives strokes 12 wide.
                d = std::min(distSegment(p, a, b), distSegment(p, b, e)) - s.thickness * m * 0.5f;
                break;
            }
            case UISpriteShape::Cross: {
                float k = 0.22f;
                Vector2 a{k * w, k * h}, b{(1 - k) * w, (1 - k) * h}, e{(1 - k) * w, k * h}, g{k * w, (1 - k) * h};
                d = std::min(distSegment(p, a, b), distSegment(p, e, g)) - s.thickness * m * 0.5f;
                break;
            }
            default:
                break;
            }
            // Spreads the edge over one pixel: a centre right on it is half covered, and one half
            // a pixel inside is fully covered.
            float ct = clamp01(0.5f - d);
            // The fill's edge lies outline pixels further in. With an outline of 4, d = -3 gives
            // ct 1 and cf 0, pure outline, while d = -5 gives cf 1. A ring is left out because
            // there the outline is the width of the band itself.
            float cf = s.outline > 0 && s.shape != UISpriteShape::Ring ? clamp01(0.5f - (d + s.outline)) : ct;
            px[static_cast<size_t>(y) * w + x] = s.shape == UISpriteShape::Ring
                                                     ? compose(s.outline > 0 ? s.outlineColor : fillAt(p.y), ct, {}, 0)
                                                     : compose(fillAt(p.y), cf, s.outlineColor, ct);
        }
    return px;
}

void UIAtlas::Add(const UISpriteRecipe& recipe) {
    sprites.push_back(recipe);
    dirty_ = true;
}

// Pixels come top row first. The count is checked here because blit later copies w pixels for each
// of h rows without checking again.
void UIAtlas::AddPixels(const std::string& n, int w, int h, std::vector<Color32> pixels, engine::Vector4 border) {
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<size_t>(w) * h) {
        engine::Log::Error("UIAtlas: sprite \"" + n + "\" has the wrong number of pixels");
        return;
    }
    extra_.push_back({n, w, h, std::move(pixels), border});
    dirty_ = true;
}

namespace {
// Copies a sprite's pixels (top row first) into the atlas (rows bottom-up) with its top-left corner at (x, y).
void blit(std::vector<Color32>& atlas, int atlasWidth, int atlasHeight, int x, int y, const std::vector<Color32>& px,
          int w, int h) {
    for (int row = 0; row < h; ++row) {
        // Flips the rows: in an atlas 64 high, the first row of a sprite at y 10 lands in row 53.
        const int ty = atlasHeight - 1 - (y + row);
        std::copy_n(px.begin() + static_cast<long>(row) * w, w, atlas.begin() + static_cast<long>(ty) * atlasWidth + x);
    }
}
} // namespace

// Builds before the next render rather than at the first lookup, and disconnects on its first call
// so that it runs once. If a lookup has built the atlas by then, dirty_ is false and nothing is
// done. Without a render system the first lookup does the work.
void UIAtlas::OnLoaded() {
    dirty_ = true;
    if (engine::RenderSystem* rs = engine::RenderSystem::instance())
        buildAhead_ = rs->beforeRender.Subscribe([this] {
            buildAhead_.Disconnect();
            if (dirty_) Build();
        });
}

void UIAtlas::Build() {
    // Cleared even if packing fails below, so the error is logged once per change and not on each
    // lookup.
    dirty_ = false;
    // Packed by their sizes alone: the pixels are drawn only when something reads them (the renderer's upload,
    // sprite by sprite into the page), never all held at once, and headless never.
    std::vector<UISpriteRecipe> drawn;
    drawn.reserve(sprites.size());
    for (auto& s : sprites) {
        if (s.name.empty()) {
            engine::Log::Warning("UIAtlas " + assetPath + ": a sprite without a name is skipped");
            continue;
        }
        drawn.push_back(s);
    }
    const size_t count = drawn.size() + extra_.size();
    // One index covers both lists, recipes first: with 3 recipes, index 4 is extra_[1]. The
    // rectangle ids use the same numbering, here and in the texture callback.
    auto sizeOf = [&](size_t i, int& w, int& h) {
        if (i < drawn.size()) {
            SpriteRecipeSize(drawn[i], w, h);
        } else {
            w = extra_[i - drawn.size()].w;
            h = extra_[i - drawn.size()].h;
        }
    };

    std::vector<stbrp_rect> rects(count);
    for (size_t i = 0; i < count; ++i) {
        int w = 0, h = 0;
        sizeOf(i, w, h);
        rects[i].id = static_cast<int>(i);
        // Padding is added once per axis and split by the offset of padding / 2: with padding 2, a
        // sprite 64 wide takes 66 and starts 1 in.
        rects[i].w = w + padding;
        rects[i].h = h + padding;
    }
    auto pack = [&](int w, int h) {
        // As many nodes as the page is wide, which lets stb_rect_pack work without rounding widths
        // up.
        std::vector<stbrp_node> nodes(static_cast<size_t>(w));
        stbrp_context ctx;
        stbrp_init_target(&ctx, w, h, nodes.data(), w);
        for (auto& r : rects)
            r.was_packed = 0;
        return stbrp_pack_rects(&ctx, rects.data(), static_cast<int>(rects.size())) == 1;
    };
    int size = 64;
    bool packed = count == 0;
    // Tries 64, 128 and so on up to 4096. The break comes before the doubling, so size stays at
    // the page that worked.
    for (; size <= 4096 && !packed; size *= 2) {
        packed = pack(size, size);
        if (packed) break;
    }
    if (!packed) {
        engine::Log::Error("UIAtlas " + assetPath + ": sprites do not fit a 4096 texture");
        // The loop has left size at 8192. The rectangles still hold the attempt at 4096, so the
        // sprites that did fit remain usable.
        size = 4096;
    }
    // As tall as the sprites need: the rest of a square page would only take memory, here and in the renderer.
    int height = size;
    if (packed && count > 0) {
        while (height > 8 && pack(size, height / 2))
            height /= 2;
        // Each attempt overwrites the rectangles, and the last one may have failed. If 256 by 128
        // fits and 256 by 64 does not, this restores the layout for 128.
        pack(size, height);
    }
    width_ = std::max(size, 8);
    height_ = std::max(height, 8);
    data_.clear();
    byName_.clear();
    for (auto& r : rects) {
        if (!r.was_packed) continue;
        const size_t i = static_cast<size_t>(r.id);
        UISpriteData d;
        sizeOf(i, d.width, d.height);
        const engine::Vector4 border = i < drawn.size() ? drawn[i].border : extra_[i - drawn.size()].border;
        d.name = i < drawn.size() ? drawn[i].name : extra_[i - drawn.size()].name;
        // Must match the offset used by the blit calls in the texture callback, or lookups would
        // point beside the pixels.
        d.x = r.x + padding / 2;
        d.y = r.y + padding / 2;
        // The border vector runs left, bottom, right, top.
        d.borderLeft = static_cast<int>(border.x);
        d.borderBottom = static_cast<int>(border.y);
        d.borderRight = static_cast<int>(border.z);
        d.borderTop = static_cast<int>(border.w);
        if (byName_.count(d.name)) engine::Log::Warning("UIAtlas " + assetPath + ": sprite \"" + d.name + "\" twice");
        // For a repeated name the later sprite wins the lookup, while both stay in data_ and in
        // the list of names.
        byName_[d.name] = data_.size();
        data_.push_back(std::move(d));
    }
    // A copy, because extra_ is needed again for the next Build. The callback owns all it reads,
    // so later changes to the atlas do not reach a texture already made.
    std::vector<Source> kept(extra_);
    // The rectangles are moved into the callback, so everything that reads them has to come before
    // this.
    texture_ = std::make_shared<engine::Texture2D>(
        width_, height_,
        [drawn = std::move(drawn), kept = std::move(kept), rects = std::move(rects), pad = padding, w = width_,
         h = height_](std::vector<Color32>& pixels) {
            std::fill(pixels.begin(), pixels.end(), Color32::From(Color(1, 1, 1, 0)));
            std::vector<Color32> px;
            for (const stbrp_rect& r : rects) {
                if (!r.was_packed) continue;
                const size_t i = static_cast<size_t>(r.id);
                if (i < drawn.size()) {
                    int sw = 0, sh = 0;
                    px = RenderSpriteRecipe(drawn[i], sw, sh);
                    blit(pixels, w, h, r.x + pad / 2, r.y + pad / 2, px, sw, sh);
                } else {
                    const Source& s = kept[i - drawn.size()];
                    blit(pixels, w, h, r.x + pad / 2, r.y + pad / 2, s.pixels, s.w, s.h);
                }
            }
        });
    texture_->name = assetPath.empty() ? "UIAtlas" : assetPath;
    // Drawn and sent up now rather than in the frame that first draws a sprite of it.
    if (engine::RenderSystem* rs = engine::RenderSystem::instance()) rs->UploadAhead(texture_);
}

// Returns null for an unknown name. The pointer leads into data_, which the next Build clears, so
// it must not be kept across an Add or a reload.
const UISpriteData* UIAtlas::GetSprite(std::string_view n) {
    if (dirty_) Build();
    auto it = byName_.find(std::string(n));
    return it == byName_.end() ? nullptr : &data_[it->second];
}

std::vector<std::string> UIAtlas::GetListOfSprites() {
    if (dirty_) Build();
    std::vector<std::string> out;
    for (auto& d : data_)
        out.push_back(d.name);
    return out;
}

// A rebuild makes a new texture object; a pointer taken earlier keeps showing the old page, whose
// layout may differ.
std::shared_ptr<engine::Texture2D> UIAtlas::texture() {
    if (dirty_) Build();
    return texture_;
}

// Made on the first call and shared by all callers, so a sprite added to it shows up for everyone.
std::shared_ptr<UIAtlas> UIAtlas::Default() {
    static std::shared_ptr<UIAtlas> atlas = [] {
        auto a = std::make_shared<UIAtlas>();
        a->assetPath = "UIAtlas.Default";
        a->name = "Default";
        auto recipe = [](std::string n, float w, float h, UISpriteShape shape) {
            UISpriteRecipe s;
            s.name = std::move(n);
            s.size = {w, h};
            s.shape = shape;
            return s;
        };
        auto white = recipe("White", 8, 8, UISpriteShape::Rect);
        white.border = {3, 3, 3, 3};
        a->Add(white);
        auto panel = recipe("Panel", 64, 64, UISpriteShape::RoundRect);
        panel.radius = 16;
        // Wider than the radius of 16, so the curved corners lie wholly within the borders.
        panel.border = {20, 20, 20, 20};
        a->Add(panel);
        auto outlined = panel;
        outlined.name = "PanelOutline";
        outlined.outline = 4;
        outlined.outlineColor = {0.2f, 0.2f, 0.25f, 1};
        a->Add(outlined);
        auto button = recipe("Button", 64, 64, UISpriteShape::RoundRect);
        button.radius = 18;
        button.gradient = true;
        button.bottomColor = {0.8f, 0.8f, 0.84f, 1};
        button.outline = 2;
        button.outlineColor = {0, 0, 0, 0.45f};
        button.border = {22, 22, 22, 22};
        a->Add(button);
        a->Add(recipe("Circle", 64, 64, UISpriteShape::Circle));
        a->Add(recipe("Ring", 64, 64, UISpriteShape::Ring));
        a->Add(recipe("SoftCircle", 64, 64, UISpriteShape::SoftCircle));
        a->Add(recipe("Check", 48, 48, UISpriteShape::Check));
        a->Add(recipe("Cross", 48, 48, UISpriteShape::Cross));
        a->Add(recipe("Diamond", 48, 48, UISpriteShape::Diamond));
        // The order has to follow the angles below, which turn anticlockwise from an upright
        // triangle: 0 up, 90 left, 180 down, 270 right.
        const char* arrows[] = {"ArrowUp", "ArrowLeft", "ArrowDown", "ArrowRight"};
        for (int i = 0; i < 4; ++i) {
            auto t = recipe(arrows[i], 32, 32, UISpriteShape::Triangle);
            t.angle = 90.0f * i;
            a->Add(t);
        }
        return a;
    }();
    return atlas;
}

} // namespace widgets
