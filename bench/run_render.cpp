// A whole frame of a run in a 540x960 window through the GL renderer (software GL under Xvfb in CI), the
// built-in player playing: logic, animation with posed bones, culling, drawing and presenting. Target: 16.7 ms or
// less; draws per frame reported, and the resident memory of the window build (target: 150 MB or less). Skipped
// without a DISPLAY or when the window cannot be opened.
//
// Only frames of a live run are timed; crashes, the revive offer and the menu stage are stepped untimed.

#include "RunBench.h"

#include "engine/Screen.h"
#include "engine/render/RenderSystem.h"

#include <cstdio>
#include <ctime>

#include "BenchWindow.h"

namespace {

constexpr int WarmUpFrames = 120;

double CpuMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

void BM_RunRenderFrame(benchmark::State& state) {
#if !RUNNER_BENCH_WINDOW
    state.SkipWithError("this build has no window backend");
    return;
#else
    RunBench::Prepare(false);
    RunBench::SaveFolder folder;
    RunBench::ForgetProcessState(folder.path());
    BenchWindow window;
    // The same frames on every run of the benchmark, so that builds compare on equal pictures.
    if (!window.Open(state, RunBench::Options(false, folder.path()), 1.0 / 60.0)) return;
    engine::Engine& eng = *window.engine;
    engine::RenderSystem* rs = window.rs;
    engine::GlRenderDevice* device = window.device;
    // RUNNER_BENCH_FRAGMENTS=1: count the fragments each frame writes (each count waits for its frame's drawing).
    const bool countFragments = std::getenv("RUNNER_BENCH_FRAGMENTS") != nullptr;
    device->CountFragments(countFragments);
    AutoPlaySession session;
    if (!RunBench::StartRun(
            eng, session, state, RunBench::InRun, [] {}, WarmUpFrames))
        return;

    RunBench::FrameTimes times;
    times.Reserve(static_cast<size_t>(state.max_iterations));
    double draws = 0;
    // The whole process's CPU time over the timed frames (software GL shades on threads of its own): less noisy
    // than wall time on a loaded machine.
    double cpuMs = 0, glDraws = 0, mainMs = 0, glTriangles = 0, glClears = 0, fragments = 0, hidden = 0;
    // RUNNER_BENCH_FRAME_LOG=FILE: a line per timed frame with what it sent up, to find the slow frames (at_s: its
    // start on the monotonic clock, for `perf record --clockid monotonic` and `perf report --time`).
    const char* logPath = std::getenv("RUNNER_BENCH_FRAME_LOG");
    std::FILE* frameLog = logPath ? std::fopen(logPath, "w") : nullptr;
    if (frameLog)
        std::fprintf(
            frameLog,
            "frame ms cpu_ms main_ms gl_draws gl_triangles textures texture_KB meshes mesh_KB programs at_s\n");
    int programs = device->programsBuilt();
    // RUNNER_BENCH_SHOTS=DIR: a picture of every 100th timed frame, to compare two builds' pictures.
    const char* shots = std::getenv("RUNNER_BENCH_SHOTS");
    int timed = 0;
    for (auto _ : state) {
        while (!RunBench::InRun() && !eng.quitRequested()) {
            eng.Step();
            session.watcher().Poll();
        }
        if (shots && timed++ % 100 == 0)
            rs->RequestScreenshot(std::string(shots) + "/frame-" + std::to_string(timed - 1) + ".png");
        const double cpu0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID), main0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
        const double mono0 = CpuMs(CLOCK_MONOTONIC);
        const double ms = RunBench::TimedStep(eng);
        const double frameCpu = CpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpu0,
                     mainCpu = CpuMs(CLOCK_THREAD_CPUTIME_ID) - main0;
        cpuMs += frameCpu;
        mainMs += mainCpu;
        session.watcher().Poll();
        times.Add(ms);
        state.SetIterationTime(ms * 1e-3);
        draws = std::max(draws, static_cast<double>(rs->stats().drawCalls));
        glDraws += device->glDrawCalls();
        glTriangles += static_cast<double>(device->glTriangles());
        hidden += static_cast<double>(device->hiddenTriangles());
        glClears += device->glClears();
        fragments += static_cast<double>(device->fragments());
        if (frameLog) {
            const engine::GlRenderDevice::Uploads& up = device->uploads();
            std::fprintf(frameLog, "%lld %.2f %.2f %.2f %d %lld %d %zu %d %zu %d %.6f\n",
                         static_cast<long long>(engine::Time::frameCount()), ms, frameCpu, mainCpu,
                         device->glDrawCalls(), static_cast<long long>(device->glTriangles()), up.textures,
                         up.textureBytes / 1024, up.meshes, up.meshBytes / 1024, device->programsBuilt() - programs,
                         mono0 * 1e-3);
            programs = device->programsBuilt();
        }
    }
    if (frameLog) std::fclose(frameLog);
    times.Report(state);
    state.counters["draws"] = draws;
    // Every GL draw of a frame, the sky, the 2D layers and full-screen passes included (mean).
    state.counters["gl_draws"] = times.size() ? glDraws / static_cast<double>(times.size()) : 0;
    // The meshes' triangles handed to GL (mean): the software driver sets up each one on the main thread.
    state.counters["gl_triangles"] = times.size() ? glTriangles / static_cast<double>(times.size()) : 0;
    // Triangles of the draws left out because a solid box hides them (mean).
    state.counters["gl_hidden_triangles"] = times.size() ? hidden / static_cast<double>(times.size()) : 0;
    // Clears (mean): each one after the frame's first draw is a fill of its whole rectangle in a software driver.
    state.counters["gl_clears"] = times.size() ? glClears / static_cast<double>(times.size()) : 0;
    // Fragments written (mean) over the window's pixels: 1 when every pixel is written once.
    if (countFragments && times.size())
        state.counters["overdraw"] = fragments / static_cast<double>(times.size()) /
                                     (static_cast<double>(engine::Screen::width()) * engine::Screen::height());
    state.counters["cpu_ms"] = times.size() ? cpuMs / static_cast<double>(times.size()) : 0;
    // The main thread's share: the game, the driver's vertex work and binning, and presenting.
    state.counters["main_ms"] = times.size() ? mainMs / static_cast<double>(times.size()) : 0;
    // The window build's resident memory: the most it held, and what it holds at the end of the run frames.
    state.counters["peak_MB"] = RunBench::StatusMegabytes("VmHWM");
    state.counters["rss_MB"] = RunBench::StatusMegabytes("VmRSS");
    state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
#endif
}

} // namespace

BENCHMARK(BM_RunRenderFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(RunBench::Smoke() ? 60 : 1200);
