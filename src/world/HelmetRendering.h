#pragma once
// The animation clips a board model asks of the character presentation while it is ridden.

#include "engine/Component.h"
#include "run/CharacterRendering.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AnimationClip;
class Template;
} // namespace engine

namespace Framework::AnimationProxy {
class AnimatorAdapter;
}

// One motion on a ridden model: the rider's clip, the matching clip of the board (or raft), and the state name to
// use in place of the clip's own.
struct AnimationPair {
    std::string overrideStateName;
    std::shared_ptr<engine::AnimationClip> characterAnimationClip;
    std::shared_ptr<engine::AnimationClip> helmetAnimationClip;
    void describe(engine::Fields& f);
};

// Behaviour on a board model; the presentation's default set stands in for lists a board leaves empty.
class HelmetRendering : public engine::Behaviour {
public:
    using Pairs = std::vector<AnimationPair>;
    using ClipList = CharacterRendering::ClipList;

    // The lists of one board; the presentation keeps the first board's as the fallback.
    struct AnimationList {
        Pairs runAnimations, superRunAnimations, landAnimations, jumpAnimations, hangtimeAnimations, rollAnimations,
            dodgeLeftAnimations, dodgeRightAnimations, grindAnimations, grindLandAnimations, getOnHelmAnimations;
        std::shared_ptr<engine::AnimationClip> defaultHelmetAnimation;
        void describe(engine::Fields& f);
    };

    AnimationList lists;

    void describe(engine::Fields& f) override { lists.describe(f); }

    // The lists of a board template's HelmetRendering, without building the board; none when it has none.
    static std::optional<AnimationList> ListsOfTemplate(const engine::Template& t);

    // Writes the ride's names into table (RUN, SUPERRUN, LAND, JUMP, HANGTIME, ROLL, DODGE_*, GRIND, GET_ON and
    // DEFAULT_ANIMATION) and gives the board's animation component its clips.
    void Initialize(Framework::AnimationProxy::AnimatorAdapter* avatarAnimation, engine::Animation* helmetAnimation,
                    const AnimationList& defaultAbilityAnimationLists, ClipList& addedClipsList,
                    CharacterRendering::Animations& table);

    // Nothing for a null clip or one already in the list (when given); else recorded there and added by name.
    static void AddClipsToAnimationComp(Framework::AnimationProxy::AnimatorAdapter* target,
                                        const std::shared_ptr<engine::AnimationClip>& clip, ClipList* added);
    static void AddClipsToAnimationComp(engine::Animation* target, const std::shared_ptr<engine::AnimationClip>& clip,
                                        ClipList* added);
    // The state names of a list; a pair without a name is logged and skipped. The board clips go to the board.
    static std::vector<std::string> NamesOf(const Pairs& pairs, engine::Animation* helmetAnimation);
    // The same into names, over their storage.
    static void NamesInto(std::vector<std::string>& names, const Pairs& pairs, engine::Animation* helmetAnimation);
    // Puts name at index at of names, the one after the last or over a kept text: the texts keep their storage
    // from ride to ride.
    static void PutName(std::vector<std::string>& names, size_t at, const std::string& name);
    // Room in the ride's tables for what Initialize writes with these lists (defaults for the empty ones): the most
    // names of each table and the longest name for the texts it holds.
    static void RoomInTables(const AnimationList& lists, const AnimationList& defaults,
                             CharacterRendering::Animations& table);
};
