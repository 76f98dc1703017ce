#pragma once
// Starts the menu music once loading has finished, unless something already plays music.

#include "engine/Component.h"

#include <string>

// The menu stage plays this music itself when it opens; this covers the time before it exists (and is harmless
// after: the stage's request finds the music already current).
class StartupMusic : public engine::Behaviour {
public:
    std::string musicName = "Start_station_bg";
    float fadeupTime = 1;

    void describe(engine::Fields& f) override;
    void Update() override;
};
