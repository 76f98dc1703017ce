#include "world/HelmetRendering.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "foundation/AnimatorAdapter.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(HelmetRendering);

void AnimationPair::describe(engine::Fields& f) {
    f("overrideStateName", overrideStateName)("characterAnimationClip", characterAnimationClip)("helmetAnimationClip",
                                                                                                helmetAnimationClip);
}

void HelmetRendering::AnimationList::describe(engine::Fields& f) {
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
    for (const AnimationPair& p : pairs) {
        if (helmetAnimation && p.helmetAnimationClip)
            AddClipsToAnimationComp(helmetAnimation, p.helmetAnimationClip, nullptr);
        if (!p.overrideStateName.empty())
            names.push_back(p.overrideStateName);
        else if (p.characterAnimationClip)
            names.push_back(p.characterAnimationClip->name);
        else
            engine::Log::Error("character cannot be null (or overrideStateName must be set).");
    }
    return names;
}

void HelmetRendering::Initialize(Framework::AnimationProxy::AnimatorAdapter*, engine::Animation* helmetAnimation,
                                 const AnimationList& defaults, ClipList&, CharacterRendering::Animations& table) {
    if (lists.jumpAnimations.size() != lists.hangtimeAnimations.size())
        engine::Log::Error("Lists of helmet jumps and helmet hangtime animations does not have the same length",
                           gameObject());
    // A board that leaves a list empty rides with the default board's.
    auto names = [&](const Pairs& own, const Pairs& fallback) {
        return NamesOf(own.empty() ? fallback : own, helmetAnimation);
    };
    const AnimationList& d = defaults;
    table.RUN = names(lists.runAnimations, d.runAnimations);
    table.SUPERRUN = names(lists.superRunAnimations, d.superRunAnimations);
    table.LAND = names(lists.landAnimations, d.landAnimations);
    table.JUMP = names(lists.jumpAnimations, d.jumpAnimations);
    table.HANGTIME = names(lists.hangtimeAnimations, d.hangtimeAnimations);
    table.ROLL = names(lists.rollAnimations, d.rollAnimations);
    table.DODGE_LEFT = names(lists.dodgeLeftAnimations, d.dodgeLeftAnimations);
    table.DODGE_RIGHT = names(lists.dodgeRightAnimations, d.dodgeRightAnimations);
    table.GRIND = names(lists.grindAnimations, d.grindAnimations);
    // Only its board clips are wanted; the names come from the grind names.
    names(lists.grindLandAnimations, d.grindLandAnimations);
    table.GET_ON = names(lists.getOnHelmAnimations, d.getOnHelmAnimations);
    if (helmetAnimation && lists.defaultHelmetAnimation)
        AddClipsToAnimationComp(helmetAnimation, lists.defaultHelmetAnimation, nullptr);
    if (lists.defaultHelmetAnimation) table.DEFAULT_ANIMATION = lists.defaultHelmetAnimation->name;
}
