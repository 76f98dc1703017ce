#include "engine/Log.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace engine {

namespace {
// Subscribers are shared, so that the list a write calls is copied without copying what each one captured.
using SubscriberList = std::vector<std::pair<int, std::shared_ptr<const Log::Subscriber>>>;

struct LogState {
    SubscriberList subscribers;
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

// The line, the entry and the subscribers' list of a write, kept per thread and by depth (a subscriber may log),
// so that a warning in the middle of a run does not reach the heap once they have grown.
struct KeptWrite {
    std::string line;
    LogEntry entry{LogLevel::Info, {}, {}};
    SubscriberList subscribers;
};
KeptWrite& keptWrite(int depth) {
    thread_local std::array<KeptWrite, 4> kept;
    return kept[static_cast<size_t>(std::clamp(depth, 0, 3))];
}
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
    KeptWrite& k = keptWrite(s.depth);
    std::string& line = k.line;
    line.assign("[");
    line += LogLevelName(level);
    line += "] ";
    if (!context.empty()) {
        line += context;
        line += ": ";
    }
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
    LogEntry& e = k.entry;
    e.level = level;
    e.message.assign(msg);
    e.context.assign(context);
    auto& subs = k.subscribers; // a subscriber may change the list
    subs = s.subscribers;
    for (auto& [id, fn] : subs) {
        try {
            (*fn)(e);
        } catch (...) {
        }
    }
    subs.clear(); // an unsubscribed one goes now, not at the next write
    --s.depth;
}

static std::string_view contextName(const GameObject* go) {
    return go ? std::string_view(go->name()) : std::string_view();
}

void Log::Debug(std::string_view m, const GameObject* c) { Write(LogLevel::Debug, m, contextName(c)); }
void Log::Info(std::string_view m, const GameObject* c) { Write(LogLevel::Info, m, contextName(c)); }
void Log::Warning(std::string_view m, const GameObject* c) { Write(LogLevel::Warning, m, contextName(c)); }
void Log::Error(std::string_view m, const GameObject* c) { Write(LogLevel::Error, m, contextName(c)); }

int Log::Subscribe(Subscriber sub) {
    LogState& s = state();
    s.subscribers.emplace_back(s.nextId, std::make_shared<const Subscriber>(std::move(sub)));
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
