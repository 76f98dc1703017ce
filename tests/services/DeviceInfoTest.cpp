/*
 * Feeds made-up system values to DeviceInfo and checks what it derives from them: the performance
 * level, the screen class and the dpi. No real device is queried, so the results are the same on
 * any machine.
 */
#include "services/DeviceInfo.h"

#include <gtest/gtest.h>

namespace {

TEST(DeviceInfoTest, LowPerformanceFollowsProcessorsRevisionAndMemory) {
    struct Case {
        const char* name;
        int processors;
        const char* type;
        int gpuMB, memMB;
        bool low;
    };
    // Four processors pass even with no memory reported, so the other values don't matter there.
    // With fewer, revision 6 passes at 256 MB graphics and 512 MB system memory, but fails with
    // 128 MB graphics memory or a single processor. A revision that can't be read counts as low.
    const Case cases[] = {
        {"more than three processors", 4, "", 0, 0, false},
        {"no revision", 2, "ARMv7 Processor", 512, 1024, true},
        {"revision 4", 3, "ARMv7 Processor rev 4 (v7l)", 512, 1024, true},
        {"revision 6 with enough memory", 3, "ARMv7 Processor rev 6 (v7l)", 256, 512, false},
        {"revision 6, too little graphics memory", 3, "ARMv7 Processor rev 6 (v7l)", 128, 1024, true},
        {"revision 6, one processor", 1, "ARMv7 Processor rev 6 (v7l)", 512, 1024, true},
        {"revision without a blank after it", 2, "ARMv7 Processor rev 6", 512, 1024, true},
        {"revision that is no number", 2, "ARMv7 Processor rev x (v7l)", 512, 1024, true},
    };
    for (const Case& c : cases) {
        DeviceInfo::System s;
        s.processorCount = c.processors;
        s.processorType = c.type;
        s.graphicsMemoryMB = c.gpuMB;
        s.systemMemoryMB = c.memMB;
        const DeviceInfo d(s);
        EXPECT_EQ(d.isDeviceLowPerformance(), c.low) << c.name;
        EXPECT_EQ(d.performanceLevel, c.low ? DeviceInfo::PerformanceLevel::Low : DeviceInfo::PerformanceLevel::High)
            << c.name;
    }
}

TEST(DeviceInfoTest, ScreenClassAndDpi) {
    DeviceInfo::System phone;
    phone.dpi = 400;
    phone.screenWidth = 1080;
    phone.screenHeight = 1920;
    phone.processorCount = 8;
    EXPECT_FALSE(DeviceInfo(phone).isTablet()); // 5.5 inches
    DeviceInfo::System tablet = phone;
    tablet.dpi = 264;
    tablet.screenWidth = 1536;
    tablet.screenHeight = 2048;
    // The diagonal is 2560 pixels, which at 264 dpi gives about 9.7 inches.
    EXPECT_TRUE(DeviceInfo(tablet).isTablet());
    DeviceInfo::System unknown = phone;
    unknown.dpi = 0;
    // An unknown dpi of 0 is replaced by 300. The phone's diagonal of about 2203 pixels then comes
    // to 7.3 inches, which still counts as small.
    EXPECT_EQ(DeviceInfo(unknown).dpi, 300);
    EXPECT_EQ(DeviceInfo(unknown).formFactor, DeviceInfo::FormFactor::small);
}

} // namespace
