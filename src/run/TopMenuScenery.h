#pragma once
// The menu stage's surroundings: a stretch of the start city's track with its scenery and a standing train, shown
// while the menu is up and put away when a run lays its own track.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
class City;

// On the menu stage template; builds anew when the city the next run starts in changes.
class TopMenuScenery : public engine::Behaviour {
public:
    // A template placed on the stretch (a train standing on a side track, say).
    struct Prop {
        std::string path;
        engine::Vector3 position;
        engine::Vector3 rotation;
        void describe(engine::Fields& f);
    };

    // Resource path of one plain stretch of a city's scenery; {0} is the city's scene name.
    std::string sceneryFormat = "templates/scenery/{0}_0_400_plain";
    float pieceLength = 400;
    // Where the first piece starts and how many follow (the menu camera sees about 1200 ahead).
    float startZ = -400;
    int pieces = 4;
    std::vector<Prop> props;

    void describe(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override;

    // Builds the stretch of that city (nothing for none) and shows it.
    void Build(const City* city);
    void Show(bool on);
    // The city the stretch shows; empty for none.
    const std::string& shownCity() const { return shownCity_; }
    engine::GameObject* stretch() const { return stretch_.get(); }

private:
    void OnTopMenu(bool inTopMenu);

    std::string shownCity_;
    engine::Ref<engine::GameObject> stretch_;
    engine::Subscription topMenu_;
};
