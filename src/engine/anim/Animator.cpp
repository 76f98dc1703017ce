/*
 * Plays states, each holding a clip, on a stack of layers with cross-fades, events and parameters.
 * Play and CrossFade calls only leave a request on a layer; Step applies it, advances the current
 * and next slots, queues events and averages float curves into parameters, and EvaluatePose then
 * blends the layers into the bones. Slots, requests and defaults name a state by its index in
 * states_, where a removed state leaves an empty entry so that other indices hold. Calls that need
 * layers or states run ensureBuilt first, which turns the authored clips and layers into runtime
 * ones once.
 */
#include "engine/anim/Animator.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/anim/ClipLibrary.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Animator);

namespace {

// Negative infinity as an offset asks to keep the time of a state that is already playing.
// Positive infinity and NaN do not count.
bool isKeep(double offset) {
    return std::isinf(offset) && offset < 0;
}

// Time-keeping length: an empty clip counts as one second so that normalised times stay meaningful.
double cycleLength(const AnimatorState& st) {
    const float len = st.length();
    return len > 0 ? len : 1.0;
}

} // namespace

float AnimatorState::length() const {
    return clip ? clip->length() : 0.0f;
}

// 32-bit FNV-1a over the bytes of the name, relying on unsigned wrap-around. The cast to uint8_t
// keeps the result the same whether char is signed or not. State names, qualified names and speed
// parameters all go through this hash, so changing it breaks hashes that callers have stored.
int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

void Animator::describe(Fields& f) {
    f("clips", clips)("defaultState", defaultState)("layers", layers)("speed", speed)(
        "applyRootMotion", applyRootMotion)("updateMode", updateMode)("cullingMode", cullingMode);
}

// ---- building ----

void Animator::ensureBuilt() {
    if (built_) return;
    // Set before the work, because AddState and SetDefaultState below call ensureBuilt again and
    // would otherwise recurse without end.
    built_ = true;
    if (layers_.empty()) addLayerInternal("Base Layer", 1);
    for (auto& c : clips)
        if (c) AddState(c, {}, 0);
    if (!defaultState.empty()) SetDefaultState(0, defaultState);
    for (auto& desc : layers) {
        // An unnamed layer is named by its index, so the first one after the base layer becomes
        // "Layer 1".
        const int li = addLayerInternal(desc.name.empty() ? "Layer " + std::to_string(layers_.size()) : desc.name,
                                        Mathf::Clamp01(desc.weight));
        for (auto& c : desc.clips)
            if (c) AddState(c, {}, li);
        if (!desc.defaultState.empty()) SetDefaultState(li, desc.defaultState);
    }
    // AddState may already have put the base layer on its first clip; this starts each layer over
    // at its default, now that all states exist.
    for (Layer& l : layers_)
        enterDefault(l);
}

int Animator::addLayerInternal(std::string name, float weight) {
    Layer l;
    l.name = std::move(name);
    l.weight = weight;
    layers_.push_back(std::move(l));
    return static_cast<int>(layers_.size()) - 1;
}

// Adds a state, or swaps the clip of the state that already has this name while its hashes and
// playback time stay. Returns null on bad input. The returned pointer holds until RemoveState,
// since states_ stores states by pointer and may grow.
AnimatorState* Animator::AddState(std::shared_ptr<AnimationClip> clip, std::string name, int layer) {
    ensureBuilt();
    if (!clip) {
        Log::Warning("Animator.AddState: no clip", gameObject());
        return nullptr;
    }
    // Tested before the loop below, which creates each layer up to the index: asking for layer 3
    // with only the base layer present adds layers 1, 2 and 3.
    if (layer < 0 || layer > 31) {
        Log::Warning("Animator.AddState: layer " + std::to_string(layer) + " is out of range", gameObject());
        return nullptr;
    }
    while (static_cast<int>(layers_.size()) <= layer)
        addLayerInternal("Layer " + std::to_string(layers_.size()), 1);
    if (name.empty()) name = clip->name;
    if (name.empty()) {
        Log::Warning("Animator.AddState: a state needs a name", gameObject());
        return nullptr;
    }
    // Taken only now, as adding layers may move the vector's elements.
    Layer& l = layers_[layer];
    // Fired events carry copies of the state and layer names, so these lengths count for the
    // reserved strings too.
    if (clip) RoomForEvents(*clip, std::max(name.size(), l.name.size()));
    if (int existing = findState(layer, name); existing >= 0) {
        states_[existing]->clip = std::move(clip);
        return states_[existing].get();
    }
    auto st = std::make_unique<AnimatorState>();
    st->name = name;
    st->clip = std::move(clip);
    st->layer = layer;
    st->nameHash = StringToHash(name);
    // Hash of the qualified form, such as "Base Layer.run", so that lookups by hash accept both
    // forms.
    st->fullPathHash = StringToHash(l.name + "." + name);
    const int index = static_cast<int>(states_.size());
    states_.push_back(std::move(st));
    l.states.push_back(index);
    // The base layer always plays something once it has a state.
    if (layer == 0 && l.current.state < 0 && l.defaultState < 0 && !l.request.active) {
        l.current = Slot{};
        l.current.state = index;
        l.current.fresh = true;
    }
    return states_[index].get();
}

AnimatorState* Animator::AddState(std::string_view clipName, int layer) {
    auto clip = ClipLibrary::Find(clipName);
    if (!clip) {
        Log::Warning("Animator.AddState: no clip named \"" + std::string(clipName) + "\"", gameObject());
        return nullptr;
    }
    return AddState(std::move(clip), {}, layer);
}

// Clears the layer's references to the state before freeing it. If the current state is removed
// during a fade, the fade's target takes over at once; without a fade the layer is left empty.
bool Animator::RemoveState(int layer, std::string_view name) {
    ensureBuilt();
    const int index = findState(layer, name);
    if (index < 0) return false;
    Layer& l = layers_[layer];
    if (l.request.state == index) l.request = {};
    if (l.inTransition && l.next.state == index) {
        l.next = {};
        l.inTransition = false;
    }
    if (l.current.state == index) {
        if (l.inTransition) {
            l.current = std::move(l.next);
            l.next = {};
            l.inTransition = false;
        } else {
            l.current = {};
        }
    }
    if (l.defaultState == index) l.defaultState = -1;
    std::erase(l.states, index);
    states_[index].reset(); // indices of the other states stay valid
    return true;
}

AnimatorState* Animator::GetState(int layer, std::string_view name) {
    ensureBuilt();
    const int index = findState(layer, name);
    return index >= 0 ? states_[index].get() : nullptr;
}

bool Animator::HasState(int layer, std::string_view name) {
    ensureBuilt();
    return findState(layer, name) >= 0;
}

bool Animator::HasState(int layer, int stateHash) {
    ensureBuilt();
    return findStateByHash(layer, stateHash) >= 0;
}

// Returns an index into states_, or -1 for an unknown layer or name. Full names are tried first,
// so a state whose own name contains a dot is found before the layer prefix is stripped.
int Animator::findState(int layer, std::string_view name) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    const Layer& l = layers_[layer];
    for (int i : l.states)
        if (states_[i] && states_[i]->name == name) return i;
    // A layer-qualified name ("Base Layer.run") names the same state.
    if (name.size() > l.name.size() + 1 && name.substr(0, l.name.size()) == l.name && name[l.name.size()] == '.')
        return findState(layer, name.substr(l.name.size() + 1));
    return -1;
}

// Matches the short or the qualified hash. If two names share a hash, the state added to the layer
// first is returned.
int Animator::findStateByHash(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
    for (int i : layers_[layer].states)
        if (states_[i] && (states_[i]->nameHash == hash || states_[i]->fullPathHash == hash)) return i;
    return -1;
}

int Animator::AddLayer(std::string name, float weight) {
    ensureBuilt();
    return addLayerInternal(std::move(name), Mathf::Clamp01(weight));
}

int Animator::layerCount() {
    ensureBuilt();
    return static_cast<int>(layers_.size());
}

// Bounds check shared by the layer calls: a bad index logs a warning under the caller's name and
// gives null. The pointer goes stale when a layer is added.
Animator::Layer* Animator::layerAt(int layer, const char* what) {
    ensureBuilt();
    if (layer >= 0 && layer < static_cast<int>(layers_.size())) return &layers_[layer];
    Log::Warning(std::string(what) + ": layer " + std::to_string(layer) + " does not exist", gameObject());
    return nullptr;
}

std::string Animator::GetLayerName(int layer) {
    Layer* l = layerAt(layer, "Animator.GetLayerName");
    return l ? l->name : std::string();
}

int Animator::GetLayerIndex(std::string_view name) {
    ensureBuilt();
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return static_cast<int>(i);
    return -1;
}

// A NaN or infinite weight becomes 0. On layer 0 the value is stored, but playback uses 1 there.
void Animator::SetLayerWeight(int layer, float weight) {
    if (Layer* l = layerAt(layer, "Animator.SetLayerWeight"))
        l->weight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}

float Animator::GetLayerWeight(int layer) {
    Layer* l = layerAt(layer, "Animator.GetLayerWeight");
    return l ? l->weight : 0.0f;
}

// Only records the default; the layer moves there when enterDefault next runs, as in Rebind. An
// empty name clears it, and an unknown name keeps the previous one.
void Animator::SetDefaultState(int layer, std::string_view name) {
    Layer* l = layerAt(layer, "Animator.SetDefaultState");
    if (!l) return;
    if (name.empty()) {
        l->defaultState = -1;
        return;
    }
    const int index = findState(layer, name);
    if (index < 0) {
        Log::Warning("Animator: default state \"" + std::string(name) + "\" is not a state of layer " +
                         std::to_string(layer),
                     gameObject());
        return;
    }
    l->defaultState = index;
}

// Restarts the layer at its default state, dropping any fade and pending request. Without a
// default the base layer falls back to its first remaining state, while other layers stay empty
// and add nothing to the pose.
void Animator::enterDefault(Layer& l) {
    int target = l.defaultState;
    if (target < 0 && &l == &layers_.front())
        for (int i : l.states)
            if (states_[i]) {
                target = i;
                break;
            }
    l.current = {};
    l.next = {};
    l.inTransition = false;
    l.elapsed = l.duration = 0;
    l.request = {};
    if (target >= 0) {
        l.current.state = target;
        l.current.fresh = true;
    }
}

// Forgets bones and playback positions; states, layer weights and parameters are kept.
void Animator::Rebind() {
    ensureBuilt();
    ResetBindings();
    for (Layer& l : layers_)
        enterDefault(l);
}

// ---- requests ----

bool Animator::resolve(std::string_view name, int hash, bool byHash, int& layer, int& state, const char* what) {
    const int count = static_cast<int>(layers_.size());
    auto label = [&] { return byHash ? "#" + std::to_string(hash) : "\"" + std::string(name) + "\""; };
    if (layer < -1 || layer >= count) {
        Log::Warning(std::string(what) + ": layer " + std::to_string(layer) + " does not exist (state " + label() + ")",
                     gameObject());
        return false;
    }
    for (int li = layer < 0 ? 0 : layer; li < (layer < 0 ? count : layer + 1); ++li) {
        const int s = byHash ? findStateByHash(li, hash) : findState(li, name);
        if (s >= 0) {
            layer = li;
            state = s;
            return true;
        }
    }
    Log::Warning(std::string(what) + ": no state " + label() + (layer >= 0 ? " on layer " + std::to_string(layer) : ""),
                 gameObject());
    return false;
}

// Common end of the Play and CrossFade variants: checks the input and stores a request that takes
// effect in the next Step. Until then the state queries still report the old state.
void Animator::request(std::string_view name, int hash, bool byHash, int layer, bool crossFade, bool normalizedDuration,
                       float duration, float offset, bool offsetNormalized, const char* what) {
    ensureBuilt();
    int state = -1;
    if (!resolve(name, hash, byHash, layer, state, what)) return;
    Request r;
    r.active = true;
    r.crossFade = crossFade;
    r.normalizedDuration = normalizedDuration;
    r.state = state;
    r.duration = std::isfinite(duration) ? std::max(duration, 0.0f) : 0.0f;
    // Tested before isfinite, which would also reject negative infinity and turn keeping the time
    // into a restart at 0. A normalised offset is stored in seconds: 0.5 on a 2 second clip
    // becomes 1.
    if (isKeep(offset))
        r.offset = kKeepTime;
    else if (!std::isfinite(offset))
        r.offset = 0;
    else
        r.offset = offsetNormalized ? offset * cycleLength(*states_[state]) : offset;
    // The last request of a frame wins.
    layers_[layer].request = r;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    request(stateName, 0, false, layer, false, false, 0, normalizedTime, true, "Animator.Play");
}
void Animator::Play(int stateHash, int layer, float normalizedTime) {
    request({}, stateHash, true, layer, false, false, 0, normalizedTime, true, "Animator.Play");
}
// The offset is in seconds here, not in clip lengths as for Play.
void Animator::PlayInFixedTime(std::string_view stateName, int layer, float fixedTime) {
    request(stateName, 0, false, layer, false, false, 0, fixedTime, false, "Animator.PlayInFixedTime");
}
// The duration counts in lengths of the outgoing state, the offset in lengths of the target state.
void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    request(stateName, 0, false, layer, true, true, normalizedTransitionDuration, normalizedTimeOffset, true,
            "Animator.CrossFade");
}
void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int layer, float normalizedTimeOffset) {
    request({}, stateHash, true, layer, true, true, normalizedTransitionDuration, normalizedTimeOffset, true,
            "Animator.CrossFade");
}
void Animator::CrossFadeInFixedTime(std::string_view stateName, float transitionSeconds, int layer,
                                    float fixedTimeOffset) {
    request(stateName, 0, false, layer, true, false, transitionSeconds, fixedTimeOffset, false,
            "Animator.CrossFadeInFixedTime");
}
void Animator::CrossFadeInFixedTime(int stateHash, float transitionSeconds, int layer, float fixedTimeOffset) {
    request({}, stateHash, true, layer, true, false, transitionSeconds, fixedTimeOffset, false,
            "Animator.CrossFadeInFixedTime");
}

// Turns the pending request into a slot change before the step moves time. The request is used up
// even when it changes nothing, such as when its state has been removed since.
void Animator::applyRequest(Layer& l) {
    if (!l.request.active) return;
    const Request r = l.request;
    l.request = {};
    if (r.state < 0 || !states_[r.state]) return;
    const bool keep = isKeep(r.offset);
    // With the keep offset, a state that was not playing starts at 0.
    auto begin = [&](Slot& s) {
        s.state = r.state;
        s.time = keep ? 0.0 : r.offset;
        s.fresh = true;
    };
    // Switches without a fade. With the keep offset, a fade target or current state that is
    // already the wanted one goes on from its own time, and only the fade around it is dropped.
    auto playNow = [&] {
        if (keep) {
            if (l.inTransition && l.next.state == r.state) {
                l.current = std::move(l.next);
                l.next = {};
                l.inTransition = false;
                return;
            }
            if (l.current.state == r.state) {
                l.next = {};
                l.inTransition = false;
                return;
            }
        }
        l.next = {};
        l.inTransition = false;
        begin(l.current);
    };
    // With nothing to fade from, a cross-fade becomes an immediate switch.
    if (!r.crossFade || l.current.state < 0) {
        playNow();
        return;
    }
    if (l.inTransition) {
        if (keep && l.next.state == r.state) return; // already on the way there
        // An interrupted fade continues from the side that dominates the pose.
        if (transitionWeight(l) >= 0.5f) l.current = std::move(l.next);
        l.next = {};
        l.inTransition = false;
    }
    // A normalised fade is measured in lengths of the state it starts from.
    const AnimatorState* source = l.current.state >= 0 ? states_[l.current.state].get() : nullptr;
    // After an interrupted fade the source is the side kept above. A normalised duration of 0.25
    // from a 2 second clip gives 0.5 seconds; an empty clip has length 0, so the switch is
    // immediate.
    const double duration = r.normalizedDuration ? (source ? r.duration * source->length() : 0.0) : r.duration;
    if (duration <= 0) {
        playNow();
        return;
    }
    // Fading a state into itself would restart it from 0, which the keep offset rules out.
    if (keep && l.current.state == r.state) return;
    begin(l.next);
    l.inTransition = true;
    l.elapsed = 0;
    l.duration = duration;
}

// ---- time-keeping ----

double Animator::stateSpeed(const AnimatorState& st) {
    double s = st.speed;
    // A parameter nobody has set yet leaves the speed alone rather than freezing the state.
    if (!st.speedParameter.empty()) {
        auto it = params_.find(StringToHash(st.speedParameter));
        if (it != params_.end()) s *= GetFloat(it->first);
    }
    return std::isfinite(s) ? s : 0.0;
}

// Slot time runs on without wrapping; it is folded into the clip by the clip's wrap mode only
// here, when a pose or curve is sampled.
double Animator::sampleTime(const Slot& s) const {
    const AnimatorState* st = s.state >= 0 ? states_[s.state].get() : nullptr;
    if (!st || !st->clip) return 0;
    return st->clip->WrapTime(s.time, st->clip->effectiveWrapMode());
}

// Share of the next slot in the fade, from 0 to 1: 0.1 seconds into a 0.4 second fade gives 0.25.
// Outside a fade it is 0, so the current slot has full weight.
float Animator::transitionWeight(const Layer& l) const {
    if (!l.inTransition) return 0;
    return l.duration > 0 ? static_cast<float>(std::clamp(l.elapsed / l.duration, 0.0, 1.0)) : 1.0f;
}

// Moves a slot's time and queues the events passed on the way. weight is the layer's weight, not
// the fade's, so both sides of a fade fire events, while a layer at weight 0 keeps time without
// firing.
void Animator::advanceSlot(Layer& l, int layerIndex, Slot& s, double step, float weight) {
    const AnimatorState* st = s.state >= 0 ? states_[s.state].get() : nullptr;
    if (!st || !st->clip) {
        s.fresh = false;
        return;
    }
    const double before = s.time;
    s.time += step * stateSpeed(*st);
    if (!std::isfinite(s.time)) s.time = before;
    if (weight > 0 && !st->clip->events().empty()) {
        passed_.clear();
        st->clip->EventsPassed(before, s.time, s.fresh, st->clip->effectiveWrapMode(), passed_);
        for (const AnimationEvent* e : passed_) {
            FiredEvent& f = NextFired();
            f.event.time = e->time;
            f.event.functionName = e->functionName;
            f.event.stringParameter = e->stringParameter;
            f.event.floatParameter = e->floatParameter;
            f.event.intParameter = e->intParameter;
            f.event.animator = this;
            f.event.layer = layerIndex;
            // Taken after the time has moved, so receivers see the state's time at the end of the
            // step, while event.time is the authored one.
            info(l, s, f.event.animatorStateInfo);
            f.stateName = st->name;
        }
    }
    // Only the first advance after entering a state passes fresh as true to EventsPassed.
    s.fresh = false;
}

// Requests are applied before time moves, so a state asked for since the last step already
// advances in this one.
void Animator::Step(float deltaTime) {
    ensureBuilt();
    for (Layer& l : layers_)
        applyRequest(l);
    // The animator's speed scales fades as well as clips; one that is not finite stops both.
    const double step = static_cast<double>(deltaTime) * (std::isfinite(speed) ? speed : 0.0f);
    BeginFloats();
    for (size_t li = 0; li < layers_.size(); ++li) {
        Layer& l = layers_[li];
        const float lw = li == 0 ? 1.0f : l.weight;
        if (l.current.state >= 0) advanceSlot(l, static_cast<int>(li), l.current, step, lw);
        if (l.inTransition) {
            advanceSlot(l, static_cast<int>(li), l.next, step, lw);
            // The absolute value lets a fade finish during backward play too. A 0.25 second fade
            // in steps of 0.1 has weights 0.4 and 0.8, then ends in the third step.
            l.elapsed += std::fabs(step);
            if (l.elapsed >= l.duration) {
                // The whole slot moves over, time included, so the target plays on without a jump.
                l.current = std::move(l.next);
                l.next = {};
                l.inTransition = false;
            }
        }
        // Read after the fade may have ended: p is then 0 and the new current slot counts fully.
        const float p = transitionWeight(l);
        // Float curves are averaged across layers rather than layered like the pose: 3 on the base
        // layer and 6 on a layer of weight 0.5 give (3 + 3) / 1.5 = 4.
        auto addFloats = [&](const Slot& s, float w) {
            if (s.state >= 0 && states_[s.state] && states_[s.state]->clip)
                AddFloats(*states_[s.state]->clip, static_cast<float>(sampleTime(s)), w * lw);
        };
        addFloats(l.current, 1 - p);
        if (l.inTransition) addFloats(l.next, p);
    }
    // Only channels driven in this step are written below, so a value set by game code survives
    // once the curves stop. Speed parameters were read earlier in the step, so a curve changes a
    // state's speed from the next step on.
    EndFloats();
    // Float curves drive the parameters of the same name.
    for (const FloatChannel& f : floatChannels())
        if (f.driven) SetFloat(f.name, f.value);
}

// Samples the current and next clips of a layer into layerPose_, weighted by the fade, then blends
// the layers in index order into pose_ and writes that to the bones.
void Animator::EvaluatePose() {
    ensureBuilt();
    auto slotClip = [&](const Slot& s) -> AnimationClip* {
        return s.state >= 0 && states_[s.state] ? states_[s.state]->clip.get() : nullptr;
    };
    // Bind first: binding may add bones, and the buffers are sized by them.
    for (Layer& l : layers_) {
        if (AnimationClip* c = slotClip(l.current)) Bind(l.current.binding, *c);
        if (l.inTransition)
            if (AnimationClip* c = slotClip(l.next)) Bind(l.next.binding, *c);
    }
    pose_.Reset(bones_.size());
    for (size_t li = 0; li < layers_.size(); ++li) {
        Layer& l = layers_[li];
        const float lw = li == 0 ? 1.0f : l.weight;
        // A layer without weight was still bound above, but its clips are not sampled.
        if (lw <= 0) continue;
        const float p = transitionWeight(l);
        layerPose_.Reset(bones_.size());
        if (AnimationClip* c = slotClip(l.current))
            layerPose_.AddClip(*c, l.current.binding.bones, static_cast<float>(sampleTime(l.current)), 1 - p, bones_);
        if (l.inTransition)
            if (AnimationClip* c = slotClip(l.next))
                layerPose_.AddClip(*c, l.next.binding.bones, static_cast<float>(sampleTime(l.next)), p, bones_);
        pose_.BlendOver(layerPose_, lw, bones_);
    }
    pose_.Apply(bones_);
}

// ---- queries ----

AnimatorStateInfo Animator::info(const Layer& l, const Slot& s) const {
    AnimatorStateInfo i;
    info(l, s, i);
    return i;
}

// Fills i from a slot; an empty slot leaves the default values. Passing in the same struct again
// lets repeated queries reuse its string storage.
void Animator::info(const Layer& l, const Slot& s, AnimatorStateInfo& i) const {
    // Every field as new; the names are copied into the strings' own storage.
    std::string name = std::move(i.name), layerName = std::move(i.layerName);
    i = AnimatorStateInfo{};
    name.clear();
    layerName.clear();
    i.name = std::move(name);
    i.layerName = std::move(layerName);
    const AnimatorState* st = s.state >= 0 ? states_[s.state].get() : nullptr;
    if (!st) return;
    i.name = st->name;
    i.layerName = l.name;
    i.shortNameHash = st->nameHash;
    i.fullPathHash = st->fullPathHash;
    i.length = st->length();
    // Not wrapped, so the whole part counts finished loops: 5 seconds into a 2 second clip is 2.5.
    i.normalizedTime = static_cast<float>(s.time / cycleLength(*st));
    // The state's own speed only; the parameter is reported apart as speedMultiplier, and the
    // animator's speed is in neither.
    i.speed = st->speed;
    if (!st->speedParameter.empty()) {
        auto it = params_.find(StringToHash(st->speedParameter));
        if (it != params_.end())
            i.speedMultiplier =
                it->second.type == AnimatorParameterType::Int ? static_cast<float>(it->second.i) : it->second.f;
    }
    i.loop = st->loop();
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
    Layer* l = layerAt(layer, "Animator.GetCurrentAnimatorStateInfo");
    return l ? info(*l, l->current) : AnimatorStateInfo{};
}

// Gives a default info when no fade is running, the same result as for a layer that does not
// exist.
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
    Layer* l = layerAt(layer, "Animator.GetNextAnimatorStateInfo");
    return l && l->inTransition ? info(*l, l->next) : AnimatorStateInfo{};
}

void Animator::GetCurrentAnimatorStateInfo(int layer, AnimatorStateInfo& out) {
    Layer* l = layerAt(layer, "Animator.GetCurrentAnimatorStateInfo");
    if (l)
        info(*l, l->current, out);
    else
        out = AnimatorStateInfo{};
}

void Animator::GetNextAnimatorStateInfo(int layer, AnimatorStateInfo& out) {
    Layer* l = layerAt(layer, "Animator.GetNextAnimatorStateInfo");
    if (l && l->inTransition)
        info(*l, l->next, out);
    else
        out = AnimatorStateInfo{};
}

AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) {
    Layer* l = layerAt(layer, "Animator.GetAnimatorTransitionInfo");
    if (!l || !l->inTransition) return {};
    return {transitionWeight(*l), static_cast<float>(l->duration)};
}

bool Animator::IsInTransition(int layer) {
    Layer* l = layerAt(layer, "Animator.IsInTransition");
    return l && l->inTransition;
}

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) {
    std::vector<AnimatorClipInfo> out;
    GetCurrentAnimatorClipInfo(layer, out);
    return out;
}

std::vector<AnimatorClipInfo> Animator::GetNextAnimatorClipInfo(int layer) {
    std::vector<AnimatorClipInfo> out;
    GetNextAnimatorClipInfo(layer, out);
    return out;
}

// Gives one entry or none; out is emptied even when the layer does not exist. The weight is the
// share within the fade, without the layer's weight: a quarter of the way through, 0.75 here and
// 0.25 from GetNextAnimatorClipInfo.
void Animator::GetCurrentAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& out) {
    out.clear();
    Layer* l = layerAt(layer, "Animator.GetCurrentAnimatorClipInfo");
    if (!l || l->current.state < 0 || !states_[l->current.state] || !states_[l->current.state]->clip) return;
    out.push_back({states_[l->current.state]->clip, 1 - transitionWeight(*l)});
}

void Animator::GetNextAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& out) {
    out.clear();
    Layer* l = layerAt(layer, "Animator.GetNextAnimatorClipInfo");
    if (!l || !l->inTransition || l->next.state < 0 || !states_[l->next.state] || !states_[l->next.state]->clip) return;
    out.push_back({states_[l->next.state]->clip, transitionWeight(*l)});
}

// ---- parameters ----

void Animator::SetFloat(int id, float v) {
    Param& p = params_[id];
    p.type = AnimatorParameterType::Float;
    p.f = v;
}

// An unknown parameter reads as 0 and is not created by reading.
float Animator::GetFloat(int id) {
    auto it = params_.find(id);
    if (it == params_.end()) return 0;
    return it->second.type == AnimatorParameterType::Int ? static_cast<float>(it->second.i) : it->second.f;
}

void Animator::SetInteger(int id, int v) {
    Param& p = params_[id];
    p.type = AnimatorParameterType::Int;
    p.i = v;
}

// A float is cut toward zero: 2.9 reads as 2 and -2.9 as -2.
int Animator::GetInteger(int id) {
    auto it = params_.find(id);
    if (it == params_.end()) return 0;
    return it->second.type == AnimatorParameterType::Float ? static_cast<int>(it->second.f) : it->second.i;
}

void Animator::SetBool(int id, bool v) {
    Param& p = params_[id];
    p.type = AnimatorParameterType::Bool;
    p.b = v;
}

// Reads the flag whatever the type, so it works for triggers too. Setting a number on the same id
// leaves the flag as it was.
bool Animator::GetBool(int id) {
    auto it = params_.find(id);
    return it != params_.end() && it->second.b;
}

// The flag stays set until ResetTrigger or SetBool clears it; reading it with GetBool does not.
void Animator::SetTrigger(int id) {
    Param& p = params_[id];
    p.type = AnimatorParameterType::Trigger;
    p.b = true;
}

void Animator::ResetTrigger(int id) {
    Param& p = params_[id];
    p.type = AnimatorParameterType::Trigger;
    p.b = false;
}

} // namespace engine
