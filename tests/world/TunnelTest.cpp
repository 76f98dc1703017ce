/*
 * Checks the scenery around the track: a theme that writes fog, sky and camera colours, volumes
 * that report their height and fade the sky, and a mirror that flips its children. The fixture
 * provides an active theme, a character and a tagged player collider, and the trigger callbacks
 * are called directly instead of through physics. Sky colours are shader globals, so one volume's
 * effect is still there when the next one is entered, and the order of steps in a test matters.
 */
#include "TrackFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "foundation/Shaders.h"
#include "run/Character.h"
#include "world/Mirror.h"
#include "world/OnlyOneTheme.h"
#include "world/TrackObject.h"
#include "world/Tunnel.h"

using namespace tracktest;
using engine::Color;
using engine::GameObject;

namespace {

class SceneryTest : public TrackTest {
protected:
    void SetUp() override {
        TrackTest::SetUp();
        GameObject* themeGo = GameObject::Create("Theme");
        // Components are added and filled while the object is inactive, so that activation already
        // finds their values; the tunnels and the mirror are built the same way.
        themeGo->SetActive(false);
        theme = themeGo->AddComponent<OnlyOneTheme>();
        theme->fogGradientTop = Color(0.8f, 0.6f, 0.4f, 1);
        theme->fogGradientBottom = Color(1, 0.9f, 0.8f, 1);
        themeGo->SetActive(true);
        character = GameObject::Create("Character")->AddComponent<Character>();
        player = GameObject::Create("Player");
        player->SetTag("Player");
        playerCollider = player->AddComponent<engine::BoxCollider>();
    }
    // Builds a volume that reaches from its own z forwards over the given length. With markers,
    // the end lies 30 higher, or 30 lower for Downstair, and the fade marker sits halfway.
    Tunnel* MakeTunnel(Tunnel::TunnelType type, bool markers, float length = 300) {
        GameObject* go = GameObject::Create("Tunnel");
        go->SetActive(false);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {60, 40, length};
        box->center = {0, 20, length / 2};
        auto* t = go->AddComponent<Tunnel>();
        t->type = type;
        if (markers) {
            auto mark = [&](const char* name, float y, float z) {
                GameObject* m = GameObject::Create(name, go->transform());
                m->transform()->SetLocalPosition({0, y, z});
                return m->transform();
            };
            t->start = mark("Start", 0, 0);
            t->end = mark("End", type == Tunnel::TunnelType::Downstair ? -30.0f : 30.0f, length);
            t->fadeInOut = mark("Fade", 0, length / 2);
        }
        go->SetActive(true);
        return t;
    }
    // The red channel is enough to follow the fade, as the theme gives it a known full value of
    // 0.8.
    static float SkyTop() { return engine::Shader::GetGlobalColor(Shaders::Instance().SkyGradientTopColor).r; }
    OnlyOneTheme* theme = nullptr;
    Character* character = nullptr;
    GameObject* player = nullptr;
    engine::BoxCollider* playerCollider = nullptr;
};

TEST_F(SceneryTest, AThemeSetsTheFogTheSkyAndTheCameraOfItsCity) {
    auto* camera = GameObject::Create("Camera");
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<engine::Camera>();
    theme->fogColor = Color(0.1f, 0.2f, 0.3f, 1);
    theme->fogEndDistance = 777;
    // The theme was activated in the set-up, before these fields were changed and before the
    // camera existed, so it is applied again here.
    theme->Apply();
    EXPECT_TRUE(engine::RenderSettings::fog);
    EXPECT_EQ(engine::RenderSettings::fogColor, theme->fogColor);
    EXPECT_FLOAT_EQ(engine::RenderSettings::fogEndDistance, 777);
    EXPECT_FLOAT_EQ(SkyTop(), 0.8f);
    EXPECT_EQ(cam->backgroundColor, theme->fogGradientBottom);
    EXPECT_EQ(OnlyOneTheme::Current(), theme);
}

TEST_F(SceneryTest, AVolumeWithoutMarkersTakesItsColliderLengthAndSlopeOne) {
    struct Case {
        bool markers;
        Tunnel::TunnelType type;
        float length, slope, yAt150;
    };
    // With markers the slope is rise over length: 30 / 300 = 0.1, so z 150 gives height 15, or -15
    // going down. Without them the slope is 1 and the height equals the distance.
    for (const Case& c :
         {Case{false, Tunnel::TunnelType::Tunnel, 300, 1, 150}, Case{true, Tunnel::TunnelType::Upstair, 300, 0.1f, 15},
          Case{true, Tunnel::TunnelType::Downstair, 300, -0.1f, -15}}) {
        Tunnel* t = MakeTunnel(c.type, c.markers);
        EXPECT_FLOAT_EQ(t->tunnelLength, c.length);
        EXPECT_FLOAT_EQ(t->slope, c.slope);
        EXPECT_FLOAT_EQ(t->GetYFromZ(150), c.yAt150);
    }
}

TEST_F(SceneryTest, ATunnelNeverTouchesTheSkyAndStairsFadeItToTheirEndValue) {
    Tunnel* plain = MakeTunnel(Tunnel::TunnelType::Tunnel, false);
    plain->OnTriggerEnter(*playerCollider);
    EXPECT_TRUE(plain->inTunnel);
    for (int i = 0; i < 20; ++i)
        eng->Step();
    EXPECT_FLOAT_EQ(SkyTop(), 0.8f);
    plain->OnTriggerExit(*playerCollider);
    EXPECT_FALSE(plain->inTunnel);

    // Down the stairs the sky darkens to half; leaving early applies the end value at the next update.
    Tunnel* down = MakeTunnel(Tunnel::TunnelType::Downstair, true);
    character->rolePosZ = 10;
    down->OnTriggerEnter(*playerCollider);
    for (int i = 0; i < 6; ++i)
        eng->Step();
    // Six frames at z 10 leave the fade under way, between the full 0.8 and its half, 0.4. That
    // makes the exact 0.4 after the exit the work of leaving and not of a fade already finished.
    EXPECT_LT(SkyTop(), 0.8f);
    EXPECT_GT(SkyTop(), 0.4f);
    down->OnTriggerExit(*playerCollider);
    for (int i = 0; i < 6; ++i)
        eng->Step();
    EXPECT_NEAR(SkyTop(), 0.4f, 1e-5);

    // Up again it brightens back to full.
    Tunnel* up = MakeTunnel(Tunnel::TunnelType::Upstair, true);
    // Position 400 is past the volume's 300, so the sky has to climb from the 0.4 left by the
    // stairs down and stop at the theme's 0.8.
    character->rolePosZ = 400;
    up->OnTriggerEnter(*playerCollider);
    for (int i = 0; i < 12; ++i)
        eng->Step();
    EXPECT_NEAR(SkyTop(), 0.8f, 1e-5);
}

TEST_F(SceneryTest, OnlyThePlayerEntersAVolume) {
    Tunnel* t = MakeTunnel(Tunnel::TunnelType::Tunnel, false);
    auto* other = GameObject::Create("Coin")->AddComponent<engine::BoxCollider>();
    // The collider's object carries no Player tag, which is all that sets it apart from the one
    // used above.
    t->OnTriggerEnter(*other);
    EXPECT_FALSE(t->inTunnel);
}

TEST_F(SceneryTest, AMirrorKeepsOrFlipsItsChildrenAndTwoFlipsRestoreThem) {
    GameObject* go = GameObject::Create("Mirror");
    go->SetActive(false);
    auto* object = go->AddComponent<TrackObject>();
    GameObject* left = GameObject::Create("Lamp", go->transform());
    left->transform()->SetLocalPosition({-30, 0, 5});
    go->AddComponent<Mirror>();
    go->SetActive(true);
    int flips = 0;
    float x = -30;
    // Counts changes of side between one lay and the next. A flip negates x exactly, so comparing
    // floats for equality works, and two flips give back -30.
    for (int i = 0; i < 200; ++i) {
        object->Activate();
        const float now = left->transform()->localPosition().x;
        ASSERT_TRUE(now == 30 || now == -30);
        flips += now != x;
        x = now;
    }
    // About half of the lays flip.
    EXPECT_GT(flips, 60);
    // With even odds 200 lays bring about 100 changes with a standard deviation near 7, so bounds
    // 40 away are practically never crossed by chance.
    EXPECT_LT(flips, 140);
}

} // namespace
