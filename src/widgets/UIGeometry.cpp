/*
 * Builds widget quads and cuts them to rectangles. Crop and ClipQuad both copy a quad into a Poly,
 * run it through clipAxis once per edge, and let emitFan turn what is left back into quads. Crop
 * replaces a whole geometry and keeps its textures in step with the new quads. ClipQuad takes one
 * quad against several rectangles, fades its corners by softFactor where edges are soft, and
 * reports how many quads it appended.
 */
#include "widgets/UIGeometry.h"

#include <algorithm>
#include <array>

namespace widgets {

using engine::Color;
using engine::Vector2;

// Corner i of quad q is verts[q * 4 + i], so four vertices and one texture must go in together;
// Crop relies on that pairing.
void UIGeometry::AddQuad(Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1, const Color& c, engine::Texture2D* tex) {
    verts.push_back({{min.x, min.y}, {uv0.x, uv0.y}, c});
    verts.push_back({{min.x, max.y}, {uv0.x, uv1.y}, c});
    verts.push_back({{max.x, max.y}, {uv1.x, uv1.y}, c});
    verts.push_back({{max.x, min.y}, {uv1.x, uv0.y}, c});
    textures.push_back(tex);
}

void UIGeometry::AddQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d,
                         engine::Texture2D* tex) {
    verts.push_back(a);
    verts.push_back(b);
    verts.push_back(c);
    verts.push_back(d);
    textures.push_back(tex);
}

void UIGeometry::Translate(Vector2 d) {
    for (auto& v : verts)
        v.position += d;
}

namespace {

// Position, uv and colour move by the same t, so a cut edge keeps its texture and tint exactly
// where they were.
UIVertex lerpVertex(const UIVertex& a, const UIVertex& b, float t) {
    UIVertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = a.color + (b.color - a.color) * t;
    return v;
}

// A convex polygon of a few corners.
struct Poly {
    std::array<UIVertex, 16> v;
    // Only the first n entries of v count; the rest may be left over from an earlier cut, as
    // clipAxis resets n and not the array.
    int n = 0;
};

// Keeps the part of the polygon where sign * (coord - at) >= 0 on the given axis.
void clipAxis(const Poly& in, Poly& out, int axis, float at, float sign) {
    // Walks the edges in order, keeping corners on the inner side and adding a point wherever an
    // edge crosses the line. The output is written while the input is read, so in and out must be
    // different objects. A convex polygon gains at most one corner per cut: it loses at least one
    // and gets two crossings.
    out.n = 0;
    if (in.n == 0) return;
    auto side = [&](const UIVertex& p) { return sign * ((axis == 0 ? p.position.x : p.position.y) - at); };
    for (int i = 0; i < in.n; ++i) {
        const UIVertex& a = in.v[i];
        const UIVertex& b = in.v[(i + 1) % in.n];
        float da = side(a), db = side(b);
        if (da >= 0 && out.n < 16) out.v[out.n++] = a;
        // The two distances lie on different sides here, so da - db cannot be zero. With da = 3
        // and db = -1 the new corner sits at t = 0.75 from a to b.
        if ((da >= 0) != (db >= 0) && out.n < 16) out.v[out.n++] = lerpVertex(a, b, da / (da - db));
    }
    if (out.n < 3) out.n = 0;
}

void emitFan(const Poly& p, std::vector<UIVertex>& out, int& count) {
    // A convex polygon as a fan of quads sharing corner 0; an odd remainder repeats its last corner.
    for (int i = 1; i + 1 < p.n; i += 2) {
        // Four corners give one quad 0,1,2,3; five give 0,1,2,3 and 0,3,4,4; a triangle gives
        // 0,1,2,2. count is added to, not reset, so ClipQuad can sum over several pieces.
        out.push_back(p.v[0]);
        out.push_back(p.v[i]);
        out.push_back(p.v[i + 1]);
        out.push_back(i + 2 < p.n ? p.v[i + 2] : p.v[i + 1]);
        ++count;
    }
}

// Alpha factor at a point: 0 on or beyond a soft edge, rising to 1 at the inner end of its band.
// With xMin = 100 and softX = 20, x = 105 gives 0.25. Within one rectangle the smallest factor
// wins; an axis without softness has no say.
float softFactor(Vector2 p, const UIClipRect& c) {
    float f = 1.0f;
    if (c.softX > 0) {
        f = std::min(f, std::clamp((p.x - c.xMin) / c.softX, 0.0f, 1.0f));
        f = std::min(f, std::clamp((c.xMax - p.x) / c.softX, 0.0f, 1.0f));
    }
    if (c.softY > 0) {
        f = std::min(f, std::clamp((p.y - c.yMin) / c.softY, 0.0f, 1.0f));
        f = std::min(f, std::clamp((c.yMax - p.y) / c.softY, 0.0f, 1.0f));
    }
    return f;
}

} // namespace

void UIGeometry::Crop(Vector2 min, Vector2 max) {
    std::vector<UIVertex> out;
    std::vector<engine::Texture2D*> tex;
    out.reserve(verts.size());
    for (size_t q = 0; q < textures.size(); ++q) {
        Poly a, b;
        a.n = 4;
        for (int i = 0; i < 4; ++i)
            a.v[i] = verts[q * 4 + i];
        // The polygon swaps between a and b on each cut, and after four cuts the result is back in
        // a.
        clipAxis(a, b, 0, min.x, 1);
        clipAxis(b, a, 0, max.x, -1);
        clipAxis(a, b, 1, min.y, 1);
        clipAxis(b, a, 1, max.y, -1);
        // One source quad may become several or none, so its texture is repeated once per quad
        // emitted.
        int n = 0;
        emitFan(a, out, n);
        for (int i = 0; i < n; ++i)
            tex.push_back(textures[q]);
    }
    verts = std::move(out);
    textures = std::move(tex);
}

// An inactive rectangle sets no limit, so the other one is returned whole. Rectangles that do not
// overlap give a minimum above the maximum, which ClipQuad cuts to nothing. Each axis takes the
// larger soft width.
UIClipRect UIClipRect::Intersect(const UIClipRect& a, const UIClipRect& b) {
    if (!a.active) return b;
    if (!b.active) return a;
    UIClipRect r;
    r.active = true;
    r.xMin = std::max(a.xMin, b.xMin);
    r.yMin = std::max(a.yMin, b.yMin);
    r.xMax = std::min(a.xMax, b.xMax);
    r.yMax = std::min(a.yMax, b.yMax);
    r.softX = std::max(a.softX, b.softX);
    r.softY = std::max(a.softY, b.softY);
    return r;
}

int ClipQuad(const UIVertex* quad, const UIClipRect* clips, int clipCount, std::vector<UIVertex>& out) {
    float x0 = quad[0].position.x, x1 = x0, y0 = quad[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, quad[i].position.x);
        x1 = std::max(x1, quad[i].position.x);
        y0 = std::min(y0, quad[i].position.y);
        y1 = std::max(y1, quad[i].position.y);
    }
    // Fast paths: wholly outside a hard edge, or wholly inside every soft band.
    bool inside = true;
    bool anySoft = false;
    for (int c = 0; c < clipCount; ++c) {
        const UIClipRect& r = clips[c];
        if (!r.active) continue;
        // Tested on the quad's bounding box; merely touching an edge counts as outside.
        if (x1 <= r.xMin || x0 >= r.xMax || y1 <= r.yMin || y0 >= r.yMax) return 0;
        if (x0 < r.xMin + r.softX || x1 > r.xMax - r.softX || y0 < r.yMin + r.softY || y1 > r.yMax - r.softY)
            inside = false;
        anySoft |= r.softX > 0 || r.softY > 0;
    }
    if (inside) {
        out.insert(out.end(), quad, quad + 4);
        return 1;
    }
    Poly p, t;
    p.n = 4;
    for (int i = 0; i < 4; ++i)
        p.v[i] = quad[i];
    for (int c = 0; c < clipCount; ++c) {
        const UIClipRect& r = clips[c];
        if (!r.active) continue;
        // Every rectangle cuts the result of the one before, in pairs of cuts that end in p again.
        clipAxis(p, t, 0, r.xMin, 1);
        clipAxis(t, p, 0, r.xMax, -1);
        clipAxis(p, t, 1, r.yMin, 1);
        clipAxis(t, p, 1, r.yMax, -1);
    }
    if (p.n == 0) return 0;
    int count = 0;
    if (!anySoft) {
        emitFan(p, out, count);
        return count;
    }
    // Split at every inner soft line so that the fade is linear within each piece, then fade the corners.
    // (The piece lists are kept between calls: the toolkit runs on the main thread only.)
    static std::vector<Poly> pieces, next;
    pieces.clear();
    pieces.push_back(p);
    for (int c = 0; c < clipCount; ++c) {
        const UIClipRect& r = clips[c];
        if (!r.active) continue;
        // Each entry holds axis, coordinate and soft width. Alpha is only set at corners: a quad
        // from 0 to 100 with a soft width of 10 would get alpha 0 at both ends and vanish. Cutting
        // at 10 and 90 adds corners that keep full alpha.
        const float lines[4][3] = {{0, r.xMin + r.softX, r.softX},
                                   {0, r.xMax - r.softX, r.softX},
                                   {1, r.yMin + r.softY, r.softY},
                                   {1, r.yMax - r.softY, r.softY}};
        for (auto& l : lines) {
            if (l[2] <= 0) continue;
            // After the swap below, next holds the previous line's pieces, which must not be
            // carried over.
            next.clear();
            for (auto& piece : pieces) {
                Poly a, b;
                clipAxis(piece, a, static_cast<int>(l[0]), l[1], 1);
                clipAxis(piece, b, static_cast<int>(l[0]), l[1], -1);
                if (a.n) next.push_back(a);
                if (b.n) next.push_back(b);
            }
            pieces.swap(next);
        }
    }
    for (auto& piece : pieces) {
        for (int i = 0; i < piece.n; ++i) {
            // Nested rectangles multiply their fades, so a corner halfway through two soft bands
            // ends at a quarter of its alpha.
            float f = 1.0f;
            for (int c = 0; c < clipCount; ++c)
                if (clips[c].active) f *= softFactor(piece.v[i].position, clips[c]);
            piece.v[i].color.a *= f;
        }
        emitFan(piece, out, count);
    }
    return count;
}

} // namespace widgets
