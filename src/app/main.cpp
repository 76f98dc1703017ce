// The runner: parses the command line, picks the backend and runs the game.

#include "CommandLine.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"

#include <cstdio>

int main(int argc, char** argv) {
    CommandLine cl = CommandLine::Parse(argc, argv);
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (!cl.errors.empty()) {
        for (auto& e : cl.errors) std::fprintf(stderr, "runner: %s\n", e.c_str());
        std::fputs(CommandLine::Usage(), stderr);
        return 2;
    }
    engine::EngineOptions opt;
    opt.headless = true; // the window backend is not built yet
    opt.width = cl.width;
    opt.height = cl.height;
    opt.dataDir = cl.dataDir;
    if (cl.seed) {
        opt.seed = *cl.seed;
        opt.hasSeed = true;
    }
    engine::Engine eng(nullptr, opt);
    engine::Log::SetFile(engine::Files::UserDataPath());
    int64_t frames = cl.frames >= 0 ? cl.frames : (opt.headless ? 600 : -1);
    eng.Run(frames);
    eng.Shutdown();
    return engine::Log::ErrorCount() > 0 ? 1 : 0;
}
