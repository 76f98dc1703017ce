#pragma once
// Shared by the fuzz targets and the corpus tests: a private scratch folder and quiet logging.

#include "engine/Files.h"
#include "engine/Log.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>

namespace fuzzing {

// A fresh folder for one program's inputs (in memory where possible), made once.
inline const std::string& ScratchDir(const char* name) {
    static const std::string dir = [name] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/") + std::string(name) + "_XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        engine::Log::SetConsole(false);
        return pattern;
    }();
    return dir;
}

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Empties a folder, keeping the folder.
inline void Clear(const std::string& dir) {
    for (const std::string& f : engine::Files::List(dir))
        engine::Files::Remove(dir + "/" + f);
}

} // namespace fuzzing
