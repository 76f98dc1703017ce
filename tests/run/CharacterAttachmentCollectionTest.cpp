/*
 * Checks how the collection steps, pauses, stops and forgets the attachments added to it. Begain
 * hands over a coroutine that Update advances by one step per pass, in the order of adding, and an
 * attachment ends by letting its coroutine finish. The attachments write each step and each ending
 * into a vector, so a single comparison proves both the order and the number of steps.
 */
#include "run/CharacterAttachmentCollection.h"
#include "run/ICharacterAttachment.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An attachment that lasts a given number of steps and writes what it does into a shared trace.
class TraceAttachment : public ICharacterAttachment {
public:
    // The trace is held by reference and must outlive the attachment. The default life of 100
    // steps is longer than any test here runs, so only those that pass a smaller number see it run
    // out.
    TraceAttachment(std::string n, std::vector<std::string>& t, int life = 100, bool pauseInFlypack = false)
        : name(std::move(n)), trace(t), lifetime(life), pausesInFlypack(pauseInFlypack) {}

    bool ShouldPauseInFlypack() const override { return pausesInFlypack; }
    // The code up to co_await is one step, and each resumption does one more turn of the loop. The
    // flags are cleared inside the routine, so a stop request from an earlier run does not end a
    // new one.
    engine::StepRoutine Begain() override {
        stop_ = StopFlag::DONT_STOP;
        paused_ = false;
        for (int n = 1;; ++n) {
            trace.push_back(name);
            if (onStep) onStep();
            // The name is written before this check, so the pass that ends an attachment still
            // shows a step. A life of 1 gives "a" and "a out" in one pass.
            if (stop_ != StopFlag::DONT_STOP || n >= lifetime) break;
            co_await engine::NextFrame{};
        }
        // The flag tells why the loop ended. If it is still DONT_STOP, no stop was asked for and
        // the lifetime ran out, which gives " out".
        trace.push_back(name + (stop_ == StopFlag::STOP             ? " end"
                                : stop_ == StopFlag::STOP_NO_ENDING ? " quiet"
                                                                    : " out"));
    }
    // Begain does not look at this flag before a step, so holding back a paused attachment is up
    // to the collection.
    void Pause() override { paused_ = true; }
    void Reset() override {
        paused_ = false;
        ++resets;
    }
    void Resume() override { paused_ = false; }

    std::string name;
    std::vector<std::string>& trace;
    int lifetime;
    bool pausesInFlypack;
    int resets = 0;
    std::function<void()> onStep;
};

class CharacterAttachmentCollectionTest : public ::testing::Test {
protected:
    std::vector<std::string> trace;
    CharacterAttachmentCollection attachments;
};

} // namespace

TEST_F(CharacterAttachmentCollectionTest, StepsEveryMemberOncePerPassInOrder) {
    TraceAttachment a("a", trace), b("b", trace);
    attachments.Add(&a);
    attachments.Add(&b);
    attachments.Update();
    attachments.Update();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "a", "b"}));
    EXPECT_TRUE(attachments.IsActive(&a));
    EXPECT_TRUE(attachments.IsActive(&b));
}

TEST_F(CharacterAttachmentCollectionTest, AMemberAddedDuringAPassWaitsForTheNextPass) {
    TraceAttachment a("a", trace), b("b", trace);
    a.onStep = [&] {
        // Without the check each later step of a would add b again, which resets and restarts it.
        if (!attachments.IsActive(&b)) attachments.Add(&b);
    };
    attachments.Add(&a);
    attachments.Update();
    EXPECT_EQ(trace, std::vector<std::string>{"a"});
    EXPECT_TRUE(attachments.IsActive(&b));
    attachments.Update();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a", "b"}));
}

TEST_F(CharacterAttachmentCollectionTest, AMemberThatFinishesIsRemovedAfterThePass) {
    TraceAttachment a("a", trace, 1), b("b", trace);
    bool aListedWhileBSteps = false;
    // By the time b steps, a has already finished in the same pass, so this records whether it is
    // still listed until the pass is over.
    b.onStep = [&] { aListedWhileBSteps = attachments.IsActive(&a); };
    attachments.Add(&a);
    attachments.Add(&b);
    attachments.Update();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a out", "b"}));
    EXPECT_TRUE(aListedWhileBSteps);
    EXPECT_FALSE(attachments.IsActive(&a));
    EXPECT_TRUE(attachments.IsActive(&b));
}

TEST_F(CharacterAttachmentCollectionTest, StoppingEndsEveryMemberInTheSamePass) {
    struct Case {
        const char* name;
        std::function<void(CharacterAttachmentCollection&)> stop;
        const char* ending;
    };
    const Case cases[] = {
        {"Stop", [](CharacterAttachmentCollection& c) { c.Stop(); }, " end"},
        {"StopWithNoEnding", [](CharacterAttachmentCollection& c) { c.StopWithNoEnding(); }, " quiet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> t;
        CharacterAttachmentCollection collection;
        // Only b asks to be paused in flypack mode, so one case covers a member that was paused
        // and one that was not.
        TraceAttachment a("a", t), b("b", t, 100, true);
        collection.Add(&a);
        collection.Add(&b);
        collection.Update();
        collection.PauseInFlypackMode(); // a paused member ends too: the menu stage resumes before it stops
        collection.Resume();
        c.stop(collection);
        // Both members notice the request at their next step, so this pass writes each name once
        // more, followed directly by its ending.
        collection.Update();
        EXPECT_EQ(t, (std::vector<std::string>{"a", "b", "a", "a" + std::string(c.ending), "b",
                                               "b" + std::string(c.ending)}));
        EXPECT_TRUE(collection.modifiersList().empty());
    }
}

TEST_F(CharacterAttachmentCollectionTest, HighModesPauseOnlyTheMembersThatAskForIt) {
    TraceAttachment board("board", trace, 100, true), magnet("magnet", trace, 100, false);
    attachments.Add(&board);
    attachments.Add(&magnet);
    attachments.PauseInFlypackMode();
    attachments.Update();
    EXPECT_EQ(trace, std::vector<std::string>{"magnet"});
    // A paused member keeps its place in the list, which is why board steps before magnet again
    // after the resume.
    EXPECT_TRUE(attachments.IsActive(&board));
    attachments.Resume();
    attachments.Update();
    EXPECT_EQ(trace, (std::vector<std::string>{"magnet", "board", "magnet"}));
}

TEST_F(CharacterAttachmentCollectionTest, AddingAnActiveMemberAgainResetsAndRestartsIt) {
    // A life of two tells the routines apart: had the first one gone on, "a out" would already
    // follow the second "a".
    TraceAttachment a("a", trace, 2);
    attachments.Add(&a);
    attachments.Update();
    attachments.Add(&a);
    EXPECT_EQ(a.resets, 1);
    EXPECT_EQ(attachments.modifiersList().size(), 1u);
    attachments.Update(); // the fresh routine's first step: the old one never reaches its end
    attachments.Update();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a", "a", "a out"}));
    EXPECT_FALSE(attachments.IsActive(&a));
}

TEST_F(CharacterAttachmentCollectionTest, AMemberFinishedAndAddedAgainInOnePassStays) {
    TraceAttachment a("a", trace, 1), b("b", trace);
    b.onStep = [&] {
        // At b's first step the trace holds "a", "a out" and "b", three entries, so a is added
        // back. At its second step there are six, and a stays finished.
        if (trace.size() < 4) attachments.Add(&a);
    };
    attachments.Add(&a);
    attachments.Add(&b);
    attachments.Update();
    // Finished members are removed after the pass, and that removal must not take the run that b
    // has just added.
    EXPECT_TRUE(attachments.IsActive(&a));
    attachments.Update();
    EXPECT_EQ(trace, (std::vector<std::string>{"a", "a out", "b", "a", "a out", "b"}));
}

TEST_F(CharacterAttachmentCollectionTest, ResetForgetsEveryMember) {
    TraceAttachment a("a", trace), b("b", trace);
    attachments.Add(&a);
    attachments.Add(&b);
    attachments.Reset();
    EXPECT_EQ(a.resets, 1);
    EXPECT_EQ(b.resets, 1);
    EXPECT_TRUE(attachments.modifiersList().empty());
    // A routine left behind by the reset would write to the trace here.
    attachments.Update();
    EXPECT_TRUE(trace.empty());
    // Null is ignored and gets no entry.
    attachments.Add(nullptr);
    EXPECT_TRUE(attachments.modifiersList().empty());
}
