// libFuzzer entry: see LanguageFuzz.h.

#include "LanguageFuzz.h"

// Passes each input on with a scratch folder; returning 0 lets libFuzzer keep it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    language_fuzz::RunInput(data, size, fuzzing::ScratchDir("language_fuzz"));
    return 0;
}
