#include "engine/Log.h"

#include "engine/GameObject.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {

namespace {
struct LogState {
    std::vector<std::pair<int, Log::Subscriber>> subscribers;
    int nextId = 1;
    bool console = true;
    LogLevel consoleMin = LogLevel::Info;
    std::string fileDir;
    size_t maxBytes = 1 << 20;
    std::ofstream file;
    size_t fileBytes = 0;
    int errors = 0, warnings = 0;
    int depth = 0; // a subscriber that logs must not recurse forever
};
LogState& state() {
    static LogState s;
    return s;
}

void openFile(LogState& s) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(s.fileDir, ec);
    fs::path p = fs::path(s.fileDir) / "runner.log";
    s.fileBytes = fs::exists(p, ec) ? static_cast<size_t>(fs::file_size(p, ec)) : 0;
    s.file.open(p, std::ios::app);
}
} // namespace

const char* LogLevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view msg, std::string_view context) {
    LogState& s = state();
    if (level == LogLevel::Error) ++s.errors;
    if (level == LogLevel::Warning) ++s.warnings;
    std::string line = std::string("[") + LogLevelName(level) + "] ";
    if (!context.empty()) line += std::string(context) + ": ";
    line += msg;
    if (s.console && level >= s.consoleMin) std::fprintf(stderr, "%s\n", line.c_str());
    if (s.file.is_open()) {
        if (s.fileBytes + line.size() + 1 > s.maxBytes) {
            namespace fs = std::filesystem;
            s.file.close();
            std::error_code ec;
            fs::path p = fs::path(s.fileDir) / "runner.log";
            fs::rename(p, fs::path(s.fileDir) / "runner.log.1", ec);
            openFile(s);
        }
        s.file << line << '\n';
        s.file.flush();
        s.fileBytes += line.size() + 1;
    }
    if (s.depth > 2) return;
    ++s.depth;
    LogEntry e{level, std::string(msg), std::string(context)};
    auto subs = s.subscribers; // a subscriber may change the list
    for (auto& [id, fn] : subs) {
        try {
            fn(e);
        } catch (...) {
        }
    }
    --s.depth;
}

static std::string contextName(const GameObject* go) { return go ? go->name() : std::string(); }

void Log::Debug(std::string_view m, const GameObject* c) { Write(LogLevel::Debug, m, contextName(c)); }
void Log::Info(std::string_view m, const GameObject* c) { Write(LogLevel::Info, m, contextName(c)); }
void Log::Warning(std::string_view m, const GameObject* c) { Write(LogLevel::Warning, m, contextName(c)); }
void Log::Error(std::string_view m, const GameObject* c) { Write(LogLevel::Error, m, contextName(c)); }

int Log::Subscribe(Subscriber sub) {
    LogState& s = state();
    s.subscribers.emplace_back(s.nextId, std::move(sub));
    return s.nextId++;
}

void Log::Unsubscribe(int id) {
    auto& v = state().subscribers;
    std::erase_if(v, [id](auto& p) { return p.first == id; });
}

void Log::SetConsole(bool on, LogLevel minLevel) {
    state().console = on;
    state().consoleMin = minLevel;
}

void Log::SetFile(const std::string& dir, size_t maxBytes) {
    LogState& s = state();
    if (s.file.is_open()) s.file.close();
    s.fileDir = dir;
    s.maxBytes = maxBytes;
    if (!dir.empty()) openFile(s);
}

int Log::ErrorCount() { return state().errors; }
int Log::WarningCount() { return state().warnings; }
void Log::ResetCounts() { state().errors = state().warnings = 0; }

} // namespace engine
