/*
 * Reads the mission tables from JSON text resources into the static lists of TasksData, and writes
 * them back in the same form. LoadFiles fetches each text and passes it to a parser; the parsers
 * raise on bad content and the loading code catches and logs it, so one bad table does not stop
 * the others. The tables nest JSON as text inside JSON, and parsers and writers must agree on that
 * nesting. GetTemplate depends on the template table having been loaded first.
 */
#include "progression/TasksData.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace {

using nlohmann::json;

// A missing key gives the fallback, but a value that is not text or names no member raises, so a
// misspelt name in a table is reported instead of being read as the default.
template <class E> E enumOf(const json& o, const char* key, E fallback) {
    if (!o.contains(key)) return fallback;
    const json& v = o[key];
    if (!v.is_string()) throw std::runtime_error(std::string("\"") + key + "\" is not a name");
    E out = fallback;
    if (!engine::TryParseEnum(v.get<std::string>(), out))
        throw std::runtime_error(std::string("unknown ") + key + " \"" + v.get<std::string>() + "\"");
    return out;
}

// A missing flag and one that is not a boolean both read as false; unlike a name, a flag never
// makes its template fail.
bool flagOf(const json& o, const char* key) {
    return o.contains(key) && o[key].is_boolean() && o[key].get<bool>();
}

// A value that is itself JSON written as text (the tables' form), or written inline.
json nested(const json& v) {
    return v.is_string() ? json::parse(v.get<std::string>()) : v;
}

std::optional<std::string> loadText(const std::string& path) {
    if (!engine::Resources::Exists(path)) return std::nullopt;
    return engine::Resources::LoadText(path);
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    // A file that could not be opened ends here too, since output to a failed stream does nothing
    // and leaves it failed.
    if (!out) {
        engine::Log::Error("Could not write " + path);
        return false;
    }
    return true;
}

// One bad entry costs the whole table: the parser raises and an empty list is returned, not the
// sets read up to then.
std::vector<TaskSet> loadTaskSets(const std::string& name) {
    const std::string path = "Text/Task/" + name;
    const std::optional<std::string> text = loadText(path);
    if (!text) {
        engine::Log::Error("The file is not exist.");
        return {};
    }
    try {
        return TasksData::ParseTaskSets(*text);
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
        return {};
    }
}

} // namespace

MissionTask MissionTask::Parse(const std::string& text) {
    const json o = json::parse(text);
    if (!o.is_object()) throw std::runtime_error("a task is not an object");
    MissionTask t;
    t.type = enumOf(o, "type", TaskType::none);
    // A goal that is not a number is ignored and stays 0; a fraction is cut off, so 2.9 reads as
    // 2.
    if (o.contains("goal") && o["goal"].is_number()) t.aim = static_cast<int>(o["goal"].get<int64_t>());
    return t;
}

std::string MissionTask::ToJson(const MissionTask& t) {
    return json{{"type", std::string(engine::EnumToString(t.type))}, {"goal", t.aim}}.dump();
}

TaskTemplate TaskTemplate::Parse(const std::string& text) {
    const json o = json::parse(text);
    if (!o.is_object()) throw std::runtime_error("a template is not an object");
    TaskTemplate t;
    t.description = enumOf(o, "description", LanguageKey::NULL_);
    t.descriptionSingle = enumOf(o, "descriptionSingle", LanguageKey::NULL_);
    t.ultraShortDescription = enumOf(o, "ultraShortDescription", LanguageKey::NULL_);
    t.ultraShortDescriptionSingle = enumOf(o, "ultraShortDescriptionSingle", LanguageKey::NULL_);
    t.taskTarget = enumOf(o, "taskTarget", TaskTarget::none);
    t.singleRun = flagOf(o, "singleRun");
    t.completeIfLess = flagOf(o, "completeIfLess");
    t.completeIfEqual = flagOf(o, "completeIfEqual");
    return t;
}

std::string TaskTemplate::ToJson(const TaskTemplate& t) {
    auto name = [](auto v) { return std::string(engine::EnumToString(v)); };
    json o;
    o["description"] = name(t.description);
    o["descriptionSingle"] = name(t.descriptionSingle);
    o["ultraShortDescription"] = name(t.ultraShortDescription);
    o["ultraShortDescriptionSingle"] = name(t.ultraShortDescriptionSingle);
    o["taskTarget"] = name(t.taskTarget);
    o["singleRun"] = t.singleRun;
    o["completeIfLess"] = t.completeIfLess;
    o["completeIfEqual"] = t.completeIfEqual;
    return o.dump();
}

std::vector<TaskSet> TasksData::ParseTaskSets(const std::string& text) {
    const json outer = json::parse(text);
    if (!outer.is_array()) throw std::runtime_error("expected a list of task sets");
    std::vector<TaskSet> sets;
    sets.reserve(outer.size());
    // An entry may be a list or a string holding one, and each task an object or a string holding
    // one. Exactly three tasks are taken: a set of four keeps its first three, while a set of two
    // raises.
    for (const json& entry : outer) {
        const json set = nested(entry);
        if (!set.is_array() || set.size() < 3) throw std::runtime_error("a task set holds fewer than three tasks");
        TaskSet tasks;
        for (size_t i = 0; i < 3; ++i)
            tasks.push_back(MissionTask::Parse(set[i].is_string() ? set[i].get<std::string>() : set[i].dump()));
        sets.push_back(std::move(tasks));
    }
    return sets;
}

std::string TasksData::TaskSetsToText(const std::vector<TaskSet>& sets) {
    json outer = json::array();
    for (const TaskSet& set : sets) {
        json inner = json::array();
        // Three tasks are written whatever the set holds, because ParseTaskSets refuses fewer: a
        // set with one task gets two default ones, and a fourth task is left out.
        for (size_t i = 0; i < 3; ++i)
            inner.push_back(MissionTask::ToJson(i < set.size() ? set[i] : MissionTask()));
        outer.push_back(inner.dump());
    }
    return outer.dump();
}

std::map<TaskType, TaskTemplate> TasksData::ParseTemplates(const std::string& text) {
    const json j = json::parse(text);
    if (!j.is_object()) throw std::runtime_error("expected an object of templates");
    std::map<TaskType, TaskTemplate> out;
    for (const auto& [name, value] : j.items()) {
        TaskType type{};
        if (!engine::TryParseEnum(name, type)) throw std::runtime_error("unknown TaskType \"" + name + "\"");
        // emplace leaves an existing entry alone and reports it. The JSON keys are unique by now,
        // so this happens only when two names stand for one kind.
        if (!out.emplace(type, TaskTemplate::Parse(value.is_string() ? value.get<std::string>() : value.dump())).second)
            throw std::runtime_error("template " + name + " repeated");
    }
    return out;
}

std::string TasksData::TemplatesToText(const std::map<TaskType, TaskTemplate>& templates) {
    json j = json::object();
    for (const auto& [type, t] : templates)
        j[std::string(engine::EnumToString(type))] = TaskTemplate::ToJson(t);
    return j.dump();
}

void TasksData::LoadFiles() {
    repeatableTasks = loadTaskSets("repeatableTasks");
    singleuseTasks = loadTaskSets("storylineTasks");

    const std::string path = "Text/Task/taskTemplates";
    const std::optional<std::string> text = loadText(path);
    if (!text) {
        engine::Log::Error("The file is not exist.");
        return;
    }
    try {
        taskTemplates = ParseTemplates(*text);
        // Reached only when the parse succeeded: if it raises, both the flag and the earlier table
        // stay as they were.
        hasTemplates = true;
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
    }
}

bool TasksData::SaveRepeatableTasks(const std::string& dir) {
    return writeFile(dir + "/repeatableTasks.txt", TaskSetsToText(repeatableTasks));
}

bool TasksData::SaveStorylineTasks(const std::string& dir) {
    return writeFile(dir + "/storylineTasks.txt", TaskSetsToText(singleuseTasks));
}

bool TasksData::SaveTaskTemplates(const std::string& dir) {
    return writeFile(dir + "/taskTemplates.txt", TemplatesToText(taskTemplates));
}

const TaskTemplate* TasksData::GetTemplate(TaskType type) {
    auto it = taskTemplates.find(type);
    // The pointer leads into the table, so it must not be kept across a reload, which replaces the
    // map.
    return it == taskTemplates.end() ? nullptr : &it->second;
}
