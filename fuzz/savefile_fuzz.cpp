// libFuzzer entry: random bytes through the save-file loader and the record readers.

#include "SaveFileFuzz.h"

#include "engine/Log.h"

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& workDir() {
    static const std::string dir = [] {
        std::string pattern =
            (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + std::string("/savefile_fuzz_XXXXXX");
        if (!mkdtemp(pattern.data())) std::abort();
        engine::Log::SetConsole(false);
        return pattern;
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    savefile_fuzz::RunInput(data, size, workDir());
    return 0;
}
