#pragma once
// The player's own top-run record (name, country, week and medals), saved inside the profile as JSON.

#include <string>
#include <string_view>

class TopRunData {
public:
    // A random player name ("Player" and six digits) from a generator of its own, so that making the record
    // does not disturb the game's shared random sequence.
    TopRunData();

    std::string playerName;
    std::string country = "NOTSET";
    std::string weekstring = "2013_201917_week";
    int hasGoldMedal = 0;
    int hasSliverMedal = 0;
    int hasBronzeMedal = 0;

    // The six fields as one JSON object, in field order, without white space.
    std::string ToJson() const;
    // Takes the members present in the JSON object onto this record; raises FormatError when the text is
    // not a JSON object or a member has the wrong type.
    TopRunData& Parse(std::string_view json);
};
