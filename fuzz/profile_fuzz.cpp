// libFuzzer entry: see ProfileFuzz.h.

#include "ProfileFuzz.h"

// Runs each input against a scratch folder; no result is passed back to libFuzzer.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    profile_fuzz::RunInput(data, size, fuzzing::ScratchDir("profile_fuzz"));
    return 0;
}
