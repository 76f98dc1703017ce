#pragma once
// Developer overlays drawn over the game: an on-screen log and a frame-rate counter. Neither changes game state.

#include "engine/Component.h"
#include "engine/Math.h"

#include <string>
#include <vector>

// The on-screen log; off in the game until a developer switches it on.
class DebugShow : public engine::Behaviour {
public:
    static inline std::vector<std::string> messages;
    static inline bool willShowDebugInfoByGUI = false;

    static void SetWillShowDebugInfoByGUI(bool show) { willShowDebugInfoByGUI = show; }
    // Kept only while the overlay is on.
    static void Log(const std::string& info);

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    // One GUI pass: the caption, every message below the previous one, and the Clear button.
    void OnGUI();

    engine::Rect startRect{10, 10, 600, 40};
    engine::Rect offset{0, 0, 0, 0};
    engine::Rect nextRect{};

private:
    int guiHandler_ = 0;
};

// The frame-rate overlay: frames per second of game time, averaged over an interval.
class FPS : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI();

    // One frame of the given real length at the given time scale; a frame of no length is left out.
    void Count(float frameTime, float timeScale);
    // Red below 20, yellow from 20, green from 30.
    static engine::Color ColorFor(float fps);
    static std::string Text(float fps);

    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    float fps = 0;

private:
    int guiHandler_ = 0;
};
