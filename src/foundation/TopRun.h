#pragma once
// One entry of a ranking list: a user, a score and a rank.

#include <string>

// Ranks 1 and up are list positions; -1, -2 and -3 mark the section header rows.
struct TopRun {
    std::string userId;
    int highestScore = 0;
    int rank = -1;
};
