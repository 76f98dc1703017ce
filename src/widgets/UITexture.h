#pragma once
// A widget that draws a whole texture (or a part of it), optionally with its own material.

#include "widgets/UIWidget.h"

#include <memory>

namespace engine {
class Material;
class Texture2D;
} // namespace engine

namespace widgets {

class UITexture : public UIWidget {
public:
    void describe(engine::Fields& f) override;

    // The texture; without one, the material's main texture, else plain white.
    std::shared_ptr<engine::Texture2D> texture() const;
    void SetMainTexture(std::shared_ptr<engine::Texture2D> t);
    std::shared_ptr<engine::Material> sharedMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<engine::Material> m);
    // The part of the texture shown, in uv units (x, y, width, height).
    engine::Rect uvRect() const { return uvRect_; }
    void SetUVRect(engine::Rect r);

    void MakePixelPerfect() override;
    engine::Texture2D* mainTexture() const override;
    engine::Material* material() const override { return material_.get(); }

protected:
    void OnFill(UIGeometry& g) override;

private:
    std::shared_ptr<engine::Texture2D> texture_;
    std::shared_ptr<engine::Material> material_;
    engine::Rect uvRect_{0, 0, 1, 1};
};

} // namespace widgets
