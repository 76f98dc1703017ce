/*
 * Forwards each message and its context object unchanged to the engine's log, at info, warning or
 * error level; a null context is passed on too.
 */
#include "devtools/GameDebug.h"

#include "engine/Log.h"

namespace Framework {

void GameDebug::Log(const std::string& message, const engine::GameObject* context) {
    engine::Log::Info(message, context);
}

void GameDebug::LogWarning(const std::string& message, const engine::GameObject* context) {
    engine::Log::Warning(message, context);
}

void GameDebug::LogError(const std::string& message, const engine::GameObject* context) {
    engine::Log::Error(message, context);
}

} // namespace Framework
