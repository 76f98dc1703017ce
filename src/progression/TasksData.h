#pragma once
// The mission tables: storyline sets first played once, then repeatable sets that cycle for ever.

#include <string>
#include <vector>

// Static mission set tables; each set is a list of three mission texts.
class TasksData {
public:
    static std::vector<std::vector<std::string>> singleuseTasks;
    static std::vector<std::vector<std::string>> repeatableTasks;
};
