/*
 * Hands the raft ride's clips to the two animation players and writes the rider's clip names into
 * the character's animation table. Initialize passes each list of pairs to namesInto, which gives
 * the rider clip to the avatar's adapter and the raft clip to the raft's component. Either player
 * may be null, in which case its clips are skipped while the names are still written.
 */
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

void RaftRendering::namesInto(std::vector<std::string>* names, const Pairs& pairs,
                              Framework::AnimationProxy::AnimatorAdapter* avatar, engine::Animation* raftAnimation,
                              ClipList& added) {
    // Written over the table's texts, which keep their storage from ride to ride.
    size_t n = 0;
    for (const AnimationPair& p : pairs) {
        if (avatar) HelmetRendering::AddClipsToAnimationComp(avatar, p.characterAnimationClip, &added);
        if (raftAnimation && p.helmetAnimationClip)
            HelmetRendering::AddClipsToAnimationComp(raftAnimation, p.helmetAnimationClip, nullptr);
        // The raft clip of such a pair has already been added above; only the rider's name is left
        // out. Since n does not advance, the names stay without gaps: three pairs with the middle
        // rider clip missing fill entries 0 and 1.
        if (!p.characterAnimationClip) {
            engine::Log::Error("character cannot be null.", gameObject());
            continue;
        }
        if (names) HelmetRendering::PutName(*names, n++, p.characterAnimationClip->name);
    }
    // Cuts off names left from a longer list: if the table held five and this ride wrote two, the
    // last three go.
    if (names) names->resize(n);
}

void RaftRendering::Initialize(Framework::AnimationProxy::AnimatorAdapter* avatarAnimation,
                               engine::Animation* raftAnimation, ClipList& addedClipsList,
                               CharacterRendering::Animations& table) {
    // Unequal lengths are only logged; both lists are still processed in full, each at its own
    // length.
    if (jumpAnimations.size() != hangtimeAnimations.size())
        engine::Log::Error("Lists of raft jump and hangtime animations does not have the same length", gameObject());
    // Binds the players and the clip list, which are the same for every call below. Only rider
    // clips are passed along with addedClipsList; raft clips go in with a null list.
    auto names = [&](std::vector<std::string>* out, const Pairs& pairs) {
        namesInto(out, pairs, avatarAnimation, raftAnimation, addedClipsList);
    };
    names(&table.RUN, runAnimations);
    names(&table.LAND, landAnimations);
    names(&table.JUMP, jumpAnimations);
    names(&table.HANGTIME, hangtimeAnimations);
    names(&table.ROLL, rollAnimations);
    names(&table.DODGE_LEFT, dodgeLeftAnimations);
    names(&table.DODGE_RIGHT, dodgeRightAnimations);
    names(&table.GRIND, grindAnimations);
    // Processed for its clips; its names are not wanted.
    names(nullptr, grindLandAnimations);
    names(&table.GET_ON, getOnRaftAnimations);
    if (raftAnimation && defaultAnimation)
        HelmetRendering::AddClipsToAnimationComp(raftAnimation, defaultAnimation, nullptr);
    // Without a default clip the table keeps whatever default name it already had.
    if (defaultAnimation) table.DEFAULT_ANIMATION = defaultAnimation->name;
}
