// Peak memory of the window build (VmHWM of this process: the highest resident size it reached) from start-up
// through a minute of play in a 540x960 window on the GL renderer, the built-in player playing run after run
// (the short mode: 10 s). Target: under 150 MB. Needs a DISPLAY (Xvfb); skipped without one. The headless figure
// is bench_run_memory's.
//
// A program of its own so that nothing else inflates the peak. The end state is broken down by mapping, so that a
// change shows where it took memory from.

#include "RunBench.h"

#include <malloc.h>

#include <filesystem>
#include <sstream>

#include "BenchWindow.h"

namespace {

// Resident megabytes of this process's mappings by kind, from /proc/self/smaps: the software renderer's compiler
// library (libLLVM), the rest of the driver (dri), the heap with anonymous mappings, and all other files; of
// those, this program's own file (exe) and the images shared with the X server (shm: the window's back buffer).
void ResidentByMapping(benchmark::State& state) {
    std::ifstream in("/proc/self/smaps");
    std::string line, kind = "anon_MB";
    std::error_code error;
    const std::string exe = std::filesystem::read_symlink("/proc/self/exe", error).string();
    double mb[4] = {}, exeMb = 0, shmMb = 0;
    bool inExe = false, inShm = false;
    const char* names[4] = {"llvm_MB", "dri_MB", "anon_MB", "files_MB"};
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        if (std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < line.find(' ')) {
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode, path;
            fields >> range >> perms >> offset >> dev >> inode >> path;
            inExe = !exe.empty() && path == exe;
            inShm = path.rfind("/SYSV", 0) == 0;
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
            if (inExe) exeMb += kb / 1024.0;
            if (inShm) shmMb += kb / 1024.0;
        }
    }
    for (int i = 0; i < 4; ++i)
        state.counters[names[i]] = mb[i];
    state.counters["exe_MB"] = exeMb;
    state.counters["shm_MB"] = shmMb;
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
    RunBench::Prepare(false);
    const int64_t playFrames = (RunBench::Smoke() ? 10 : 60) * 60;
    for (auto _ : state) {
        RunBench::SaveFolder folder;
        RunBench::ForgetProcessState(folder.path());
        BenchWindow window;
        if (!window.Open(state, RunBench::Options(false, folder.path()), 1.0 / 60)) return;
        AutoPlaySession session;
        if (!RunBench::PlayForMemory(state, session, playFrames)) return;
        ResidentByMapping(state);
        state.counters["gl_programs"] = window.device->programsBuilt();
    }
#endif
}

BENCHMARK(BM_WindowRunPeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
