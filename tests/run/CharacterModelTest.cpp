/*
 * Checks how a runner's model manages the things attached to it: the board, the power-up meshes,
 * the trial-offer clips, the raft and extra skinned clothing. SetUp spawns a fresh character from
 * a template into a new engine for each test. The tests then call the model directly and inspect
 * the objects at once, without stepping frames. The trial offer travels through the TrialManager
 * singleton, which outlives a test and is therefore cleared in TearDown.
 */
#include "PresentationFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/AnimatorAdapter.h"
#include "progression/TrialManager.h"
#include "run/CharacterModel.h"

using namespace engine;
using presentation::Fixture;

namespace {

class CharacterModelTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        eng = std::make_unique<Engine>();
        go = spawn("templates/characters/WoodMan");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a null model.
        ASSERT_NE(go, nullptr);
        model = go->GetComponent<CharacterModel>();
    }
    void TearDown() override {
        TrialManager::Instance().currentTrialInfo.reset();
        // The engine goes before the base fixture is torn down, the reverse of the order in SetUp.
        eng.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<Engine> eng;
    GameObject* go = nullptr;
    CharacterModel* model = nullptr;
};

TEST_F(CharacterModelTest, TheEquippedBoardFallsBackToTheDefaultBoardAndIsReloadedOnDemand) {
    ASSERT_TRUE(model->currentHelmet);
    EXPECT_EQ(model->currentHelmet->name(), "board_normal");
    engine::Ref<GameObject> first = model->currentHelmet;
    model->PreloadHelmetModel();
    // The Ref turns false once its object is destroyed, so this shows that preloading replaces the
    // old board instead of reusing it. The new one stays hidden until shown.
    EXPECT_FALSE(first);
    ASSERT_TRUE(model->currentHelmet);
    EXPECT_FALSE(model->currentHelmet->activeSelf());
    // Gone (the ride ended): showing it loads it again.
    DestroyImmediate(model->currentHelmet.get());
    GameObject* shown = model->ShowHelmetModel();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeSelf());
}

TEST_F(CharacterModelTest, AModelWhoseBoardRootIsSetNeverSearchesForTheBone) {
    GameObject* root = GameObject::Create("Model");
    // Inactive while it is assembled, so that meshHelmet is already set when activation starts the
    // component.
    root->SetActive(false);
    GameObject* custom = GameObject::Create("MyBoardRoot", root->transform());
    // A decoy: a search by name would find this child, and the checks below would then see the
    // wrong parent.
    GameObject::Create("BoneHelmet", root->transform());
    auto* m = root->AddComponent<CharacterModel>();
    m->meshHelmet = custom;
    root->SetActive(true);
    EXPECT_EQ(m->BoneHelmet(), custom->transform());
    ASSERT_TRUE(m->currentHelmet);
    EXPECT_EQ(m->currentHelmet->transform()->parent(), custom->transform());
}

TEST_F(CharacterModelTest, HideAllPowerupsHidesEveryPowerUpMesh) {
    // Everything is switched on first, because hiding meshes that were already hidden would prove
    // nothing.
    model->ShowHelmetModel();
    model->AddSuperShoesModel();
    model->meshCoinMagnet->SetEnabled(true);
    for (auto& r : model->meshFlypack)
        r->SetEnabled(true);
    EXPECT_TRUE(model->leftShoeInstance->activeSelf() && model->rightShoeInstance->activeSelf());
    model->HideAllPowerups();
    EXPECT_FALSE(model->currentHelmet->activeSelf());
    EXPECT_FALSE(model->leftShoeInstance->activeSelf() || model->rightShoeInstance->activeSelf());
    EXPECT_FALSE(model->meshCoinMagnet->enabled());
    for (auto& r : model->meshFlypack)
        EXPECT_FALSE(r->enabled());
    model->HideBlobShadow();
    EXPECT_FALSE(model->meshBlobShadow->enabled());
}

TEST_F(CharacterModelTest, TheTrialOfferAddsEachClipOnceAndPlaysIdleThenAlert) {
    TrialInfo trial;
    trial.idel = "idle_try";
    trial.alert = "alert";
    TrialManager::Instance().currentTrialInfo = trial;
    auto* adapter = model->GetAnimation();
    // Removes any clips the template may bring along, so that StartTryAnimation has to add them
    // itself.
    adapter->RemoveClip("idle_try");
    adapter->RemoveClip("alert");
    model->StartTryAnimation();
    EXPECT_EQ(adapter->lastRequestedState(), "idle_try");
    EXPECT_TRUE(adapter->hasQueuedTransition());
    auto clip = adapter->GetClip("idle_try");
    model->StartTryAnimation();
    // The second start must keep the clip object added by the first rather than add another copy.
    EXPECT_EQ(adapter->GetClip("idle_try"), clip);
    EXPECT_EQ(adapter->m_States.count("alert"), 1u);
    model->StopTryAnimations();
    EXPECT_FLOAT_EQ(adapter->m_Animator->speed, 0);
    // Resuming restarts a stopped animator only.
    model->ResumeAnimations();
    EXPECT_FLOAT_EQ(adapter->m_Animator->speed, 1);
    // Neither 0 nor 1, so a resume that always wrote 1 would be noticed.
    adapter->m_Animator->speed = 1.4f;
    model->ResumeAnimations();
    EXPECT_FLOAT_EQ(adapter->m_Animator->speed, 1.4f);
}

TEST_F(CharacterModelTest, RaftsAttachToTheRaftRootAndLeaveIt) {
    // Spawned 50 units off, so the zero local position below shows that SetRaft moves it onto the
    // root rather than only reparenting it.
    GameObject* raft = spawn("templates/run/Raft", {50, 0, 0});
    model->SetRaft(raft);
    EXPECT_EQ(raft->transform()->parent(), model->raftRoot.get());
    EXPECT_EQ(raft->transform()->localPosition(), Vector3());
    model->RemoveRaft();
    // The raft can still be read here: removal detaches it and does not destroy it on the spot.
    EXPECT_EQ(raft->transform()->parent(), nullptr);
    EXPECT_FALSE(model->currentRaft);
}

} // namespace

#include "engine/render/SkinnedMeshRenderer.h"
#include "run/AddChar.h"

namespace {

TEST_F(CharacterModelTest, AddCharBindsExtraMeshesToTheSkeletonByNameAndLeavesUnknownBonesEmpty) {
    GameObject* clothes = GameObject::Create("Clothes");
    GameObject* oldHead = GameObject::Create("Bip001 Head", clothes->transform());
    GameObject* odd = GameObject::Create("NoSuchBone", clothes->transform());
    auto* skin = clothes->AddComponent<SkinnedMeshRenderer>();
    // Mesh vertices refer to bones by their index in this list, so rebinding must keep each slot
    // in place. The first name exists in the character's skeleton, the second does not.
    skin->bones = {oldHead->transform(), odd->transform()};
    auto* add = go->AddComponent<AddChar>();
    add->childSkins = {skin};
    add->parent = go->transform();
    add->ResetBonesForAllchild();
    EXPECT_EQ(skin->bones[0], go->transform()->FindDeep("Bip001 Head"));
    // A bone without a match is left empty; keeping the old transform would tie the mesh to the
    // clothes' own hierarchy.
    EXPECT_FALSE(skin->bones[1]);
    EXPECT_EQ(skin->rootBone, go->transform()->Find("Bip001 Pelvis"));
}

} // namespace
