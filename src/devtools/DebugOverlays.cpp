#include "devtools/DebugOverlays.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Time.h"

#include <cstdio>

ENGINE_REGISTER_COMPONENT(DebugShow);
ENGINE_REGISTER_COMPONENT(FPS);

// ---- On-screen log ----

void DebugShow::Log(const std::string& info) {
    if (willShowDebugInfoByGUI) messages.push_back(info);
}

void DebugShow::describe(engine::Fields& f) {
    f("startRect", startRect)("offset", offset);
}

// ---- Frame rate ----

void FPS::describe(engine::Fields& f) {
    f("updateInterval", updateInterval);
}

void FPS::Start() {
    timeleft = updateInterval;
}

void FPS::Update() {
    Count(engine::Time::deltaTime(), engine::Time::timeScale());
}

void FPS::Count(float frameTime, float timeScale) {
    // A frame of no length (a paused or first frame) would divide by zero.
    if (frameTime <= 0) return;
    timeleft -= frameTime;
    accum += timeScale / frameTime;
    ++frames;
    if (timeleft <= 0) {
        fps = accum / static_cast<float>(frames);
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}

engine::Color FPS::ColorFor(float fps) {
    if (fps < 20) return engine::Color(1, 0, 0, 1);
    if (fps < 30) return engine::Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1);
    return engine::Color(0, 1, 0, 1);
}

std::string FPS::Text(float fps) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f FPS", static_cast<double>(fps));
    return buf;
}
