#pragma once
// The in-run chest notice: counts the run's chests up on screen and tells the runner's presentation when to react.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {
class Animation;
class Fields;
class GameObject;
class ParticleSystem;
} // namespace engine
namespace widgets {
class UILabel;
}

// A component of the in-run screen; the screen calls Show when the run's chests change.
class IngameChestPickedHelper : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> parent;
    engine::Ref<engine::Animation> iconAnim;
    engine::Ref<engine::ParticleSystem> followPs;
    engine::Ref<engine::Animation> bgAnim;
    engine::Ref<widgets::UILabel> numberLbl;
    // Seconds after the start of a notice until OnPickedChest is raised.
    float delay = 0;
    int count = 0;
    float frame = 0;
    bool hasPlayAction = false;
    // Raised once per notice.
    static engine::Event<>& OnPickedChest();

    // Chests in a run's bit set: the set bits 0 to 30, none for a negative value.
    static int CountChests(int chestPickups);

    void Show();
    void Hide();

    void describe(engine::Fields& f) override;
    void Awake() override;

private:
    engine::Routine Notice();
    void Check();
    void SetLabel(int n);
    engine::RoutineHandle notice_;
};
