#pragma once
// The state-machine animator: states named after their clips on a few layers, played or cross-faded by name,
// with current/next state queries, parameters and speed.

#include "engine/anim/AnimationDriver.h"
#include "engine/anim/AnimatorStateInfo.h"

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Kept for data and queries; the animator itself always animates.
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };
ENGINE_ENUM_NAMES(AnimatorCullingMode, {AnimatorCullingMode::AlwaysAnimate, "AlwaysAnimate"},
                  {AnimatorCullingMode::CullUpdateTransforms, "CullUpdateTransforms"},
                  {AnimatorCullingMode::CullCompletely, "CullCompletely"})

// A state of a layer: a clip under a name, with its own speed.
struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    int layer = 0;
    int nameHash = 0;
    int fullPathHash = 0;
    float speed = 1;
    // When set, the state's speed is multiplied by this float parameter.
    std::string speedParameter;

    float length() const;
    bool loop() const { return clip && clip->loops(); }
};

// A layer as designers list it: its name, weight, states (clip references) and the state it starts in.
struct AnimatorLayerDesc {
    std::string name;
    float weight = 1;
    std::vector<std::shared_ptr<AnimationClip>> clips;
    std::string defaultState;
    void describe(Fields& f) { f("name", name)("weight", weight)("clips", clips)("defaultState", defaultState); }
};

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

// Plays named states (clips) per layer with normalised cross-fades; requests apply at its next update.
class Animator : public AnimationDriver {
public:
    // Means "keep the time of the state when it is already the current one, else start at 0".
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    // ---- designer fields (read when the animator is first used) ----
    std::vector<std::shared_ptr<AnimationClip>> clips; // states of the base layer, named after their clips
    std::string defaultState;                          // base layer start state; empty: the first state
    std::vector<AnimatorLayerDesc> layers;             // further layers, after the base layer
    float speed = 1;
    bool applyRootMotion = false; // kept for data; clips on the object itself always apply
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    void describe(Fields& f) override;

    // ---- states and layers ----
    // Adds a state for the clip (named after it unless a name is given) on a layer; layers up to that index
    // are made when missing. A name already on the layer gets the new clip.
    AnimatorState* AddState(std::shared_ptr<AnimationClip> clip, std::string name = {}, int layer = 0);
    // By clip name from the ClipLibrary; null and a warning when the clip is unknown.
    AnimatorState* AddState(std::string_view clipName, int layer = 0);
    bool RemoveState(int layer, std::string_view name);
    AnimatorState* GetState(int layer, std::string_view name);
    bool HasState(int layer, std::string_view name);
    bool HasState(int layer, int stateHash);
    int AddLayer(std::string name, float weight = 1);
    int layerCount();
    std::string GetLayerName(int layer);
    int GetLayerIndex(std::string_view name);
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer);
    // The state a layer enters on Rebind; empty for none (the base layer then uses its first state).
    void SetDefaultState(int layer, std::string_view name);

    // ---- playback: requests take effect at the next update (Update(0) applies them at once) ----
    // layer -1: the first layer that has the state. normalizedTime: 0 start, 1 end; kKeepTime keeps a
    // current state going and starts another from 0.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = kKeepTime);
    void PlayInFixedTime(std::string_view stateName, int layer = -1, float fixedTime = kKeepTime);
    // Fades to the state over normalizedTransitionDuration times the length of the current state.
    void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kKeepTime);
    // The same with the fade and the offset in seconds.
    void CrossFadeInFixedTime(std::string_view stateName, float transitionSeconds, int layer = -1,
                              float fixedTimeOffset = kKeepTime);
    void CrossFadeInFixedTime(int stateHash, float transitionSeconds, int layer = -1,
                              float fixedTimeOffset = kKeepTime);

    // Manual stepping (also while disabled): applies requests, advances, fires events, writes the pose when
    // pose evaluation is on.
    void Update(float deltaTime) { Advance(deltaTime); }
    using Behaviour::Update;
    // Looks bones up again and puts every layer back in its default state at time 0.
    void Rebind();

    // ---- queries ----
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
    // An empty info (valid() false) when the layer is not in a transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
    // Filling forms, for callers that ask every frame (the names go into out's own storage).
    void GetCurrentAnimatorStateInfo(int layer, AnimatorStateInfo& out);
    void GetNextAnimatorStateInfo(int layer, AnimatorStateInfo& out);
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer);
    bool IsInTransition(int layer);
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer);
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer);
    // Filling forms for per-frame callers: out is cleared and refilled, so a kept list never allocates again.
    void GetCurrentAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& out);
    void GetNextAnimatorClipInfo(int layer, std::vector<AnimatorClipInfo>& out);

    // ---- parameters (stored; a state's speedParameter reads a float) ----
    void SetFloat(std::string_view name, float v) { SetFloat(StringToHash(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(std::string_view name) { return GetFloat(StringToHash(name)); }
    float GetFloat(int id);
    void SetInteger(std::string_view name, int v) { SetInteger(StringToHash(name), v); }
    void SetInteger(int id, int v);
    int GetInteger(std::string_view name) { return GetInteger(StringToHash(name)); }
    int GetInteger(int id);
    void SetBool(std::string_view name, bool v) { SetBool(StringToHash(name), v); }
    void SetBool(int id, bool v);
    bool GetBool(std::string_view name) { return GetBool(StringToHash(name)); }
    bool GetBool(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool HasParameter(std::string_view name) const { return params_.count(StringToHash(name)) != 0; }

    // Stable 32-bit hash of a state, layer-qualified state ("Base Layer.run") or parameter name.
    static int StringToHash(std::string_view name);

protected:
    void Step(float deltaTime) override;
    void EvaluatePose() override;

private:
    struct Slot {
        int state = -1;
        double time = 0; // seconds of clip time, unwrapped
        bool fresh = false;
        ClipBinding binding;
    };
    struct Request {
        bool active = false;
        bool crossFade = false;
        bool normalizedDuration = false;
        int state = -1;
        float duration = 0;
        double offset = 0; // seconds; kKeepTime when not given
    };
    struct Layer {
        std::string name;
        float weight = 1;
        int defaultState = -1;
        std::vector<int> states;
        Slot current, next;
        bool inTransition = false;
        double elapsed = 0, duration = 0;
        Request request;
    };
    struct Param {
        AnimatorParameterType type = AnimatorParameterType::Float;
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void ensureBuilt();
    Layer* layerAt(int layer, const char* what);
    int addLayerInternal(std::string name, float weight);
    int findState(int layer, std::string_view name) const;
    int findStateByHash(int layer, int hash) const;
    // Resolves a request's target: the layer and state index, or a warning when there is none.
    bool resolve(std::string_view name, int hash, bool byHash, int& layer, int& state, const char* what);
    void request(std::string_view name, int hash, bool byHash, int layer, bool crossFade, bool normalizedDuration,
                 float duration, float offset, bool offsetNormalized, const char* what);
    void enterDefault(Layer& l);
    void applyRequest(Layer& l);
    void advanceSlot(Layer& l, int layerIndex, Slot& s, double step, float weight);
    double stateSpeed(const AnimatorState& st);
    double sampleTime(const Slot& s) const;
    AnimatorStateInfo info(const Layer& l, const Slot& s) const;
    void info(const Layer& l, const Slot& s, AnimatorStateInfo& out) const;
    float transitionWeight(const Layer& l) const;

    std::vector<std::unique_ptr<AnimatorState>> states_;
    std::vector<Layer> layers_;
    std::unordered_map<int, Param> params_;
    bool built_ = false;
};

} // namespace engine
