#pragma once
// Lays the track ahead of the runner; here the city registry that the profile asks about unlocks.

#include "engine/Component.h"
#include "engine/Object.h"
#include "world/City.h"

#include <memory>
#include <vector>

// The scene's track generator.
class TrackController : public engine::Behaviour {
public:
    // The controller of the loaded scenes, found on first use and cached; null when none exists.
    static TrackController* Instance();

    // The cities of the registered tracks, in registration order.
    std::vector<std::shared_ptr<City>> cities;

    // The order of the first city whose lock set equals taskSet; -1 if none.
    int CurrentTaskSetChange(int taskSet) const;

private:
    static engine::Ref<TrackController>& cached();
};
