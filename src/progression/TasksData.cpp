#include "progression/TasksData.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include <nlohmann/json.hpp>

std::vector<std::vector<std::string>> TasksData::singleuseTasks;
std::vector<std::vector<std::string>> TasksData::repeatableTasks;

std::optional<std::map<std::string, std::string>> TasksData::taskTemplates;

namespace {

// A value that is itself JSON, either written as text or inline.
nlohmann::json nested(const nlohmann::json& v) {
    return v.is_string() ? nlohmann::json::parse(v.get<std::string>()) : v;
}

std::string asText(const nlohmann::json& v) {
    return v.is_string() ? v.get<std::string>() : v.dump();
}

std::vector<std::vector<std::string>> loadTaskSets(const std::string& name) {
    const std::string path = "Text/Task/" + name;
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Error("The file is not exist.");
        return {};
    }
    std::vector<std::vector<std::string>> sets;
    try {
        const nlohmann::json outer = nlohmann::json::parse(*text);
        if (!outer.is_array()) throw std::runtime_error("expected a list of task sets");
        for (const auto& entry : outer) {
            const nlohmann::json set = nested(entry);
            if (!set.is_array() || set.size() < 3) throw std::runtime_error("a task set holds fewer than three tasks");
            sets.push_back({asText(set[0]), asText(set[1]), asText(set[2])});
        }
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return {};
    }
    return sets;
}

} // namespace

void TasksData::LoadFiles() {
    repeatableTasks = loadTaskSets("repeatableTasks");
    singleuseTasks = loadTaskSets("storylineTasks");

    const std::string path = "Text/Task/taskTemplates";
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Error("The file is not exist.");
        return;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("expected an object of templates");
        std::map<std::string, std::string> templates;
        for (const auto& [type, value] : j.items())
            templates[type] = asText(value);
        taskTemplates = std::move(templates);
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
    }
}
