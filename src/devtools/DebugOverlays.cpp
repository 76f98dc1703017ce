#include "devtools/DebugOverlays.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "widgets/GUI.h"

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

void DebugShow::OnEnable() {
    guiHandler_ = widgets::GUI::AddOnGUI([this] { OnGUI(); });
}

void DebugShow::OnDisable() {
    widgets::GUI::RemoveOnGUI(guiHandler_);
    guiHandler_ = 0;
}

void DebugShow::OnGUI() {
    if (!willShowDebugInfoByGUI) return;
    widgets::GUIStyle caption = widgets::GUIStyle::Label();
    caption.textColor = engine::Color(1, 0, 0, 1);
    widgets::GUI::Label(startRect, "The Messages Below:", caption);
    nextRect = startRect;
    for (const std::string& m : messages) {
        nextRect = engine::Rect(nextRect.x + offset.x, nextRect.y + nextRect.height + offset.y + offset.height,
                                nextRect.width + offset.width, nextRect.height + offset.height);
        widgets::GUI::Label(nextRect, "Log:" + m);
    }
    if (widgets::GUI::Button(engine::Rect(100, static_cast<float>(engine::Screen::height()) - 100, 100, 100), "Clear"))
        messages.clear();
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

void FPS::OnEnable() {
    guiHandler_ = widgets::GUI::AddOnGUI([this] { OnGUI(); });
}

void FPS::OnDisable() {
    widgets::GUI::RemoveOnGUI(guiHandler_);
    guiHandler_ = 0;
}

void FPS::OnGUI() {
    widgets::GUIStyle style = widgets::GUIStyle::Label();
    style.textColor = ColorFor(fps);
    widgets::GUI::Label(engine::Rect(100, 100, 300, 300), Text(fps), style);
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
