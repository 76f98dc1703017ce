#pragma once
// The animation clips the raft asks of the character presentation while it is ridden.

#include "world/HelmetRendering.h"

// Behaviour on the raft model; in a pair, helmetAnimationClip holds the raft's own clip.
class RaftRendering : public engine::Behaviour {
public:
    using Pairs = HelmetRendering::Pairs;
    using ClipList = HelmetRendering::ClipList;

    std::shared_ptr<engine::AnimationClip> defaultAnimation;
    Pairs runAnimations, superRunAnimations, landAnimations, jumpAnimations, hangtimeAnimations, rollAnimations,
        dodgeLeftAnimations, dodgeRightAnimations, grindAnimations, grindLandAnimations, getOnRaftAnimations;

    void describe(engine::Fields& f) override;

    // Writes the ride's names into table (RUN, LAND, JUMP, HANGTIME, ROLL, DODGE_*, GRIND, GET_ON and
    // DEFAULT_ANIMATION), gives the rider's adapter the rider clips and the raft's component its clips.
    void Initialize(Framework::AnimationProxy::AnimatorAdapter* avatarAnimation, engine::Animation* raftAnimation,
                    ClipList& addedClipsList, CharacterRendering::Animations& table);

private:
    // The pairs' rider clip names into names, over their storage (null: the clips only).
    void namesInto(std::vector<std::string>* names, const Pairs& pairs,
                   Framework::AnimationProxy::AnimatorAdapter* avatar, engine::Animation* raftAnimation,
                   ClipList& added);
};
