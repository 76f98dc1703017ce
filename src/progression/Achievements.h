#pragma once
// The achievements beside the missions; the profile sizes its achievement lists by their number.

#include <optional>
#include <string>
#include <vector>

// Static facts about the achievement table.
class Achievements {
public:
    static constexpr int NUMBER_OF_ACHIEVEMENTS = 20;

    // The 20 slots of "Text/Task/Achievements": each entry's task text and info text (empty for unused slots).
    static inline std::optional<std::vector<std::string>> achievementArray;
    static inline std::optional<std::vector<std::string>> achievementInfo;

    // Fills the slots; a missing table logs "The file is not exist.", an empty one "Error, the file is empty.",
    // and the slots stay as they were.
    static void LoadFile();
};
