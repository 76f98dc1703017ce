// Saving and loading a 64 KiB block through the save-file utility as the profile does (two slot copies per
// save, each flushed to disk with its folder). Target: under 2 ms for a save.

#include "engine/Log.h"
#include "foundation/FileUtil.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* kSalt = "bench0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ";

// Owns one scratch directory from construction to the end of the scope. Each benchmark makes its
// own, so save copies left by one are never seen by the other.
struct Folder {
    Folder() {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/savefile_bench_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        path = pattern;
    }
    ~Folder() {
        // With an error code, a failed removal does not throw filesystem_error out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

std::vector<uint8_t> block() {
    std::vector<uint8_t> data(64 * 1024);
    // The product is shifted, then cut to its low 8 bits: i = 1 gives 158, i = 2 gives 316, stored
    // as 60. The contents are the same in every run.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 2654435761u >> 24);
    return data;
}

void BM_SaveFile64KiB(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Folder folder;
    const std::string base = folder.path + "/playerdata";
    const std::vector<uint8_t> data = block();
    for (auto _ : state)
        Tarvo::Common::FileUtil::Save(base, data, kSalt, 0, -1, 1, 5);
    // Counts the 64 KiB payload once per save, not the bytes of both copies.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
// Wall time, because waiting for a flush uses hardly any CPU time.
BENCHMARK(BM_SaveFile64KiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadFile64KiB(benchmark::State& state) {
    engine::Log::SetConsole(false);
    Folder folder;
    const std::string base = folder.path + "/playerdata";
    const std::vector<uint8_t> data = block();
    // Done before the timed loop, which then measures loading alone.
    for (int i = 0; i < 5; ++i)
        Tarvo::Common::FileUtil::Save(base, data, kSalt, 0, -1, 1, 5);
    for (auto _ : state) {
        auto loaded = Tarvo::Common::FileUtil::Load(base, kSalt, {}, true);
        benchmark::DoNotOptimize(loaded.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(data.size()));
}
BENCHMARK(BM_LoadFile64KiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
