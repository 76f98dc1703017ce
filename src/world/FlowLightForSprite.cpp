/*
 * Turns the sprite's pixel rectangle into fractions of its atlas texture and writes them to the
 * glitter material, once, in Start. A missing sprite or glitter material ends it silently, while a
 * missing atlas entry or texture logs a warning and leaves the material untouched. A sprite
 * swapped in later is not measured again.
 */
#include "world/FlowLightForSprite.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "foundation/Shaders.h"
#include "widgets/UIAtlas.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(FlowLightForSprite);

void FlowLightForSprite::Start() {
    auto* sprite = GetComponent<widgets::UISprite>();
    if (!sprite || !sprite->glitterMaterial) return;
    const std::shared_ptr<widgets::UIAtlas> atlas = sprite->atlas();
    const widgets::UISpriteData* data = sprite->GetAtlasSprite();
    std::shared_ptr<engine::Texture2D> texture = atlas ? atlas->texture() : nullptr;
    // The size checks also protect the divisions below from a zero width or height.
    if (!data || !texture || texture->width() <= 0 || texture->height() <= 0) {
        engine::Log::Warning("The sprite of a light sweep is not on its atlas.", gameObject());
        return;
    }
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    const Shaders& ids = Shaders::Instance();
    engine::Material& m = *sprite->glitterMaterial;
    // A sprite 128 wide on an atlas 1024 wide gives 0.125.
    m.SetFloat(ids.WidthRate, static_cast<float>(data->width) / w);
    m.SetFloat(ids.HeightRate, static_cast<float>(data->height) / h);
    m.SetFloat(ids.OffsetXRate, static_cast<float>(data->x) / w);
    // The atlas rows run from the top; the material measures from the bottom.
    m.SetFloat(ids.OffsetYRate, (h - static_cast<float>(data->y) - static_cast<float>(data->height)) / h);
    m.SetTexture(ids.MainTex, texture);
}
