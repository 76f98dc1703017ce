// The generic single-instance component: found, created on demand, duplicates, quitting and re-creation.

#include "foundation/MonoSingleton.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Not made on demand.
class FoundOnly : public Framework::MonoSingleton<FoundOnly> {
public:
    // Counts the calls of the init hook, so a test can tell one initialisation from a repeated
    // one.
    int inits = 0;

protected:
    void OnSingletonInit() override { ++inits; }
};

// Made on demand and kept across scene loads.
class Persistent : public Framework::MonoSingleton<Persistent> {};

// Made on demand, not kept.
class OnDemand : public Framework::MonoSingleton<OnDemand> {};

// Runs while the program's globals are initialised, before any test. The flags belong to each
// singleton type and not to an instance, so setting them once serves all tests. FoundOnly is left
// out and keeps its defaults.
[[maybe_unused]] const bool kFlags = [] {
    Persistent::SetAutoCreateIfMissing(true);
    Persistent::SetPersistAcrossScenes(true);
    OnDemand::SetAutoCreateIfMissing(true);
    return true;
}();

// Starts a new engine for each test and collects the texts of logged warnings in seen. warnings is
// the subscription's id, needed to end it again.
class MonoSingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        eng = std::make_unique<engine::Engine>();
        warnings = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Warning) seen.push_back(e.message);
        });
    }
    void TearDown() override {
        // The callback captures the fixture, so it must be removed before the fixture goes. Doing
        // it before the engine ends also keeps warnings from the shutdown out of seen.
        engine::Log::Unsubscribe(warnings);
        eng.reset();
        engine::Log::SetConsole(true);
    }
    int objectsNamed(const std::string& name) {
        int n = 0;
        // The world's list can still hold destroyed objects, so only living ones are counted.
        for (auto* g : eng->world().objects())
            if (g->alive() && g->name() == name) ++n;
        return n;
    }

    std::unique_ptr<engine::Engine> eng;
    int warnings = 0;
    std::vector<std::string> seen;
};

} // namespace

TEST_F(MonoSingletonTest, WithoutAutoCreateNothingIsMadeAndAFoundOneIsRegistered) {
    EXPECT_EQ(FoundOnly::Instance(), nullptr);
    EXPECT_EQ(objectsNamed("FoundOnly"), 0);
    // The empty answer above is not remembered: a component placed later is found by the next
    // call.
    FoundOnly* placed = engine::GameObject::Create("Placed")->AddComponent<FoundOnly>();
    EXPECT_EQ(FoundOnly::Instance(), placed);
    EXPECT_TRUE(FoundOnly::IsInitialized());
    // Several routes could register the component, yet the init hook has run only once by now.
    EXPECT_EQ(placed->inits, 1);
    FoundOnly* got = nullptr;
    EXPECT_TRUE(FoundOnly::TryGet(got));
    EXPECT_EQ(got, placed);
}

TEST_F(MonoSingletonTest, AutoCreateMakesExactlyOneObjectNamedAfterTheType) {
    OnDemand* a = OnDemand::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(OnDemand::Instance(), a);
    // Searches for the type's name inside the object's name, so anything added around it does not
    // matter.
    EXPECT_NE(a->gameObject()->name().find("OnDemand"), std::string::npos);
    EXPECT_EQ(objectsNamed(a->gameObject()->name()), 1);
    // Destroying it lets the next call make a new one.
    engine::Ref<OnDemand> first(a);
    engine::DestroyImmediate(a->gameObject());
    EXPECT_FALSE(first);
    OnDemand* b = OnDemand::Instance();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->alive());
}

TEST_F(MonoSingletonTest, ALaterDuplicateDestroysItselfWarningOnlyWhenNotPersistent) {
    FoundOnly* first = engine::GameObject::Create("First")->AddComponent<FoundOnly>();
    engine::Ref<engine::GameObject> second(engine::GameObject::Create("Second"));
    second->AddComponent<FoundOnly>();
    // The duplicate removes its whole game object, not just the component, and it is gone once
    // this step has ended.
    eng->Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(FoundOnly::Instance(), first);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("[MonoSingleton] "), std::string::npos);
    EXPECT_NE(seen[0].find("Second"), std::string::npos);

    Persistent* kept = Persistent::Instance();
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->gameObject()->scene()->persistent());
    // The persistent type gets the same treatment, but seen must still hold only the one warning
    // from the first half.
    engine::Ref<engine::GameObject> again(engine::GameObject::Create("Again"));
    again->AddComponent<Persistent>();
    eng->Step();
    EXPECT_FALSE(again);
    EXPECT_EQ(seen.size(), 1u) << "a persistent duplicate goes without a warning";
}

TEST_F(MonoSingletonTest, AfterQuittingInstanceAnswersNoneThoughTheObjectExists) {
    OnDemand* a = OnDemand::Instance();
    ASSERT_TRUE(a);
    // Quitting is recorded for the singleton type and does not destroy the object. From here on
    // the type answers null and does not create a replacement, even though OnDemand is allowed to.
    eng->world().BroadcastApplicationQuit();
    EXPECT_TRUE(a->alive());
    EXPECT_EQ(OnDemand::Instance(), nullptr);
    EXPECT_FALSE(OnDemand::IsInitialized());
    // A new run of the application starts over.
    eng.reset();
    // Ending the old engine and starting another clears the quitting state, so creation on demand
    // works again.
    eng = std::make_unique<engine::Engine>();
    EXPECT_NE(OnDemand::Instance(), nullptr);
}
