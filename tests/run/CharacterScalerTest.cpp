// The placement of a character model shown inside the interface.

#include "run/CharacterScaler.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "widgets/UIRoot.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

using Anchor = CharacterScaler::ScaleAnchorType;

// Checks where a model shown in the interface ends up, first through the static lookup and then on
// a live component. The table rows pair an anchor and a height with the offsets, rotation value
// and scale delta expected back. The second test builds a root, a camera and a model, runs one
// engine step and compares the transform with the same numbers worked out by hand.
class AnchorTable : public ::testing::TestWithParam<std::tuple<Anchor, int, float, float, float, float>> {};

TEST_P(AnchorTable, GivesThePlacementValues) {
    const auto [anchor, h, posX, posY, multiplier, delta] = GetParam();
    const auto s = CharacterScaler::GetAnchorSettings(anchor, h);
    EXPECT_FLOAT_EQ(s.posX, posX);
    EXPECT_FLOAT_EQ(s.posY, posY);
    EXPECT_FLOAT_EQ(s.scaleMultiplierForRotation, multiplier);
    EXPECT_FLOAT_EQ(s.scaleDelta, delta);
}

// The odd height in the second row pins integer division: 1281 / 2 is 640, and 640 - 230 gives
// 410, where a float division would give 410.5.
INSTANTIATE_TEST_SUITE_P(Anchors, AnchorTable,
                         ::testing::Values(std::make_tuple(Anchor::CharacterAnchor, 1280, 0.f, 30.f, 56.f, 900.f),
                                           std::make_tuple(Anchor::GameOverAnchor, 1281, -70.f, 410.f, 32.f, 720.f),
                                           std::make_tuple(Anchor::TutorialPupupAnchor, 1280, 0.f, -50.f, 0.f, 600.f),
                                           std::make_tuple(Anchor::CelebrationPopupAnchor, 1280, 0.f, 0.f, 0.f,
                                                           1280.f)));

TEST(CharacterScalerTest, PlacesScalesAndTiltsTheModelBeforeItsFirstFrame) {
    engine::Engine eng;
    engine::GameObject* ui = engine::GameObject::Create("UIRoot");
    auto* root = ui->AddComponent<widgets::UIRoot>();
    root->manualHeight = 1280;
    engine::GameObject* camGo = engine::GameObject::Create("UICamera", ui->transform());
    camGo->AddComponent<engine::Camera>();
    engine::GameObject* model = engine::GameObject::Create("Model", camGo->transform());
    // Three different values let the checks tell the axes apart: x keeps its 2, while z loses its
    // 4 to the computed depth.
    model->transform()->SetLocalScale({2, 3, 4});
    auto* scaler = model->AddComponent<CharacterScaler>();
    scaler->_anchorType = Anchor::GameOverAnchor;
    eng.Step();
    const int h = root->activeHeight();
    const auto local = model->transform()->localPosition();
    EXPECT_FLOAT_EQ(local.x, -70);
    EXPECT_FLOAT_EQ(local.y, static_cast<float>(h / 2 - 230));
    EXPECT_FLOAT_EQ(model->transform()->localScale().x, 2);
    EXPECT_FLOAT_EQ(model->transform()->localScale().z, static_cast<float>(h - 720));
    // With h at 1280 this is 560 / 32 + 5 = 22.5 degrees, applied as a pitch of -22.5; the table's
    // multiplier acts as a divisor.
    const float tilt = static_cast<float>(h - 720) / 32 + 5;
    const auto expected = engine::Quaternion::Euler(-tilt, 0, 0);
    EXPECT_NEAR(engine::Quaternion::Angle(model->transform()->localRotation(), expected), 0, 0.01f);
}
