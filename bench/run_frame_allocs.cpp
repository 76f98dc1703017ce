// Heap allocations per warm headless frame of a run at top speed, from a counting allocator (this program's
// operator new): the built-in player steering, the run, the laid track, the in-run screen. Target: 0.
//
// allocs_per_frame: the mean over the timed frames; max_allocs: the most in one frame; frames_allocating: how many
// of them allocated at all; logic_allocs / render_pass_allocs: split where the render pass begins. Only the frame's
// own thread is counted: the sound and save workers allocate on their own time, which would make the count vary.
// Saves go to the writer thread, as in the runner; what the frame does to hand one over is counted.
//
// RUNNER_BENCH_ALLOC_SITES=N prints the N call chains that allocated most often during the timed frames (for
// finding them; symbols come from the dynamic symbol table, so build with -rdynamic or read them with addr2line).

#include "RunBench.h"

#include "engine/render/RenderSystem.h"

#include <execinfo.h>

#include <cstdio>
#include <map>
#include <new>

namespace {

// Per thread: a frame is the allocations of the thread that steps it.
thread_local int64_t t_allocs = 0;
// Call chains of counted allocations, while tracing (fixed storage: the tracer must not allocate).
constexpr int TraceDepth = 16;
constexpr int TraceSlots = 1 << 18;
void* g_traces[TraceSlots][TraceDepth];
int g_traceCount = 0;
bool g_tracing = false;
thread_local bool t_inTrace = false;
// The stepping thread, whose call chains are traced.
thread_local bool t_traced = false;

void noteAlloc() {
    ++t_allocs;
    if (g_tracing && t_traced && !t_inTrace && g_traceCount < TraceSlots) {
        t_inTrace = true;
        void** slot = g_traces[g_traceCount++];
        const int n = backtrace(slot, TraceDepth);
        for (int i = n; i < TraceDepth; ++i)
            slot[i] = nullptr;
        t_inTrace = false;
    }
}

void* countedAlloc(std::size_t n) {
    noteAlloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* countedAlignedAlloc(std::size_t n, std::align_val_t a) {
    noteAlloc();
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

void printSites(int top) {
    std::map<std::vector<void*>, int> sites;
    for (int i = 0; i < g_traceCount; ++i)
        ++sites[std::vector<void*>(g_traces[i] + 2, g_traces[i] + TraceDepth)];
    std::vector<std::pair<int, std::vector<void*>>> sorted;
    for (auto& [chain, n] : sites)
        sorted.emplace_back(n, chain);
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (int i = 0; i < top && i < static_cast<int>(sorted.size()); ++i) {
        std::fprintf(stderr, "== %d allocations from:\n", sorted[static_cast<size_t>(i)].first);
        std::vector<void*>& chain = sorted[static_cast<size_t>(i)].second;
        while (!chain.empty() && !chain.back())
            chain.pop_back();
        backtrace_symbols_fd(chain.data(), static_cast<int>(chain.size()), 2);
    }
}

constexpr int WarmUpFrames = 300;

void BM_RunFrameAllocations(benchmark::State& state) {
    RunBench::Prepare(true);
    // As the runner has it: saves are sealed and written on the writer thread, the frame only hands them over.
    engine::Files::SetBackgroundWrites(true);
    RunBench::SaveFolder folder;
    RunBench::ForgetProcessState(folder.path());
    engine::Engine eng(nullptr, RunBench::Options(true, folder.path()));
    AutoPlaySession session;
    if (!RunBench::StartRun(eng, session, state, RunBench::AtTopSpeed, RunBench::RampAtOnce, WarmUpFrames)) return;
    int64_t atRender = 0;
    auto* rs = eng.GetSystem<engine::RenderSystem>();
    engine::Subscription split = rs->beforeRender.Subscribe([&] { atRender = t_allocs; });
    const char* sites = std::getenv("RUNNER_BENCH_ALLOC_SITES");
    const int topSites = sites ? std::atoi(sites) : 0;

    int64_t frames = 0, total = 0, logic = 0, most = 0, allocating = 0;
    t_traced = true;
    for (auto _ : state) {
        while (!RunBench::AtTopSpeed() && !eng.quitRequested()) {
            eng.Step();
            session.watcher().Poll();
        }
        const int64_t a0 = t_allocs;
        atRender = a0;
        g_tracing = topSites > 0;
        eng.Step();
        g_tracing = false;
        const int64_t n = t_allocs - a0;
        session.watcher().Poll();
        ++frames;
        total += n;
        logic += atRender - a0;
        most = std::max(most, n);
        allocating += n > 0;
    }
    if (topSites > 0) printSites(topSites);
    const double f = frames > 0 ? static_cast<double>(frames) : 1;
    state.counters["allocs_per_frame"] = static_cast<double>(total) / f;
    state.counters["logic_allocs"] = static_cast<double>(logic) / f;
    state.counters["render_pass_allocs"] = static_cast<double>(total - logic) / f;
    state.counters["max_allocs"] = static_cast<double>(most);
    state.counters["frames_allocating"] = static_cast<double>(allocating);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
    engine::Files::SetBackgroundWrites(false);
}

} // namespace

void* operator new(std::size_t n) {
    return countedAlloc(n);
}
void* operator new[](std::size_t n) {
    return countedAlloc(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return countedAlignedAlloc(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return countedAlignedAlloc(n, a);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    noteAlloc();
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    noteAlloc();
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

BENCHMARK(BM_RunFrameAllocations)->Iterations(RunBench::Smoke() ? 600 : 6000);
