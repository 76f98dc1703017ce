#pragma once
// The achievements beside the missions; the profile sizes its achievement lists by their number.

// Static facts about the achievement table.
class Achievements {
public:
    static constexpr int NUMBER_OF_ACHIEVEMENTS = 20;
};
