#pragma once
// The designer files the game cannot start without: checked before start-up, so that a damaged one stops the
// game with a plain message instead of a loading screen or a run that never ends.

#include <string>
#include <vector>

class CoreData {
public:
    // One line per file that cannot be used, naming it and what is wrong; empty when all can be used.
    // The files: the first scene and the shared scene, every city scene the first scene names with its city
    // data and the templates it places (the scenery), the runner, the chaser and the menu stage.
    static std::vector<std::string> Check(const std::string& firstScene);
};
