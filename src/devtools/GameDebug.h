#pragma once
// The development log wrappers: messages with an optional context object, to the engine's log.

#include <string>

namespace engine {
class GameObject;
}

namespace Framework {

// Static access only.
class GameDebug {
public:
    static void Log(const std::string& message, const engine::GameObject* context = nullptr);
    static void LogWarning(const std::string& message, const engine::GameObject* context = nullptr);
    static void LogError(const std::string& message, const engine::GameObject* context = nullptr);
};

} // namespace Framework
