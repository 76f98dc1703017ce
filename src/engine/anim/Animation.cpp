/*
 * Plays named clips as a set of states, each with its own time, speed, weight, fade and layer, and
 * turns them into one pose. Playback calls such as Play, CrossFade and Blend change the states at
 * once, while queued plays wait in queue_ until the end of a Step. Step advances enabled states,
 * collects the events they passed, moves fades on, stops what has ended and then looks at the
 * queue. EvaluatePose reads the times and weights Step left behind and mixes them layer by layer.
 * The states are built lazily from the designer fields, so code that reads states_ has to go
 * through ensureBuilt first.
 */
#include "engine/anim/Animation.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Animation);

// ---- AnimationState ----

float AnimationState::normalizedTime() const {
    // Time is not wrapped here: a looping state at 5 seconds of a 2 second clip gives 2.5, the
    // middle of its third pass.
    const float len = length();
    return len > 0 ? time / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) {
    time = t * length();
}

float AnimationState::normalizedSpeed() const {
    // Passes per second: speed 1 on a 2 second clip gives 0.5.
    const float len = length();
    return len > 0 ? speed / len : 0.0f;
}

void AnimationState::SetNormalizedSpeed(float s) {
    speed = s * length();
}

WrapMode AnimationState::effectiveWrapMode() const {
    // The state's own mode wins, then the clip's; a state without a clip counts as Once.
    if (wrapMode != WrapMode::Default) return wrapMode;
    return clip_ ? clip_->effectiveWrapMode() : WrapMode::Once;
}

float AnimationState::sampleTime() const {
    return clip_ ? clip_->WrapTime(time, effectiveWrapMode()) : 0.0f;
}

// ---- Animation ----

void Animation::describe(Fields& f) {
    f("clip", clip)("clips", clips)("playAutomatically", playAutomatically)("wrapMode", wrapMode_)(
        "cullingType", cullingType)("updateMode", updateMode);
}

void Animation::ensureBuilt() {
    if (built_) return;
    // Set before the loop because AddClip calls ensureBuilt itself and would otherwise recurse
    // without end. Of clips that share a name, the first in the list keeps it, since later ones
    // fail the find test.
    built_ = true;
    for (auto& c : clips)
        if (c && !find(c->name)) AddClip(c, c->name);
    if (clip && !find(clip->name)) AddClip(clip, clip->name);
}

void Animation::OnEnable() {
    AnimationDriver::OnEnable();
    if (!playAutomatically || !clip) return;
    ensureBuilt();
    // A component enabled again with a state still running carries on with it rather than starting
    // the default clip.
    if (!isPlaying()) Play();
}

void Animation::SetWrapMode(WrapMode m) {
    ensureBuilt();
    wrapMode_ = m;
    for (auto& s : states_)
        s->wrapMode = m;
}

AnimationState* Animation::find(std::string_view name) {
    for (auto& s : states_)
        if (s->name_ == name) return s.get();
    return nullptr;
}

AnimationState* Animation::findOrWarn(std::string_view name, const char* what) {
    ensureBuilt();
    AnimationState* s = find(name);
    if (!s) Log::Warning(std::string(what) + ": no clip \"" + std::string(name) + "\"", gameObject());
    return s;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> c, std::string newName) {
    ensureBuilt();
    if (!c) {
        Log::Warning("Animation.AddClip: no clip", gameObject());
        return;
    }
    if (newName.empty()) newName = c->name;
    if (newName.empty()) {
        Log::Warning("Animation.AddClip: a clip needs a name", gameObject());
        return;
    }
    RoomForEvents(*c, newName.size());
    queue_.Room(2, newName.size());
    // A name in use keeps its state object, so pointers to it stay valid and its speed, layer,
    // weight and wrap mode survive. The binding belongs to the old clip and is emptied for
    // EvaluatePose to bind anew.
    if (AnimationState* s = find(newName)) {
        stopState(*s);
        s->clip_ = std::move(c);
        s->binding_ = {};
        return;
    }
    auto s = std::make_unique<AnimationState>();
    s->name_ = std::move(newName);
    s->clip_ = std::move(c);
    s->wrapMode = wrapMode_;
    states_.push_back(std::move(s));
}

void Animation::RemoveClip(std::string_view name) {
    ensureBuilt();
    // Queued plays of the name go with the state. The state itself is destroyed, so pointers to it
    // from GetState or PlayQueued are no longer valid afterwards.
    queue_.erase_if([&](const Queued& q) { return q.name == name; });
    std::erase_if(states_, [&](const auto& s) { return s->name_ == name; });
}

void Animation::RemoveClip(const std::shared_ptr<AnimationClip>& c) {
    ensureBuilt();
    if (!c) return;
    // Copies of the names, not views: the removal below changes states_ and frees the strings that
    // views would point into.
    std::vector<std::string> names;
    for (auto& s : states_)
        if (s->clip_ == c) names.push_back(s->name_);
    for (auto& n : names)
        RemoveClip(n);
}

std::shared_ptr<AnimationClip> Animation::GetClip(std::string_view name) {
    ensureBuilt();
    AnimationState* s = find(name);
    return s ? s->clip_ : nullptr;
}

int Animation::GetClipCount() {
    ensureBuilt();
    return static_cast<int>(states_.size());
}

AnimationState* Animation::GetState(std::string_view name) {
    ensureBuilt();
    return find(name);
}

AnimationState& Animation::operator[](std::string_view name) {
    if (AnimationState* s = findOrWarn(name, "Animation[]")) return *s;
    // One scratch state serves every missing name, so the next failed lookup resets what an
    // earlier reference shows.
    scratch_ = AnimationState{};
    scratch_.name_ = std::string(name);
    return scratch_;
}

const std::vector<std::unique_ptr<AnimationState>>& Animation::states() {
    ensureBuilt();
    return states_;
}

// Weight, speed, layer and wrap mode are left alone. Clearing wasEnabled_ makes the next Step of
// this state count as a fresh start for its events.
void Animation::stopState(AnimationState& s) {
    s.enabled = false;
    s.time = 0;
    s.fading_ = false;
    s.stopWhenFaded_ = false;
    s.wasEnabled_ = false;
}

void Animation::startFade(AnimationState& s, float target, float length, bool stopWhenDone) {
    // Written as a negation so that NaN also takes the immediate path.
    if (!(length > 0)) {
        s.weight = target;
        s.fading_ = false;
        if (stopWhenDone && target <= 0) stopState(s);
        return;
    }
    s.fading_ = true;
    s.fadeTarget_ = target;
    // Weight per second: from 0.25 to 1 over 0.5 seconds is 0.75 / 0.5 = 1.5. The lower bound
    // keeps the difference above zero when the weight is already at its target; Step then ends the
    // fade on its next pass.
    s.fadeRate_ = std::max(std::fabs(target - s.weight), 1e-6f) / length;
    s.stopWhenFaded_ = stopWhenDone;
}

void Animation::cancelQueue(const AnimationState& target, PlayMode mode) {
    queue_.erase_if([&](const Queued& q) {
        const AnimationState* s = find(q.name);
        // Entries whose state no longer exists are dropped too.
        return !s || mode == PlayMode::StopAll || s->layer == target.layer;
    });
}

// The target's time is not touched, which is why playing a running state does not rewind it.
void Animation::playInternal(AnimationState& target, PlayMode mode) {
    for (auto& s : states_)
        if (affects(*s, target, mode)) stopState(*s);
    target.enabled = true;
    target.weight = 1;
    target.fading_ = false;
    target.stopWhenFaded_ = false;
}

void Animation::crossFadeInternal(AnimationState& target, float fade, PlayMode mode) {
    if (!(fade > 0)) {
        playInternal(target, mode);
        return;
    }
    // A state already running fades on from its current weight, so one that was on its way out
    // turns round without a jump. Passing false to startFade also clears its pending stop.
    if (!target.enabled) {
        target.enabled = true;
        target.weight = 0;
    }
    startFade(target, 1, fade, false);
    for (auto& s : states_)
        if (s->enabled && affects(*s, target, mode)) startFade(*s, 0, fade, true);
}

bool Animation::Play(PlayMode mode) {
    if (!clip) return false;
    ensureBuilt();
    // The default clip may have been assigned after the states were built. If its name is taken,
    // the state of that name plays, whichever clip it holds.
    if (!find(clip->name)) AddClip(clip, clip->name);
    return Play(clip->name, mode);
}

bool Animation::Play(std::string_view name, PlayMode mode) {
    AnimationState* s = findOrWarn(name, "Animation.Play");
    if (!s) return false;
    cancelQueue(*s, mode);
    playInternal(*s, mode);
    return true;
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
    AnimationState* s = findOrWarn(name, "Animation.CrossFade");
    if (!s) return;
    cancelQueue(*s, mode);
    crossFadeInternal(*s, fadeLength, mode);
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
    AnimationState* s = findOrWarn(name, "Animation.Blend");
    if (!s) return;
    if (!std::isfinite(targetWeight)) targetWeight = 0;
    if (!s->enabled) {
        s->enabled = true;
        s->weight = 0;
    }
    // Without the stop flag, a state blended to 0 stays enabled: its time runs on, its events
    // still fire and it can still hold the queue.
    startFade(*s, std::max(targetWeight, 0.0f), fadeLength, false);
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
    AnimationState* s = findOrWarn(name, "Animation.PlayQueued");
    if (!s) return nullptr;
    if (queue == QueueMode::PlayNow) {
        Play(name, mode);
        return s;
    }
    // The entry holds the name, not the state, so it is looked up again when its turn comes.
    queue_.push_back(name, false, 0, mode);
    return s;
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode) {
    AnimationState* s = findOrWarn(name, "Animation.CrossFadeQueued");
    if (!s) return nullptr;
    // othersComplete tests whether the remaining time exceeds the fade; with NaN or infinity that
    // is never true, and the clip would start too early.
    if (!std::isfinite(fadeLength) || fadeLength < 0) fadeLength = 0;
    if (queue == QueueMode::PlayNow) {
        CrossFade(name, fadeLength, mode);
        return s;
    }
    queue_.push_back(name, true, fadeLength, mode);
    return s;
}

void Animation::Stop() {
    ensureBuilt();
    for (auto& s : states_)
        stopState(*s);
    queue_.clear();
}

void Animation::Stop(std::string_view name) {
    ensureBuilt();
    if (AnimationState* s = find(name)) stopState(*s);
}

void Animation::Rewind() {
    ensureBuilt();
    for (auto& s : states_) {
        s->time = 0;
        s->wasEnabled_ = false; // events at the start fire again
    }
}

void Animation::Rewind(std::string_view name) {
    ensureBuilt();
    if (AnimationState* s = find(name)) {
        s->time = 0;
        s->wasEnabled_ = false;
    }
}

bool Animation::IsPlaying(std::string_view name) {
    ensureBuilt();
    AnimationState* s = find(name);
    return s && s->enabled;
}

bool Animation::isPlaying() {
    ensureBuilt();
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::Sample() {
    ensureBuilt();
    EvaluateIfOn();
}

// The target is not exempt: a queued clip that is itself playing waits for its own end.
bool Animation::othersComplete(const AnimationState& target, const Queued& q) {
    for (auto& sp : states_) {
        const AnimationState& s = *sp;
        if (!s.enabled) continue;
        if (q.mode == PlayMode::StopSameLayer && s.layer != target.layer) continue;
        if (s.fading_ && s.stopWhenFaded_ && s.fadeTarget_ <= 0) continue; // already on its way out
        if (s.effectiveWrapMode() != WrapMode::Once || s.speed == 0) return false;
        // Seconds left at the current speed: length 2, time 1.8 and speed 2 leave 0.1, so a queued
        // fade of 0.3 may start. Backwards, time 0.5 at speed -1 leaves 0.5.
        const float remaining = s.speed > 0 ? (s.length() - s.time) / s.speed : s.time / -s.speed;
        if (remaining > q.fade + 1e-5f) return false;
    }
    return true;
}

void Animation::processQueue() {
    while (!queue_.empty()) {
        AnimationState* target = find(queue_.front().name);
        if (!target) {
            queue_.pop_front();
            continue;
        }
        // Strictly first in, first out: a front entry that must wait also holds back later ones
        // meant for other layers.
        if (!othersComplete(*target, queue_.front())) return;
        const Queued& front = queue_.front();
        // Copied out before pop_front, which rotates the storage and would leave the reference
        // showing another entry.
        const bool crossFade = front.crossFade;
        const float fade = front.fade;
        const PlayMode mode = front.mode;
        queue_.pop_front();
        // A queued clip plays anew even when the same clip is the one ending.
        if (target->enabled) {
            // Played backwards, a clip starts from its end.
            target->time = target->speed < 0 ? target->length() : 0.0f;
            target->wasEnabled_ = false;
        }
        if (crossFade)
            crossFadeInternal(*target, fade, mode);
        else
            playInternal(*target, mode);
    }
}

void Animation::Step(float dt) {
    ensureBuilt();
    BeginFloats();
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        // An ended pose lasts for one Step only; -1 means there is none.
        s.endedSample_ = -1;
        if (!s.enabled || !s.clip_) {
            s.wasEnabled_ = false;
            continue;
        }
        const bool fresh = !s.wasEnabled_;
        const WrapMode wrap = s.effectiveWrapMode();
        const double len = s.length();
        const double before = s.time;
        double after = before + static_cast<double>(dt) * (std::isfinite(s.speed) ? s.speed : 0.0f);
        bool ended = false;
        // With length 1, time 0.95 and a move of 0.1, 1.05 is clamped to 1, so the event search
        // stops at the clip's end. Other wrap modes let time grow past the length.
        if (wrap == WrapMode::Once && (s.speed >= 0 ? after >= len : after <= 0)) {
            ended = true;
            after = std::clamp(after, 0.0, len);
        }
        if (!s.clip_->events().empty()) {
            passed_.clear();
            s.clip_->EventsPassed(before, after, fresh, wrap, passed_);
            for (const AnimationEvent* e : passed_) {
                // Copied rather than kept as pointers into the clip, because a receiver may remove
                // that clip. PrepareEvent fills in the component and the state.
                FiredEvent& f = NextFired();
                f.event.time = e->time;
                f.event.functionName = e->functionName;
                f.event.stringParameter = e->stringParameter;
                f.event.floatParameter = e->floatParameter;
                f.event.intParameter = e->intParameter;
                f.stateName = s.name_;
            }
        }
        s.time = static_cast<float>(after);
        if (s.fading_) {
            s.weight = Mathf::MoveTowards(s.weight, s.fadeTarget_, s.fadeRate_ * dt);
            // The exact comparison relies on MoveTowards landing on the target without
            // overshooting.
            if (s.weight == s.fadeTarget_) {
                s.fading_ = false;
                if (s.stopWhenFaded_ && s.fadeTarget_ <= 0) ended = true;
            }
        }
        if (ended) {
            // The last pose of a clip that ran out is still shown this frame.
            if (wrap == WrapMode::Once && s.weight > 0) {
                // Taken before stopState sets the time to 0. A state stopped by its fade has
                // weight 0 and leaves no last pose.
                s.endedSample_ = s.sampleTime();
                s.endedWeight_ = s.weight;
            }
            stopState(s);
        } else {
            s.wasEnabled_ = true;
            AddFloats(*s.clip_, s.sampleTime(), s.weight);
        }
    }
    EndFloats();
    // Runs after all states have moved, so a clip that ended in this Step can release the queue at
    // once; the clip started here first advances in the next Step.
    processQueue();
}

void Animation::EvaluatePose() {
    ensureBuilt();
    struct Entry {
        AnimationState* s;
        float time, weight;
    };
    std::vector<Entry> entries;
    for (auto& sp : states_) {
        AnimationState& s = *sp;
        if (!s.clip_) continue;
        if (s.enabled && s.weight > 0)
            entries.push_back({&s, s.sampleTime(), s.weight});
        else if (!s.enabled && s.endedSample_ >= 0)
            entries.push_back({&s, s.endedSample_, s.endedWeight_});
    }
    // With nothing to show, the bones keep the pose they have.
    if (entries.empty()) return;
    // Must come before the mixing, which reads binding_.bones; AddClip leaves that binding empty
    // when it swaps a clip.
    for (Entry& e : entries)
        Bind(e.s->binding_, *e.s->clip_);
    // Higher layers first; each takes its weight out of what is left for the layers below.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.s->layer > b.s->layer; });
    pose_.Reset(bones_.size());
    size_t i = 0;
    while (i < entries.size()) {
        const int layer = entries[i].s->layer;
        layerPose_.Reset(bones_.size());
        // Depends on the sort: equal layers are adjacent, and the stable order keeps states within
        // a layer in the order of states_.
        for (; i < entries.size() && entries[i].s->layer == layer; ++i)
            layerPose_.AddClip(*entries[i].s->clip_, entries[i].s->binding_.bones, entries[i].time, entries[i].weight,
                               bones_);
        pose_.TakeRemaining(layerPose_);
    }
    pose_.Apply(bones_);
}

void Animation::PrepareEvent(FiredEvent& f) {
    f.event.animation = this;
    // Looked up again for each receiver: an earlier one may have removed the clip.
    f.event.animationState = find(f.stateName);
}

} // namespace engine
