/*
 * Turns a board's lists of animation pairs into the state names used during a ride, and hands the
 * board's clips to its animation component. The lists come through the component's fields or,
 * without building the board, through ListsOfTemplate. RoomInTables reserves storage and
 * Initialize writes the names; both go through kRideTables and take the default list wherever the
 * board's own is empty. Both also settle names through walkPairs, so the room is measured by the
 * same naming rule that later fills it.
 */
#include "world/HelmetRendering.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "foundation/AnimatorAdapter.h"

#include <algorithm>
#include <utility>

ENGINE_REGISTER_COMPONENT(HelmetRendering);

void AnimationPair::describe(engine::Fields& f) {
    f("overrideStateName", overrideStateName)("characterAnimationClip", characterAnimationClip)("helmetAnimationClip",
                                                                                                helmetAnimationClip);
}

void HelmetRendering::AnimationList::describe(engine::Fields& f) {
    // ListsOfTemplate fills a fresh list through these same calls, so the quoted keys have to
    // match the ones used in the board data.
    f("runAnimations", runAnimations)("superRunAnimations", superRunAnimations)("landAnimations", landAnimations);
    f("jumpAnimations", jumpAnimations)("hangtimeAnimations", hangtimeAnimations)("rollAnimations", rollAnimations);
    f("dodgeLeftAnimations", dodgeLeftAnimations)("dodgeRightAnimations", dodgeRightAnimations);
    f("grindAnimations", grindAnimations)("grindLandAnimations", grindLandAnimations);
    f("getOnHelmAnimations", getOnHelmAnimations)("defaultHelmetAnimation", defaultHelmetAnimation);
}

std::optional<HelmetRendering::AnimationList> HelmetRendering::ListsOfTemplate(const engine::Template& t) {
    auto components = t.root.find("components");
    if (components == t.root.end() || !components->is_array()) return std::nullopt;
    for (const auto& c : *components) {
        // The first matching component decides the result; a second one in the same template is
        // not read.
        if (!c.is_object() || c.value("type", std::string()) != "HelmetRendering") continue;
        AnimationList list;
        engine::FieldContext ctx;
        ctx.file = t.source;
        engine::Fields f(c, ctx);
        list.describe(f);
        return list;
    }
    return std::nullopt;
}

// Duplicates are told by pointer, not by name: two separate clips that share a name are both
// recorded and added. With a null list nothing is remembered, so repeated calls add the same clip
// again.
void HelmetRendering::AddClipsToAnimationComp(Framework::AnimationProxy::AnimatorAdapter* target,
                                              const std::shared_ptr<engine::AnimationClip>& clip, ClipList* added) {
    if (!clip || !target) return;
    if (added) {
        if (std::find(added->begin(), added->end(), clip) != added->end()) return;
        added->push_back(clip);
    }
    target->AddClip(clip, clip->name);
}

void HelmetRendering::AddClipsToAnimationComp(engine::Animation* target,
                                              const std::shared_ptr<engine::AnimationClip>& clip, ClipList* added) {
    if (!clip || !target) return;
    if (added) {
        if (std::find(added->begin(), added->end(), clip) != added->end()) return;
        added->push_back(clip);
    }
    target->AddClip(clip, clip->name);
}

std::vector<std::string> HelmetRendering::NamesOf(const Pairs& pairs, engine::Animation* helmetAnimation) {
    std::vector<std::string> names;
    NamesInto(names, pairs, helmetAnimation);
    return names;
}

namespace {

// The ride tables a board writes, each with the list of the board's data it is written from, in the order the
// board's clips are given.
using RideTable = std::vector<std::string> CharacterRendering::Animations::*;
using BoardList = HelmetRendering::Pairs HelmetRendering::AnimationList::*;
using CharacterAnimations = CharacterRendering::Animations;
using BoardLists = HelmetRendering::AnimationList;
// Initialize hands over the grind landing clips just before it reaches the GET_ON row, so moving
// that row also moves those clips in the order. grindLandAnimations has no row of its own because
// no table takes its names.
constexpr std::pair<RideTable, BoardList> kRideTables[] = {
    {&CharacterAnimations::RUN, &BoardLists::runAnimations},
    {&CharacterAnimations::SUPERRUN, &BoardLists::superRunAnimations},
    {&CharacterAnimations::LAND, &BoardLists::landAnimations},
    {&CharacterAnimations::JUMP, &BoardLists::jumpAnimations},
    {&CharacterAnimations::HANGTIME, &BoardLists::hangtimeAnimations},
    {&CharacterAnimations::ROLL, &BoardLists::rollAnimations},
    {&CharacterAnimations::DODGE_LEFT, &BoardLists::dodgeLeftAnimations},
    {&CharacterAnimations::DODGE_RIGHT, &BoardLists::dodgeRightAnimations},
    {&CharacterAnimations::GRIND, &BoardLists::grindAnimations},
    {&CharacterAnimations::GET_ON, &BoardLists::getOnHelmAnimations},
};

// Gives the board its clips and hands on each pair's state name; a pair without one is logged and skipped.
template <class OnName>
void walkPairs(const HelmetRendering::Pairs& pairs, engine::Animation* helmetAnimation, OnName&& onName) {
    for (const AnimationPair& p : pairs) {
        // The clip goes to the board before the name is settled, so a pair that is then skipped
        // for having no name still contributes its board clip.
        if (helmetAnimation && p.helmetAnimationClip)
            HelmetRendering::AddClipsToAnimationComp(helmetAnimation, p.helmetAnimationClip, nullptr);
        // The override wins over the clip's own name: override "a" with a clip named "b" yields
        // "a", and an empty override yields "b".
        if (!p.overrideStateName.empty())
            onName(p.overrideStateName);
        else if (p.characterAnimationClip)
            onName(p.characterAnimationClip->name);
        else
            engine::Log::Error("character cannot be null (or overrideStateName must be set).");
    }
}

} // namespace

// Overwrites the texts already in names, then trims what is left. With three old names and two
// usable pairs, slots 0 and 1 are rewritten, n ends at 2 and the resize drops the third. Only
// names handed on advance n, so a skipped pair leaves no gap.
void HelmetRendering::NamesInto(std::vector<std::string>& names, const Pairs& pairs,
                                engine::Animation* helmetAnimation) {
    size_t n = 0;
    walkPairs(pairs, helmetAnimation, [&](const std::string& name) { PutName(names, n++, name); });
    names.resize(n);
}

// The index must not exceed names.size(): an equal index appends, while a larger one would write
// past the end. NamesInto keeps to this by counting up from 0.
void HelmetRendering::PutName(std::vector<std::string>& names, size_t at, const std::string& name) {
    if (at == names.size())
        names.push_back(name);
    else
        names[at].assign(name);
}

void HelmetRendering::RoomInTables(const AnimationList& lists, const AnimationList& defaults,
                                   CharacterRendering::Animations& table) {
    auto room = [](std::vector<std::string>& names, const Pairs& own, const Pairs& fallback) {
        const Pairs& pairs = own.empty() ? fallback : own;
        size_t longest = 0;
        // The null animation makes this a measuring pass that adds no clips, though pairs without
        // a name are logged here too.
        walkPairs(pairs, nullptr, [&](const std::string& name) { longest = std::max(longest, name.size()); });
        // The pair count is an upper bound, since skipped pairs yield no name. Only strings
        // already in the table get text room below; those appended later allocate as they need.
        names.reserve(std::max(names.size(), pairs.size()));
        for (std::string& n : names)
            n.reserve(longest);
    };
    for (const auto& [ride, list] : kRideTables)
        room(table.*ride, lists.*list, defaults.*list);
    if (lists.defaultHelmetAnimation) table.DEFAULT_ANIMATION.reserve(lists.defaultHelmetAnimation->name.size());
}

void HelmetRendering::Initialize(Framework::AnimationProxy::AnimatorAdapter*, engine::Animation* helmetAnimation,
                                 const AnimationList& defaults, ClipList&, CharacterRendering::Animations& table) {
    // This compares the board's own lists before any fallback, so 0 jumps against 2 hangtimes is
    // logged as well. The mismatch is only reported, and the tables are still filled.
    if (lists.jumpAnimations.size() != lists.hangtimeAnimations.size())
        engine::Log::Error("Lists of helmet jumps and helmet hangtime animations does not have the same length",
                           gameObject());
    // A board that leaves a list empty rides with the default board's.
    auto names = [&](std::vector<std::string>& out, const Pairs& own, const Pairs& fallback) {
        // The fallback replaces a list as a whole and is not merged with it. The default list's
        // board clips then go to this board's animation too.
        NamesInto(out, own.empty() ? fallback : own, helmetAnimation);
    };
    for (const auto& [ride, list] : kRideTables) {
        // Only its board clips are wanted; the names come from the grind names.
        if (ride == &CharacterAnimations::GET_ON)
            walkPairs(lists.grindLandAnimations.empty() ? defaults.grindLandAnimations : lists.grindLandAnimations,
                      helmetAnimation, [](const std::string&) {});
        names(table.*ride, lists.*list, defaults.*list);
    }
    if (helmetAnimation && lists.defaultHelmetAnimation)
        AddClipsToAnimationComp(helmetAnimation, lists.defaultHelmetAnimation, nullptr);
    // The defaults are not consulted for this clip: without one of its own, the board leaves
    // DEFAULT_ANIMATION as it was.
    if (lists.defaultHelmetAnimation) table.DEFAULT_ANIMATION = lists.defaultHelmetAnimation->name;
}
