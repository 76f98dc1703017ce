/*
 * Checks the weighted samplers and the scene randomizers built around random choice. The samplers
 * are tested twice: exactly, by feeding chosen numbers to Pick and IndexOf or comparing tables,
 * and statistically, by counting many draws from a seeded generator. The randomizers work on game
 * objects, so their fixture keeps an engine alive and seeds the shared generator. Those tests look
 * at two results together: the list of chosen objects and which candidates are still active.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "foundation/AliasMethod.h"
#include "foundation/AreaMethod.h"
#include "foundation/Errors.h"
#include "foundation/RandomizerHold.h"
#include "foundation/RandomizerOne.h"
#include "foundation/RandomizerTarget.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// The exact chance of each index from the alias tables: the column's own share plus what other columns alias to it.
std::vector<double> drawChances(const AliasMethod& m) {
    std::vector<double> p(static_cast<size_t>(m.length), 0.0);
    for (int i = 0; i < m.length; ++i) {
        // For weights 0.25, 0.25, 0.5 the shares are 0.75, 0.75, 1 and both light columns alias to
        // 2. Index 0 gets 0.75 / 3 = 0.25, and index 2 gets 1/3 plus twice 0.25 / 3, which is 0.5.
        // A full column adds zero to its alias, so the alias value 0 left there does no harm.
        p[static_cast<size_t>(i)] += m.probability[static_cast<size_t>(i)] / m.length;
        p[static_cast<size_t>(m.alias[static_cast<size_t>(i)])] +=
            (1.0 - m.probability[static_cast<size_t>(i)]) / m.length;
    }
    return p;
}

TEST(AliasMethodTest, TablesGiveTheExactProbabilities) {
    engine::RandomGenerator rng(7);
    struct Case {
        std::vector<double> prob;
        std::vector<double> probability;
        std::vector<int> alias;
    };
    const std::vector<Case> cases = {
        {{0.5, 0.5}, {1.0, 1.0}, {0, 0}},
        {{0.25, 0.25, 0.5}, {0.75, 0.75, 1.0}, {2, 2, 0}},
        // The last remainder of index 2 is 0.9999999999999998: it goes to the small stack and ends at 1.0.
        {{0.1, 0.2, 0.7}, {0.30000000000000004, 0.6000000000000001, 1.0}, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        AliasMethod m(c.prob, rng);
        // Compared bit for bit, so a change in the order of the arithmetic shows up here even when
        // the chances stay correct within rounding.
        EXPECT_EQ(m.probability, c.probability);
        EXPECT_EQ(m.alias, c.alias);
        const std::vector<double> chances = drawChances(m);
        for (size_t i = 0; i < c.prob.size(); ++i)
            EXPECT_NEAR(chances[i], c.prob[i], 1e-12);
    }
    AliasMethod m({0.25, 0.25, 0.5}, rng);
    // Column 0 keeps values below its share of 0.75; 0.75 itself already goes to the alias, index
    // 2.
    EXPECT_EQ(m.Pick(0, 0.74), 0);
    EXPECT_EQ(m.Pick(0, 0.75), 2);
    EXPECT_THROW(AliasMethod({}, rng), ArgumentOutOfRangeError);
}

TEST(AliasMethodTest, DrawsFollowTheWeights) {
    engine::RandomGenerator rng(12345);
    AliasMethod m({0.1, 0.2, 0.7}, rng);
    std::vector<int> counts(3, 0);
    const int n = 60000;
    for (int i = 0; i < n; ++i)
        ++counts[static_cast<size_t>(m.next())];
    // The widest standard deviation here is about 0.0019, for the weight 0.7 over 60000 draws, so
    // 0.01 leaves more than five of them, and the fixed seed makes the result repeatable.
    EXPECT_NEAR(counts[0] / double(n), 0.1, 0.01);
    EXPECT_NEAR(counts[1] / double(n), 0.2, 0.01);
    EXPECT_NEAR(counts[2] / double(n), 0.7, 0.01);
}

TEST(AreaMethodTest, SearchOverRunningSums) {
    engine::RandomGenerator rng(1);
    AreaMethod m({0.2, 0.3, 0.5}, rng);
    EXPECT_EQ(m.probability, (std::vector<double>{0.2, 0.5, 1.0}));
    struct Case {
        double r;
        int index;
    };
    // A value equal to a running sum belongs to the next index: 0.2 gives 1 and 0.5 gives 2, while
    // 0.1 stays below the first sum and gives 0.
    for (const Case& c : std::vector<Case>{{0.1, 0}, {0.2, 1}, {0.35, 1}, {0.5, 2}, {0.7, 2}, {0.0, 0}, {0.999, 2}})
        EXPECT_EQ(m.IndexOf(c.r), c.index) << c.r;
    // Five equal weights: each value falls in its own fifth.
    AreaMethod five({0.2, 0.2, 0.2, 0.2, 0.2}, rng);
    // The middles 0.1, 0.3 and so on keep clear of the borders, where rounding in the sums could
    // decide the index.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(five.IndexOf(0.2 * k + 0.1), k);
    // Weights summing below 1: a value beyond the total gives 0.
    AreaMethod partial({0.2, 0.2}, rng);
    EXPECT_EQ(partial.IndexOf(0.9), 0);
    EXPECT_THROW(AreaMethod({}, rng), ArgumentOutOfRangeError);
    std::vector<int> counts(3, 0);
    for (int i = 0; i < 30000; ++i)
        ++counts[static_cast<size_t>(m.next())];
    EXPECT_NEAR(counts[2] / 30000.0, 0.5, 0.015);
}

// The engine member is constructed before SetUp runs and lives through the test body, so objects
// can be created at any point in a test. Seeding in SetUp gives each test the same random
// sequence, whichever ran before it.
class RandomizerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::InitState(99); }
    engine::GameObject* child(engine::GameObject* parent, const char* name) {
        return engine::GameObject::Create(name, parent->transform());
    }
    engine::Engine eng;
};

TEST_F(RandomizerTest, HoldRandomizersAgreeWithinABand) {
    // startIndex is static and outlives a test, so it is set here rather than assumed to be 0.
    RandomizerHold::startIndex = 0;
    struct Case {
        float z;
        int index;
    };
    // A band is 3000 long and includes its lower edge: 2900 is still in band 0, 3000 is in band 1.
    for (const Case& c : std::vector<Case>{{0, 0}, {100, 0}, {2900, 0}, {3000, 1}, {3100, 1}, {6000, 2}, {9000, 3}})
        EXPECT_EQ(RandomizerHold::IndexAt(c.z), c.index) << c.z;
    RandomizerHold::startIndex = 3; // offset 2 x 3 into the sequence
    EXPECT_EQ(RandomizerHold::IndexAt(100), RandomizerHold::randomIndices[6]);
    // Band 20 plus the offset 6 is 26, which wraps in the sequence of 21 to entry 5.
    EXPECT_EQ(RandomizerHold::IndexAt(20 * 3000.0f + 5), RandomizerHold::randomIndices[(20 + 6) % 21]);

    // Three children in band 5 (index 4): all switched off, none chosen.
    RandomizerHold::startIndex = 0;
    auto* root = engine::GameObject::Create("hold");
    root->transform()->SetPosition({0, 0, 5 * 3000.0f + 10});
    auto* hold = root->AddComponent<RandomizerHold>();
    for (const char* n : {"a", "b", "c"})
        hold->children.emplace_back(child(root, n));
    std::vector<engine::GameObject*> chosen;
    hold->PerformRandomizer(chosen);
    EXPECT_TRUE(chosen.empty());
    for (auto& c : hold->children)
        EXPECT_FALSE(c->activeSelf());
    RandomizerHold::Initialize();
    EXPECT_GE(RandomizerHold::startIndex, 0);
    EXPECT_LT(RandomizerHold::startIndex, 21);
}

TEST_F(RandomizerTest, OneAndTargetKeepExactlyOneCandidate) {
    auto* root = engine::GameObject::Create("one");
    auto* one = root->AddComponent<RandomizerOne>();
    std::vector<engine::GameObject*> chosen;
    one->PerformRandomizer(chosen); // no children: nothing happens
    EXPECT_TRUE(chosen.empty());
    for (const char* n : {"a", "b", "c", "d"})
        child(root, n);
    one->InitializeRandomizer();
    for (auto* t : root->transform()->children())
        EXPECT_FALSE(t->gameObject()->activeSelf());
    std::vector<int> seen(4, 0);
    // PerformRandomizer switches the losers off but does not switch the winner on. Without making
    // every child active first, a winner that lost the round before would stay off and the active
    // count would be 0.
    for (int round = 0; round < 200; ++round) {
        for (auto* t : root->transform()->children())
            t->gameObject()->SetActive(true);
        chosen.clear();
        one->PerformRandomizer(chosen);
        // Fatal on failure, because chosen[0] is read below.
        ASSERT_EQ(chosen.size(), 1u);
        int active = 0;
        for (int i = 0; i < 4; ++i) {
            auto* go = root->transform()->GetChild(i)->gameObject();
            active += go->activeSelf();
            if (go == chosen[0]) ++seen[static_cast<size_t>(i)];
        }
        EXPECT_EQ(active, 1); // the chosen one is left as it was; the others are off
    }
    // An even choice gives about 50 hits a child in 200 rounds; the loose bound of 20 catches a
    // child that is skipped or rarely picked.
    for (int s : seen)
        EXPECT_GT(s, 20);

    auto* targetRoot = engine::GameObject::Create("target");
    auto* target = targetRoot->AddComponent<RandomizerTarget>();
    auto* x = engine::GameObject::Create("x");
    auto* y = engine::GameObject::Create("y");
    // The candidates come from this list, not from the children: x and y are not placed below
    // targetRoot.
    target->Targets = {x, y};
    chosen.clear();
    target->PerformRandomizer(chosen);
    ASSERT_EQ(chosen.size(), 1u);
    // Two different flags mean that one of the pair is on and the other off.
    EXPECT_NE(x->activeSelf(), y->activeSelf());
    EXPECT_TRUE(chosen[0]->activeSelf());
}

} // namespace
