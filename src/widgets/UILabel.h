#pragma once
// A widget that prints text with a TrueType font: size, colour, outline or shadow, alignment, overflow modes,
// line limits, spacing, and colour markup that is off unless asked for.

#include "engine/EnumNames.h"
#include "widgets/UIText.h"
#include "widgets/UIWidget.h"

#include <memory>
#include <string>

namespace widgets {

class UIFont;

enum class UILabelOverflow { ShrinkContent, ClampContent, ResizeFreely, ResizeHeight };
ENGINE_ENUM_NAMES(UILabelOverflow, {UILabelOverflow::ShrinkContent, "ShrinkContent"},
                  {UILabelOverflow::ClampContent, "ClampContent"}, {UILabelOverflow::ResizeFreely, "ResizeFreely"},
                  {UILabelOverflow::ResizeHeight, "ResizeHeight"})
enum class UILabelEffect { None, Shadow, Outline, Outline8 };
ENGINE_ENUM_NAMES(UILabelEffect, {UILabelEffect::None, "None"}, {UILabelEffect::Shadow, "Shadow"},
                  {UILabelEffect::Outline, "Outline"}, {UILabelEffect::Outline8, "Outline8"})

class UILabel : public UIWidget {
public:
    void describe(engine::Fields& f) override;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    // Room for texts of up to that many bytes, so that setting and printing one later reaches no heap.
    void ReserveText(size_t bytes);
    // The font by name ("" is the default font; see UIFont::Get).
    const std::string& fontName() const { return fontName_; }
    void SetFont(const std::string& name);
    std::shared_ptr<UIFont> font() const;

    int fontSize() const { return fontSize_; }
    void SetFontSize(int s);
    // The size the text is printed at (smaller than fontSize when ShrinkContent had to shrink it).
    int finalFontSize();
    UITextAlignment alignment() const { return alignment_; }
    void SetAlignment(UITextAlignment a);
    UILabelOverflow overflowMethod() const { return overflow_; }
    void SetOverflowMethod(UILabelOverflow o);
    int maxLineCount() const { return maxLineCount_; }
    void SetMaxLineCount(int n);
    bool multiLine() const { return multiLine_; }
    void SetMultiLine(bool m);
    float spacingX() const { return spacingX_; }
    float spacingY() const { return spacingY_; }
    void SetSpacing(float x, float y);
    // Colour markup ("[FF0000]red[-]"); off by default so that outside text prints exactly as given.
    bool supportEncoding() const { return encoding_; }
    void SetSupportEncoding(bool on);

    UILabelEffect effectStyle() const { return effect_; }
    void SetEffectStyle(UILabelEffect e);
    const engine::Color& effectColor() const { return effectColor_; }
    void SetEffectColor(const engine::Color& c);
    // Offset of the shadow and width of the outline, in screen pixels.
    engine::Vector2 effectDistance() const { return effectDistance_; }
    void SetEffectDistance(engine::Vector2 d);

    // The size of the printed text in local units, and the text that fitted (without markup).
    engine::Vector2 printedSize();
    const std::string& processedText();
    int lineCount();
    // Whether all the text fitted the rectangle and the line limit.
    bool fits();

    // Fits the rectangle to the text (ResizeFreely and ResizeHeight do so on their own).
    void MakePixelPerfect() override;
    void AssumeNaturalSize();
    void SetDimensions(int w, int h) override;
    bool pixelSnap() const override { return true; }
    engine::Texture2D* mainTexture() const override;

protected:
    void OnFill(UIGeometry& g) override;

    void OnEnable() override;

private:
    friend class WidgetSystem;
    void markLayout() {
        layoutDirty_ = true;
        MarkAsChanged();
        queueLayout();
    }
    // Sizes that follow the text change when the label is laid out (by the draw list, or by the widget system
    // where no list is drawn).
    void queueLayout();
    bool layoutPending() const { return layoutDirty_ || layoutWidth_ != width_ || layoutHeight_ != height_; }
    void ensureLayout();

    std::string text_;
    std::string fontName_;
    int fontSize_ = 16;
    UITextAlignment alignment_ = UITextAlignment::Automatic;
    UILabelOverflow overflow_ = UILabelOverflow::ShrinkContent;
    int maxLineCount_ = 0;
    bool multiLine_ = true;
    float spacingX_ = 0, spacingY_ = 0;
    bool encoding_ = false;
    UILabelEffect effect_ = UILabelEffect::None;
    engine::Color effectColor_ = engine::Color::black();
    engine::Vector2 effectDistance_{1, 1};

    bool layoutDirty_ = true;
    bool layoutQueued_ = false;
    UIPrintedText printed_;
    std::shared_ptr<UIFont> font_;
    int layoutWidth_ = -1, layoutHeight_ = -1;
};

} // namespace widgets
