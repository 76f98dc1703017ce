#pragma once
// Animation pieces used across the interface and the track: named enter, idle, selected and quit clips; clip
// animation switched with a track object; an animation-event target that plays particles; small data holders.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/ClipData.h"
#include "world/BaseO.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class Animation;
class ParticleSystem;
} // namespace engine

// Plays the clip of a state by cross-fade; a clip that does not loop holds off other states until it has played.
class AnimationCtrl : public engine::Behaviour {
public:
    enum class AniState { none = 0, enter = 1, idle = 2, selected = 3, quit = 4 };

    engine::Ref<engine::Animation> _animation;
    std::string idleName, enterName, selectName, quitName;
    std::map<AniState, std::string> state2clip;

    bool IsInAnimation() const { return isInAnimation; }

    void describe(engine::Fields& f) override;
    void Start() override;
    void SetState(AniState newstate);
    void PlayEnterAni() { Play(AniState::enter); }
    void PlayIdleAni() { Play(AniState::idle); }
    void PlaySelectAni() { Play(AniState::selected); }
    void PlayQuitAni() { Play(AniState::quit); }

private:
    void Play(AniState s);
    bool Blocked() const;
    engine::Routine HoldFor(float seconds);
    bool isInAnimation = false;
};

// Plays its own animation while its track object is placed.
class AnimationActivator : public BaseO {
public:
    engine::Ref<engine::Animation> anim;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
};

// Plays every animation below it while its track object is placed.
class AnimationsActivator : public BaseO {
public:
    std::vector<engine::Ref<engine::Animation>> animations;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
};

// The target of an animation event that starts a particle system.
class AnimationEventDriver : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> ps;
    void describe(engine::Fields& f) override;
    void PlayParticleSystem();
};

// Start values of animated properties (read by the outfit preview).
class AnimationClipData : public engine::DataAsset {
public:
    std::vector<ClipData> datas;
    void describe(engine::Fields& f) override;
};

// A speed set in a template; it has no behaviour of its own.
class AnimationClipSpeed : public engine::Behaviour {
public:
    float speed = 1;
    void describe(engine::Fields& f) override;
};

ENGINE_ENUM_NAMES(AnimationCtrl::AniState, {AnimationCtrl::AniState::none, "none"},
                  {AnimationCtrl::AniState::enter, "enter"}, {AnimationCtrl::AniState::idle, "idle"},
                  {AnimationCtrl::AniState::selected, "selected"}, {AnimationCtrl::AniState::quit, "quit"})
