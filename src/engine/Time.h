#pragma once
// Frame time: scaled and unscaled deltas, clocks since start, the time scale and the frame count.

#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0, realtime = 0;
    float timeScale = 1;
    int64_t frameCount = 0;
};
inline TimeState g_time{};
} // namespace detail

class Time {
public:
    static float deltaTime() { return detail::g_time.deltaTime; }
    static float unscaledDeltaTime() { return detail::g_time.unscaledDeltaTime; }
    static float time() { return static_cast<float>(detail::g_time.time); }
    static double timeAsDouble() { return detail::g_time.time; }
    static float unscaledTime() { return static_cast<float>(detail::g_time.unscaledTime); }
    static float realtimeSinceStartup() { return static_cast<float>(detail::g_time.realtime); }
    static double realtimeAsDouble() { return detail::g_time.realtime; }
    static float timeScale() { return detail::g_time.timeScale; }
    static void SetTimeScale(float v) { detail::g_time.timeScale = v < 0 ? 0 : v; }
    static int64_t frameCount() { return detail::g_time.frameCount; }
    // Largest step one frame may take, so a stall does not throw objects across the track.
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    // Engine use: advance by one frame of the given real duration.
    static void Advance(double realSeconds);
    static void Reset();
};

} // namespace engine
