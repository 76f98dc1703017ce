// The menu model viewer keeps one cached model, falls back to the default character, reuses board instances and
// empties its anchors; the pose holder on a model holds one frame of its clip or puts bones back; the celebration
// stage runs its clips and poses until the models go.

#include "ui/UIModelController.h"
#include "engine/Assets.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "foundation/Layers.h"
#include "run/CharacterModel.h"
#include "ui/UIFixture.h"

#include <nlohmann/json.hpp>

namespace {

// Runs the menu model viewer on small templates written as JSON, so the hierarchy, layers and
// placement it must handle are all visible here. SetUp gives the viewer four empty anchors, a
// model template and a board template; the tests then ask for characters and boards and inspect
// what hangs under each anchor. The viewer's cached model is static and is read through Cached,
// which also connects the board root. The last two tests build their own models, for the pose
// holder and for the celebration routines that run over many frames.
std::shared_ptr<engine::Template> Tmpl(const char* json) {
    return std::make_shared<engine::Template>(nlohmann::json::parse(json), "test");
}

class UIModelControllerTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        engine::GameObject* go = object("Viewer");
        viewer = go->AddComponent<UIModelController>();
        for (auto* a : {&viewer->CharacterAnchor, &viewer->GameOverAnchor, &viewer->TutorialPopupAnchor,
                        &viewer->CelebrationPopupAnchor}) {
            engine::GameObject* anchor = object("Anchor", go->transform());
            // A layer the templates do not set, so finding 7 on a model proves that it was copied
            // from the anchor.
            anchor->SetLayer(7);
            *a = anchor;
        }
        viewer->ModelPrefab = Tmpl(R"({"name": "Model", "components": [{"type": "CharacterModel"}],
                                       "children": [{"name": "HelmetRoot", "children": [{"name": "Body"}]}]})");
        // The root is raised by 2 to show that a board keeps its template's placement, and the
        // mesh sits on a child to show that the layer change reaches below the root.
        auto board = Tmpl(R"({"name": "Board", "position": [0, 2, 0], "children": [{"name": "Deck",
                              "components": [{"type": "MeshFilter", "mesh": "box"}, {"type": "MeshRenderer"}]}]})");
        // Both types share one template, so the boards in a test differ only as instances.
        for (auto type : {Helmets::HelmType::bouncer, Helmets::HelmType::star})
            HelmetManager::Instance().GetHelmetData(type)->helmetPrefab = board;
    }
    static size_t Children(const engine::Ref<engine::GameObject>& anchor) {
        return anchor->transform()->children().size();
    }
    CharacterModel* Cached() {
        CharacterModel* m = UIModelController::GetCurrentCachedModel();
        // The model template names no board root, so it is looked up here by name. Call this after
        // showing a character and before showing a board, which is hung under that root.
        if (m && !m->helmetRoot) m->helmetRoot = m->transform()->Find("HelmetRoot");
        return m;
    }
    UIModelController* viewer = nullptr;
};

TEST_F(UIModelControllerTest, TheSameCharacterAndOutfitKeepTheCachedModel) {
    viewer->ShowMenuCharacterModel("Girl", 0);
    CharacterModel* first = Cached();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), viewer->CharacterAnchor->transform());
    EXPECT_EQ(first->gameObject()->layer(), 7) << "the model takes its anchor's layer";
    EXPECT_EQ(first->transform()->Find("HelmetRoot/Body")->gameObject()->layer(), 7);
    EXPECT_FLOAT_EQ(first->transform()->localScale().x, 22);

    viewer->ShowMenuCharacterModel("Girl", 0);
    EXPECT_EQ(Cached(), first);
    // Changing only the outfit replaces the model. The anchor still has one child, so the old
    // model is gone and not merely hidden.
    viewer->ShowMenuCharacterModel("Girl", 1);
    EXPECT_NE(Cached(), first);
    EXPECT_EQ(Children(viewer->CharacterAnchor), 1u);
    EXPECT_EQ(viewer->currentCThemeShownIndex(), 1);
}

TEST_F(UIModelControllerTest, AMissingCharacterFallsBackToTheDefaultOneWithAWarning) {
    profiletest::LogWatch log;
    viewer->ShowMenuCharacterModel("Nobody", 0);
    EXPECT_TRUE(log.sawWarning("Character is missing or locked: Nobody, falling back to WoodMan."));
    EXPECT_NE(Cached(), nullptr);

    // Without the default character either, nothing is shown.
    auto db = profiletest::catalogue();
    // Relies on the default character being first in the catalogue. The fallback model from the
    // first half is still cached here, so the next call has to remove it as well as create
    // nothing.
    db->characters.erase(db->characters.begin());
    Characters::SetDatabase(db);
    viewer->ShowMenuCharacterModel("Nobody", 1);
    EXPECT_EQ(Cached(), nullptr);
    EXPECT_EQ(Children(viewer->CharacterAnchor), 0u);
}

TEST_F(UIModelControllerTest, ABoardAlreadyWornIsShownAgainNotMadeAgain) {
    viewer->ShowMenuCharacterModel("WoodMan", 0);
    CharacterModel* model = Cached();
    ASSERT_NE(model, nullptr);
    viewer->ShowHelmetMenuModel(Helmets::HelmType::bouncer, false);
    engine::GameObject* bouncer = model->currentHelmet.get();
    ASSERT_NE(bouncer, nullptr);
    EXPECT_EQ(bouncer->transform()->parent(), model->helmetRoot.get());
    EXPECT_FLOAT_EQ(bouncer->transform()->localPosition().y, 2) << "the template's own placement";
    EXPECT_EQ(bouncer->transform()->Find("Deck")->gameObject()->layer(), Layers::Instance()._3DGUI);

    // Switching boards hides the worn one and keeps it under the root. That is why going back to
    // bouncer below gives the same object, and why the root ends with three children.
    viewer->ShowHelmetMenuModel(Helmets::HelmType::star, false);
    engine::GameObject* star = model->currentHelmet.get();
    EXPECT_NE(star, bouncer);
    EXPECT_FALSE(bouncer->activeSelf());
    viewer->ShowHelmetMenuModel(Helmets::HelmType::bouncer, false);
    EXPECT_EQ(model->currentHelmet.get(), bouncer);
    EXPECT_TRUE(bouncer->activeSelf());
    EXPECT_FALSE(star->activeSelf());
    EXPECT_EQ(model->helmetRoot->children().size(), 3u) << "Body and the two boards, none made twice";
    EXPECT_EQ(viewer->currentHelmetShown(), Helmets::HelmType::bouncer);
}

TEST_F(UIModelControllerTest, CelebrationsLeaveTheCachedModelAndTheGameOverEmptiesEveryAnchor) {
    viewer->ShowMenuCharacterModel("Girl", 0);
    CharacterModel* cached = Cached();
    viewer->ShowCharacterInCelebration("Tina", 0, UIModelController::ModelScreen::CelebrationCharacterUnlock);
    // The celebration builds its own model under the popup anchor, so the menu's cached model and
    // its single child stay as they were.
    EXPECT_EQ(Cached(), cached);
    EXPECT_EQ(Children(viewer->TutorialPopupAnchor), 1u);
    EXPECT_EQ(Children(viewer->CharacterAnchor), 1u);

    // Clears both the menu model and the celebration model, including the static cache, which
    // would otherwise still refer to a removed object.
    viewer->ActivateGameOverModel();
    EXPECT_EQ(Cached(), nullptr);
    for (auto* a : {&viewer->CharacterAnchor, &viewer->GameOverAnchor, &viewer->TutorialPopupAnchor,
                    &viewer->CelebrationPopupAnchor})
        EXPECT_EQ(Children(*a), 0u);
    EXPECT_TRUE(viewer->preloadedMenuHelmets().empty());
}

TEST_F(UIModelControllerTest, ThePoseHolderHoldsItsFrameOrPutsTheBonesBack) {
    engine::GameObject* model = object("Model");
    auto* anim = model->AddComponent<engine::Animation>();
    // Makes the path Hips/Spine below the model, which the bone data further down refers to.
    engine::GameObject* spine = object("Spine", object("Hips", model->transform())->transform());
    auto clip = std::make_shared<engine::AnimationClip>("pose");
    clip->SetLength(2);
    struct Case {
        int frame, totalFrame;
        float time;
    };
    // The held time is frame / totalFrame, 15 / 30 = 0.5, and is not stretched by the clip's
    // length of 2. A total of zero or less gives time 0, so frame 9 of -1 holds the start.
    for (const Case c : {Case{0, 0, 0}, Case{15, 30, 0.5f}, Case{9, -1, 0}}) {
        SCOPED_TRACE(c.frame);
        engine::GameObject* go = object("Custom", model->transform());
        // Inactive while it is set up, because the holder acts when it is activated; its clip and
        // frame numbers must be in place by then.
        go->SetActive(false);
        auto* custom = go->AddComponent<CustomizeControl>();
        custom->adjustAnimation = true;
        custom->animClip = clip;
        custom->frame = c.frame;
        custom->totalFrame = c.totalFrame;
        go->SetActive(true);
        ASSERT_EQ(custom->anim.get(), anim);
        engine::AnimationState* state = anim->GetState("pose");
        ASSERT_NE(state, nullptr);
        EXPECT_FLOAT_EQ(state->time, c.time);
        // Speed 0 with the clip still playing is what holds the pose: the state keeps applying its
        // frame without moving on.
        EXPECT_EQ(state->speed, 0);
        EXPECT_TRUE(anim->IsPlaying("pose"));
        EXPECT_EQ(anim->clip, clip);
        go->SetActive(false); // the clip goes with it
        EXPECT_EQ(anim->GetState("pose"), nullptr);
        // Removed at once so that the next case finds a model with no holder left from this one.
        engine::DestroyImmediate(go);
    }

    // Without the clip it resets the listed bones, each component by its name; others are left alone.
    spine->transform()->SetLocalPosition({1, 2, 3});
    spine->transform()->SetLocalScale({2, 2, 2});
    auto data = std::make_shared<AnimationClipData>();
    // Each entry is a value, a bone path and a property. The first one changes only y, turning (1,
    // 2, 3) into (1, 0.5, 3). The colour property and the path with no bone are skipped without
    // disturbing the rest.
    data->datas = {{0.5f, "Hips/Spine", "m_LocalPosition.y"},
                   {3, "Hips/Spine", "m_LocalScale.z"},
                   {0.25f, "Hips/Spine", "m_LocalRotation.w"},
                   {9, "Hips/Spine", "m_Color.r"},
                   {9, "Hips/None", "m_LocalPosition.x"}};
    engine::GameObject* go = object("Reset", model->transform());
    go->SetActive(false);
    go->AddComponent<CustomizeControl>()->clipdata = data;
    go->SetActive(true);
    EXPECT_EQ(spine->transform()->localPosition(), (engine::Vector3{1, 0.5f, 3}));
    EXPECT_EQ(spine->transform()->localScale(), (engine::Vector3{2, 2, 3}));
    EXPECT_FLOAT_EQ(spine->transform()->localRotation().w, 0.25f);
}

TEST_F(UIModelControllerTest, TheCelebrationStageRunsItsClipsAndPosesUntilTheModelsGo) {
    // Placed under a celebration anchor, so that DeactivateCelebrationPopupModels at the end has a
    // model to take away.
    engine::GameObject* model = object("Model", viewer->TutorialPopupAnchor->transform());
    auto* anim = model->AddComponent<engine::Animation>();
    for (const char* name : {"jump", "wave", "spin"}) {
        auto c = std::make_shared<engine::AnimationClip>(name);
        c->SetLength(0.5f);
        viewer->highScoreClips.push_back(c);
    }
    // The routine is started directly here, so the test sets the playing flag itself beforehand.
    viewer->isAnimationPlaying = true;
    viewer->StartRoutine(viewer->AnimateRunningCharacterForBragCelebration(model));
    engine::GameObject* stage = object("Stage");
    viewer->StartRoutine(viewer->AnimateUnlockBackground(stage));
    EXPECT_EQ(anim->GetClipCount(), 3);
    std::vector<std::string> played;
    std::vector<float> turns;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        // Notes a clip only when it differs from the last one noted. A clip played twice in a row
        // would add one entry instead of two, so the count also catches repeats.
        for (const auto& state : anim->states())
            if (state->enabled && (played.empty() || played.back() != state->name())) played.push_back(state->name());
        const float y = stage->transform()->localEulerAngles().y;
        // A turn counts as new past one degree, which ignores small float differences between
        // frames.
        if (turns.empty() || std::abs(turns.back() - y) > 1) turns.push_back(y);
        step();
    }
    // Six seconds of half-second clips make about 12 entries; asking for 11 leaves room for frame
    // timing at the changes.
    EXPECT_GE(played.size(), 11u) << played.size(); // a new clip every half second, never the same twice in a row
    ASSERT_EQ(turns.size(), 3u);                    // 0 s, 2.5 s, 5 s
    EXPECT_NEAR(turns[0], 160, 0.5f);
    EXPECT_NEAR(turns[2], 200, 0.5f);
    viewer->DeactivateCelebrationPopupModels();
    const engine::Vector3 still = stage->transform()->localEulerAngles();
    // 200 frames are about 3.3 seconds, longer than the 2.5 between poses, so a routine still
    // running would have turned the stage by now.
    step(200);
    EXPECT_EQ(stage->transform()->localEulerAngles(), still);
}

} // namespace
