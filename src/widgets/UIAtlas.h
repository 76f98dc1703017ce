#pragma once
// Sprite atlases made by code: named sprites drawn from simple shape descriptions and packed on one texture.

#include "engine/Assets.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class Fields;
class Texture2D;
struct Color32;
} // namespace engine

namespace widgets {

// Where a sprite sits on its atlas, in atlas pixels (y from the top), with its 9-slice borders.
struct UISpriteData {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    int borderLeft = 0, borderRight = 0, borderTop = 0, borderBottom = 0;
    bool hasBorder() const { return (borderLeft | borderRight | borderTop | borderBottom) != 0; }
};

enum class UISpriteShape { Rect, RoundRect, Circle, Ring, Triangle, Diamond, Check, Cross, Glyph, SoftCircle };
ENGINE_ENUM_NAMES(UISpriteShape, {UISpriteShape::Rect, "Rect"}, {UISpriteShape::RoundRect, "RoundRect"},
                  {UISpriteShape::Circle, "Circle"}, {UISpriteShape::Ring, "Ring"},
                  {UISpriteShape::Triangle, "Triangle"}, {UISpriteShape::Diamond, "Diamond"},
                  {UISpriteShape::Check, "Check"}, {UISpriteShape::Cross, "Cross"}, {UISpriteShape::Glyph, "Glyph"},
                  {UISpriteShape::SoftCircle, "SoftCircle"})

// How one sprite of a generated atlas is drawn (designer data; sizes in pixels).
struct UISpriteRecipe {
    std::string name;
    engine::Vector2 size{32, 32};
    UISpriteShape shape = UISpriteShape::Rect;
    engine::Color color = engine::Color::white();
    bool gradient = false;
    engine::Color bottomColor = engine::Color::white(); // the fill blends from color (top) to this
    float radius = 0;                                   // corner radius of RoundRect
    float outline = 0;                                  // outline width
    engine::Color outlineColor = engine::Color::black();
    float thickness = 0.18f; // stroke of Check and Cross, and Ring width, as a fraction of the size
    float angle = 0;         // Triangle: the direction it points, degrees anticlockwise from up
    engine::Vector4 border;  // 9-slice borders: left, bottom, right, top
    std::string text;        // Glyph: the characters drawn with the default font
    float fontSize = 0;      // Glyph: pixel size (0: 80% of the height)
    void describe(engine::Fields& f);
};

class UIAtlas : public engine::DataAsset {
public:
    UIAtlas() = default;
    // Designer data: {"type": "UIAtlas", "pixelSize": 1, "sprites": [{"name": "Panel", "shape": "RoundRect", ...}]}.
    float pixelSize = 1;
    int padding = 2;
    std::vector<UISpriteRecipe> sprites;
    void describe(engine::Fields& f) override;
    // Built before the next frame draws (and sent up to the renderer in it), rather than on the first sprite
    // look-up: the in-run icons are first looked up mid-run.
    void OnLoaded() override;

    // Adds a sprite drawn from a description, or from pixels (top row first); the atlas is repacked on next use.
    void Add(const UISpriteRecipe& recipe);
    void AddPixels(const std::string& name, int width, int height, std::vector<engine::Color32> topDownPixels,
                   engine::Vector4 border = {});

    const UISpriteData* GetSprite(std::string_view name);
    std::vector<std::string> GetListOfSprites();
    std::shared_ptr<engine::Texture2D> texture();
    int textureWidth() { return texture() ? width_ : 0; }
    int textureHeight() { return texture() ? height_ : 0; }
    // Packs everything now (otherwise done on first use); the texture draws its pixels when they are read.
    void Build();

    // The toolkit's own atlas: White, Panel, PanelOutline, Button, Circle, Ring, SoftCircle, Check, Cross, arrows.
    static std::shared_ptr<UIAtlas> Default();

private:
    struct Source {
        std::string name;
        int w = 0, h = 0;
        std::vector<engine::Color32> pixels; // top row first
        engine::Vector4 border;
    };
    std::vector<Source> extra_;
    std::vector<UISpriteData> data_;
    std::unordered_map<std::string, size_t> byName_;
    std::shared_ptr<engine::Texture2D> texture_;
    int width_ = 0, height_ = 0;
    bool dirty_ = true;
    engine::Subscription buildAhead_;
};

// Draws a sprite description into pixels (top row first), for atlases and tools.
std::vector<engine::Color32> RenderSpriteRecipe(const UISpriteRecipe& recipe, int& width, int& height);
// The size RenderSpriteRecipe draws the sprite at.
void SpriteRecipeSize(const UISpriteRecipe& recipe, int& width, int& height);

} // namespace widgets
