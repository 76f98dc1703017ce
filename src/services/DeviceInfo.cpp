#include "services/DeviceInfo.h"

#include <thread>

DeviceInfo& DeviceInfo::Instance() {
    static DeviceInfo info;
    return info;
}

DeviceInfo::DeviceInfo() {
    if (isDeviceLowPerformance(std::thread::hardware_concurrency())) performanceLevel = PerformanceLevel::Low;
}

bool DeviceInfo::isDeviceLowPerformance(unsigned processors) {
    return processors <= 3;
}
