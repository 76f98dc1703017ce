/*
 * Moves the shared frame clocks on by one frame, or puts the whole state, time scale included,
 * back to its defaults.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {

void Time::Advance(double realSeconds) {
    auto& s = detail::g_time;
    double step = std::min<double>(realSeconds, maximumDeltaTime);
    // Realtime takes the uncapped duration: a 2 s stall at time scale 0.5 adds 2 here, 1/3 to
    // unscaledTime and 1/6 to time.
    s.realtime += realSeconds;
    s.unscaledDeltaTime = static_cast<float>(step);
    s.unscaledTime += step;
    s.deltaTime = static_cast<float>(step * s.timeScale);
    s.time += step * s.timeScale;
    ++s.frameCount;
}

void Time::Reset() { detail::g_time = detail::TimeState{}; }

} // namespace engine
