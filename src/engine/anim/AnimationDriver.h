#pragma once
// Base of the components that play clips on their object's tree: bone bindings, pose writing, float channels
// and the delivery of clip events.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"
#include "engine/anim/PoseBuffer.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// Which frame time the animation system advances a player by.
enum class AnimatorUpdateMode { Normal, UnscaledTime };
ENGINE_ENUM_NAMES(AnimatorUpdateMode, {AnimatorUpdateMode::Normal, "Normal"},
                  {AnimatorUpdateMode::UnscaledTime, "UnscaledTime"})

// Shared base of Animator and Animation: what they play is written to the bones below their object.
class AnimationDriver : public Behaviour {
public:
    AnimationDriver();
    ~AnimationDriver() override;

    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;

    // Advances playback by the seconds given: times, fades, state changes and events; then writes the pose
    // when pose evaluation is on. The animation system calls it every frame for enabled players.
    void Advance(float deltaTime);
    // Value of a float channel of the clips in play (the last one computed), or fallback when none drove it.
    float GetAnimatedFloat(std::string_view channel, float fallback = 0) const;
    bool HasAnimatedFloat(std::string_view channel) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    struct FiredEvent {
        AnimationEvent event;
        std::string stateName;
    };

    // A fresh event at the end of fired_; its strings keep the storage of events delivered before, so that the
    // names copied into it mid-run need no new storage.
    FiredEvent& NextFired();

    // Room for the events of a clip this player may play (as many as the clip has, names as long as its own and
    // `longestName`), so that its first events mid-run take no new storage. Nothing for a clip without events.
    void RoomForEvents(const AnimationClip& clip, size_t longestName);

    // Time-keeping of one step; fired events go to fired_.
    virtual void Step(float deltaTime) = 0;
    // Writes the current pose to the bones.
    virtual void EvaluatePose() = 0;
    // Fills the delivery fields of an event right before each receiver gets it.
    virtual void PrepareEvent(FiredEvent&) {}

    const std::vector<int>& Bind(ClipBinding& b, const AnimationClip& clip);
    // Forgets every bone, so that paths are looked up again (after the tree changed).
    void ResetBindings();
    // Writes the pose now if pose evaluation is on.
    void EvaluateIfOn();

    void BeginFloats();
    void AddFloats(const AnimationClip& clip, float time, float weight);
    void EndFloats();
    struct FloatChannel {
        std::string name;
        float value = 0, sum = 0, weight = 0;
        bool driven = false;
    };
    const std::vector<FloatChannel>& floatChannels() const { return floats_; }

    std::vector<AnimationBone> bones_;
    std::vector<FiredEvent> fired_;
    std::vector<FiredEvent> spareFired_;        // delivered events, for NextFired
    std::vector<const AnimationEvent*> passed_; // scratch for AnimationClip::EventsPassed
    PoseBuffer pose_, layerPose_;

private:
    int boneIndex(const std::string& path);
    void deliverFired();
    static constexpr size_t kSpareFired = 8;
    // Kept storage of a delivery (a nested one makes its own).
    std::vector<FiredEvent> delivery_;
    std::vector<Ref<Component>> receivers_;
    bool delivering_ = false;

    std::unordered_map<std::string, int> boneIndex_;
    uint32_t generation_ = 1;
    std::vector<FloatChannel> floats_;
    bool registered_ = false;
};

} // namespace engine
