// libFuzzer entry: see PrefsFuzz.h.

#include "PrefsFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prefs_fuzz::RunInput(data, size, fuzzing::ScratchDir("prefs_fuzz"));
    return 0;
}
