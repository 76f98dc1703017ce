/*
 * Pairs the flight roar with the running music: Play starts the roar and halves the music volume,
 * Stop ends it and restores the level. Each test builds a fresh engine holding both loops, and
 * compares the music volume with the level noted beforehand.
 */
#include "world/FlybackLoop.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "foundation/IngameLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FlybackLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng = std::make_unique<engine::Engine>();
        music = engine::GameObject::Create("IngameLoop")->AddComponent<IngameLoop>();
        loop = engine::GameObject::Create("FlybackLoop")->AddComponent<FlybackLoop>();
    }
    std::unique_ptr<engine::Engine> eng;
    IngameLoop* music = nullptr;
    FlybackLoop* loop = nullptr;
};

TEST_F(FlybackLoopTest, TheRoarLoopsFlatAndDipsTheMusicWhileItPlays) {
    ASSERT_TRUE(loop->flypackSource);
    EXPECT_TRUE(loop->flypackLoop); // made by code when the scene names no clip
    EXPECT_TRUE(loop->flypackSource->loop);
    EXPECT_FLOAT_EQ(loop->flypackSource->volume, 0.4f);
    // A blend of 0 is plain 2D sound, so distance to the listener does not change the roar.
    EXPECT_FLOAT_EQ(loop->flypackSource->spatialBlend, 0);
    EXPECT_FALSE(loop->flypackSource->isPlaying());
    const float level = music->ingameMusicVolume;
    loop->Play();
    EXPECT_TRUE(loop->flypackSource->isPlaying());
    EXPECT_FLOAT_EQ(music->ingameMusicVolume, level / 2);
    loop->Stop();
    EXPECT_FALSE(loop->flypackSource->isPlaying());
    EXPECT_FLOAT_EQ(music->ingameMusicVolume, level);
}

TEST_F(FlybackLoopTest, StopsWithoutAPlayLeaveTheMusicAlone) {
    const float level = music->ingameMusicVolume;
    // If each call simply halved or doubled, three stops against two plays would end at twice the
    // level, so the final comparison catches an unpaired call.
    loop->Stop();
    loop->Play();
    loop->Play();
    loop->Stop();
    loop->Stop();
    EXPECT_FLOAT_EQ(music->ingameMusicVolume, level);
}

} // namespace
