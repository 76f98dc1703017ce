// The light sweep across a mesh: its steps, its end and the restart after the pause.

#include "world/EffectFlowLoightForMesh.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

namespace {

TEST(EffectFlowLoightForMeshTest, SweepsStopsAndRestartsAfterThePause) {
    engine::Engine eng;
    auto* go = engine::GameObject::Create("Sweep");
    go->SetActive(false);
    auto* sweep = go->AddComponent<EffectFlowLoightForMesh>();
    sweep->mUvStart = 0.1f;
    sweep->mUvSpeed = 0.25f;
    sweep->mUvXMax = 0.9f;
    sweep->mTimeInteval = 1;
    go->SetActive(true);
    ASSERT_TRUE(sweep->isPlaying());

    engine::Material m;
    sweep->Step(&m);
    EXPECT_FLOAT_EQ(m.GetFloat("_FlowLightOffset"), 0.35f);
    EXPECT_EQ(m.GetFloat("_IsOpenFlowLight"), 1);
    sweep->Step(&m);
    sweep->Step(&m);
    EXPECT_TRUE(sweep->isPlaying());
    sweep->Step(&m); // 1.0 >= 0.9: the band is hidden
    EXPECT_FALSE(sweep->isPlaying());
    EXPECT_EQ(m.GetFloat("_IsOpenFlowLight"), 0);
    sweep->Step(&m);
    EXPECT_EQ(m.GetFloat("_IsOpenFlowLight"), 0);

    // A second of game time later it starts again.
    for (int i = 0; i < 70 && !sweep->isPlaying(); ++i)
        eng.Step();
    EXPECT_TRUE(sweep->isPlaying());
    EXPECT_LT(sweep->uvAdd(), 0.9f);
}

} // namespace
