/*
 * Draws one quad that shows a texture, or a uv window of one. The widget's own texture wins over
 * its material's, and a setter that changes something marks the geometry dirty, so OnFill runs
 * when the geometry is next asked for.
 */
#include "widgets/UITexture.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/render/AssetCodecs.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UITexture, "UITexture");

namespace widgets {

void UITexture::describe(engine::Fields& f) {
    UIWidget::describe(f);
    f("mainTexture", texture_)("material", material_)("uvRect", uvRect_);
}

std::shared_ptr<engine::Texture2D> UITexture::texture() const {
    if (texture_) return texture_;
    if (material_) return material_->mainTexture();
    return nullptr;
}

void UITexture::SetMainTexture(std::shared_ptr<engine::Texture2D> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    MarkAsChanged();
}

void UITexture::SetMaterial(std::shared_ptr<engine::Material> m) {
    if (m == material_) return;
    material_ = std::move(m);
    MarkAsChanged();
}

void UITexture::SetUVRect(engine::Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    MarkAsChanged();
}

engine::Texture2D* UITexture::mainTexture() const {
    if (texture_) return texture_.get();
    if (material_) return material_->mainTexture().get();
    return nullptr;
}

void UITexture::MakePixelPerfect() {
    UIWidget::MakePixelPerfect();
    // Pixel size times the uv window, truncated: 256 x 128 pixels with a uvRect 0.5 wide and 1
    // high gives 128 x 128. Without a texture only the position is snapped.
    if (engine::Texture2D* t = mainTexture())
        SetDimensions(static_cast<int>(t->width() * uvRect_.width), static_cast<int>(t->height() * uvRect_.height));
}

void UITexture::OnFill(UIGeometry& g) {
    engine::Vector4 r = drawingDimensions();
    // The full uv window is spread over the narrowed rectangle, so a smaller draw region scales
    // the picture.
    g.AddQuad({r.x, r.y}, {r.z, r.w}, {uvRect_.x, uvRect_.y}, {uvRect_.x + uvRect_.width, uvRect_.y + uvRect_.height},
              drawingColor(), mainTexture());
}

} // namespace widgets
