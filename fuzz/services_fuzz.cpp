// libFuzzer entry: see ServicesFuzz.h.

#include "ServicesFuzz.h"

#include "engine/Log.h"

// Feeds each input to the services code without a folder.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Console logging is switched off once, on the first call, and stays off for later inputs.
    static const bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    services_fuzz::RunInput(data, size);
    return 0;
}
