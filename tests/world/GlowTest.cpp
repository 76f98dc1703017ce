// Coin glows dropped on low-end devices, and the glow shown and hidden with its pickup.

#include "world/Glow.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

namespace {

using Device = Glow::DeviceClass;

// parent/glow with a renderer on the glow and one child part; grandparent above it when named.
Glow* makeGlow(const char* grandparent, const char* parent) {
    engine::Transform* top = grandparent ? engine::GameObject::Create(grandparent)->transform() : nullptr;
    auto* holder = engine::GameObject::Create(parent, top);
    auto* go = engine::GameObject::Create("Glow", holder->transform());
    go->SetActive(false);
    go->AddComponent<engine::MeshFilter>();
    go->AddComponent<engine::MeshRenderer>();
    engine::GameObject::Create("Sparkle", go->transform());
    Glow* glow = go->AddComponent<Glow>();
    go->SetActive(true);
    return glow;
}

TEST(GlowTest, OnlyCoinGlowsOnLowDevicesLoseTheirParts) {
    engine::Engine eng;
    struct Case {
        const char* grandparent;
        const char* parent;
        Device device;
        bool stripped;
    };
    const Case cases[] = {
        {nullptr, "coin_gold", Device::Low, true},   {"coins_row", "Pickup", Device::Low, true},
        {nullptr, "Coin", Device::Low, false}, // the name check is case-sensitive
        {"Track", "Magnet", Device::Low, false},     {nullptr, "coin_gold", Device::Medium, false},
        {nullptr, "coin_gold", Device::High, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grandparent ? c.grandparent : "-") + "/" + c.parent);
        Glow* glow = makeGlow(c.grandparent, c.parent);
        // The device information does not exist here, so creation assumed a middle device and kept everything.
        ASSERT_TRUE(glow->meshRenderer);
        engine::GameObject* go = glow->gameObject();

        EXPECT_EQ(glow->StripForDevice(c.device), c.stripped);
        EXPECT_EQ(go->transform()->childCount() == 0, c.stripped);
        EXPECT_EQ(go->GetComponent<engine::MeshRenderer>() == nullptr, c.stripped);
        EXPECT_EQ(static_cast<bool>(glow->meshRenderer), !c.stripped);
        EXPECT_EQ(glow->enabled(), !c.stripped);

        // A stripped glow stays hidden whatever its pickup does; a kept one follows it.
        glow->SetVisible(true);
        EXPECT_EQ(glow->enabled(), !c.stripped);
        glow->SetVisible(false);
        EXPECT_FALSE(glow->enabled());
        if (glow->meshRenderer) {
            EXPECT_FALSE(glow->meshRenderer->enabled());
        }
    }
}

TEST(GlowTest, FindsTheRendererOfAChildWhenNotSet) {
    engine::Engine eng;
    auto* go = engine::GameObject::Create("Glow");
    go->SetActive(false);
    auto* quad = engine::GameObject::Create("Quad", go->transform());
    quad->AddComponent<engine::MeshFilter>();
    auto* renderer = quad->AddComponent<engine::MeshRenderer>();
    Glow* glow = go->AddComponent<Glow>();
    go->SetActive(true);
    EXPECT_EQ(glow->meshRenderer.get(), renderer);
    glow->SetVisible(false);
    EXPECT_FALSE(renderer->enabled());
    glow->SetVisible(true);
    EXPECT_TRUE(renderer->enabled());
    EXPECT_TRUE(glow->enabled());
}

} // namespace
