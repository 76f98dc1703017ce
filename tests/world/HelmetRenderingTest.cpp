// The clip tables a ridden board or raft hands to the presentation: own lists over the defaults, state names,
// the clips given to the board's component and to the rider.

#include "world/HelmetRendering.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "foundation/AnimatorAdapter.h"
#include "world/RaftRendering.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

std::shared_ptr<engine::AnimationClip> clip(const std::string& name) {
    return std::make_shared<engine::AnimationClip>(name);
}

// An empty name leaves its clip null. This is how the tests make a pair with only a state name, or
// one that has nothing for the rider.
AnimationPair pair(const std::string& rider, const std::string& board = {}, const std::string& state = {}) {
    AnimationPair p;
    if (!rider.empty()) p.characterAnimationClip = clip(rider);
    if (!board.empty()) p.helmetAnimationClip = clip(board);
    p.overrideStateName = state;
    return p;
}

class HelmetRenderingTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests cause errors on purpose. They stay off the console but still reach the
        // subscriber below, which keeps the messages of error level.
        engine::Log::SetConsole(false);
        errors = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) logged.push_back(e.message);
        });
        auto* boardGo = engine::GameObject::Create("Board");
        boardAnimation = boardGo->AddComponent<engine::Animation>();
        board = boardGo->AddComponent<HelmetRendering>();
        auto* rider = engine::GameObject::Create("Rider");
        rider->AddComponent<engine::Animator>();
        adapter = rider->AddComponent<Framework::AnimationProxy::AnimatorAdapter>();

        // There are no defaults for rolls, landings or dodges, so these tables stay empty unless a
        // board brings its own list or a test adds one.
        defaults.runAnimations = {pair("h_run"), pair("h_run2")};
        defaults.jumpAnimations = {pair("h_jump")};
        defaults.hangtimeAnimations = {pair("h_hangtime")};
        defaults.grindAnimations = {pair("h_grind")};
        defaults.grindLandAnimations = {pair("h_grind_land", "deck_grind_land")};
        defaults.getOnHelmAnimations = {pair("h_getOn")};
    }
    void TearDown() override {
        // The callback writes into this fixture, so it has to be removed before the fixture goes.
        // The console setting is shared and is switched on again for later tests.
        engine::Log::Unsubscribe(errors);
        engine::Log::SetConsole(true);
    }
    // True for exactly one match, so a message that is missing and one that is repeated both fail.
    bool loggedOnce(const std::string& text) const {
        int n = 0;
        for (auto& m : logged)
            n += m == text;
        return n == 1;
    }

    // Declared first, so it exists before the other members and is destroyed after them. The raw
    // pointers below refer to objects created while it runs and are not owned here.
    engine::Engine eng;
    engine::Animation* boardAnimation = nullptr;
    HelmetRendering* board = nullptr;
    Framework::AnimationProxy::AnimatorAdapter* adapter = nullptr;
    HelmetRendering::AnimationList defaults;
    // Collects the rider clips that have been handed over. It is passed to each Initialize call
    // again, so a later ride can tell what the rider already has.
    CharacterRendering::ClipList added;
    CharacterRendering::Animations table;
    std::vector<std::string> logged;
    // The handle of the log subscription, needed to unsubscribe; it is not a count.
    int errors = 0;
};

TEST_F(HelmetRenderingTest, OwnListsReplaceTheDefaultsWhole) {
    board->lists.runAnimations = {pair("h_run_custom", "deck_run")};
    board->lists.rollAnimations = {pair({}, {}, "roll_state"), pair("h_roll")};
    board->lists.defaultHelmetAnimation = clip("deck_idle");
    // A leftover from an earlier ride. Neither the board nor the defaults have a list for it, so
    // Initialize must empty it.
    table.DODGE_LEFT = {"untouched"};
    board->Initialize(adapter, boardAnimation, defaults, added, table);

    struct Case {
        const char* what;
        Names got, want;
    };
    const Case cases[] = {
        {"own run list, one pair", table.RUN, {"h_run_custom"}},
        {"state name before the clip's", table.ROLL, {"roll_state", "h_roll"}},
        {"defaults where the board has none", table.JUMP, {"h_jump"}},
        {"grind from grind, not grind-land", table.GRIND, {"h_grind"}},
        {"get on", table.GET_ON, {"h_getOn"}},
        {"both lists empty", table.DODGE_LEFT, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    EXPECT_EQ(table.DEFAULT_ANIMATION, "deck_idle");
    // The board's component gets the board clips, the grind-land one included; the rider gets none here.
    for (const char* name : {"deck_run", "deck_grind_land", "deck_idle"})
        EXPECT_TRUE(boardAnimation->GetState(name)) << name;
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(logged.empty());

    // A board without its own run list rides with the default board's.
    board->lists.runAnimations.clear();
    // Initialize can be called again on the same board. The two default names come back in place
    // of the single custom one, with no mixing of the lists.
    board->Initialize(adapter, boardAnimation, defaults, added, table);
    EXPECT_EQ(table.RUN, (Names{"h_run", "h_run2"}));
}

TEST_F(HelmetRenderingTest, TablesGivenRoomForEveryBoardKeepTheirStorageWhicheverIsRidden) {
    // Boards are picked mid-run: writing any board's names must not grow the tables made at load.
    HelmetRendering::AnimationList longer;
    // These lists are longer than the defaults, and the first names are long as well, so both the
    // vector and the text of its first string would have to grow if the room were missing.
    longer.runAnimations = {pair("h_run_on_the_long_board"), pair("h_run_b"), pair("h_run_c")};
    longer.rollAnimations = {pair({}, {}, "roll_state_of_the_long_board"), pair("h_roll")};
    longer.jumpAnimations = {pair("h_jump_of_the_long_board"), pair("h_jump_b"), pair("h_jump_c"), pair("h_jump_d")};
    longer.hangtimeAnimations = longer.jumpAnimations;
    // The fixture has no default rolls. With one added, both boards write a name into the roll
    // table.
    defaults.rollAnimations = {pair("h_roll")};
    // Called once for each board that may be ridden. The tables must end up with room for the
    // larger demand, here 4 jumps against 1.
    HelmetRendering::RoomInTables(defaults, defaults, table);
    HelmetRendering::RoomInTables(longer, defaults, table);

    struct Table {
        // first is the vector's storage and firstText the characters of its first name. Both must
        // stay where they are, since either one could be allocated anew on its own.
        const char* what;
        Names* names;
        const std::string* first;
        const char* firstText;
    };
    // The addresses are taken after the room is made and before the first ride.
    std::vector<Table> tables;
    for (auto [what, names] : {std::pair{"run", &table.RUN},
                               {"roll", &table.ROLL},
                               {"jump", &table.JUMP},
                               {"hangtime", &table.HANGTIME},
                               {"grind", &table.GRIND}})
        tables.push_back({what, names, names->data(), names->empty() ? nullptr : names->front().data()});
    // Long, short, long: the short board must not give up the room, which the third ride would
    // then have to allocate again.
    for (const HelmetRendering::AnimationList* ridden : {&longer, &defaults, &longer}) {
        board->lists = *ridden;
        board->Initialize(adapter, boardAnimation, defaults, added, table);
        for (const Table& t : tables) {
            EXPECT_EQ(t.names->data(), t.first) << t.what;
            if (t.firstText) EXPECT_EQ(t.names->front().data(), t.firstText) << t.what;
        }
    }
    // Unchanged addresses would also fit names that were never written, so the contents are
    // compared too.
    EXPECT_EQ(table.RUN, (Names{"h_run_on_the_long_board", "h_run_b", "h_run_c"}));
    EXPECT_EQ(table.ROLL, (Names{"roll_state_of_the_long_board", "h_roll"}));
}

TEST_F(HelmetRenderingTest, BadListsAreReportedNotCorrected) {
    // Two jumps against one hangtime: the lengths differ, which is reported, while both jumps
    // still go into the table.
    board->lists.jumpAnimations = {pair("a"), pair("b")};
    board->lists.hangtimeAnimations = {pair("c")};
    // The first pair has neither a clip nor a state name. It is reported and left out, and the
    // pair after it is still used.
    board->lists.landAnimations = {pair({}), pair("land")};
    board->Initialize(adapter, boardAnimation, defaults, added, table);
    EXPECT_TRUE(loggedOnce("Lists of helmet jumps and helmet hangtime animations does not have the same length"));
    EXPECT_TRUE(loggedOnce("character cannot be null (or overrideStateName must be set)."));
    EXPECT_EQ(table.JUMP, (Names{"a", "b"}));
    EXPECT_EQ(table.LAND, (Names{"land"}));
}

TEST_F(HelmetRenderingTest, TheRaftGivesTheRiderItsClipsOnce) {
    auto* raftGo = engine::GameObject::Create("Raft");
    auto* raftAnimation = raftGo->AddComponent<engine::Animation>();
    auto* raft = raftGo->AddComponent<RaftRendering>();
    raft->runAnimations = {pair("raft_run", "planks_bob")};
    raft->superRunAnimations = {pair("raft_super")};
    raft->jumpAnimations = {pair("raft_jump")};
    raft->hangtimeAnimations = {pair("raft_hangtime")};
    raft->getOnRaftAnimations = {pair("raft_getOn")};
    raft->grindLandAnimations = {pair("raft_grind_land")};
    raft->defaultAnimation = clip("planks_idle");
    // A name of the runner's own. The raft has a super-run list, but this entry must survive the
    // ride.
    table.SUPERRUN = {"run"};

    raft->Initialize(adapter, raftAnimation, added, table);
    // The next ride writes over the same storage, even after the runner's own names came back in between.
    const std::string* runStorage = table.RUN.data();
    // One name replaces one name, so this assignment fits into the existing storage. A changed
    // address below would come from Initialize.
    table.RUN = {"run"};
    raft->Initialize(adapter, raftAnimation, added, table);
    EXPECT_EQ(table.RUN.data(), runStorage);
    EXPECT_EQ(table.RUN, (Names{"raft_run"}));
    EXPECT_EQ(table.GET_ON, (Names{"raft_getOn"}));
    EXPECT_EQ(table.SUPERRUN, (Names{"run"}));
    EXPECT_EQ(table.DEFAULT_ANIMATION, "planks_idle");
    // Each rider clip once, over both mounts; the super-run list is not used.
    EXPECT_EQ(added.size(), 5u);
    for (const char* name : {"raft_run", "raft_jump", "raft_hangtime", "raft_getOn", "raft_grind_land"})
        EXPECT_TRUE(adapter->m_States.count(name)) << name;
    EXPECT_FALSE(adapter->m_States.count("raft_super"));
    // Clips for the planks go to the raft's own component, not to the rider's adapter.
    EXPECT_TRUE(raftAnimation->GetState("planks_bob"));
    EXPECT_TRUE(raftAnimation->GetState("planks_idle"));

    // A clip for the raft but none for the rider. The message differs from the board's and does
    // not mention a state name.
    raft->rollAnimations = {pair({}, "planks_roll")};
    raft->Initialize(adapter, raftAnimation, added, table);
    EXPECT_TRUE(loggedOnce("character cannot be null."));
}

TEST_F(HelmetRenderingTest, TheFirstBoardsTemplateCarriesTheDefaultSet) {
    auto t = engine::Assets::LoadTemplate("templates/boards/board_normal");
    ASSERT_TRUE(t);
    // The lists are read from the template itself, without creating a board from it. The result is
    // empty if the template carries none, as the second template shows.
    auto lists = HelmetRendering::ListsOfTemplate(*t);
    ASSERT_TRUE(lists);
    // The board has no lists of its own here, so the names come from the template's set. No board
    // animation is passed, and this must not log an error.
    board->Initialize(adapter, nullptr, *lists, added, table);
    EXPECT_EQ(table.RUN, (Names{"h_run"}));
    // Different lengths would be reported as an error.
    EXPECT_EQ(table.JUMP.size(), table.HANGTIME.size());
    EXPECT_EQ(table.GET_ON, (Names{"h_getOn"}));
    EXPECT_TRUE(logged.empty());

    auto plain = engine::Assets::LoadTemplate("templates/boards/board_rome");
    ASSERT_TRUE(plain);
    EXPECT_FALSE(HelmetRendering::ListsOfTemplate(*plain));
}

} // namespace
