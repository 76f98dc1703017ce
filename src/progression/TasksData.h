#pragma once
// The mission tables: storyline sets first played once, then repeatable sets that cycle for ever.

#include <map>
#include <optional>
#include <string>
#include <vector>

// Static mission set tables; each set is a list of three mission texts.
class TasksData {
public:
    static std::vector<std::vector<std::string>> singleuseTasks;
    static std::vector<std::vector<std::string>> repeatableTasks;
    // Template text by TaskType name; unset when the template table is missing.
    static std::optional<std::map<std::string, std::string>> taskTemplates;

    // Loads the repeatable sets, the storyline sets and the templates ("Text/Task/..."). A missing table logs
    // "The file is not exist." and stays empty (the templates unset); an unreadable one logs and stays empty.
    static void LoadFiles();
};
