#pragma once
// The runner's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool headless = false;
    int64_t frames = -1;
    std::optional<uint32_t> seed;
    std::string dataDir;
    bool autoplay = false;
    int runs = 1;
    std::string screenshot;
    int64_t screenshotFrame = -1;
    int width = 540, height = 960;
    std::string renderUi;
    std::string city;
    // A movement power-up every run enters soon after it begins (for trying the modes).
    std::string powerup;
    // The services layer's debug log.
    bool servicesDebug = false;
    // The frame-rate overlay.
    bool showFps = false;
    bool help = false;
    std::vector<std::string> errors;

    static CommandLine Parse(int argc, char** argv);
    static const char* Usage();
};
