#pragma once
// The game's view of the device: its screen class and whether it is a low-performance device.

#include <string>

class DeviceInfo {
public:
    enum class PerformanceLevel { Low = 0, Medium = 1, High = 2 };
    enum class FormFactor {
        iPhone = 0,
        iPad = 1,
        small = 2,
        medium = 3,
        large = 4,
        iPhone5 = 5,
        iPhone6 = 6,
        iPhone6Plus = 7
    };

    // What the system reports.
    struct System {
        std::string deviceModel;
        float dpi = 0;
        int screenWidth = 0, screenHeight = 0;
        int processorCount = 0;
        std::string processorType;
        int graphicsMemoryMB = 0, systemMemoryMB = 0;
        static System Current();
    };

    static DeviceInfo& Instance();
    explicit DeviceInfo(System system);

    bool isTablet() const;
    bool isDeviceLowPerformance() const;

    PerformanceLevel performanceLevel = PerformanceLevel::High;
    std::string deviceModel;
    float dpi = 300;
    FormFactor formFactor = FormFactor::small;
    bool isHighres = false;

private:
    System system_;
};
