/*
 * Turns a named rectangle of an atlas into quads. The setters store a value and mark the widget
 * only when it really changes; OnFill then looks the sprite up by name and builds geometry for the
 * current type: one quad, nine slices, tiles, or a partial fill. Radial fills cut the rectangle
 * with clipHalfPlane and pass the pieces to emit. Sizes taken from the atlas are multiplied by its
 * pixelSize to get widget units.
 */
#include "widgets/UISprite.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "widgets/UIAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>

ENGINE_REGISTER_COMPONENT_AS(widgets::UISprite, "UISprite");

namespace widgets {

using engine::Color;
using engine::Vector2;
using engine::Vector4;

void UISprite::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f("atlas", atlas_)("spriteName", spriteName_)("spriteType", type_)("fillDirection", fillDirection_);
    f("fillAmount", fillAmount_)("invert", invert_)("fillCenter", fillCenter_)("glitterMaterial", glitterMaterial);
}

std::shared_ptr<UIAtlas> UISprite::atlas() const {
    return atlas_ ? atlas_ : UIAtlas::Default();
}

void UISprite::SetAtlas(std::shared_ptr<UIAtlas> a) {
    // The default atlas is stored as null, which atlas() resolves on each call. Doing this before
    // the comparison makes setting the default on a sprite that already uses it no change.
    if (a == UIAtlas::Default()) a.reset();
    if (a == atlas_) return;
    atlas_ = std::move(a);
    MarkAsChanged();
}

void UISprite::SetSpriteName(const std::string& n) {
    if (n == spriteName_) return;
    spriteName_ = n;
    MarkAsChanged();
}

const UISpriteData* UISprite::GetAtlasSprite() const {
    if (spriteName_.empty()) return nullptr;
    return atlas()->GetSprite(spriteName_);
}

bool UISprite::HasSprite(const std::string& n) const {
    return !n.empty() && atlas()->GetSprite(n) != nullptr;
}

void UISprite::SetType(UISpriteType t) {
    if (t == type_) return;
    type_ = t;
    MarkAsChanged();
}

void UISprite::SetFillDirection(UIFillDirection d) {
    if (d == fillDirection_) return;
    fillDirection_ = d;
    MarkAsChanged();
}

void UISprite::SetFillAmount(float a) {
    // Clamped before the comparison, so 1.5 on a full sprite changes nothing.
    a = engine::Mathf::Clamp01(a);
    if (a == fillAmount_) return;
    fillAmount_ = a;
    MarkAsChanged();
}

void UISprite::SetInvert(bool v) {
    if (v == invert_) return;
    invert_ = v;
    MarkAsChanged();
}

void UISprite::SetFillCenter(bool v) {
    if (v == fillCenter_) return;
    fillCenter_ = v;
    MarkAsChanged();
}

engine::Texture2D* UISprite::mainTexture() const {
    return atlas()->texture().get();
}

engine::Material* UISprite::material() const {
    // The getter also keeps the material on the atlas's texture, so a change of atlas reaches it
    // the next time it is asked for. Without a glitterMaterial the result is null.
    if (glitterMaterial && glitterMaterial->mainTexture() != atlas()->texture())
        glitterMaterial->SetMainTexture(atlas()->texture());
    return glitterMaterial.get();
}

int UISprite::minWidth() const {
    // A sliced sprite should not get narrower than its two side borders: 12 + 12 at pixelSize 0.5
    // gives 12. The other types, and unknown sprites, may go down to 2.
    if (type_ == UISpriteType::Sliced)
        if (const UISpriteData* d = GetAtlasSprite())
            return std::max(2, static_cast<int>((d->borderLeft + d->borderRight) * atlas()->pixelSize));
    return 2;
}

int UISprite::minHeight() const {
    if (type_ == UISpriteType::Sliced)
        if (const UISpriteData* d = GetAtlasSprite())
            return std::max(2, static_cast<int>((d->borderTop + d->borderBottom) * atlas()->pixelSize));
    return 2;
}

void UISprite::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    const UISpriteData* d = GetAtlasSprite();
    if (!d) return;
    // Sliced and tiled sprites with a border are meant to be stretched, so they keep the size the
    // base class gave them. The others take the sprite's size: 101 pixels at pixelSize 0.5 round
    // to 51.
    if (type_ == UISpriteType::Simple || type_ == UISpriteType::Filled || !d->hasBorder()) {
        float ps = atlas()->pixelSize;
        int w = std::max(2, static_cast<int>(std::lround(d->width * ps)));
        int h = std::max(2, static_cast<int>(std::lround(d->height * ps)));
        SetDimensions(w, h);
    }
}

namespace {

// A convex polygon gains at most one corner per cut, so a rectangle cut twice has at most 6 and
// fits easily.
struct Poly {
    std::array<UIVertex, 12> v;
    int n = 0;
};

// Keeps the part of the polygon on the side of the line through o with normal nrm where dot(p - o, nrm) >= 0.
Poly clipHalfPlane(const Poly& in, Vector2 o, Vector2 nrm) {
    // Walks the edges in order, keeping corners on the inner side and adding a point where an edge
    // crosses the line, so the winding is preserved.
    Poly out;
    for (int i = 0; i < in.n; ++i) {
        const UIVertex& a = in.v[i];
        const UIVertex& b = in.v[(i + 1) % in.n];
        float da = Vector2::Dot(a.position - o, nrm), db = Vector2::Dot(b.position - o, nrm);
        if (da >= 0 && out.n < 12) out.v[out.n++] = a;
        if ((da >= 0) != (db >= 0) && out.n < 12) {
            // The signs differ here, so the divisor can't be zero. With da = 3 and db = -1 the
            // crossing lies at t = 0.75 from a to b.
            float t = da / (da - db);
            UIVertex v;
            v.position = a.position + (b.position - a.position) * t;
            v.uv = a.uv + (b.uv - a.uv) * t;
            // Copied, not blended, because OnFill gives the four corners the same colour.
            v.color = a.color;
            out.v[out.n++] = v;
        }
    }
    if (out.n < 3) out.n = 0;
    return out;
}

void emit(UIGeometry& g, const Poly& p, engine::Texture2D* tex) {
    // Fans out from corner 0, two triangles per quad, which needs a convex polygon. Six corners
    // give 0-1-2-3 and 0-3-4-5; with five, the second quad repeats its last corner as 0-3-4-4.
    for (int i = 1; i + 1 < p.n; i += 2)
        g.AddQuad(p.v[0], p.v[i], p.v[i + 1], i + 2 < p.n ? p.v[i + 2] : p.v[i + 1], tex);
}

} // namespace

void UISprite::OnFill(UIGeometry& g) {
    const UISpriteData* d = GetAtlasSprite();
    if (!d) {
        // Warns once for a missing name instead of on each refill; an empty name draws nothing and
        // stays silent.
        if (!spriteName_.empty() && warnedName_ != spriteName_) {
            warnedName_ = spriteName_;
            engine::Log::Warning("UISprite: sprite \"" + spriteName_ + "\" is not in atlas " + atlas()->assetPath,
                                 gameObject());
        }
        return;
    }
    std::shared_ptr<UIAtlas> a = atlas();
    engine::Texture2D* tex = a->texture().get();
    const float W = static_cast<float>(a->textureWidth()), H = static_cast<float>(a->textureHeight());
    const float ps = a->pixelSize;
    // Outer uv corners (textures run bottom-up; atlas rectangles top-down).
    const float u0 = d->x / W, u1 = (d->x + d->width) / W;
    // A sprite 64 high at the top of a texture 1024 high (y = 0) gets v from 960 / 1024 = 0.9375
    // to 1.
    const float v0 = (H - d->y - d->height) / H, v1 = (H - d->y) / H;
    const Vector4 r = drawingDimensions();
    const Color c = drawingColor();

    switch (type_) {
    case UISpriteType::Sliced: {
        if (!d->hasBorder()) {
            g.AddQuad({r.x, r.y}, {r.z, r.w}, {u0, v0}, {u1, v1}, c, tex);
            break;
        }
        float bl = d->borderLeft * ps, br = d->borderRight * ps, bb = d->borderBottom * ps, bt = d->borderTop * ps;
        float w = r.z - r.x, h = r.w - r.y;
        // Borders shrink together when the rectangle is smaller than they are.
        if (bl + br > w && bl + br > 0) {
            // Borders of 20 and 30 in a width of 25 are halved to 10 and 15, which leaves the
            // middle column with no width.
            float k = w / (bl + br);
            bl *= k;
            br *= k;
        }
        if (bb + bt > h && bb + bt > 0) {
            float k = h / (bb + bt);
            bb *= k;
            bt *= k;
        }
        const float xs[4] = {r.x, r.x + bl, r.z - br, r.z};
        const float ys[4] = {r.y, r.y + bb, r.w - bt, r.w};
        // The texture cuts stay at the full borders even when the drawn ones shrink, so the border
        // art is squeezed, not cropped.
        const float us[4] = {u0, (d->x + d->borderLeft) / W, (d->x + d->width - d->borderRight) / W, u1};
        const float vs[4] = {v0, (H - d->y - d->height + d->borderBottom) / H, (H - d->y - d->borderTop) / H, v1};
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi) {
                if (xi == 1 && yi == 1 && !fillCenter_) continue;
                // Skips cells without area, such as those of a missing border or a middle that has
                // been squeezed out.
                if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
                g.AddQuad({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]}, c,
                          tex);
            }
        break;
    }
    case UISpriteType::Tiled: {
        // At least one unit per tile, so the loops always advance.
        float tw = std::max(1.0f, d->width * ps), th = std::max(1.0f, d->height * ps);
        for (float y = r.y; y < r.w - 0.001f; y += th)
            for (float x = r.x; x < r.z - 0.001f; x += tw) {
                float x1 = std::min(x + tw, r.z), y1 = std::min(y + th, r.w);
                // The last tile is cropped, not squeezed: in a width of 100, the second 64-unit
                // tile is 36 wide and shows 0.5625 of the texture.
                float fu = (x1 - x) / tw, fv = (y1 - y) / th;
                g.AddQuad({x, y}, {x1, y1}, {u0, v0}, {u0 + (u1 - u0) * fu, v0 + (v1 - v0) * fv}, c, tex);
                // Stops the whole fill once tiny tiles in a large rectangle have passed this many
                // quads.
                if (g.quadCount() > 4096) return;
            }
        break;
    }
    case UISpriteType::Filled: {
        if (fillAmount_ <= 0.0001f) break;
        if (fillDirection_ == UIFillDirection::Horizontal || fillDirection_ == UIFillDirection::Vertical) {
            float x0 = r.x, x1 = r.z, y0 = r.y, y1 = r.w, a0 = u0, a1 = u1, b0 = v0, b1 = v1;
            if (fillDirection_ == UIFillDirection::Horizontal) {
                // Position and texture are cut by the same share, so the image is revealed, not
                // squeezed. At 0.25, a width of 200 shows its left 50 units, or its right 50 when
                // inverted.
                float cut = (x1 - x0) * fillAmount_, ucut = (u1 - u0) * fillAmount_;
                if (invert_) {
                    x0 = x1 - cut;
                    a0 = u1 - ucut;
                } else {
                    x1 = x0 + cut;
                    a1 = u0 + ucut;
                }
            } else {
                float cut = (y1 - y0) * fillAmount_, vcut = (v1 - v0) * fillAmount_;
                if (invert_) {
                    y0 = y1 - cut;
                    b0 = v1 - vcut;
                } else {
                    y1 = y0 + cut;
                    b1 = v0 + vcut;
                }
            }
            g.AddQuad({x0, y0}, {x1, y1}, {a0, b0}, {a1, b1}, c, tex);
            break;
        }
        // Radial fills: the rectangle cut to a wedge swept clockwise (anticlockwise when inverted).
        Vector2 origin;
        float start, sweep; // degrees clockwise from up
        if (fillDirection_ == UIFillDirection::Radial90) {
            origin = {r.x, r.y};
            start = 0;
            sweep = 90;
        } else if (fillDirection_ == UIFillDirection::Radial180) {
            origin = {(r.x + r.z) * 0.5f, r.y};
            start = -90;
            sweep = 180;
        } else {
            origin = {(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f};
            start = 0;
            sweep = 360;
        }
        float amount = sweep * fillAmount_;
        // Inverting keeps the end of the sweep fixed instead of its start: a quarter of a full
        // circle covers 0 to 90 degrees normally and 270 to 360 inverted.
        float from = invert_ ? start + sweep - amount : start, to = from + amount;
        Poly rect;
        rect.n = 4;
        rect.v[0] = {{r.x, r.y}, {u0, v0}, c};
        rect.v[1] = {{r.x, r.w}, {u0, v1}, c};
        rect.v[2] = {{r.z, r.w}, {u1, v1}, c};
        rect.v[3] = {{r.z, r.y}, {u1, v0}, c};
        auto dir = [](float deg) {
            float a = deg * engine::Mathf::Deg2Rad;
            return Vector2{std::sin(a), std::cos(a)};
        };
        // Two half-planes can only cut out a wedge of less than half a turn, so the sweep goes in
        // quarters: 144 degrees becomes 0 to 90 and 90 to 144.
        for (float a = from; a < to - 0.001f; a += 90.0f) {
            float b = std::min(a + 90.0f, to);
            Vector2 da = dir(a), db = dir(b);
            // The wedge between da and db (at most a quarter turn): clockwise of da and anticlockwise of db.
            Poly p = clipHalfPlane(rect, origin, Vector2{da.y, -da.x});
            // For the quarter from up (0, 1) to right (1, 0), the normals are (1, 0) and (0, 1),
            // which leaves what lies right of and above the origin.
            p = clipHalfPlane(p, origin, Vector2{-db.y, db.x});
            emit(g, p, tex);
        }
        break;
    }
    default:
        g.AddQuad({r.x, r.y}, {r.z, r.w}, {u0, v0}, {u1, v1}, c, tex);
        break;
    }
}

} // namespace widgets
