#pragma once
// Brings a character model to life off the track: its idle, high-score or unlock pose, the unlock turn and the
// blinking it starts.

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationClip;
}
namespace Framework::AnimationProxy {
class AnimatorAdapter;
}
class AvatarEyeAnimation;

// On the object of the model's body mesh; plays through the adapter of this object or its nearest ancestor.
class AvatarAnimations : public engine::Behaviour {
public:
    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> Target;
    bool PlayIdleAnimations = false;
    std::shared_ptr<engine::AnimationClip> Celebrate, Breath, startClip;
    std::vector<std::shared_ptr<engine::AnimationClip>> Idles, HighscorePopup, UnlockPopup;
    bool Paused = false;
    bool useUnlockIdles = false;
    engine::Ref<AvatarEyeAnimation> eyeAnimation;
    std::vector<std::string> IdlesName, HighscoreName, UnlockPopupName;
    bool _hasInited = false;

    // Degrees per second of the unlock showcase's turn.
    static constexpr float UnlockTurnSpeed = 50;

    void describe(engine::Fields& f) override;
    void Update() override;

    void StartIdleAnimations();
    void StartHighscoreAnimations();
    void StartUnlockAnimations();
    void StopIdleAnimations();
    static bool IsNotNull(const std::shared_ptr<engine::AnimationClip>& clip) { return clip != nullptr; }

private:
    void initNames();
    void showPose(const std::vector<std::string>& names, bool unlock);
};
