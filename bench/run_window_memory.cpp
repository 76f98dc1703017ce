// Peak memory of the window build (VmHWM of this process: the highest resident size it reached) from start-up
// through a minute of play in a 540x960 window on the GL renderer, the built-in player playing run after run
// (the short mode: 10 s). Target: under 150 MB. Needs a DISPLAY (Xvfb); skipped without one. The headless figure
// is bench_run_memory's.
//
// A program of its own so that nothing else inflates the peak. The end state is broken down by mapping, so that a
// change shows where it took memory from.

#include "RunBench.h"

#include <malloc.h>

#include <sstream>

#if __has_include(<SDL.h>)
#define RUNNER_BENCH_WINDOW 1
#include "engine/render/RenderSystem.h"
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"
#else
#define RUNNER_BENCH_WINDOW 0
#endif

namespace {

// Resident megabytes of this process's mappings by kind, from /proc/self/smaps: the software renderer's compiler
// library (libLLVM), the rest of the driver (dri), the heap with anonymous mappings, and all other files.
void ResidentByMapping(benchmark::State& state) {
    std::ifstream in("/proc/self/smaps");
    std::string line, kind = "anon_MB";
    double mb[4] = {};
    const char* names[4] = {"llvm_MB", "dri_MB", "anon_MB", "files_MB"};
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode, path;
            fields >> range >> perms >> offset >> dev >> inode >> path;
            if (path.find("libLLVM") != std::string::npos)
                kind = names[0];
            else if (path.find("/dri/") != std::string::npos)
                kind = names[1];
            else if (path.empty() || path[0] == '[')
                kind = names[2];
            else
                kind = names[3];
        } else if (line.rfind("Rss:", 0) == 0) {
            const double kb = std::strtod(line.c_str() + 4, nullptr);
            for (int i = 0; i < 4; ++i)
                if (kind == names[i]) mb[i] += kb / 1024.0;
        }
    }
    for (int i = 0; i < 4; ++i)
        state.counters[names[i]] = mb[i];
    // What malloc hands out (the game's and the driver's heap alike), against what it holds.
    const struct mallinfo2 mi = mallinfo2();
    state.counters["malloc_used_MB"] = static_cast<double>(mi.uordblks + mi.hblkhd) / (1024.0 * 1024.0);
    state.counters["malloc_free_MB"] = static_cast<double>(mi.fordblks) / (1024.0 * 1024.0);
}

void BM_WindowRunPeakMemory(benchmark::State& state) {
#if !RUNNER_BENCH_WINDOW
    state.SkipWithError("this build has no window backend");
    return;
#else
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no DISPLAY (start Xvfb)");
        return;
    }
    RunBench::Prepare(false);
    const int64_t playFrames = (RunBench::Smoke() ? 10 : 60) * 60;
    for (auto _ : state) {
        RunBench::SaveFolder folder;
        RunBench::ForgetProcessState(folder.path());
        const engine::EngineOptions opt = RunBench::Options(false, folder.path());
        engine::SdlPlatform::Settings settings;
        settings.vsync = false;
        settings.limitFrameRate = false;
        settings.fixedFrameSeconds = 1.0 / 60;
        auto platform = engine::SdlPlatform::Create(opt, settings);
        if (!platform) {
            state.SkipWithError("the window could not be opened");
            return;
        }
        engine::Engine eng(std::move(platform), opt);
        auto* rs = eng.GetSystem<engine::RenderSystem>();
        auto gl = std::make_unique<engine::GlRenderDevice>();
        if (!rs || !gl->ok()) {
            state.SkipWithError("no GL context");
            return;
        }
        const engine::GlRenderDevice* device = gl.get();
        rs->SetDevice(std::move(gl));
        AutoPlaySession session;
        if (!session.Boot(RunBench::Seed)) {
            state.SkipWithError("the game did not start");
            return;
        }
        state.counters["boot_peak_MB"] = RunBench::StatusMegabytes("VmHWM");
        RunBench::SkipTutorial();
        session.AttachPlayer();
        session.Play(1000000, playFrames);
        state.counters["peak_MB"] = RunBench::StatusMegabytes("VmHWM");
        state.counters["rss_MB"] = RunBench::StatusMegabytes("VmRSS");
        ResidentByMapping(state);
        state.counters["gl_programs"] = device->programsBuilt();
        state.counters["game_s"] = static_cast<double>(playFrames) / 60.0;
        state.counters["runs_ended"] = static_cast<double>(session.results().size());
        float longest = 0;
        for (const RunResult& r : session.results())
            longest = std::max(longest, r.gameSeconds);
        state.counters["longest_run_s"] = longest;
        state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
    }
#endif
}

BENCHMARK(BM_WindowRunPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
