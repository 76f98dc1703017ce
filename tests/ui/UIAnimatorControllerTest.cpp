// The screen animation controller: the open state, a close from half-way, a state of no length, staggered children.

#include "ScreenFixture.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "ui/UIAnimatorController.h"

using namespace uitest;

namespace {

class UIAnimatorControllerTest : public ScreenFixture {
protected:
    // An animator with one state of the given length (named after its clip).
    engine::Animator* AnimatorWith(engine::GameObject* go, const char* state, float length) {
        auto* a = go->AddComponent<engine::Animator>();
        auto clip = std::make_shared<engine::AnimationClip>(state);
        clip->SetLength(length);
        a->AddState(clip);
        return a;
    }
    // A probe screen whose own animator (on a child) has an "Open" state of the given length.
    Probe* Animated(const char* name, float openLength) {
        Probe* p = Make(name);
        ctrl = p->gameObject()->AddComponent<UIAnimatorController>();
        engine::GameObject* body = engine::GameObject::Create("Body", p->transform());
        ctrl->self = AnimatorWith(body, "Open", openLength);
        p->animatorCtrl = ctrl;
        return p;
    }
    UIAnimatorController* ctrl = nullptr;
};

TEST_F(UIAnimatorControllerTest, TheOpenStatePlaysAndAfterShowComesAtTheTriggerPoint) {
    Probe* p = Animated("Screen", 1.0f);
    p->Show();
    EXPECT_TRUE(ctrl->self->enabled());
    Seconds(0.5f);
    EXPECT_EQ(ctrl->self->GetCurrentAnimatorStateInfo(0).name, "Open");
    EXPECT_EQ(p->afterShows, 0);
    Seconds(0.2f);
    EXPECT_EQ(p->afterShows, 1);
    // Without an own animator the screen hides by itself.
    ctrl->self = nullptr;
    EXPECT_FALSE(ctrl->OnExit());
}

TEST_F(UIAnimatorControllerTest, AnExitHalfWayReversesFromThereAndHidesAfterHalfTheLength) {
    Probe* p = Animated("Screen", 1.0f);
    p->Show();
    Seconds(0.5f);
    journal.clear();
    p->TryHide();
    EXPECT_EQ(journal, std::vector<std::string>{"Screen PrepareHide"});
    Seconds(0.4f);
    EXPECT_TRUE(p->isActive());
    Seconds(0.2f);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(journal, (std::vector<std::string>{"Screen PrepareHide", "Screen Hide"}));
    EXPECT_EQ(ctrl->self->speed, 1);
}

TEST_F(UIAnimatorControllerTest, AStateOfNoLengthClosesInHalfASecond) {
    Probe* p = Animated("Screen", 0.0f);
    ctrl->m_UseReverseOpenForClose = false;
    auto close = std::make_shared<engine::AnimationClip>("Close");
    close->SetLength(0);
    ctrl->self->AddState(close);
    p->Show();
    Steps(2);
    p->TryHide();
    Seconds(0.4f);
    EXPECT_TRUE(p->isActive());
    Seconds(0.2f);
    EXPECT_FALSE(p->isActive());
}

TEST_F(UIAnimatorControllerTest, AnAnimatorSwitchedOffDuringTheExitStillHidesTheScreen) {
    Probe* p = Animated("Screen", 1.0f);
    p->Show();
    Seconds(0.5f);
    p->TryHide();
    ctrl->self->gameObject()->SetActive(false);
    Steps(2);
    EXPECT_FALSE(p->isActive());
}

TEST_F(UIAnimatorControllerTest, ChildrenStartOneAfterAnotherAndThoseBeyondTheLimitAtOnce) {
    Probe* p = Animated("List", 0.5f);
    ctrl->limit = true;
    ctrl->limitCount = 5;
    ctrl->interval = 0.5f;
    std::vector<engine::Animator*> cells;
    for (int i = 0; i < 8; ++i) {
        engine::GameObject* cell = engine::GameObject::Create("Cell" + std::to_string(i), p->transform());
        cells.push_back(AnimatorWith(cell, "Pop", 0.4f));
        ctrl->AddAnimator(cells.back());
    }
    ctrl->AddAnimator(cells[0]); // listed once
    ASSERT_EQ(ctrl->animators.size(), 8u);
    auto enabled = [&] {
        int n = 0;
        for (auto* c : cells)
            n += c->enabled() ? 1 : 0;
        return n;
    };
    p->Show();
    EXPECT_EQ(enabled(), 0);
    // The open state reaches 0.6 of its 0.5 s after 0.3 s: the first child starts; then one every 0.2 s.
    Seconds(0.4f);
    EXPECT_EQ(enabled(), 1);
    Seconds(0.2f);
    EXPECT_EQ(enabled(), 2);
    Seconds(0.4f);
    EXPECT_EQ(enabled(), 4);
    Seconds(0.2f);
    EXPECT_EQ(enabled(), 5);
    Seconds(0.25f);
    EXPECT_EQ(enabled(), 8);
}

} // namespace
