#pragma once
// The clips of the game by name: made by code at start-up or read from JSON data.

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Clips by exact name. Players hold their clips by shared pointer, so replacing or removing a clip here does
// not disturb what is playing.
class ClipLibrary {
public:
    // Makes an empty clip, registers it (replacing one of the same name) and returns it for building.
    static std::shared_ptr<AnimationClip> Create(std::string name, WrapMode wrapMode = WrapMode::Default);
    // Registers under the clip's name, replacing one of the same name; a clip without name is refused.
    static bool Add(std::shared_ptr<AnimationClip> clip);
    // Null when there is none; quiet.
    static std::shared_ptr<AnimationClip> Find(std::string_view name);
    // Null and a warning when there is none.
    static std::shared_ptr<AnimationClip> Get(std::string_view name);
    static bool Contains(std::string_view name) { return Find(name) != nullptr; }
    static bool Remove(std::string_view name);
    static void Clear();
    static std::vector<std::string> Names();

    // Reads one clip ({...}), a list of clips ([...]) or {"clips": [...]}, registering each; returns how many
    // were added. Errors are logged with the source and the JSON path.
    static int LoadJson(const nlohmann::json& j, const std::string& source);
    // The same from a resource file (path without extension, as Resources takes it).
    static int LoadResource(std::string_view path);
};

} // namespace engine
