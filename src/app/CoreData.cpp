/*
 * Walks the core files from the first scene and gathers one line per problem. Each scene is read,
 * its node tree is checked against the component registry, and the templates it names are followed
 * recursively. The first scene also yields the city names, whose scenes and data are checked next,
 * followed by the templates named in GameScene. One Checker serves the whole walk, so its problems
 * and its set of visited templates are shared by all steps.
 */
#include "CoreData.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "foundation/LoadScene.h"
#include "run/GameScene.h"

#include <nlohmann/json.hpp>

#include <set>

namespace {

using nlohmann::json;

class Checker {
public:
    std::vector<std::string> problems;

    // The parsed file, or nothing (and a problem) when it is missing or no JSON of the expected kind.
    std::optional<json> read(const std::string& path) {
        // When nothing is found, the message names the path that was asked for.
        const std::string file = engine::Resources::Find(path).value_or(path);
        std::optional<std::string> text = engine::Resources::LoadText(path);
        if (!text) {
            fail(file, "the file is missing or cannot be read");
            return std::nullopt;
        }
        // With exceptions off, bad JSON comes back as a discarded value, which carries no reason;
        // the second parse below throws and supplies it.
        json j = json::parse(*text, nullptr, false);
        if (j.is_discarded()) {
            try {
                // Parsed again only for the error message.
                [[maybe_unused]] const json again = json::parse(*text);
            } catch (const json::parse_error& e) {
                fail(file, text->empty() ? "the file is empty" : std::string("it is no valid JSON: ") + e.what());
                return std::nullopt;
            }
        }
        // Valid JSON can still be a list, a number or null, and the callers look up keys in the
        // result.
        if (!j.is_object()) {
            fail(file, std::string("expected an object, found ") + (j.is_null() ? "nothing" : j.type_name()));
            return std::nullopt;
        }
        return j;
    }

    void scene(const std::string& name, std::vector<std::string>* cities = nullptr) {
        const std::string path = "scenes/" + name;
        auto j = read(path);
        if (!j) return;
        const std::string file = engine::Resources::Find(path).value_or(path);
        auto objects = j->find("objects");
        if (objects == j->end() || !objects->is_array()) {
            fail(file, "expected a list \"objects\"");
            return;
        }
        // The first bad node ends this scene's check with that one problem. cities is then left
        // unfilled, so for the first scene no city gets checked in that start.
        for (size_t i = 0; i < objects->size(); ++i)
            if (!node((*objects)[i], file, "objects/" + std::to_string(i))) return;
        if (cities) *cities = citiesOf(*j);
        // What the scene places by name: its scenery and other templates.
        std::vector<std::string> names;
        collectTemplates(*j, names);
        for (const std::string& t : names)
            templateFile(t);
    }

    void templateFile(const std::string& path) {
        // The path is marked before the file is read, so templates that name each other do not
        // recurse forever, and a shared template is read and reported once.
        if (!seen_.insert(path).second) return;
        auto j = read(path);
        if (!j) return;
        if (!node(*j, engine::Resources::Find(path).value_or(path), "")) return;
        std::vector<std::string> names;
        collectTemplates(*j, names);
        for (const std::string& t : names)
            templateFile(t);
    }

    void cityData(const std::string& name) {
        const std::string path = "City/" + name;
        // A missing file or broken JSON is reported by read; only a readable object goes on to the
        // real loader.
        if (!read(path)) return;
        std::string firstError;
        // The loader's errors are taken from the log, and only the first is kept to hold to one
        // line per file. The listener refers to the local firstError, so it must be unsubscribed
        // before the function returns.
        const int id = engine::Log::Subscribe([&](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error && firstError.empty()) firstError = e.message;
        });
        auto asset = engine::Assets::LoadData(path);
        engine::Log::Unsubscribe(id);
        const std::string file = engine::Resources::Find(path).value_or(path);
        // A message that already begins with the file name is used as it is, so the name does not
        // appear twice.
        if (!firstError.empty())
            problems.push_back(firstError.rfind(file, 0) == 0 ? firstError : file + ": " + firstError);
        else if (!asset)
            fail(file, "it cannot be loaded");
    }

private:
    std::set<std::string> seen_;

    void fail(const std::string& file, const std::string& what) { problems.push_back(file + ": " + what); }

    // An object node: its components are objects of known types, its children nodes.
    bool node(const json& n, const std::string& file, const std::string& where) {
        // where is the node's place in the file, such as objects/3/children/0; it is empty for a
        // template's root, and the message then gives only the file.
        const std::string at = where.empty() ? "" : " at " + where;
        if (!n.is_object()) {
            fail(file, "expected an object" + at + ", found " + n.type_name());
            return false;
        }
        if (auto c = n.find("components"); c != n.end()) {
            if (!c->is_array()) {
                fail(file, "\"components\"" + at + " is no list");
                return false;
            }
            for (const json& comp : *c) {
                if (!comp.is_object() || !comp.contains("type") || !comp["type"].is_string()) {
                    fail(file, "a component" + at + " has no \"type\"");
                    return false;
                }
                const std::string type = comp["type"].get<std::string>();
                // Component types must be registered before the check runs, or sound files would
                // be reported.
                if (!engine::Registry::HasComponent(type)) {
                    fail(file, "unknown component type \"" + type + "\"" + at);
                    return false;
                }
            }
        }
        if (auto ch = n.find("children"); ch != n.end()) {
            if (!ch->is_array()) {
                fail(file, "\"children\"" + at + " is no list");
                return false;
            }
            for (size_t i = 0; i < ch->size(); ++i)
                if (!node((*ch)[i], file, (where.empty() ? "" : where + "/") + "children/" + std::to_string(i)))
                    return false;
        }
        return true;
    }

    // Any string value that begins with "templates/" counts, whatever its key and however deep it
    // lies. Repeats are kept here and dropped by templateFile.
    static void collectTemplates(const json& j, std::vector<std::string>& out) {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (s.rfind("templates/", 0) == 0) out.push_back(s);
        } else if (j.is_structured()) {
            for (const json& v : j)
                collectTemplates(v, out);
        }
    }

    // Relies on scene having checked the nodes first: "objects" must exist, since [] on a const
    // json may not miss its key, and each "type" must be a string. Only components of top-level
    // objects are searched, not those of children.
    static std::vector<std::string> citiesOf(const json& scene) {
        std::vector<std::string> cities;
        for (const json& o : scene["objects"])
            if (auto c = o.find("components"); c != o.end() && c->is_array())
                for (const json& comp : *c)
                    if (comp.is_object() && comp.value("type", "") == "GlobalInit") {
                        if (auto list = comp.find("citiesScenename"); list != comp.end() && list->is_array())
                            for (const json& name : *list)
                                if (name.is_string()) cities.push_back(name.get<std::string>());
                        if (auto one = comp.find("cityScenename"); one != comp.end() && one->is_string())
                            cities.push_back(one->get<std::string>());
                    }
        return cities;
    }
};

} // namespace

std::vector<std::string> CoreData::Check(const std::string& firstScene) {
    Checker c;
    std::vector<std::string> cities;
    c.scene(firstScene, &cities);
    c.scene(LoadScene::MergeScene);
    // A city can be named in both the list and the single field; it is checked once.
    std::set<std::string> done;
    for (const std::string& city : cities) {
        if (!done.insert(city).second) continue;
        c.scene(city);
        c.cityData(city);
    }
    for (const char* t : {GameScene::RunnerTemplate, GameScene::ChaserTemplate, GameScene::MenuStageTemplate})
        c.templateFile(t);
    return c.problems;
}
