#pragma once
// Animation clips: keyframed curves bound to bone paths and properties, events, and the builder used to make
// them by code.

#include "engine/Curve.h"
#include "engine/EnumNames.h"
#include "engine/Fields.h"
#include "engine/anim/AnimationEvent.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// What playback does past the end of a clip. Default defers to the clip (a clip's Default is Once).
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };
ENGINE_ENUM_NAMES(WrapMode, {WrapMode::Default, "Default"}, {WrapMode::Once, "Once"}, {WrapMode::Loop, "Loop"},
                  {WrapMode::PingPong, "PingPong"}, {WrapMode::ClampForever, "ClampForever"})

// The local property of a bone a curve drives (rotation as Euler degrees or as quaternion components),
// or a free float channel named by the curve.
enum class Property {
    PositionX,
    PositionY,
    PositionZ,
    RotationX,
    RotationY,
    RotationZ,
    QuaternionX,
    QuaternionY,
    QuaternionZ,
    QuaternionW,
    ScaleX,
    ScaleY,
    ScaleZ,
    Float
};
ENGINE_ENUM_NAMES(Property, {Property::PositionX, "PositionX"}, {Property::PositionY, "PositionY"},
                  {Property::PositionZ, "PositionZ"}, {Property::RotationX, "RotationX"},
                  {Property::RotationY, "RotationY"}, {Property::RotationZ, "RotationZ"},
                  {Property::QuaternionX, "QuaternionX"}, {Property::QuaternionY, "QuaternionY"},
                  {Property::QuaternionZ, "QuaternionZ"}, {Property::QuaternionW, "QuaternionW"},
                  {Property::ScaleX, "ScaleX"}, {Property::ScaleY, "ScaleY"}, {Property::ScaleZ, "ScaleZ"},
                  {Property::Float, "Float"})

// Parses an enumerator name ("RotationX", any case) or a property path: "localPosition.x",
// "localEulerAngles.x" (Euler degrees), "localRotation.x..w" (quaternion), "localScale.x"; an "m_" prefix
// ("m_LocalPosition.x") is accepted too.
bool TryParseProperty(std::string_view text, Property& out);
// "localPosition.x" etc.; "float" for the free channel.
std::string_view PropertyPath(Property p);

// How the builder derives tangents from plain (time, value) keys.
enum class TangentMode { Smooth, Linear, Flat, Step };
ENGINE_ENUM_NAMES(TangentMode, {TangentMode::Smooth, "Smooth"}, {TangentMode::Linear, "Linear"},
                  {TangentMode::Flat, "Flat"}, {TangentMode::Step, "Step"})

struct CurveKey {
    float time = 0;
    float value = 0;
};
struct Vector3Key {
    float time = 0;
    Vector3 value;
};

// A curve through the keys (sorted by time). Smooth gives each inner key the slope between its neighbours
// and flat ends; with wrap the ends take the slope across the loop seam instead, for cycles that repeat.
AnimationCurve CurveFromKeys(std::vector<CurveKey> keys, TangentMode mode = TangentMode::Smooth, bool wrap = false);

// One curve of a clip.
struct ClipCurve {
    std::string path; // transform path below the animated object ("Hips/Spine"); "" is the object itself
    Property property = Property::PositionX;
    std::string channel; // name of a Float channel
    AnimationCurve curve;
};

// A named set of curves and events with a length and a wrap mode.
class AnimationClip {
public:
    explicit AnimationClip(std::string name = {}) : name(std::move(name)) {}

    std::string name;
    float frameRate = 60;
    WrapMode wrapMode = WrapMode::Default;

    // The explicit length when one was set, else the time of the last key of any curve (0 for no keys).
    float length() const;
    // A negative length returns to the length given by the keys.
    AnimationClip& SetLength(float seconds);
    // The wrap mode playback uses when neither the state nor the component sets one.
    WrapMode effectiveWrapMode() const { return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode; }
    bool loops() const { return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong; }

    // ---- building ----
    // Sets (or replaces) the curve of a bone property; an empty curve removes it. For Property::Float the
    // path is the channel name.
    AnimationClip& SetCurve(std::string_view path, Property property, AnimationCurve curve);
    // The same from plain keys; wrap tangents are used when the clip loops at the time of the call.
    AnimationClip& SetCurve(std::string_view path, Property property, std::vector<CurveKey> keys,
                            TangentMode mode = TangentMode::Smooth);
    // Three curves at once: local position, Euler rotation (degrees) or scale of a bone.
    AnimationClip& SetPositionKeys(std::string_view path, const std::vector<Vector3Key>& keys,
                                   TangentMode mode = TangentMode::Smooth);
    AnimationClip& SetEulerKeys(std::string_view path, const std::vector<Vector3Key>& keys,
                                TangentMode mode = TangentMode::Smooth);
    AnimationClip& SetScaleKeys(std::string_view path, const std::vector<Vector3Key>& keys,
                                TangentMode mode = TangentMode::Smooth);
    // A free float channel; an Animator copies its value into the float parameter of the same name.
    AnimationClip& SetFloatCurve(std::string_view channel, AnimationCurve curve);
    AnimationClip& AddEvent(float time, std::string functionName, std::string stringParameter = {},
                            float floatParameter = 0, int intParameter = 0);
    AnimationClip& AddEvent(const AnimationEvent& e);
    void ClearCurves();
    void ClearEvents();

    const std::vector<ClipCurve>& curves() const { return curves_; }
    // Sorted by time.
    const std::vector<AnimationEvent>& events() const { return events_; }
    const ClipCurve* FindCurve(std::string_view path, Property property, std::string_view channel = {}) const;
    bool empty() const { return curves_.empty(); }
    bool hasFloatCurves() const { return floatCurves_ > 0; }
    // Changes whenever the set of curves changes; players rebuild their bindings then.
    uint32_t version() const { return version_; }

    // Clip-local time of an unwrapped playback time under a wrap mode.
    float WrapTime(double time, WrapMode mode) const;
    // Appends the events the playhead passes going from one unwrapped time to another, in the order passed:
    // times in (from, to] going forward, [to, from) going back, and also exactly at from when includeFrom.
    // A looping clip passes each event once per loop; at most maxPasses loops are reported.
    void EventsPassed(double from, double to, bool includeFrom, WrapMode mode, std::vector<const AnimationEvent*>& out,
                      int maxPasses = 64) const;

    // Writes the pose at the time onto the object's tree at once (clip-local time, no wrapping).
    void SampleAnimation(GameObject* go, float time) const;

    // JSON form: {"name", "length", "frameRate", "wrapMode", "curves": [{"path", "property", "channel",
    // "keys": [[t, v] | [t, v, in, out] | {"time","value","inTangent","outTangent"}], "tangents"}],
    // "events": [{"time", "functionName", "stringParameter", "floatParameter", "intParameter"}]}.
    // Errors are reported through the context; what can be read is kept.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& j, FieldContext& ctx);
    nlohmann::json ToJson() const;

private:
    std::vector<ClipCurve> curves_;
    std::vector<AnimationEvent> events_;
    float explicitLength_ = -1;
    int floatCurves_ = 0;
    uint32_t version_ = 0;
    // The time of the last key of any curve, as of keysEndVersion_.
    mutable float keysEnd_ = 0;
    mutable uint32_t keysEndVersion_ = ~0u;
};

// Clip references in designer data: the name of a clip of the ClipLibrary, or a clip written inline.
template <> struct FieldCodec<std::shared_ptr<AnimationClip>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<AnimationClip>& v, FieldContext& c);
    static nlohmann::json Write(const std::shared_ptr<AnimationClip>& v, FieldContext&);
};

} // namespace engine
