// libFuzzer entry: see PicturesFuzz.h.

#include "PicturesFuzz.h"

#include "engine/Log.h"

// Feeds each input to the picture code without a folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static initializer runs once, so console logging is already off before the first input.
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    pictures_fuzz::RunInput(data, size);
    return 0;
}
