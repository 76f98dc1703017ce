#include "PresentationFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/AnimatorAdapter.h"
#include "run/CharacterClips.h"
#include "run/CharacterModel.h"
#include "run/CharacterModels.h"

using namespace engine;
using presentation::Fixture;
using presentation::WindowFixture;

namespace {

class CharacterModelsTest : public Fixture {};
class CharacterModelsWindowTest : public WindowFixture {};

// Every clip a table, a designer list or another component names exists in the library.
TEST_F(CharacterModelsTest, EveryNamedClipIsRegistered) {
    for (const char* name :
         {"run", "intorun", "superRun", "startWallRun", "wallRun", "endWallRun", "landing", "jump", "jump2",
          "jump_salto", "hangtime", "roll", "dodgeLeft", "dodgeRight", "hitMid", "hitUpper", "hitLower", "hitMoving",
          "intoWater", "pickChest", "stumble", "stumbleLeftSide", "stumbleRightSide", "stumbleLeftCorner",
          "stumbleRightCorner", "death_bounce", "death_moving", "caught", "idle", "walk", "Guard_run", "Guard_intro",
          "Guard_jump", "Guard_dodgeLeft", "Guard_dodgeRight", "Guard_roll", "Guard_catchup", "Guard_catch",
          "FallIntoWater", "Guard_death_moving", "Guard_idle", "jetpack_fly", "pogo_run", "pogo_hangtime", "h_run",
          "h_grind", "h_grind_land", "raft_run", "Flypack_fly"})
        EXPECT_TRUE(ClipLibrary::Contains(name)) << name;
    // Loops loop, deaths hold their last pose, moves play once.
    EXPECT_EQ(ClipLibrary::Find("run")->effectiveWrapMode(), WrapMode::Loop);
    EXPECT_EQ(ClipLibrary::Find("jump")->effectiveWrapMode(), WrapMode::Once);
    for (const std::string& d : CharacterClips::RunnerDeathClipNames())
        EXPECT_EQ(ClipLibrary::Find(d)->effectiveWrapMode(), WrapMode::ClampForever) << d;
    ASSERT_FALSE(ClipLibrary::Find("run")->events().empty());
    EXPECT_EQ(ClipLibrary::Find("run")->events().front().functionName, "SetAnimationSpeedEvent");
}

TEST_F(CharacterModelsTest, TemplateBuildsTheRigAndFillsTheModel) {
    Engine eng;
    GameObject* go = spawn("templates/characters/WoodMan");
    ASSERT_NE(go, nullptr);
    auto* model = go->GetComponent<CharacterModel>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->BoneHead(), go->transform()->FindDeep("Bip001 Head"));
    EXPECT_EQ(model->BoneFoot(), go->transform()->FindDeep("Bip001 R Foot"));
    EXPECT_EQ(model->BoneRightHand(), go->transform()->FindDeep("Bip001 R Hand"));
    EXPECT_EQ(model->BoneHelmet(), go->transform()->FindDeep("BoneHelmet"));
    ASSERT_TRUE(model->currentRender);
    EXPECT_EQ(model->currentRender->bones.size(), size_t(CharacterRig::BoneCount));
    EXPECT_EQ(model->currentRender->sharedMesh->boneIndices.size(), model->currentRender->sharedMesh->vertexCount());
    EXPECT_TRUE(model->GetAnimation());
    EXPECT_TRUE(model->shadow && model->meshBlobShadow && model->meshCoinMagnet && model->animFlypack);
    EXPECT_FALSE(model->meshFlypack.empty());
    EXPECT_TRUE(model->leftShoeInstance && !model->leftShoeInstance->activeSelf());
    // The animator knows every runner clip as a state.
    auto* animator = go->GetComponent<Animator>();
    for (const std::string& n : CharacterClips::RunnerClipNames())
        EXPECT_TRUE(animator->HasState(0, n)) << n;
    // Without a board catalogue the default board is loaded, hidden, under the board root.
    ASSERT_TRUE(model->currentHelmet);
    EXPECT_FALSE(model->currentHelmet->activeSelf());
    EXPECT_EQ(model->currentHelmet->transform()->parent(), model->BoneHelmet());
    EXPECT_EQ(model->ShowHelmetModel(), model->currentHelmet.get());
    EXPECT_TRUE(model->currentHelmet->activeSelf());
}

TEST_F(CharacterModelsTest, LooksDifferPerCharacterAndOutfit) {
    auto differs = [](const CharacterLook& a, const CharacterLook& b) {
        auto same = [](Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b; };
        return !same(a.top, b.top) || !same(a.pants, b.pants) || a.topStyle != b.topStyle ||
               a.hairStyle != b.hairStyle || a.headwearStyle != b.headwearStyle;
    };
    const auto& looks = CharacterLooks::RunnerLooks();
    for (size_t i = 0; i < looks.size(); ++i) {
        for (size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_TRUE(differs(CharacterLooks::Get(looks[i]), CharacterLooks::Get(looks[j])))
                << looks[i] << " " << looks[j];
        for (int t = 1; t < CharacterLooks::OutfitCount(looks[i]); ++t)
            EXPECT_TRUE(differs(CharacterLooks::Get(looks[i]), CharacterLooks::Get(looks[i], t))) << looks[i] << t;
    }
    // An outfit the look does not have is the base look.
    EXPECT_FALSE(differs(CharacterLooks::Get("WoodMan", 9), CharacterLooks::Get("WoodMan")));
}

TEST_F(CharacterModelsTest, TheProfileOutfitDressesTheSelectedCharacterOnly) {
    Engine eng;
    PlayerInfo::Instance().SetCurrentCharacter("Girl");
    PlayerInfo::Instance().SetCurrentThemeIndex(1);
    GameObject* girl = spawn("templates/characters/Girl");
    GameObject* boy = spawn("templates/characters/WoodMan");
    EXPECT_EQ(girl->GetComponent<CharacterRigBuilder>()->builtTheme(), 1);
    EXPECT_EQ(boy->GetComponent<CharacterRigBuilder>()->builtTheme(), 0);
}

TEST_F(CharacterModelsTest, CopyOfABuiltModelKeepsOneRigAndItsOwnBones) {
    Engine eng;
    GameObject* a = spawn("templates/characters/WoodMan");
    GameObject* b = Instantiate(a);
    ASSERT_NE(b, nullptr);
    int pelvises = 0;
    for (Transform* t : b->transform()->children())
        pelvises += t->gameObject()->name() == "Bip001 Pelvis";
    EXPECT_EQ(pelvises, 1);
    auto* skin = b->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(skin, nullptr);
    ASSERT_FALSE(skin->bones.empty());
    EXPECT_TRUE(skin->bones.front()->IsChildOf(b->transform()));
}

TEST_F(CharacterModelsTest, GuardDogBoardsAndRaftBuild) {
    Engine eng;
    GameObject* chaser = spawn("templates/run/Chaser");
    ASSERT_NE(chaser, nullptr);
    EXPECT_NE(chaser->transform()->FindDeep("Guard"), nullptr);
    Transform* dog = chaser->transform()->FindDeep("Dog");
    ASSERT_NE(dog, nullptr);
    auto* dogAnim = dog->GetComponent<Animation>();
    ASSERT_NE(dogAnim, nullptr);
    EXPECT_TRUE(dogAnim->GetClip("Guard_run") && dogAnim->GetClip("Guard_idle"));
    for (const char* b : {"normal", "bouncer", "snowhelm", "miami", "monster", "rome", "star"}) {
        GameObject* board = spawn(std::string("templates/boards/board_") + b);
        ASSERT_NE(board, nullptr) << b;
        EXPECT_NE(board->transform()->Find("Deck")->GetComponent<MeshFilter>(), nullptr) << b;
        EXPECT_TRUE(board->GetComponent<Animation>()->GetClip("h_run")) << b;
    }
    EXPECT_NE(spawn("templates/run/Raft"), nullptr);
}

// A contact sheet: every runner in every outfit, the guard and his dog, and the boards, for a person to look at.
TEST_F(CharacterModelsWindowTest, ContactSheetOfEveryCharacter) {
    auto eng = makeEngine(1280, 900);
    ASSERT_TRUE(eng);
    const auto& looks = CharacterLooks::RunnerLooks();
    const float dx = 9.0f, dz = 16.0f;
    const float width = dx * (looks.size() + 1);
    stage({width * 0.5f - dx, 16, 60}, {width * 0.5f - dx, 6, -dz}, 50);
    ground({width * 0.5f, 0, -10}, {width + 40, 120}, Color(0.55f, 0.55f, 0.52f, 1));
    for (size_t i = 0; i < looks.size(); ++i)
        for (int t = 0; t < 3; ++t) {
            GameObject* go = GameObject::Create(looks[i]);
            go->SetActive(false);
            auto* rig = go->AddComponent<CharacterRigBuilder>();
            rig->look = looks[i];
            rig->theme = t < CharacterLooks::OutfitCount(looks[i]) ? t : 0;
            go->AddComponent<Animator>();
            go->AddComponent<Framework::AnimationProxy::AnimatorAdapter>();
            go->transform()->SetPosition({i * dx, 0, -t * dz});
            go->SetActive(true);
        }
    GameObject* chaser = spawn("templates/run/Chaser", {looks.size() * dx + 4, 0, 0});
    if (chaser) chaser->transform()->SetRotation(Quaternion::Euler(0, 180, 0));
    for (int b = 0; b < 7; ++b) {
        static const char* names[] = {"normal", "bouncer", "snowhelm", "miami", "monster", "rome", "star"};
        GameObject* board = spawn(std::string("templates/boards/board_") + names[b], {looks.size() * dx + 2, 0.5f,
                                                                                        -dz - b * 3.5f});
        if (board) board->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    }
    eng->Run(20);
    const std::string path = presentation::screenshotPath("characters-contact-sheet.png");
    eng->GetSystem<RenderSystem>()->RequestScreenshot(path);
    eng->Step();
    EXPECT_EQ(eng->GetSystem<RenderSystem>()->lastScreenshot(), path);
}

} // namespace
