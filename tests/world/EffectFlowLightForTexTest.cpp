// The light sweep drawn on UI widgets: its hook on the widget, its length and the restart after the pause.

#include "world/EffectFlowLightForTex.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"
#include "world/EffectFlowLoightForMesh.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Steps a sweep until it stops; the number of the step that stopped it (0: it never did).
int stepsToEnd(const std::function<void(engine::Material*)>& step, const std::function<bool()>& playing) {
    engine::Material m;
    for (int i = 1; i <= 200; ++i) {
        step(&m);
        if (!playing()) {
            EXPECT_EQ(m.GetFloat("_IsOpenFlowLight"), 0);
            return i;
        }
        EXPECT_EQ(m.GetFloat("_IsOpenFlowLight"), 1);
    }
    return 0;
}

TEST(EffectFlowLightForTexTest, BothSweepsWithTheDefaultsEndOnThe46thStep) {
    engine::Engine eng;
    // Forty-five steps of 0.02 add up to just under 0.9 in single precision.
    auto* tex = engine::GameObject::Create("Tex")->AddComponent<EffectFlowLightForTex>();
    EXPECT_EQ(stepsToEnd([&](engine::Material* m) { tex->Step(m); }, [&] { return tex->isPlaying(); }), 46);
    auto* mesh = engine::GameObject::Create("Mesh")->AddComponent<EffectFlowLoightForMesh>();
    EXPECT_EQ(stepsToEnd([&](engine::Material* m) { mesh->Step(m); }, [&] { return mesh->isPlaying(); }), 46);
}

TEST(EffectFlowLightForTexTest, HooksTheWidgetWithTheRightMaterial) {
    engine::Engine eng;
    auto material = std::make_shared<engine::Material>("UI");
    material->SetFloat("_Marker", 7);

    auto* texGo = engine::GameObject::Create("Banner");
    texGo->SetActive(false);
    auto* texture = texGo->AddComponent<widgets::UITexture>();
    texGo->AddComponent<EffectFlowLightForTex>()->mCurMaterial = material;
    texGo->SetActive(true);
    // A texture widget draws with the designer's material itself.
    EXPECT_EQ(texture->sharedMaterial(), material);
    ASSERT_TRUE(texture->onRender);

    auto* spriteGo = engine::GameObject::Create("Button");
    spriteGo->SetActive(false);
    auto* sprite = spriteGo->AddComponent<widgets::UISprite>();
    auto* spriteSweep = spriteGo->AddComponent<EffectFlowLightForTex>();
    spriteSweep->mCurMaterial = material;
    spriteSweep->mUvStart = 0.5f;
    spriteGo->SetActive(true);
    // A sprite gets its own copy, so two sprites never share a sweep.
    ASSERT_TRUE(sprite->glitterMaterial);
    EXPECT_NE(sprite->glitterMaterial, material);
    EXPECT_EQ(sprite->glitterMaterial->GetFloat("_Marker"), 7);
    ASSERT_TRUE(sprite->onRender);
    sprite->onRender(sprite->glitterMaterial.get());
    EXPECT_FLOAT_EQ(sprite->glitterMaterial->GetFloat("_FlowLightOffset"), 0.52f);
    EXPECT_FLOAT_EQ(spriteSweep->uvAdd(), 0.02f);
    EXPECT_FALSE(material->HasProperty("_FlowLightOffset"));

    // A sweep removed before its widget leaves a harmless hook.
    engine::DestroyImmediate(spriteSweep);
    sprite->onRender(sprite->glitterMaterial.get());
    EXPECT_FLOAT_EQ(sprite->glitterMaterial->GetFloat("_FlowLightOffset"), 0.52f);
}

TEST(EffectFlowLightForTexTest, RestartsAfterThePauseOfGameTime) {
    engine::Engine eng;
    auto* sweep = engine::GameObject::Create("Sweep")->AddComponent<EffectFlowLightForTex>();
    sweep->mUvSpeed = 0.5f;
    sweep->mUvXMax = 0.9f;
    sweep->mTimeInteval = 1;
    engine::Material m;
    sweep->Step(&m);
    sweep->Step(&m);
    ASSERT_FALSE(sweep->isPlaying());

    eng.RunSeconds(0.9f);
    EXPECT_FALSE(sweep->isPlaying());
    sweep->Step(&m);
    EXPECT_EQ(m.GetFloat("_IsOpenFlowLight"), 0);
    eng.RunSeconds(0.2f);
    ASSERT_TRUE(sweep->isPlaying());
    EXPECT_EQ(sweep->uvAdd(), 0);

    // A restart by hand drops the pending one: the new sweep is not cut short by the old timer.
    sweep->Step(&m);
    sweep->Step(&m);
    ASSERT_FALSE(sweep->isPlaying());
    eng.RunSeconds(0.5f);
    sweep->PlayOnceAgain();
    sweep->Step(&m);
    eng.RunSeconds(0.6f);
    EXPECT_FLOAT_EQ(sweep->uvAdd(), 0.5f);
}

} // namespace
