// Loads every designer file and checks the rules the track world relies on.

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/physics/Collider.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Randomizer.h"
#include "foundation/RandomizerHold.h"
#include "foundation/RandomizerOne.h"
#include "foundation/RandomizerTarget.h"
#include "world/BaseO.h"
#include "world/ChestPickup.h"
#include "world/City.h"
#include "world/FlagObject.h"
#include "world/PickupModels.h"
#include "world/SpawnUpgrade.h"
#include "world/Track.h"
#include "world/TrackController.h"
#include "world/TrackModels.h"
#include "world/TrackObject.h"
#include "world/TrackPiece.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Scene names of the cities. Their number is also the number of tracks the controller has to know
// after loading.
const std::vector<std::string> kCities = {"Bangkok", "NewYork", "Paris"};

// Errors logged while a block runs, with their text for the failure message.
struct ErrorLog {
    std::vector<std::string> lines;
    int id;
    ErrorLog() {
        // The callback captures this, so an ErrorLog has to stay where it was built. The
        // destructor body unsubscribes before the list of lines is destroyed.
        id = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) lines.push_back(e.message);
        });
    }
    ~ErrorLog() { engine::Log::Unsubscribe(id); }
    std::string Text() const {
        std::string s;
        for (const auto& l : lines)
            s += "  " + l + "\n";
        return s;
    }
};

// Runs each test on a new engine with a fresh user data folder, so no profile or scene object is
// carried over from the test before.
class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/data_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The path changes before the old profile is dropped, so a profile made from here on
        // belongs to the temporary folder.
        engine::Files::SetUserDataPath(dir);
        PlayerInfo::ResetInstance();
        eng = std::make_unique<engine::Engine>();
        // What the start-up makes before the first scene: the clips and the world's models.
        static const bool clips = [] {
            // This runs inside a static initializer, so the catalogues load once per process, for
            // the first test that gets here. The model registrations below run again for each
            // test.
            for (const char* catalogue : {"audio/sounds", "audio/music", "audio/loops"})
                engine::AudioClipLibrary::LoadCatalogue(catalogue);
            return true;
        }();
        (void)clips;
        TrackModels::Register();
        PickupModels::Register();
    }
    void TearDown() override {
        // The engine goes first, while the profile and the data path are still in place for
        // whatever its destruction reaches.
        eng.reset();
        PlayerInfo::ResetInstance();
        engine::Files::SetUserDataPath("");
        // With an error code, a failed removal is ignored and does not throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // The world as the game has it: the shared scene, a track controller and the city scenes.
    void LoadWorld() {
        // The controller exists before the city scenes load; the tests then read the loaded tracks
        // from its trackDict.
        engine::GameObject::Create("TrackController")->AddComponent<TrackController>();
        for (const std::string& city : kCities)
            ASSERT_NE(engine::SceneManager::LoadScene(city, engine::LoadSceneMode::Additive), nullptr) << city;
    }
    static std::vector<TrackPiece*> Pieces(Track* t) {
        return t->gameObject()->GetComponentsInChildren<TrackPiece>(true);
    }
    static std::string PathOf(engine::Transform* t) { return t->path(); }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
};

TEST_F(AssetsTest, EveryFileParsesAndEveryTemplateDataAssetAndSceneLoadsWithoutErrors) {
    ErrorLog log;
    int templates = 0, data = 0, scenes = 0, files = 0;
    for (const std::string& path : engine::Resources::List("")) {
        const auto file = engine::Resources::Find(path);
        ASSERT_TRUE(file.has_value()) << path;
        // Other kinds of resource are skipped before the count, so files is the number of JSON
        // files only.
        if (std::filesystem::path(*file).extension() != ".json") continue;
        ++files;
        const auto j = engine::Resources::LoadJson(path);
        ASSERT_TRUE(j.has_value()) << path << " is not valid JSON";
        // The folder tests below use the normalized path, in which the start-up scene reads
        // scenes/start.
        const std::string lower = engine::Resources::NormalizePath(path);
        if (lower.rfind("templates/", 0) == 0) {
            auto t = engine::Assets::LoadTemplate(path);
            ASSERT_NE(t, nullptr) << path;
            // Loading a template does not show that an object can be made from it, so each one is
            // instantiated too. The object is destroyed at once so that the templates do not pile
            // up in the engine.
            engine::GameObject* go = engine::Instantiate(t);
            EXPECT_NE(go, nullptr) << path;
            if (go) engine::DestroyImmediate(go);
            ++templates;
        } else if (lower.rfind("scenes/", 0) == 0) {
            // The start-up scene starts the application; it is checked by parsing only.
            if (lower != "scenes/start") ++scenes;
        } else if (j->is_object() && j->contains("type") && (*j)["type"].is_string() &&
                   engine::Registry::HasData((*j)["type"].get<std::string>())) {
            // Only types the registry knows as data assets get this far; any other JSON file
            // outside the two folders is checked by parsing alone.
            EXPECT_NE(engine::Assets::LoadData(path), nullptr) << path;
            ++data;
        }
    }
    EXPECT_GT(templates, 30);
    EXPECT_GE(data, 3);
    // Strictly more, because the scenes and the plain tables are JSON files that count as neither
    // templates nor data.
    EXPECT_GT(files, templates + data);
    // The loop above only counted the scenes. Here the shared scene and the cities are really
    // loaded, in that order and into one world, with a controller already present.
    engine::GameObject::Create("TrackController")->AddComponent<TrackController>();
    ASSERT_NE(engine::SceneManager::LoadScene("Merge", engine::LoadSceneMode::Additive), nullptr);
    for (const std::string& city : kCities)
        ASSERT_NE(engine::SceneManager::LoadScene(city, engine::LoadSceneMode::Additive), nullptr) << city;
    // A few steps let the loaded objects run, so errors they log in their first frames also reach
    // the check on the log.
    for (int i = 0; i < 5; ++i)
        eng->Step();
    EXPECT_GE(scenes, 4);
    EXPECT_TRUE(log.lines.empty()) << log.Text();
}

TEST_F(AssetsTest, CitiesHaveOrdersLocksSymmetricLanesAndWellFormedSubScenes) {
    LoadWorld();
    TrackController* controller = TrackController::Instance();
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->trackDict.size(), kCities.size());
    // A set, so two cities with the same order leave it smaller than kCities and fail the size
    // check after the loop.
    std::set<int> orders;
    for (const auto& [name, track] : controller->trackDict) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(track);
        City* city = track->GetCity();
        ASSERT_NE(city, nullptr);
        EXPECT_EQ(city->sceneName, track->gameObject()->scene()->name());
        EXPECT_NE(city->cityName, LanguageKey::NULL_);
        orders.insert(city->order);
        // The lane markers sit symmetrically about x = 0 at height 0: lane 1 is at x = 0, lanes 20 apart.
        ASSERT_TRUE(track->trackLeft && track->trackRight);
        EXPECT_FLOAT_EQ(track->trackLeft->position().x, -track->trackRight->position().x);
        EXPECT_FLOAT_EQ(track->trackLeft->position().y, 0);
        EXPECT_FLOAT_EQ(track->trackRight->position().y, 0);
        EXPECT_FLOAT_EQ(track->trackLeft->position().z, track->trackRight->position().z);
        EXPECT_EQ(track->numberOfTracks, 3);
        EXPECT_FLOAT_EQ(track->trackSpacing, 20);
        EXPECT_FLOAT_EQ(track->transform()->position().x, 0);
        // Sub-scene orders are 0 .. n-1, at least two of them.
        ASSERT_GE(track->subScenes.size(), 2u);
        // Counts up along with the keys: 0, 1, 2 pass, while 0, 2 fails at the second entry, where
        // 1 was expected.
        int expected = 0;
        for (const auto& [order, sub] : track->subScenes)
            EXPECT_EQ(order, expected++);
    }
    EXPECT_EQ(orders.size(), kCities.size());
    // One city has to be the first. The tutorial check in the sub-scene test looks for its piece
    // in the city of order 0 and would check nothing without it.
    EXPECT_TRUE(orders.count(0));
    // Lock levels climb with the order.
    std::map<int, int> locks;
    for (const auto& [name, track] : controller->trackDict)
        locks[track->GetCity()->order] = track->GetCity()->lockedTaskSet;
    // Each level is compared with the one before, so two equal levels fail as well. Starting at
    // the second entry needs a map that is not empty, which the size check on trackDict ensures.
    for (auto it = std::next(locks.begin()); it != locks.end(); ++it)
        EXPECT_GT(it->second, std::prev(it)->second);
}

// The longest flight the upgrade table allows: the jetpack at twice the top speed for its longest duration plus
// the climb, or the longest head start.
float LongestFlight() {
    const auto table = engine::Resources::LoadJson("text/Upgrades");
    EXPECT_TRUE(table.has_value());
    // Splits a text such as 10-15-20 into the numbers 10, 15 and 20. Empty parts are dropped, so
    // an entry without durations gives an empty list and is passed over below.
    auto numbers = [](const std::string& s) {
        std::vector<float> v;
        std::stringstream in(s);
        std::string part;
        while (std::getline(in, part, '-'))
            if (!part.empty()) v.push_back(std::stof(part));
        return v;
    };
    float longest = 0;
    for (auto it = table->begin(); it != table->end(); ++it) {
        // Each value in the table is a string that itself holds JSON, so it has to be parsed a
        // second time.
        const auto entry = nlohmann::json::parse(it.value().get<std::string>());
        const auto durations = numbers(entry.value("durations", std::string()));
        if (durations.empty()) continue;
        const float t = *std::max_element(durations.begin(), durations.end());
        // A longest duration of 20, for example, gives 440 * 21.5 = 9460 units of track.
        if (it.key() == "flypack") longest = std::max(longest, 220.0f * 2 * (t + 1.5f));
        // Takes in each key that begins with headstart. The speed is stored as text, and an entry
        // without one is left out.
        if (it.key().rfind("headstart", 0) == 0 && entry.contains("speed"))
            longest = std::max(longest, std::stof(entry["speed"].get<std::string>()) * t);
    }
    return longest;
}

TEST_F(AssetsTest, EverySubSceneHasThePiecesTheLayingNeeds) {
    LoadWorld();
    TrackController* controller = TrackController::Instance();
    const float flight = LongestFlight();
    // If the keys or fields of the table stopped matching, the flight would stay 0 and the jetpack
    // length check below would pass whatever the pieces are. This bound catches that.
    EXPECT_GT(flight, 9000);
    for (const auto& [name, track] : controller->trackDict) {
        for (auto& [order, sub] : track->subScenes) {
            SCOPED_TRACE(name + " sub-scene " + std::to_string(order));
            // Both helpers look up with find, because operator[] would add an empty list for a
            // kind the sub-scene lacks. A missing kind gives 0.
            auto count = [&](TrackPieceType t) {
                auto it = sub.trackPieces.find(t);
                return it == sub.trackPieces.end() ? 0 : static_cast<int>(it->second.size());
            };
            auto length = [&](TrackPieceType t) {
                float sum = 0;
                if (auto it = sub.trackPieces.find(t); it != sub.trackPieces.end())
                    for (auto& p : it->second)
                        sum += p->zSize;
                return sum;
            };
            const auto& normal = sub.trackPieces[TrackPieceType::Normal];
            ASSERT_GE(normal.size(), 10u);
            // The laying needs something to draw at the very start: a piece whose range takes in 0
            // and reaches beyond it.
            EXPECT_TRUE(std::any_of(normal.begin(), normal.end(),
                                    [](const auto& p) { return p->zMinimum <= 0 && 0 < p->zMaximum; }));
            // The laid window (2000 behind, 700 ahead and the pieces around the runner) never needs a piece twice.
            float longest = 0, early = 0;
            // Gathers the length of the longest single piece and the total length of the pieces
            // already open at distance 0.
            for (auto& p : normal) {
                longest = std::max(longest, p->zSize);
                if (p->zMinimum <= 0) early += p->zSize;
            }
            // With a longest piece of 240 and the distances named above, the normal pieces must
            // add up to at least 2000 + 700 + 720 = 3420.
            EXPECT_GE(length(TrackPieceType::Normal), track->cleanUpDistance + track->aheadDistance + 3 * longest);
            // Wherever the sub-scene has got to, its window of candidates holds more than the laid track: the
            // pieces behind the runner up to the clean-up distance, the track ahead and the piece being drawn.
            float latest = 0;
            for (auto& p : normal)
                latest = std::max(latest, p->zMinimum);
            // Samples the sub-scene every 50 units, up to the point where the last piece opens.
            for (float z = 0; z <= latest; z += 50) {
                float window = 0;
                for (auto& p : normal)
                    if (p->zMinimum <= z && z <= p->zMaximum) window += p->zSize;
                // At z 300 only 300 units of track lie behind the runner, so with a longest piece
                // of 240 the window needs 300 + 700 + 240 = 1240. From the clean-up distance on,
                // the first term no longer grows. The assertion stops at the first z that falls
                // short, which keeps the output to one message.
                ASSERT_GE(window, std::min(z, track->cleanUpDistance) + track->aheadDistance + longest) << "at " << z;
            }
            // At the start nothing lies behind the runner, so the pieces open from 0 must cover
            // the track ahead and one more piece by themselves.
            EXPECT_GT(early, track->aheadDistance + longest);
            EXPECT_GE(count(TrackPieceType::Chest), 1);
            EXPECT_GE(count(TrackPieceType::SubsceneTransition), 1);
            EXPECT_GE(count(TrackPieceType::Jetpacklanding), 1);
            if (sub.allowFlypack) {
                // The jetpack pieces together must outlast the longest flight, so that it can be
                // laid without using one twice. A sub-scene that does not allow the jetpack is
                // exempt.
                EXPECT_GE(length(TrackPieceType::Jetpack), flight);
            }
            // City transitions are never laid (the laying never enables them); none is authored.
            EXPECT_EQ(count(TrackPieceType::CityTransition), 0);
            for (auto& [type, list] : sub.trackPieces)
                for (auto& p : list)
                    EXPECT_GT(p->zSize, 0) << p->gameObject()->name();
        }
        if (track->GetCity()->order == 0) {
            // If the kind is missing, operator[] adds an empty list here, and the assertion below
            // reports a size of 0 before element 0 is read.
            auto& tutorial = track->subScenes[0].trackPieces[TrackPieceType::Tutorial];
            ASSERT_EQ(tutorial.size(), 1u) << name;
            EXPECT_GE(tutorial[0]->CheckPoints.size(), 2u);
        }
    }
}

// Decides by two separate rules. A trigger is an obstacle only through its name or the
// FallIntoWater tag, whatever its layer; a solid collider is one unless it lies on the Default or
// KeepOnHelmet layer. A trigger named bush therefore counts even on Default, while a solid box
// there does not.
bool IsObstacle(const engine::Collider& c) {
    const engine::GameObject* go = c.gameObject();
    const int layer = go->layer();
    const std::string& name = go->name();
    if (c.isTrigger) return name == "water" || name == "bush" || name == "powerbox" || go->CompareTag("FallIntoWater");
    return layer != engine::LayerMask::NameToLayer("Default") &&
           layer != engine::LayerMask::NameToLayer("KeepOnHelmet");
}

TEST_F(AssetsTest, PieceContentFollowsTheRulesOfTheTrack) {
    LoadWorld();
    TrackController* controller = TrackController::Instance();
    // The tags a collider inside a piece may carry. A new tag in the designer data has to be added
    // here too, and a misspelt one fails the check below.
    const std::set<std::string> tags = {
        "Untagged",        "Ground",       "Station",    "HitTrain",     "HitMovingTrain",   "HitBarrier",
        "HitBus",          "HitMovingBus", "HitCar",     "HitMovingCar", "HitFlowerBed",     "FallIntoWater",
        "Underpass",       "Railvane",     "OneWay",     "Speedup",      "HitLeftBoundSide", "HitRightBoundSide",
        "JumpHighBarrier", "JumpBarrier",  "RollBarrier"};
    // Totals over all cities, compared at the end so that the loops cannot pass just because they
    // found nothing to check.
    int obstacles = 0, spawnPoints = 0, chests = 0, chestPieces = 0;
    for (const auto& [name, track] : controller->trackDict)
        for (TrackPiece* piece : Pieces(track.get())) {
            SCOPED_TRACE(piece->gameObject()->name());
            for (engine::Collider* c : piece->gameObject()->GetComponentsInChildren<engine::Collider>(true)) {
                EXPECT_TRUE(tags.count(c->gameObject()->tag()))
                    << PathOf(c->transform()) << " " << c->gameObject()->tag();
                if (!IsObstacle(*c)) continue;
                ++obstacles;
                // A revive hides obstacles by their marked root.
                bool marked = false;
                // The walk starts at the collider's own object and stops short of the piece, so a
                // mark on the piece itself does not count.
                for (engine::Transform* t = c->transform(); t && t != piece->transform(); t = t->parent())
                    marked = marked || t->GetComponent<FlagObject>();
                EXPECT_TRUE(marked) << PathOf(c->transform()) << " is an obstacle without a marked root";
            }
            for (SpawnUpgrade* s : piece->gameObject()->GetComponentsInChildren<SpawnUpgrade>(true)) {
                ++spawnPoints;
                engine::GameObject* go = s->gameObject();
                engine::Transform* parent = go->transform()->parent();
                // A spawn point must not be under the control of another randomizer. This covers a
                // direct child of a RandomizerOne; the loops below cover the objects listed by the
                // hold and target randomizers of the same piece.
                EXPECT_FALSE(parent && parent->GetComponent<RandomizerOne>())
                    << PathOf(go->transform()) << " is a randomizer's candidate";
                for (RandomizerHold* h : piece->gameObject()->GetComponentsInChildren<RandomizerHold>(true))
                    for (auto& c : h->children)
                        EXPECT_NE(c.get(), go);
                for (RandomizerTarget* r : piece->gameObject()->GetComponentsInChildren<RandomizerTarget>(true))
                    for (auto& c : r->Targets)
                        EXPECT_NE(c.get(), go);
                // Asks the object for its Randomizer and expects to get the spawn point itself,
                // not another one sitting on the same object.
                EXPECT_FALSE(go->GetComponent<Randomizer>() != s);
            }
            const auto chestPickups = piece->gameObject()->GetComponentsInChildren<ChestPickup>(true);
            chests += static_cast<int>(chestPickups.size());
            // The comparison adds 1 for a chest piece and 0 for any other.
            chestPieces += piece->trackPieceType == TrackPieceType::Chest;
            if (piece->trackPieceType == TrackPieceType::Chest)
                EXPECT_EQ(chestPickups.size(), 1u);
            else
                EXPECT_TRUE(chestPickups.empty()) << "a chest outside a chest piece";
            // Every behaviour switched with the track has its switch.
            for (BaseO* b : piece->gameObject()->GetComponentsInChildren<BaseO>(true))
                EXPECT_NE(b->GetComponent<TrackObject>(), nullptr) << PathOf(b->transform());
        }
    EXPECT_GT(obstacles, 500);
    EXPECT_GT(spawnPoints, 30);
    EXPECT_EQ(chests, chestPieces);
    // Six is the least the other tests leave room for: three cities, at least two sub-scenes in
    // each and at least one chest piece in each sub-scene.
    EXPECT_GE(chestPieces, 6);
}

} // namespace
