#pragma once
// A widget that draws one sprite of an atlas: simple, 9-slice, tiled or filled (bars, radial timers).

#include "engine/EnumNames.h"
#include "widgets/UIWidget.h"

#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace widgets {

class UIAtlas;
struct UISpriteData;

enum class UISpriteType { Simple, Sliced, Tiled, Filled };
ENGINE_ENUM_NAMES(UISpriteType, {UISpriteType::Simple, "Simple"}, {UISpriteType::Sliced, "Sliced"},
                  {UISpriteType::Tiled, "Tiled"}, {UISpriteType::Filled, "Filled"})
enum class UIFillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };
ENGINE_ENUM_NAMES(UIFillDirection, {UIFillDirection::Horizontal, "Horizontal"}, {UIFillDirection::Vertical, "Vertical"},
                  {UIFillDirection::Radial90, "Radial90"}, {UIFillDirection::Radial180, "Radial180"},
                  {UIFillDirection::Radial360, "Radial360"})

class UISprite : public UIWidget {
public:
    void describe(engine::Fields& f) override;

    // The atlas (null: the toolkit's default atlas).
    std::shared_ptr<UIAtlas> atlas() const;
    void SetAtlas(std::shared_ptr<UIAtlas> a);
    const std::string& spriteName() const { return spriteName_; }
    void SetSpriteName(const std::string& n);
    // The sprite's place on the atlas, or null when the name is not there.
    const UISpriteData* GetAtlasSprite() const;
    bool HasSprite(const std::string& n) const;

    UISpriteType type() const { return type_; }
    void SetType(UISpriteType t);
    UIFillDirection fillDirection() const { return fillDirection_; }
    void SetFillDirection(UIFillDirection d);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float a);
    bool invert() const { return invert_; }
    void SetInvert(bool v);
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v);

    // A material drawn in place of the toolkit's (effects such as a light sweep); its main texture is the atlas.
    std::shared_ptr<engine::Material> glitterMaterial;

    void MakePixelPerfect() override;
    int minWidth() const override;
    int minHeight() const override;
    engine::Texture2D* mainTexture() const override;
    engine::Material* material() const override;

protected:
    void OnFill(UIGeometry& g) override;

private:
    std::shared_ptr<UIAtlas> atlas_;
    std::string spriteName_;
    UISpriteType type_ = UISpriteType::Simple;
    UIFillDirection fillDirection_ = UIFillDirection::Radial360;
    float fillAmount_ = 1;
    bool invert_ = false;
    bool fillCenter_ = true;
    mutable std::string warnedName_;
};

} // namespace widgets
