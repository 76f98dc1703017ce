/*
 * Drives one clip player per frame: lets the subclass step time, writes the pose when that is
 * switched on, then hands the fired events to receivers on the same object. Subclasses feed it
 * through shared lists: NextFired fills fired_ during Step, and Bind fills bones_ with the
 * transforms that clips address by path. Float channels are averaged between BeginFloats and
 * EndFloats, with AddFloats called in between for each contributing clip. Being listed in
 * AnimationSystem follows enabling and disabling, tracked by registered_.
 */
#include "engine/anim/AnimationDriver.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/AnimationSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

AnimationDriver::AnimationDriver() = default;

AnimationDriver::~AnimationDriver() {
    // Covers destruction without a preceding OnDisable, which would leave a dangling pointer in
    // the system's player list.
    if (registered_) AnimationSystem::Unregister(this);
}

void AnimationDriver::OnEnable() {
    if (!registered_) {
        AnimationSystem::Register(this);
        registered_ = true;
    }
}

void AnimationDriver::OnDisable() {
    if (registered_) {
        AnimationSystem::Unregister(this);
        registered_ = false;
    }
}

void AnimationDriver::Advance(float deltaTime) {
    // A NaN or infinite step counts as no time passing; the pose is still written and events are
    // still delivered.
    if (!std::isfinite(deltaTime)) deltaTime = 0;
    Step(deltaTime);
    EvaluateIfOn();
    // Comes last because a receiver may destroy this player; nothing here touches members
    // afterwards.
    deliverFired();
}

void AnimationDriver::EvaluateIfOn() {
    if (AnimationSystem::poseEvaluation() && gameObject() && gameObject()->alive()) EvaluatePose();
}

float AnimationDriver::GetAnimatedFloat(std::string_view channel, float fallback) const {
    for (const FloatChannel& f : floats_)
        if (f.name == channel) return f.value;
    return fallback;
}

bool AnimationDriver::HasAnimatedFloat(std::string_view channel) const {
    for (const FloatChannel& f : floats_)
        if (f.name == channel) return true;
    return false;
}

void AnimationDriver::BeginFloats() {
    for (FloatChannel& f : floats_) {
        f.sum = f.weight = 0;
        f.driven = false;
    }
}

// Accumulates value times weight per channel; EndFloats divides by the summed weight, so the
// weights need not add up to 1. Values 2 at weight 0.25 and 6 at weight 0.75 give (0.5 + 4.5) / 1
// = 5.
void AnimationDriver::AddFloats(const AnimationClip& clip, float time, float weight) {
    if (!clip.hasFloatCurves() || weight <= 0) return;
    for (const ClipCurve& c : clip.curves()) {
        if (c.property != Property::Float) continue;
        FloatChannel* ch = nullptr;
        for (FloatChannel& f : floats_)
            if (f.name == c.channel) ch = &f;
        if (!ch) {
            floats_.push_back({c.channel});
            ch = &floats_.back();
        }
        ch->sum += c.curve.Evaluate(time) * weight;
        ch->weight += weight;
    }
}

void AnimationDriver::EndFloats() {
    // A channel no clip drives any more keeps its last value.
    for (FloatChannel& f : floats_)
        if (f.weight > 0) {
            f.value = f.sum / f.weight;
            f.driven = true;
        }
}

// Maps a path to its slot in bones_, searching the tree only the first time. An empty path is the
// player's own transform, and a miss is stored as -1. The bone's rotation at that moment is
// recorded with it.
int AnimationDriver::boneIndex(const std::string& path) {
    if (auto it = boneIndex_.find(path); it != boneIndex_.end()) return it->second;
    Transform* t = path.empty() ? transform() : transform()->Find(path);
    int index = -1;
    if (t) {
        index = static_cast<int>(bones_.size());
        bones_.push_back({path, Ref<Transform>(t), t->localEulerAngles(), t->localRotation()});
    } else {
        // Once per path until the next rebind, so a model without that bone does not flood the log.
        Log::Warning(std::string("animation: no transform at path \"") + path + "\"", gameObject());
    }
    boneIndex_.emplace(path, index);
    return index;
}

// Gives one bone index per curve, in curve order, with -1 for float curves and missing bones. The
// list is rebuilt when the clip, its version or generation_ differs from what the binding
// remembers. The returned reference points into the binding.
const std::vector<int>& AnimationDriver::Bind(ClipBinding& b, const AnimationClip& clip) {
    if (b.clip == &clip && b.version == clip.version() && b.generation == generation_) return b.bones;
    b.clip = &clip;
    b.version = clip.version();
    b.generation = generation_;
    b.bones.clear();
    for (const ClipCurve& c : clip.curves())
        b.bones.push_back(c.property == Property::Float ? -1 : boneIndex(c.path));
    return b.bones;
}

void AnimationDriver::ResetBindings() {
    bones_.clear();
    boneIndex_.clear();
    // Bindings held elsewhere still carry old indices into bones_; the new number makes Bind
    // rebuild each one at its next use.
    ++generation_;
}

// The reference is valid only until the next call, since fired_ may reallocate as it grows.
AnimationDriver::FiredEvent& AnimationDriver::NextFired() {
    if (spareFired_.empty()) return fired_.emplace_back();
    FiredEvent& f = fired_.emplace_back(std::move(spareFired_.back()));
    spareFired_.pop_back();
    // Every field as new, the strings emptied in their own storage.
    std::string fn = std::move(f.event.functionName), param = std::move(f.event.stringParameter);
    std::string state = std::move(f.event.animatorStateInfo.name),
                layer = std::move(f.event.animatorStateInfo.layerName);
    std::string stateName = std::move(f.stateName);
    // Clears pointers and numbers left from the previous delivery. The strings were moved out
    // first, so their buffers survive this.
    f = FiredEvent{};
    for (std::string* s : {&fn, &param, &state, &layer, &stateName})
        s->clear();
    f.event.functionName = std::move(fn);
    f.event.stringParameter = std::move(param);
    f.event.animatorStateInfo.name = std::move(state);
    f.event.animatorStateInfo.layerName = std::move(layer);
    f.stateName = std::move(stateName);
    return f;
}

void AnimationDriver::RoomForEvents(const AnimationClip& clip, size_t longestName) {
    const std::vector<AnimationEvent>& events = clip.events();
    if (events.empty()) return;
    size_t longest = longestName;
    for (const AnimationEvent& e : events)
        longest = std::max({longest, e.functionName.size(), e.stringParameter.size()});
    // A step fires one or two; the spares are capped at kSpareFired anyway.
    const size_t n = std::min(events.size(), kSpareFired);
    fired_.reserve(n);
    delivery_.reserve(n);
    passed_.reserve(events.size());
    spareFired_.reserve(kSpareFired);
    receivers_.reserve(4);
    while (spareFired_.size() < n)
        spareFired_.emplace_back();
    for (FiredEvent& f : spareFired_)
        for (std::string* t : {&f.event.functionName, &f.event.stringParameter, &f.event.animatorStateInfo.name,
                               &f.event.animatorStateInfo.layerName, &f.stateName})
            t->reserve(longest);
}

void AnimationDriver::deliverFired() {
    if (fired_.empty()) return;
    // Receivers may play, stop or step this player again; they work on a list of their own.
    const bool nested = delivering_;
    std::vector<FiredEvent> events = nested ? std::vector<FiredEvent>() : std::move(delivery_);
    std::vector<Ref<Component>> receivers = nested ? std::vector<Ref<Component>>() : std::move(receivers_);
    // Leaves fired_ empty before any receiver runs, so events fired by a nested Advance do not
    // disturb this loop.
    events.swap(fired_);
    delivering_ = true;
    Ref<AnimationDriver> self(this);
    GameObject* go = gameObject();
    for (FiredEvent& f : events) {
        // Checked before each event, because a receiver of the previous one may have destroyed the
        // player or its object.
        if (!self || !go || !go->alive()) break;
        // Receivers are collected first and called afterwards, so one that adds or removes
        // components does not invalidate the iteration over components().
        receivers.clear();
        for (const auto& c : go->components())
            if (c->alive() && dynamic_cast<IAnimationEventReceiver*>(c.get())) receivers.emplace_back(c.get());
        for (Ref<Component>& r : receivers) {
            Component* c = r.get();
            if (!c || !self) continue;
            PrepareEvent(f);
            auto* receiver = dynamic_cast<IAnimationEventReceiver*>(c);
            World::GuardCall("OnAnimationEvent", c, [&] { receiver->OnAnimationEvent(f.event); });
        }
    }
    // Once the player is gone its members must not be touched; the local lists free themselves.
    if (!self) return;
    // After a nested delivery the outer one is still running, so the flag goes back to its earlier
    // value.
    delivering_ = nested;
    // Delivered events lend their strings to the next ones (a few are enough: a step fires one or two).
    for (FiredEvent& f : events)
        if (spareFired_.size() < kSpareFired) spareFired_.push_back(std::move(f));
    events.clear();
    receivers.clear();
    // Only the outermost delivery borrowed the kept vectors, so only it returns them.
    if (!nested) {
        delivery_ = std::move(events);
        receivers_ = std::move(receivers);
    }
}

} // namespace engine
