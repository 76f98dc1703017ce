#include "world/RaftRendering.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "foundation/AnimatorAdapter.h"

ENGINE_REGISTER_COMPONENT(RaftRendering);

void RaftRendering::describe(engine::Fields& f) {
    f("defaultAnimation", defaultAnimation)("runAnimations", runAnimations)("superRunAnimations", superRunAnimations);
    f("landAnimations", landAnimations)("jumpAnimations", jumpAnimations)("hangtimeAnimations", hangtimeAnimations);
    f("rollAnimations", rollAnimations)("dodgeLeftAnimations", dodgeLeftAnimations);
    f("dodgeRightAnimations", dodgeRightAnimations)("grindAnimations", grindAnimations);
    f("grindLandAnimations", grindLandAnimations)("getOnRaftAnimations", getOnRaftAnimations);
}

std::vector<std::string> RaftRendering::namesOf(const Pairs& pairs, Framework::AnimationProxy::AnimatorAdapter* avatar,
                                                engine::Animation* raftAnimation, ClipList& added) {
    std::vector<std::string> names;
    for (const AnimationPair& p : pairs) {
        if (avatar) HelmetRendering::AddClipsToAnimationComp(avatar, p.characterAnimationClip, &added);
        if (raftAnimation && p.helmetAnimationClip)
            HelmetRendering::AddClipsToAnimationComp(raftAnimation, p.helmetAnimationClip, nullptr);
        if (p.characterAnimationClip)
            names.push_back(p.characterAnimationClip->name);
        else
            engine::Log::Error("character cannot be null.", gameObject());
    }
    return names;
}

void RaftRendering::Initialize(Framework::AnimationProxy::AnimatorAdapter* avatarAnimation,
                               engine::Animation* raftAnimation, ClipList& addedClipsList,
                               CharacterRendering::Animations& table) {
    if (jumpAnimations.size() != hangtimeAnimations.size())
        engine::Log::Error("Lists of raft jump and hangtime animations does not have the same length", gameObject());
    auto names = [&](const Pairs& pairs) { return namesOf(pairs, avatarAnimation, raftAnimation, addedClipsList); };
    table.RUN = names(runAnimations);
    table.LAND = names(landAnimations);
    table.JUMP = names(jumpAnimations);
    table.HANGTIME = names(hangtimeAnimations);
    table.ROLL = names(rollAnimations);
    table.DODGE_LEFT = names(dodgeLeftAnimations);
    table.DODGE_RIGHT = names(dodgeRightAnimations);
    table.GRIND = names(grindAnimations);
    // Processed for its clips; its names are not wanted.
    names(grindLandAnimations);
    table.GET_ON = names(getOnRaftAnimations);
    if (raftAnimation && defaultAnimation)
        HelmetRendering::AddClipsToAnimationComp(raftAnimation, defaultAnimation, nullptr);
    if (defaultAnimation) table.DEFAULT_ANIMATION = defaultAnimation->name;
}
