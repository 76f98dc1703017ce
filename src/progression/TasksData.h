#pragma once
// The mission tables: storyline sets played once, repeatable sets that cycle for ever, and one template per kind.

#include "foundation/LanguageKey.h"
#include "progression/TaskTarget.h"
#include "progression/TaskType.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// A mission or achievement goal: a kind and the amount to reach ("goal" in the tables).
struct MissionTask {
    TaskType type = TaskType::none;
    int aim = 0;

    MissionTask() = default;
    MissionTask(TaskType t, int a) : type(t), aim(a) {}

    // {"type": kind name, "goal": n}; a missing key keeps its default. Raises for malformed text or a kind
    // that is no member.
    static MissionTask Parse(const std::string& json);
    static std::string ToJson(const MissionTask& task);
    bool operator==(const MissionTask&) const = default;
};

// How a kind counts: the event it listens to, and the language keys that describe it ({0} is the goal).
struct TaskTemplate {
    LanguageKey description = LanguageKey::NULL_;
    LanguageKey descriptionSingle = LanguageKey::NULL_;
    LanguageKey ultraShortDescription = LanguageKey::NULL_;
    LanguageKey ultraShortDescriptionSingle = LanguageKey::NULL_;
    TaskTarget taskTarget = TaskTarget::none;
    // Counts within one run only.
    bool singleRun = false;
    // Complete while the total stays at or under the goal.
    bool completeIfLess = false;
    // Complete when the value equals the goal.
    bool completeIfEqual = false;

    static TaskTemplate Parse(const std::string& json);
    static std::string ToJson(const TaskTemplate& t);
    bool operator==(const TaskTemplate&) const = default;
};

using TaskSet = std::vector<MissionTask>;

// The static mission tables.
class TasksData {
public:
    static inline std::map<TaskType, TaskTemplate> taskTemplates;
    // False while the template table was never loaded (missing).
    static inline bool hasTemplates = false;
    static inline std::vector<TaskSet> singleuseTasks;
    static inline std::vector<TaskSet> repeatableTasks;

    // Loads "Text/Task/repeatableTasks", "Text/Task/storylineTasks" and "Text/Task/taskTemplates". A missing table
    // logs "The file is not exist." (the sets stay empty, the templates unset); a malformed one logs its error
    // and loads as empty.
    static void LoadFiles();

    // The file forms (the loaders parse them; the writers are for authoring tools).
    static std::vector<TaskSet> ParseTaskSets(const std::string& text);
    static std::string TaskSetsToText(const std::vector<TaskSet>& sets);
    static std::map<TaskType, TaskTemplate> ParseTemplates(const std::string& text);
    static std::string TemplatesToText(const std::map<TaskType, TaskTemplate>& templates);
    // Authoring: writes the three tables under dir ("repeatableTasks.txt" etc.). The game never calls these.
    static bool SaveRepeatableTasks(const std::string& dir);
    static bool SaveStorylineTasks(const std::string& dir);
    static bool SaveTaskTemplates(const std::string& dir);

    // The template of a kind, or null.
    static const TaskTemplate* GetTemplate(TaskType type);
};
