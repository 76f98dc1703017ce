/*
 * Gathers what the operating system and engine report about the device into a plain record, then
 * classes the device from that record alone. The shared instance takes its snapshot once, on first
 * use, so later screen changes are not seen. A record passed to the constructor by hand goes
 * through the same rules.
 */
#include "services/DeviceInfo.h"

#include "engine/Screen.h"
#include "services/QuorvelRecords.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <thread>

DeviceInfo::System DeviceInfo::System::Current() {
    System s;
    utsname u{};
    if (uname(&u) == 0) s.deviceModel = std::string(u.sysname) + " " + u.machine;
    s.dpi = engine::Screen::dpi();
    s.screenWidth = engine::Screen::width();
    s.screenHeight = engine::Screen::height();
    s.processorCount = static_cast<int>(std::thread::hardware_concurrency());
    std::ifstream cpu("/proc/cpuinfo");
    // Only the first matching line counts; the text after its colon keeps any leading blank.
    for (std::string line; std::getline(cpu, line);)
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            if (colon != std::string::npos) s.processorType = line.substr(colon + 1);
            break;
        }
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 on failure, which leaves 0 MB. Multiplying as double avoids overflowing a
    // long: 1,000,000 pages of 4096 bytes give 3906.
    if (pages > 0 && size > 0) s.systemMemoryMB = static_cast<int>(static_cast<double>(pages) * size / (1 << 20));
    return s;
}

DeviceInfo& DeviceInfo::Instance() {
    static DeviceInfo info(System::Current());
    return info;
}

DeviceInfo::DeviceInfo(System system) : system_(std::move(system)) {
    performanceLevel = PerformanceLevel::High;
    deviceModel = system_.deviceModel;
    dpi = system_.dpi > 0 ? system_.dpi : 300;
    formFactor = FormFactor::small;
    isHighres = false;
    if (isDeviceLowPerformance()) performanceLevel = PerformanceLevel::Low;
}

bool DeviceInfo::isTablet() const {
    const float d = system_.dpi;
    const float w = d > 0 ? system_.screenWidth / d : static_cast<float>(system_.screenWidth);
    const float h = d > 0 ? system_.screenHeight / d : static_cast<float>(system_.screenHeight);
    // The diagonal in inches: 1536 by 2048 at 264 dpi gives about 9.7, so a tablet.
    return std::sqrt(w * w + h * h) >= 6;
}

bool DeviceInfo::isDeviceLowPerformance() const {
    if (system_.processorCount > 3) return false;
    const std::string& type = system_.processorType;
    // Reads the number after "rev": "rev 10 (v7l)" gives 10. Without a number followed by a blank,
    // the device counts as low.
    const size_t rev = type.find("rev");
    if (rev == std::string::npos) return true;
    std::string after = type.substr(rev + 3);
    const size_t first = after.find_first_not_of(" \t");
    if (first == std::string::npos) return true;
    after = after.substr(first);
    const size_t blank = after.find(' ');
    if (blank == std::string::npos) return true;
    int64_t r = 0;
    if (!Quorvel::TryParseInt64(after.substr(0, blank), r)) return true;
    const bool capable =
        r > 5 && system_.graphicsMemoryMB >= 250 && system_.systemMemoryMB >= 512 && system_.processorCount >= 2;
    return !capable;
}
