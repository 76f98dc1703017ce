// libFuzzer entry: see TablesFuzz.h.

#include "TablesFuzz.h"

// RunInput writes the same bytes to every table before loading them.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tables_fuzz::RunInput(data, size, fuzzing::ScratchDir("tables_fuzz"));
    return 0;
}
