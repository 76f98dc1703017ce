#include "progression/Achievements.h"

#include "engine/Log.h"
#include "engine/Resources.h"

#include <nlohmann/json.hpp>

void Achievements::LoadFile() {
    const std::string path = "Text/Task/Achievements";
    std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Error("The file is not exist.");
        return;
    }
    try {
        const nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_array()) {
            engine::Log::Error(path + ": expected a list of achievements, found " + j.type_name());
            return;
        }
        if (j.empty()) {
            engine::Log::Error("Error, the file is empty.");
            return;
        }
        std::vector<std::string> tasks(NUMBER_OF_ACHIEVEMENTS), infos(NUMBER_OF_ACHIEVEMENTS);
        for (size_t i = 0; i < j.size() && i < static_cast<size_t>(NUMBER_OF_ACHIEVEMENTS); ++i) {
            if (!j[i].is_string()) continue;
            // "task JSON-info JSON": only the first two pieces count.
            const std::string entry = j[i].get<std::string>();
            const size_t dash = entry.find('-');
            tasks[i] = entry.substr(0, dash);
            if (dash != std::string::npos) {
                const size_t next = entry.find('-', dash + 1);
                infos[i] = entry.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1);
            }
        }
        achievementArray = std::move(tasks);
        achievementInfo = std::move(infos);
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
    }
}
