/*
 * Checks that JSON templates, data assets and scenes become live objects: fields filled by the
 * names given in describe, references resolved by path, and bad input reported as logged errors.
 * Mover and Settings are registered so that the "type" key in the JSON can name them. Tests either
 * parse JSON inline or write files to a temporary folder and point Resources at it. Those that
 * load through Assets share its static cache, so they clear it after switching the root and again
 * when done.
 */
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

enum class Mood { Calm, Angry };
ENGINE_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"});

struct Tuning {
    float min = 110, max = 220;
    void describe(Fields& f) { f("min", min)("max", max); }
};

struct Mover : Behaviour {
    float speed = 1;
    std::string label;
    Mood mood = Mood::Calm;
    Vector3 offset;
    Color tint = Color::white();
    std::vector<int> lanes;
    Tuning tuning;
    Ref<GameObject> target;
    Ref<Mover> partner;
    std::vector<Ref<GameObject>> cars;
    bool awakeSawTarget = false;
    // The strings are the JSON keys. A key that is not listed here is reported as an unknown
    // field, so a new member needs an entry before it can be loaded.
    void describe(Fields& f) override {
        f("speed", speed)("label", label)("mood", mood)("offset", offset)("tint", tint)("lanes", lanes);
        f("tuning", tuning)("target", target)("partner", partner)("cars", cars);
    }
    // Awake keeps what it saw of target, since a check after Instantiate could not tell whether
    // the reference was there in time.
    void Awake() override { awakeSawTarget = static_cast<bool>(target); }
};
ENGINE_REGISTER_COMPONENT(Mover);

struct Settings : DataAsset {
    int lives = 3;
    std::vector<std::string> names;
    void describe(Fields& f) override { f("lives", lives)("names", names); }
};
ENGINE_REGISTER_DATA(Settings);

// Train points at Car1 and Car1 points back at Train, so references go both down and up the tree,
// also to objects that come later in the text. Car2 is inactive, to be found by reference without
// being woken. The tuning entry gives max alone, which leaves min at its default.
const char* kTree = R"({
  "name": "Train", "tag": "Obstacle", "layer": "Default", "position": [0, 1, 2],
  "components": [{"type": "Mover", "speed": 5, "label": "lead", "mood": "Angry", "offset": [1, 2, 3],
                  "tint": "#FF0000", "lanes": [0, 2], "tuning": {"max": 300}, "target": "Cars/Car1",
                  "partner": "Cars/Car1", "cars": ["Cars/Car1", "Cars/Car2"]}],
  "children": [
    {"name": "Cars", "children": [
      {"name": "Car1", "components": [{"type": "Mover", "partner": ".", "target": ""}]},
      {"name": "Car2", "active": false, "components": [{"type": "Mover"}]}
    ]}
  ]
})";

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        errors0 = Log::ErrorCount();
    }
    void TearDown() override { Log::SetConsole(true); }
    // Runs fn with a listener that copies error messages in the order they are logged. The
    // listener writes to the local out, so it must be unsubscribed before the return.
    std::vector<std::string> captureErrors(const std::function<void()>& fn) {
        std::vector<std::string> out;
        int id = Log::Subscribe([&](const LogEntry& e) {
            if (e.level == LogLevel::Error) out.push_back(e.message);
        });
        fn();
        Log::Unsubscribe(id);
        return out;
    }
    Engine eng;
    int errors0 = 0;
};

TEST_F(TemplateTest, NestedChildrenFieldsAndReferences) {
    Template t(nlohmann::json::parse(kTree), "train.json");
    GameObject* root = Instantiate(t);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Log::ErrorCount(), errors0);
    auto* m = root->GetComponent<Mover>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(root->tag(), "Obstacle");
    EXPECT_EQ(root->transform()->position(), Vector3(0, 1, 2));
    EXPECT_EQ(m->speed, 5);
    EXPECT_EQ(m->label, "lead");
    EXPECT_EQ(m->mood, Mood::Angry);
    EXPECT_EQ(m->offset, Vector3(1, 2, 3));
    EXPECT_EQ(m->tint, Color::red());
    EXPECT_EQ(m->lanes, (std::vector<int>{0, 2}));
    EXPECT_EQ(m->tuning.min, 110); // absent fields keep their defaults
    EXPECT_EQ(m->tuning.max, 300);
    GameObject* car1 = root->transform()->Find("Cars/Car1")->gameObject();
    EXPECT_EQ(m->target.get(), car1);
    // The same path string gives a GameObject for target and that object's Mover for partner: the
    // type of the Ref decides.
    EXPECT_EQ(m->partner.get(), car1->GetComponent<Mover>());
    EXPECT_TRUE(m->awakeSawTarget); // references are resolved before Awake
    ASSERT_EQ(m->cars.size(), 2u);
    EXPECT_EQ(m->cars[0].get(), car1);
    EXPECT_EQ(m->cars[1].get(), root->transform()->Find("Cars/Car2")->gameObject());
    // Paths start at the template's root: "." and "" are the root itself.
    EXPECT_EQ(car1->GetComponent<Mover>()->partner.get(), m);
    EXPECT_EQ(car1->GetComponent<Mover>()->target.get(), root);
    GameObject* car2 = root->transform()->Find("Cars/Car2")->gameObject();
    EXPECT_FALSE(car2->activeInHierarchy());
    EXPECT_FALSE(car2->GetComponent<Mover>()->awakeDone());
}

TEST_F(TemplateTest, CopyOfALiveTreeRepointsInnerReferences) {
    Template t(nlohmann::json::parse(kTree), "train.json");
    GameObject* a = Instantiate(t);
    // The source is a live tree whose references already lead to a's objects; the copy must lead
    // to its own Car1, or b would reach into a. The given z of 100 replaces the 2 from the
    // template.
    GameObject* b = Instantiate(a, Vector3{0, 0, 100}, Quaternion::identity());
    ASSERT_NE(b, nullptr);
    auto* mb = b->GetComponent<Mover>();
    EXPECT_EQ(mb->speed, 5);
    EXPECT_EQ(mb->target.get(), b->transform()->Find("Cars/Car1")->gameObject());
    EXPECT_EQ(b->transform()->position().z, 100);
}

TEST_F(TemplateTest, BadDataIsReportedWithFileAndPath) {
    struct Case {
        const char* json;
        const char* expect; // a fragment of the error
    };
    // The path in a message is a place in the JSON with indexes from zero:
    // /children/0/components/0/target is the target of the first component of the first child. An
    // unknown type or field is reported at the component, a bad value at its own key.
    const Case cases[] = {
        {R"({"name":"x","components":[{"type":"Mover","speed":"fast"}]})", "bad.json: /components/0/speed: expected a number"},
        {R"({"name":"x","components":[{"type":"Nope"}]})", "bad.json: /components/0: unknown component type \"Nope\""},
        {R"({"name":"x","components":[{"type":"Mover","sped":1}]})", "bad.json: /components/0: unknown field \"sped\""},
        {R"({"name":"x","children":[{"name":"y","components":[{"type":"Mover","target":"Missing"}]}]})",
         "bad.json: /children/0/components/0/target: reference \"Missing\" was not found"},
        {R"({"name":"x","components":[{"type":"Mover","mood":"Sleepy"}]})", "/components/0/mood: unknown value"},
        {R"({"name":"x","position":[1,2]})", "bad.json: /position: expected 3 numbers"},
        {R"({"name":"x","layer":"NoSuchLayer"})", "unknown layer"},
    };
    for (const Case& c : cases) {
        auto errs = captureErrors([&] {
            Template t(nlohmann::json::parse(c.json), "bad.json");
            EXPECT_NE(Instantiate(t), nullptr) << c.json; // bad parts are skipped, never fatal
        });
        // Exactly one error: a single fault must not set off further messages, and errs[0] below
        // needs an entry.
        ASSERT_EQ(errs.size(), 1u) << c.json;
        EXPECT_NE(errs[0].find(c.expect), std::string::npos) << errs[0];
    }
}

// Each missing reference is reported at its own place once the whole tree stands: also those read inside a nested
// template, whose reading ended before the outer tree's references are resolved.
TEST_F(TemplateTest, MissingReferencesAreReportedAtTheirOwnPlaces) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("runner-refs-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Templates");
    std::ofstream(dir / "Templates" / "Inner.json")
        << R"({"name":"in","components":[{"type":"Mover","target":"Absent"}]})";
    std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());
    Assets::ClearCache();
    // The inner template is asked for as templates/inner, in another case than its file and
    // without the extension. Its errors carry its own file name and a path that starts at its own
    // root, not at /children/0.
    Template outer(nlohmann::json::parse(R"({"name":"x","components":[{"type":"Mover","target":"Missing"}],
        "children":[{"template":"templates/inner"},{"name":"y","components":[{"type":"Mover","partner":"Gone"}]}]})"),
                   "outer.json");
    auto errs = captureErrors([&] {
        EXPECT_NE(Instantiate(outer), nullptr);
        EXPECT_NE(Instantiate(outer), nullptr);
    });
    // The static root and cache are put back ahead of the assertions, since a failed ASSERT leaves
    // the test at once.
    Resources::SetRoot(oldRoot);
    Assets::ClearCache();
    fs::remove_all(dir);
    const char* const once[] = {
        "outer.json: /components/0/target: reference \"Missing\" was not found",
        "Inner.json: /components/0/target: reference \"Absent\" was not found",
        "outer.json: /children/1/components/0/partner: reference \"Gone\" was not found",
    };
    // Three references are missing on each of two passes, reported in the order they stand in the
    // JSON; index 4 is checked against once[1], the Absent message of the second pass.
    ASSERT_EQ(errs.size(), 6u);
    for (size_t i = 0; i < errs.size(); ++i)
        EXPECT_NE(errs[i].find(once[i % 3]), std::string::npos) << errs[i];
}

TEST_F(TemplateTest, FilesTemplatesAndDataAssetsFromResources) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("runner-assets-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Templates");
    fs::create_directories(dir / "data");
    std::ofstream(dir / "Templates" / "Car.json") << R"({"name":"Car","components":[{"type":"Mover","speed":7}]})";
    // The child entry names a template and overrides its name and position; the speed of 7 is not
    // mentioned here and has to come through from Car.json.
    std::ofstream(dir / "Templates" / "Yard.json")
        << R"({"name":"Yard","children":[{"template":"templates/car","name":"Car A","position":[0,0,5]}]})";
    std::ofstream(dir / "data" / "Settings.json") << R"({"type":"Settings","lives":5,"names":["a","b"]})";
    std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());
    Assets::ClearCache();
    GameObject* yard = Instantiate(Assets::LoadTemplate("TEMPLATES/yard"));
    ASSERT_NE(yard, nullptr);
    Transform* car = yard->transform()->Find("Car A");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetComponent<Mover>()->speed, 7);
    EXPECT_EQ(car->localPosition().z, 5);
    EXPECT_TRUE(car->GetComponent<Mover>()->awakeDone());
    auto s = Assets::Load<Settings>("Data/settings");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->lives, 5);
    EXPECT_EQ(s->names.size(), 2u);
    EXPECT_EQ(Assets::DataToJson(*s)["lives"], 5);
    EXPECT_EQ(Assets::LoadTemplate("templates/missing"), nullptr);
    Resources::SetRoot(oldRoot);
    Assets::ClearCache();
    fs::remove_all(dir);
}

TEST_F(TemplateTest, SceneLoadsAsyncWithHeldActivation) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("runner-scenes-" + std::to_string(::getpid()));
    fs::create_directories(dir / "scenes");
    // The pieces join into a scene file whose object is named after the scene: for One the name
    // becomes OneRoot.
    for (const char* n : {"One", "Two"})
        std::ofstream(dir / "scenes" / (std::string(n) + ".json"))
            << R"({"objects":[{"name":")" << n << R"(Root","components":[{"type":"Mover"}]}]})";
    std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());
    auto a = SceneManager::LoadSceneAsync("One", LoadSceneMode::Additive);
    auto b = SceneManager::LoadSceneAsync("Two", LoadSceneMode::Additive);
    // Set before the first step, so the scene cannot activate on its own; progress then stands at
    // 0.9 until the flag is raised again.
    a->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) eng.Step();
    EXPECT_FLOAT_EQ(a->progress(), 0.9f);
    EXPECT_FALSE(a->isDone());
    EXPECT_FALSE(b->isDone()); // activations keep their order
    EXPECT_EQ(GameObject::Find("OneRoot"), nullptr);
    a->allowSceneActivation = true;
    // Releasing a also frees b, which was waiting behind it, so both finish in this one step.
    eng.Step();
    EXPECT_TRUE(a->isDone() && b->isDone());
    EXPECT_FLOAT_EQ(a->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("OneRoot"), nullptr);
    EXPECT_EQ(GameObject::Find("TwoRoot")->scene(), SceneManager::GetSceneByName("Two"));
    Resources::SetRoot(oldRoot);
    fs::remove_all(dir);
}

} // namespace

// Once a scene is built the cache lets go of the templates nobody holds: a held one stays the same object, the
// others (also one read for a nested piece) are read from their files again when asked for.
TEST_F(TemplateTest, ForgettingDropsOnlyTheTemplatesNothingElseHolds) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("runner-forget-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Templates");
    auto write = [&](const char* file, const char* name) {
        std::ofstream(dir / "Templates" / file) << R"({"name":")" << name << R"("})";
    };
    for (const char* file : {"Held.json", "Loose.json", "Nested.json"})
        write(file, "before");
    std::string oldRoot = Resources::Root();
    Resources::SetRoot(dir.string());
    Assets::ClearCache();
    // Built directly and not through Assets, so it is not among the templates counted below.
    const Template outer(nlohmann::json::parse(R"({"name":"outer","children":[{"template":"templates/nested"}]})"),
                         "outer.json");
    // Each call builds a new object from outer, which makes the nested template be looked up
    // again; a wrong child count gives an empty name and so fails the comparison.
    auto nestedName = [&] {
        GameObject* go = Instantiate(outer);
        return go && go->transform()->childCount() == 1 ? go->transform()->GetChild(0)->gameObject()->name() : "";
    };
    std::shared_ptr<Template> held = Assets::LoadTemplate("templates/held");
    ASSERT_NE(Assets::LoadTemplate("templates/loose"), nullptr);
    EXPECT_EQ(nestedName(), "before");
    for (const char* file : {"Held.json", "Loose.json", "Nested.json"})
        write(file, "after");

    // Loose and Nested go, since the test kept no pointer to them; Held stays through the held
    // variable and so still says before, although its file now says after.
    EXPECT_EQ(Assets::ForgetUnheldTemplates(), 2);
    EXPECT_EQ(Assets::LoadTemplate("templates/held"), held);
    EXPECT_EQ(held->name(), "before");
    EXPECT_EQ(Assets::LoadTemplate("templates/loose")->name(), "after");
    EXPECT_EQ(nestedName(), "after");
    // The two reads above put Loose and Nested back into the cache, so two can be dropped once
    // more.
    EXPECT_EQ(Assets::ForgetUnheldTemplates(), 2);

    Resources::SetRoot(oldRoot);
    Assets::ClearCache();
    fs::remove_all(dir);
}
