// The celebration's background pieces: the cloner copies its target round a circle facing the centre, and the
// background turns at its rate and flips its particle ring.

#include "ui/CelebrationBackground.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Checks the cloner and the turning background on a bare engine, without any screen or player
// profile. Each test builds its objects by hand, steps the engine and compares the resulting
// transforms. The engine is made anew for each test and must exist before any object is created.
class CelebrationBackgroundTest : public ::testing::Test {
protected:
    void SetUp() override { eng = std::make_unique<engine::Engine>(); }
    void TearDown() override { eng.reset(); }
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(CelebrationBackgroundTest, TheClonerRingsItsTargetAndDropsTheOriginal) {
    engine::GameObject* target = engine::GameObject::Create("Ray");
    target->transform()->SetLocalScale({2, 2, 2});
    engine::GameObject* go = engine::GameObject::Create("Cloner");
    // The object stays inactive until the target and the radius are set, so the cloner first
    // becomes active with both in place.
    go->SetActive(false);
    go->transform()->SetPosition({10, 0, 0});
    auto* cloner = go->AddComponent<CelebrationClone>();
    cloner->_targetObject.reset(target);
    cloner->_radius = 3;
    go->SetActive(true);
    eng->Step();
    ASSERT_EQ(go->transform()->childCount(), 4);
    // With radius 3 round (10, 0, 0) the four copies stand a quarter turn apart, starting on the
    // +x side: x = 10 + 3, then y = 3, x = 10 - 3 and y = -3.
    const engine::Vector3 expected[] = {{13, 0, 0}, {10, 3, 0}, {7, 0, 0}, {10, -3, 0}};
    for (int i = 0; i < 4; ++i) {
        engine::Transform* copy = go->transform()->GetChild(i);
        EXPECT_LT((copy->position() - expected[i]).magnitude(), 1e-4f) << i;
        EXPECT_LT((copy->localScale() - engine::Vector3(2, 2, 2)).magnitude(), 1e-4f);
        // Aligned: each copy looks back at the centre.
        EXPECT_LT((copy->forward() - (go->transform()->position() - copy->position()).normalized()).magnitude(), 1e-3f);
    }
    // The reference to the original must be empty once the copies are made.
    EXPECT_FALSE(cloner->_targetObject);
}

TEST_F(CelebrationBackgroundTest, TheBackgroundTurnsFortyFiveDegreesASecondAndFlipsItsRing) {
    engine::GameObject* go = engine::GameObject::Create("Background");
    auto* background = go->AddComponent<CelebrationBackground>();
    background->backgroundRoot.reset(engine::GameObject::Create("Root", go->transform())->transform());
    background->celebrationCloner.reset(engine::GameObject::Create("Ring", go->transform())->transform());
    background->Show(engine::Quaternion::identity(), false, true);
    EXPECT_FALSE(background->celebrationCloner->gameObject()->activeSelf());
    // Sixty steps make one second, so the root should have turned by 45 degrees about z, give or
    // take one.
    for (int i = 0; i < 60; ++i)
        eng->Step();
    EXPECT_NEAR(background->backgroundRoot->localRotation().eulerAngles().z, 45, 1.0f);
    background->InvertParticlesDirection(true);
    // The ring has two fixed places, y = 100 when inverted and y = -20 when not. Calling it both
    // ways in turn shows that the position is set outright and not added to the last one.
    EXPECT_EQ(background->celebrationCloner->localPosition(), engine::Vector3(0, 100, 0));
    background->InvertParticlesDirection(false);
    EXPECT_EQ(background->celebrationCloner->localPosition(), engine::Vector3(0, -20, 0));
    background->Hide();
    EXPECT_FALSE(background->visible());
}

} // namespace
