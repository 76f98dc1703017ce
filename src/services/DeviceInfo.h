#pragma once
// What the game knows of the device: its performance class (the effects choose their light or full forms by it)
// and its form factor.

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

    // Made on first use.
    static DeviceInfo& Instance();

    PerformanceLevel performanceLevel = PerformanceLevel::High;
    FormFactor formFactor = FormFactor::small;

    // A machine of at most three processors counts as low-performance (a desktop processor reports no revision
    // that would say otherwise).
    static bool isDeviceLowPerformance(unsigned processors);

private:
    DeviceInfo();
};
