#include "progression/TasksData.h"

std::vector<std::vector<std::string>> TasksData::singleuseTasks;
std::vector<std::vector<std::string>> TasksData::repeatableTasks;
