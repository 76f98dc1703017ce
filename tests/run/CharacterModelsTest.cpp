/*
 * Checks that the character, chaser, board and raft templates come out complete, and that the clip
 * names listed here resolve in the clip library. The headless tests spawn a template and read what
 * its builder left behind: bones, skinned mesh, clips, equipped board and chosen outfit. The
 * windowed tests place figures on a stage, through lookAt or spawn, run thirty frames and save one
 * picture through shoot; they check that the picture was taken, while its content is for a person
 * to judge. Each test that spawns creates its engine first, so the objects have one from the
 * start.
 */
#include "PresentationFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/AnimatorAdapter.h"
#include "progression/CharacterThemes.h"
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
    // EXPECT with the name streamed in, so one run reports each missing clip instead of stopping
    // at the first.
    for (const char* name : {"run",
                             "intorun",
                             "superRun",
                             "startWallRun",
                             "wallRun",
                             "endWallRun",
                             "landing",
                             "jump",
                             "jump2",
                             "jump_salto",
                             "hangtime",
                             "roll",
                             "dodgeLeft",
                             "dodgeRight",
                             "hitMid",
                             "hitUpper",
                             "hitLower",
                             "hitMoving",
                             "intoWater",
                             "pickChest",
                             "stumble",
                             "stumbleLeftSide",
                             "stumbleRightSide",
                             "stumbleLeftCorner",
                             "stumbleRightCorner",
                             "death_bounce",
                             "death_moving",
                             "caught",
                             "idle",
                             "walk",
                             "Guard_run",
                             "Guard_intro",
                             "Guard_jump",
                             "Guard_dodgeLeft",
                             "Guard_dodgeRight",
                             "Guard_roll",
                             "Guard_catchup",
                             "Guard_catch",
                             "FallIntoWater",
                             "Guard_death_moving",
                             "Guard_idle",
                             "jetpack_fly",
                             "pogo_run",
                             "pogo_hangtime",
                             "h_run",
                             "h_grind",
                             "h_grind_land",
                             "raft_run",
                             "Flypack_fly"})
        EXPECT_TRUE(ClipLibrary::Contains(name)) << name;
    // Loops loop, deaths hold their last pose, moves play once.
    EXPECT_EQ(ClipLibrary::Find("run")->effectiveWrapMode(), WrapMode::Loop);
    EXPECT_EQ(ClipLibrary::Find("jump")->effectiveWrapMode(), WrapMode::Once);
    // The death names come from CharacterClips rather than from a list here, so a death clip added
    // there is held to the same wrap mode without touching this test.
    for (const std::string& d : CharacterClips::RunnerDeathClipNames())
        EXPECT_EQ(ClipLibrary::Find(d)->effectiveWrapMode(), WrapMode::ClampForever) << d;
    // ASSERT, because front() on an empty event list would be undefined.
    ASSERT_FALSE(ClipLibrary::Find("run")->events().empty());
    EXPECT_EQ(ClipLibrary::Find("run")->events().front().functionName, "SetAnimationSpeedEvent");
}

TEST_F(CharacterModelsTest, TemplateBuildsTheRigAndFillsTheModel) {
    Engine eng;
    GameObject* go = spawn("templates/characters/WoodMan");
    ASSERT_NE(go, nullptr);
    auto* model = go->GetComponent<CharacterModel>();
    ASSERT_NE(model, nullptr);
    // The name search is a second, independent way to the same bone, so an accessor wired to the
    // wrong bone shows up as a pointer mismatch. Note that BoneFoot is the right foot.
    EXPECT_EQ(model->BoneHead(), go->transform()->FindDeep("Bip001 Head"));
    EXPECT_EQ(model->BoneFoot(), go->transform()->FindDeep("Bip001 R Foot"));
    EXPECT_EQ(model->BoneRightHand(), go->transform()->FindDeep("Bip001 R Hand"));
    EXPECT_EQ(model->BoneHelmet(), go->transform()->FindDeep("BoneHelmet"));
    ASSERT_TRUE(model->currentRender);
    // The renderer carries one bone per rig entry, and the mesh one bone-index entry per vertex.
    // Adding a rig bone without raising BoneCount, or vertices without an entry, breaks these two
    // counts.
    EXPECT_EQ(model->currentRender->bones.size(), size_t(CharacterRig::BoneCount));
    EXPECT_EQ(model->currentRender->sharedMesh->boneIndices.size(), model->currentRender->sharedMesh->vertexCount());
    EXPECT_TRUE(model->GetAnimation());
    EXPECT_TRUE(model->shadow && model->meshBlobShadow && model->meshCoinMagnet && model->animFlypack);
    EXPECT_FALSE(model->meshFlypack.empty());
    // The shoes are built together with the model and start hidden, so picking them up has only to
    // switch them on.
    EXPECT_TRUE(model->leftShoeInstance && !model->leftShoeInstance->activeSelf());
    // The animator knows every runner clip as a state.
    auto* animator = go->GetComponent<Animator>();
    // The names are looked up on layer 0, the base layer. A clip listed for the runner but not
    // turned into a state could not be played by name.
    for (const std::string& n : CharacterClips::RunnerClipNames())
        EXPECT_TRUE(animator->HasState(0, n)) << n;
    // Without a board catalogue the default board is loaded, hidden, under the board root.
    ASSERT_TRUE(model->currentHelmet);
    EXPECT_FALSE(model->currentHelmet->activeSelf());
    EXPECT_EQ(model->currentHelmet->transform()->parent(), model->BoneHelmet());
    // Showing returns the instance that is already loaded and activates it. It must come after the
    // hidden check above, since the call changes what that check reads.
    EXPECT_EQ(model->ShowHelmetModel(), model->currentHelmet.get());
    EXPECT_TRUE(model->currentHelmet->activeSelf());
}

TEST_F(CharacterModelsTest, LooksDifferPerCharacterAndOutfit) {
    // Two looks count as different when the top or trouser colour or one of the three styles
    // differs. Alpha and the remaining fields are ignored, so two looks that differ nowhere else
    // fail this test.
    auto differs = [](const CharacterLook& a, const CharacterLook& b) {
        auto same = [](Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b; };
        return !same(a.top, b.top) || !same(a.pants, b.pants) || a.topStyle != b.topStyle ||
               a.hairStyle != b.hairStyle || a.headwearStyle != b.headwearStyle;
    };
    const auto& looks = CharacterLooks::RunnerLooks();
    for (size_t i = 0; i < looks.size(); ++i) {
        // Starting at i + 1 compares each pair once and no look with itself: three looks give 0-1,
        // 0-2 and 1-2.
        for (size_t j = i + 1; j < looks.size(); ++j)
            EXPECT_TRUE(differs(CharacterLooks::Get(looks[i]), CharacterLooks::Get(looks[j])))
                << looks[i] << " " << looks[j];
        // Outfit 0 is the base look, so the comparison with the base starts at 1; a look with a
        // single outfit skips the loop.
        for (int t = 1; t < CharacterLooks::OutfitCount(looks[i]); ++t)
            EXPECT_TRUE(differs(CharacterLooks::Get(looks[i]), CharacterLooks::Get(looks[i], t))) << looks[i] << t;
    }
    // An outfit the look does not have is the base look.
    EXPECT_FALSE(differs(CharacterLooks::Get("WoodMan", 9), CharacterLooks::Get("WoodMan")));
}

TEST_F(CharacterModelsTest, TheProfileOutfitDressesTheSelectedCharacterOnly) {
    Engine eng;
    // One custom theme is registered for Girl, which makes index 1 a valid choice for her. The
    // profile is filled in before spawning because the rig builder has already settled on a theme
    // when spawn returns.
    CharacterThemes::characterCustomThemes["Girl"] = {CharacterTheme{}};
    PlayerInfo::Instance().SetCurrentCharacter("Girl");
    PlayerInfo::Instance().SetCurrentThemeIndex(1);
    GameObject* girl = spawn("templates/characters/Girl");
    GameObject* boy = spawn("templates/characters/WoodMan");
    EXPECT_EQ(girl->GetComponent<CharacterRigBuilder>()->builtTheme(), 1);
    // WoodMan is not the selected character, so the profile's index 1 must not reach him and he
    // stays on 0.
    EXPECT_EQ(boy->GetComponent<CharacterRigBuilder>()->builtTheme(), 0);
}

TEST_F(CharacterModelsTest, CopyOfABuiltModelKeepsOneRigAndItsOwnBones) {
    Engine eng;
    GameObject* a = spawn("templates/characters/WoodMan");
    // The source is fully built when it is copied, so the copy arrives with a skeleton of its own.
    // A builder that ran again on the copy would add a second one.
    GameObject* b = Instantiate(a);
    ASSERT_NE(b, nullptr);
    int pelvises = 0;
    // The pelvis is the root of the skeleton and a direct child of the model, so counting it among
    // the children counts skeletons; the comparison adds 1 per match.
    for (Transform* t : b->transform()->children())
        pelvises += t->gameObject()->name() == "Bip001 Pelvis";
    EXPECT_EQ(pelvises, 1);
    auto* skin = b->GetComponentInChildren<SkinnedMeshRenderer>(true);
    ASSERT_NE(skin, nullptr);
    ASSERT_FALSE(skin->bones.empty());
    // The bone references have to point into the copy's own hierarchy. If they still pointed at
    // the source, the copy's mesh would move with the other character's skeleton.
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
    // The dog plays under the guard's clip names, so one name can be sent to both of them.
    EXPECT_TRUE(dogAnim->GetClip("Guard_run") && dogAnim->GetClip("Guard_idle"));
    for (const char* b : {"normal", "bouncer", "snowhelm", "miami", "monster", "rome", "star"}) {
        GameObject* board = spawn(std::string("templates/boards/board_") + b);
        ASSERT_NE(board, nullptr) << b;
        EXPECT_NE(board->transform()->Find("Deck")->GetComponent<MeshFilter>(), nullptr) << b;
        // The run clip is the one a board rests in at the start of a ride, so a board without it
        // would have nothing to play.
        EXPECT_TRUE(board->GetComponent<Animation>()->GetClip("h_run")) << b;
    }
    EXPECT_NE(spawn("templates/run/Raft"), nullptr);
}

// Builds a figure by hand instead of from a template, with the outfit given directly rather than
// taken from the profile. The object stays inactive while components are added and fields set, so
// what happens on activation sees the final look, theme, clip set and position. The guard needs
// his own clip set; other looks keep the builder's default.
GameObject* lookAt(const std::string& look, int theme, Vector3 at, float yaw = 0) {
    GameObject* go = GameObject::Create(look);
    go->SetActive(false);
    auto* rig = go->AddComponent<CharacterRigBuilder>();
    rig->look = look;
    rig->theme = theme;
    if (look == "Guard") rig->clipSet = "guard";
    go->AddComponent<Animator>();
    go->AddComponent<Framework::AnimationProxy::AnimatorAdapter>();
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
    go->SetActive(true);
    return go;
}

// Saves the next frame to the named file. The request alone draws nothing: the following Step
// renders the frame, and only then does lastScreenshot report the path.
void shoot(Engine& eng, const std::string& file) {
    const std::string path = presentation::screenshotPath(file);
    eng.GetSystem<RenderSystem>()->RequestScreenshot(path);
    eng.Step();
    EXPECT_EQ(eng.GetSystem<RenderSystem>()->lastScreenshot(), path);
}

// A contact sheet: every runner in every outfit (one row per outfit), for a person to look at.
TEST_F(CharacterModelsWindowTest, ContactSheetOfEveryCharacterAndOutfit) {
    auto eng = makeEngine(1280, 900);
    ASSERT_TRUE(eng);
    const auto& looks = CharacterLooks::RunnerLooks();
    const float dx = 8.0f, dz = 13.0f;
    // Centres the row on x = 0. With three looks and dx = 8, mid is -8 and the figures below stand
    // at x = 8, 0 and -8.
    const float mid = -dx * (looks.size() - 1) * 0.5f;
    stage({0, 40, 70}, {0, 1, -dz}, 40);
    ground({0, 0, -10}, {200, 120}, Color(0.55f, 0.55f, 0.52f, 1));
    // Screen right is world -x for a camera looking back along -z: list from the left of the picture.
    for (size_t i = 0; i < looks.size(); ++i)
        for (int t = 0; t < CharacterLooks::OutfitCount(looks[i]); ++t)
            lookAt(looks[i], t, {-(mid + i * dx), 0, -t * dz});
    // Thirty frames pass first, so the picture shows the figures in their animation and not at the
    // instant of activation.
    eng->Run(30);
    shoot(*eng, "characters-contact-sheet.png");
}

// The three catalogue characters, the guard and his dog, and every board, close up.
TEST_F(CharacterModelsWindowTest, CloseUpOfTheCatalogueTheGuardAndTheBoards) {
    auto eng = makeEngine(1280, 900);
    ASSERT_TRUE(eng);
    stage({2, 14, 44}, {2, 5, 0}, 42);
    ground({0, 0, -10}, {200, 120}, Color(0.55f, 0.55f, 0.52f, 1));
    lookAt("WoodMan", 0, {18, 0, 0});
    lookAt("Girl", 0, {9, 0, 0});
    lookAt("BananaMonkey", 0, {0, 0, 0});
    GameObject* chaser = spawn("templates/run/Chaser", {-12, 0, -2});
    ASSERT_NE(chaser, nullptr);
    chaser->transform()->SetRotation(Quaternion::Euler(0, 20, 0));
    static const char* names[] = {"normal", "bouncer", "snowhelm", "miami", "monster", "rome", "star"};
    // The limit has to match the length of names. The boards run from x = -19 to x = 20 in steps
    // of 6.5, at z = 12, between the camera and the characters.
    for (int b = 0; b < 7; ++b) {
        GameObject* board = spawn(std::string("templates/boards/board_") + names[b], {-19.0f + b * 6.5f, 0.4f, 12});
        ASSERT_NE(board, nullptr);
        board->transform()->SetRotation(Quaternion::Euler(-25, 90, 0));
    }
    eng->Run(30);
    shoot(*eng, "characters-closeup.png");
}

} // namespace
