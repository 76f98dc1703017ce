// The slide-in notices: the queue drops a repeat of the last queued notice, shows one notice at a time for two
// seconds of real time (also while the game stands still), stays quiet over the game-over screen for the error
// producers and waits while held; the floating messages run on a queue of their own.

#include "InRunFixture.h"

#include "foundation/Strings.h"
#include "progression/TasksManager.h"
#include "ui/TextFormat.h"
#include "ui/UIBaseScreen.h"
#include "ui/UIMessageHelper.h"
#include "ui/UIScreenController.h"
#include "ui/UISlideIn.h"
#include "ui/UISliderInController.h"
#include "widgets/UILabel.h"

#include <vector>

namespace {

using Type = UISliderInController::SlideInType;
using SlideIn = UISliderInController::SlideIn;

class UISliderInControllerTest : public InRunFixture {
protected:
    void SetUp() override {
        InRunFixture::SetUp();
        engine::GameObject* go = Build("Prefabs/SlideInNotices");
        ASSERT_NE(go, nullptr);
        notices = go->GetComponent<UISliderInController>();
        ASSERT_NE(notices, nullptr);
        Step(3); // start-up and the presenters' preload
    }
    // Steps until no notice is on screen or queued; the seconds it took.
    float SecondsUntilIdle(float limit = 30) {
        int frames = 0;
        while ((notices->slideInActive || !notices->queueSliderIn.empty()) && frames < limit * 60) {
            Step();
            ++frames;
        }
        return static_cast<float>(frames) / 60.0f;
    }
    UISliderInController* notices = nullptr;
};

TEST_F(UISliderInControllerTest, RepeatOfTheLastQueuedNoticeIsDropped) {
    struct Case {
        const char* name;
        std::vector<SlideIn> queued;
        size_t waiting; // behind the one on screen
    };
    const std::vector<Case> cases = {
        {"the same mission three times", {{Type::Task, "A"}, {Type::Task, "A"}, {Type::Task, "A"}}, 1},
        {"A, B, A", {{Type::Task, "A"}, {Type::Task, "B"}, {Type::Task, "A"}}, 2},
        {"three mission sets", {SlideIn(Type::TaskSet), SlideIn(Type::TaskSet), SlideIn(Type::TaskSet)}, 1},
        {"same text, other kind", {{Type::Task, "A"}, {Type::Achievement, "A"}, {Type::Task, "A"}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const SlideIn& s : c.queued)
            notices->QueueSlideIn(s);
        EXPECT_TRUE(notices->slideInActive);
        EXPECT_EQ(notices->queueSliderIn.size(), c.waiting);
        SecondsUntilIdle();
    }
}

// Mission notices reuse the storage of the texts shown before them: each shows its own text whole, whether it is
// shorter or longer than the one before, longer than the room set aside, or a repeat of the one waiting.
TEST_F(UISliderInControllerTest, MissionNoticesShowTheirOwnTextsWhileTheirStorageIsReused) {
    const std::string longText(300, 'L');
    const std::vector<std::string> queued = {"Jump 25 times in one run and never touch the ground between them",
                                             "Roll 3",
                                             longText,
                                             "",
                                             "Roll 3",
                                             "Roll 3",
                                             "Collect 500 coins"};
    const std::vector<std::string> shown = {queued[0], queued[1], queued[2], queued[3], queued[4], queued[6]};
    auto* task = notices->taskHelperSlide.get();
    ASSERT_NE(task, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        notices->SetStop(true);
        for (const std::string& text : queued)
            notices->OnTaskCompleted(text);
        ASSERT_EQ(notices->queueSliderIn.size(), shown.size());
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(notices->queueSliderIn[i].payload(), shown[i]) << i;
        notices->SetStop(false);
        for (const std::string& text : shown) {
            EXPECT_EQ(task->line1->text(), text);
            StepSeconds(2.1f);
        }
        SecondsUntilIdle();
    }
}

TEST_F(UISliderInControllerTest, NoticesFollowEachOtherInRealTimeAlsoWhileTheGameStandsStill) {
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < 5; ++i)
        notices->OnErrorMessage("notice " + std::to_string(i));
    auto* error = notices->errorMessageSlide.get();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->messageLabel->text(), "notice 0");
    StepSeconds(2.1f);
    EXPECT_EQ(error->messageLabel->text(), "notice 1");
    // 2 s per notice: 1.5 s on show, and the next 0.5 s after the slide-out began.
    EXPECT_NEAR(SecondsUntilIdle() + 2.1f, 10.0f, 0.1f);
    EXPECT_FALSE(error->gameObject()->activeSelf());
}

TEST_F(UISliderInControllerTest, ErrorProducersStayQuietOverTheGameOverScreen) {
    UIScreenController* screens = engine::GameObject::Create("Screens")->AddComponent<UIScreenController>();
    screens->PushScreen("GameoverUI");
    notices->OnNetErrorPickedUp();
    notices->OnDataErrorPickedUp();
    notices->OnGetSuccessPickedUp();
    notices->OnTrialFinished();
    EXPECT_FALSE(notices->slideInActive);
    notices->OnNeedEnoughLevel(7);
    // The tally holds the notices while it shows; they come once it hides.
    EXPECT_FALSE(notices->slideInActive);
    screens->GetScreenFromCache("GameoverUI")->Hide();
    EXPECT_TRUE(notices->slideInActive);
    EXPECT_EQ(notices->errorMessageSlide->messageLabel->text(),
              FormatText(Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_LEVELLOCK), "7"));
}

TEST_F(UISliderInControllerTest, HeldQueueWaitsAndReleasingShowsTheNext) {
    notices->SetStop(true);
    notices->OnTaskCompleted("Jump 10 times");
    notices->OnAchievementCompleted("Run 1000 m");
    EXPECT_FALSE(notices->slideInActive);
    StepSeconds(3);
    EXPECT_EQ(notices->queueSliderIn.size(), 2u);
    notices->SetStop(false);
    EXPECT_TRUE(notices->slideInActive);
    EXPECT_EQ(notices->taskHelperSlide->line1->text(), "Jump 10 times");
    EXPECT_EQ(notices->taskHelperSlide->line2->text(), Strings::Get(LanguageKey::UI_TOP_TIP_MISSION_COMPLETE));
    EXPECT_EQ(notices->NumberOfTaskSetSlideIns(), 0);
}

TEST_F(UISliderInControllerTest, MissionManagerCompletionsBecomeNotices) {
    TasksManager& tasks = TasksManager::Instance();
    std::vector<MissionTask> entries = tasks.combinedArray();
    std::vector<TaskTemplate> templates = tasks.templates();
    TaskTemplate jump;
    jump.taskTarget = TaskTarget::Jump;
    jump.ultraShortDescription = LanguageKey::TASK_JUMP_ULTRASHORT_DESCRIPTION;
    for (int i : {0, TasksManager::TasksPerSet}) {
        entries[i] = MissionTask(TaskType::Jump, 1);
        templates[i] = jump;
    }
    tasks.SetCombinedEntries(entries, templates);
    std::vector<std::string> raised;
    auto sub = tasks.onTaskComplete.Subscribe([&](const std::string& t) { raised.push_back(t); });

    notices->SetStop(true);
    tasks.PlayerDidThis(TaskTarget::Jump, 1); // the mission and the achievement
    tasks.onTaskSetComplete.Raise();
    ASSERT_EQ(raised.size(), 1u);
    ASSERT_EQ(notices->queueSliderIn.size(), 3u);
    EXPECT_EQ(notices->queueSliderIn[0].type(), Type::Task);
    EXPECT_EQ(notices->queueSliderIn[0].payload(), raised[0]);
    EXPECT_EQ(notices->queueSliderIn[1].type(), Type::Achievement);
    EXPECT_EQ(notices->queueSliderIn[1].payload(), raised[0]);
    EXPECT_EQ(notices->queueSliderIn[2].type(), Type::TaskSet);
    notices->SetStop(false);
    EXPECT_EQ(notices->taskHelperSlide->line1->text(), raised[0]);
    SecondsUntilIdle();

    // A controller gone takes its handlers with it.
    engine::Destroy(notices->gameObject());
    Step();
    tasks.onTaskSetComplete.Raise();
    EXPECT_EQ(tasks.onTaskComplete.Count(), 1u);
    EXPECT_EQ(tasks.onTaskSetComplete.Count(), 0u);
    sub = {};
    tasks.SetCombinedEntries({}, {});
    TasksManager::ResetInstance();
}

TEST_F(UISliderInControllerTest, FloatingMessagesQueueApartFromTheNotices) {
    notices->OnErrorMessage("a notice");
    notices->QueueMessage("first hint");
    notices->QueueMessage("second hint");
    EXPECT_EQ(notices->currentMessage(), "first hint");
    auto* label = notices->messageHelper->_label.get();
    EXPECT_EQ(label->text(), "first hint");
    // On show 2 s, shrinking 0.2 s, then 0.5 s to the next (game time).
    StepSeconds(2.6f);
    EXPECT_EQ(notices->currentMessage(), "first hint");
    StepSeconds(0.2f);
    EXPECT_EQ(notices->currentMessage(), "second hint");
    StepSeconds(3);
    EXPECT_FALSE(notices->messageIsShowing);
    EXPECT_FALSE(notices->messageHelper->gameObject()->activeSelf());
}

} // namespace
