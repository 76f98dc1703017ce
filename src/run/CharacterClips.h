#pragma once
// The clips of the runners, the guard, his dog, the boards and the jetpack, made by code and registered in the
// engine's clip library under the names the clip tables and the designers use.

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationClip;
}

// Registers the clips at start-up (before any template names them) and again after the library was cleared.
class CharacterClips {
public:
    // Adds every clip that the library does not hold yet; cheap when all are there.
    static void EnsureRegistered();

    // The clips of each actor, in the order their animators get them as states.
    static const std::vector<std::string>& RunnerClipNames();
    static const std::vector<std::string>& GuardClipNames();
    // The dog's and the boards' clips are named after the guard's and the rider's, which they mirror, so they are
    // not in the library; their builders hand them to the animation components.
    static const std::vector<std::shared_ptr<engine::AnimationClip>>& DogClips();
    static const std::vector<std::shared_ptr<engine::AnimationClip>>& BoardClips();
    // The clips whose last pose is held (deaths, catches): every other clip of the runner loops or plays once.
    static const std::vector<std::string>& RunnerDeathClipNames();
};
