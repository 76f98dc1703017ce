/*
 * Lays text out into glyphs and turns the glyphs into textured quads. Setters that alter the
 * layout store their value and call markLayout; printing waits for ensureLayout, which OnFill and
 * the size and text queries call first. The result stays in printed_ until a setting or the
 * rectangle's size changes. In the two resize modes the layout also writes the widget's own size.
 * Effect settings only touch the quads, so they skip the layout.
 */
#include "widgets/UILabel.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/render/Texture2D.h"
#include "widgets/UIFont.h"
#include "widgets/WidgetSystem.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT_AS(widgets::UILabel, "UILabel");

namespace widgets {

using engine::Color;
using engine::Vector2;

void UILabel::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f("text", text_)("font", fontName_)("fontSize", fontSize_)("alignment", alignment_)("overflowMethod", overflow_);
    f("maxLineCount", maxLineCount_)("multiLine", multiLine_)("spacingX", spacingX_)("spacingY", spacingY_);
    f("supportEncoding", encoding_)("effectStyle", effect_)("effectColor", effectColor_);
    f("effectDistance", effectDistance_);
    if (f.reading()) markLayout();
}

void UILabel::OnEnable() {
    UIWidget::OnEnable();
    // queueLayout drops its request when there is no WidgetSystem, so a label still waiting for a
    // layout asks again here.
    if (layoutPending()) queueLayout();
}

void UILabel::queueLayout() {
    // Only these two modes derive the widget's size from its text, so they need a layout even if
    // nothing draws or queries the label. The other modes wait for ensureLayout.
    if (layoutQueued_ || (overflow_ != UILabelOverflow::ResizeFreely && overflow_ != UILabelOverflow::ResizeHeight))
        return;
    if (WidgetSystem* ws = WidgetSystem::Instance()) ws->QueueLayout(this);
}

void UILabel::SetText(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    markLayout();
}

void UILabel::ReserveText(size_t bytes) {
    text_.reserve(bytes);
    printed_.glyphs.reserve(bytes);
    printed_.lines.reserve(4);
    printed_.text.reserve(bytes);
    UIText::ReserveScratch(bytes);
}

void UILabel::SetFont(const std::string& name) {
    if (name == fontName_) return;
    fontName_ = name;
    font_.reset();
    markLayout();
}

std::shared_ptr<UIFont> UILabel::font() const {
    return font_ ? font_ : UIFont::Get(fontName_);
}

void UILabel::SetFontSize(int s) {
    s = std::clamp(s, 1, 256);
    if (s == fontSize_) return;
    fontSize_ = s;
    markLayout();
}

int UILabel::finalFontSize() {
    ensureLayout();
    return static_cast<int>(printed_.fontSize);
}

void UILabel::SetAlignment(UITextAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    markLayout();
}

void UILabel::SetOverflowMethod(UILabelOverflow o) {
    if (o == overflow_) return;
    overflow_ = o;
    markLayout();
}

void UILabel::SetMaxLineCount(int n) {
    n = std::max(n, 0);
    if (n == maxLineCount_) return;
    maxLineCount_ = n;
    markLayout();
}

void UILabel::SetMultiLine(bool m) {
    if (m == multiLine_) return;
    multiLine_ = m;
    markLayout();
}

void UILabel::SetSpacing(float x, float y) {
    if (x == spacingX_ && y == spacingY_) return;
    spacingX_ = x;
    spacingY_ = y;
    markLayout();
}

void UILabel::SetSupportEncoding(bool on) {
    if (on == encoding_) return;
    encoding_ = on;
    markLayout();
}

void UILabel::SetEffectStyle(UILabelEffect e) {
    if (e == effect_) return;
    effect_ = e;
    MarkAsChanged();
}

void UILabel::SetEffectColor(const Color& c) {
    if (c == effectColor_) return;
    effectColor_ = c;
    MarkAsChanged();
}

void UILabel::SetEffectDistance(Vector2 d) {
    if (d == effectDistance_) return;
    effectDistance_ = d;
    MarkAsChanged();
}

void UILabel::SetDimensions(int w, int h) {
    int ow = width_, oh = height_;
    UIWidget::SetDimensions(w, h);
    // Compares what the base class stored, not what was asked for, so a call that ends in the same
    // rectangle causes no new layout.
    if (ow != width_ || oh != height_) markLayout();
}

Vector2 UILabel::printedSize() {
    ensureLayout();
    return printed_.size;
}

const std::string& UILabel::processedText() {
    ensureLayout();
    return printed_.text;
}

int UILabel::lineCount() {
    ensureLayout();
    return static_cast<int>(printed_.lines.size());
}

bool UILabel::fits() {
    ensureLayout();
    return printed_.fits;
}

void UILabel::ensureLayout() {
    // The size is compared as well as the flag, so a width_ or height_ changed without
    // SetDimensions still leads to a new layout.
    if (!layoutDirty_ && layoutWidth_ == width_ && layoutHeight_ == height_) return;
    if (!font_) font_ = UIFont::Get(fontName_);
    UITextSettings s;
    s.font = font_.get();
    s.fontSize = static_cast<float>(fontSize_);
    s.spacingX = spacingX_;
    s.spacingY = spacingY_;
    s.multiLine = multiLine_;
    s.encoding = encoding_;
    s.maxLines = maxLineCount_;
    s.alignment = alignment_;
    // Automatic follows the pivot: x 0 gives Left, 0.5 Center and 1 Right.
    if (alignment_ == UITextAlignment::Automatic) {
        float px = pivotOffset().x;
        s.alignment =
            px < 0.25f ? UITextAlignment::Left : (px > 0.75f ? UITextAlignment::Right : UITextAlignment::Center);
    }
    switch (overflow_) {
    case UILabelOverflow::ResizeFreely:
        UIText::Print(text_, s, printed_);
        // The 0.001 keeps rounding noise from adding a unit: 120.0004 becomes 120, while 120.2
        // becomes 121. The fields are written directly because SetDimensions would mark the layout
        // again from inside it.
        width_ = std::max(minWidth(), static_cast<int>(std::ceil(printed_.size.x - 0.001f)));
        height_ = std::max(minHeight(), static_cast<int>(std::ceil(printed_.size.y - 0.001f)));
        break;
    case UILabelOverflow::ResizeHeight:
        s.maxWidth = static_cast<float>(width_);
        s.alignWidth = s.maxWidth;
        UIText::Print(text_, s, printed_);
        height_ = std::max(minHeight(), static_cast<int>(std::ceil(printed_.size.y - 0.001f)));
        break;
    case UILabelOverflow::ClampContent:
        s.maxWidth = static_cast<float>(width_);
        s.maxHeight = static_cast<float>(height_);
        s.alignWidth = s.maxWidth;
        UIText::Print(text_, s, printed_);
        break;
    case UILabelOverflow::ShrinkContent:
        // A single line gets no width limit in the settings; the loop checks its measured width
        // instead.
        s.maxWidth = multiLine_ ? static_cast<float>(width_) : 0.0f;
        s.maxHeight = static_cast<float>(height_);
        s.alignWidth = static_cast<float>(width_);
        // Tries whole sizes downwards and stops at the first that fits. If none does, printed_
        // keeps the result for size 1. Each try prints the whole text again.
        for (int size = fontSize_; size >= 1; --size) {
            s.fontSize = static_cast<float>(size);
            UIText::Print(text_, s, printed_);
            if (printed_.fits && printed_.size.x <= width_ + 0.01f) break;
        }
        break;
    }
    // Recorded after the switch, since the resize modes have just changed the size; older values
    // would make the next call lay out again.
    layoutWidth_ = width_;
    layoutHeight_ = height_;
    layoutDirty_ = false;
}

void UILabel::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    ensureLayout();
    if (overflow_ == UILabelOverflow::ResizeFreely || overflow_ == UILabelOverflow::ResizeHeight) return;
    AssumeNaturalSize();
}

// Measures at the full fontSize_ with no width, height or line limit, into a result of its own
// that leaves printed_ alone. SetDimensions then marks the layout if the size changed.
void UILabel::AssumeNaturalSize() {
    UITextSettings s;
    auto f = font();
    s.font = f.get();
    s.fontSize = static_cast<float>(fontSize_);
    s.spacingX = spacingX_;
    s.spacingY = spacingY_;
    s.encoding = encoding_;
    s.multiLine = multiLine_;
    Vector2 size = UIText::Print(text_, s).size;
    SetDimensions(static_cast<int>(std::ceil(size.x)), static_cast<int>(std::ceil(size.y)));
}

engine::Texture2D* UILabel::mainTexture() const {
    auto f = font();
    return f && !f->pages().empty() ? f->pages().front().get() : nullptr;
}

void UILabel::OnFill(UIGeometry& g) {
    ensureLayout();
    UIFont* f = font_.get();
    if (!f || !f->valid() || printed_.glyphs.empty()) return;
    const float fs = printed_.fontSize;
    // The raster size is a whole number of pixels. Font size 15 at density 1.5 gives 22.5, rounded
    // to 23, so dens is 23 / 15 (about 1.53) and glyph metrics must be divided by that, not by
    // 1.5.
    const int px = std::max(1, static_cast<int>(std::lround(fs * pixelDensity())));
    const float dens = px / fs; // pixels per unit at the raster size actually used
    const engine::Vector4 r = localRect();
    const float pv = pivotOffset().y;
    // The pivot decides where spare height goes. In a rectangle 100 high with text 40 high, pivot
    // y 0.5 starts the text 30 below the top edge, 1 starts it at the top, and 0 rests it on the
    // bottom.
    const float top = r.w - (r.w - r.y - printed_.size.y) * (1 - pv);
    const float ascent = f->Ascent(fs);

    struct Q {
        Vector2 min, max, uv0, uv1;
        Color main, effect;
        engine::Texture2D* tex;
    };
    // Kept between fills: a label that changes every frame fills without allocating.
    static std::vector<Q> quads;
    // All labels share this list, so it is emptied first, and fills must not nest or run on two
    // threads at once.
    quads.clear();
    for (const UIPrintedLine& line : printed_.lines) {
        for (int i = line.first; i < line.first + line.count; ++i) {
            const UIPrintedGlyph& pg = printed_.glyphs[static_cast<size_t>(i)];
            const UIGlyph* gl = f->GetGlyph(pg.ch, px);
            if (!gl || !gl->page) continue;
            float baseline = top - pg.line * (fs + spacingY_) - ascent;
            float x0 = r.x + line.offset + pg.x + gl->xOffset / dens;
            float y1 = baseline + gl->top / dens;
            Q q;
            q.min = {x0, y1 - gl->height / dens};
            q.max = {x0 + gl->width / dens, y1};
            q.uv0 = gl->uv0;
            q.uv1 = gl->uv1;
            q.main = color_ * pg.color;
            q.effect = effectColor_;
            q.effect.a *= color_.a * pg.color.a;
            q.tex = gl->page;
            quads.push_back(q);
        }
    }
    if (effect_ != UILabelEffect::None) {
        Vector2 d = effectDistance_ / dens;
        const Vector2 all[8] = {{d.x, -d.y}, {-d.x, d.y}, {d.x, d.y}, {-d.x, -d.y},
                                {0, d.y},    {0, -d.y},   {d.x, 0},   {-d.x, 0}};
        // Takes the first entries of the table: one offset for a shadow, the four diagonals for
        // Outline, the four sides as well for Outline8. These copies are added before the text so
        // that it lies over them.
        const size_t count = effect_ == UILabelEffect::Shadow ? 1 : (effect_ == UILabelEffect::Outline8 ? 8 : 4);
        for (size_t k = 0; k < count; ++k)
            for (auto& q : quads)
                g.AddQuad(q.min + all[k], q.max + all[k], q.uv0, q.uv1, q.effect, q.tex);
    }
    for (auto& q : quads)
        g.AddQuad(q.min, q.max, q.uv0, q.uv1, q.main, q.tex);
}

} // namespace widgets
