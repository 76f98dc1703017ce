#pragma once
// The engine's log: levels, an optional context object, subscribers, standard error and a rotating file.

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

enum class LogLevel { Debug, Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context; // name of the object the message is about, or empty
};

class Log {
public:
    using Subscriber = std::function<void(const LogEntry&)>;

    static void Debug(std::string_view msg, const GameObject* context = nullptr);
    static void Info(std::string_view msg, const GameObject* context = nullptr);
    static void Warning(std::string_view msg, const GameObject* context = nullptr);
    static void Error(std::string_view msg, const GameObject* context = nullptr);
    static void Write(LogLevel level, std::string_view msg, std::string_view context = {});

    // Returns an id for Unsubscribe. Subscribers may unsubscribe from inside their call.
    static int Subscribe(Subscriber s);
    static void Unsubscribe(int id);

    // Standard error output (on by default) and the minimum level printed there.
    static void SetConsole(bool on, LogLevel minLevel = LogLevel::Info);
    // Mirror to "<dir>/runner.log", rotating to runner.log.1 beyond maxBytes. Empty dir closes the file.
    static void SetFile(const std::string& dir, size_t maxBytes = 1 << 20);

    // Counts since start (or the last ResetCounts), for "no error in the log" checks.
    static int ErrorCount();
    static int WarningCount();
    static void ResetCounts();
};

const char* LogLevelName(LogLevel l);

} // namespace engine
