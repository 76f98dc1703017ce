#pragma once
// A persistent cool-down timer: free again at a stored time, kept in the preference store across restarts.

#include "engine/Clock.h"

#include <string>

class TimeCoolDown {
public:
    // Reads the stored end time; with none (or one that does not read) the cool-down is over at once.
    TimeCoolDown(std::string key, int intervalSeconds);

    bool IsCoolingDownOver() const;
    // Starts a cool-down of interval seconds from now.
    void SetFreeTime();
    // Ends the cool-down (one second ago).
    void ForceCoolingDownOver();
    // The remaining span's minutes and seconds ("MM:SS"), and its hours, minutes and seconds ("HH:MM:SS").
    std::string GetCoolingDownTime2() const;
    std::string GetCoolingDownTime3() const;

    // The stored text (now's text when nothing is stored); setting it stores a text.
    std::string NextFreeTimeStr() const;
    void SetNextFreeTimeStr(const std::string& text);

    // The culture-independent pattern of the stored text.
    static constexpr const char* kPattern = "MM/dd/yyyy HH:mm:ss";
    static std::string Format(engine::DateTime t);
    static bool TryParse(const std::string& text, engine::DateTime& out);

    std::string prefsKey;
    int interval = 0;
    engine::DateTime NextFreeDTime;

private:
    void store();
};
