/*
 * Stores keyframed curves and timed events, answers timing questions about them, poses an object
 * tree from them, and converts the whole to and from JSON. Curves enter through SetCurve, which
 * sorts the keys, keeps one curve per target and raises a version counter; the cached length
 * depends on that counter. Plain keys pass through CurveFromKeys first to get tangents, and these
 * depend on whether the clip loops at that moment, so the wrap mode has to be set before such keys
 * are added. Playback times are unwrapped doubles that WrapTime and EventsPassed fold into the
 * clip using the same length and wrap mode. The JSON reader builds through the same SetCurve and
 * AddEvent calls as code does, so both routes keep the same ordering.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/ClipLibrary.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace engine {

// These names are the JSON keys of an event, since FromJson and ToJson go through this
// description. Renaming one changes the stored format.
void AnimationEvent::describe(Fields& f) {
    f("time", time)("functionName", functionName)("stringParameter", stringParameter)("floatParameter", floatParameter)(
        "intParameter", intParameter);
}

namespace {

struct PropertyName {
    const char* path;
    Property property;
};
// Paths are in lower case because TryParseProperty lowers its input before comparing; an entry
// with a capital letter would never match.
constexpr PropertyName kPropertyPaths[] = {
    {"localposition.x", Property::PositionX},    {"localposition.y", Property::PositionY},
    {"localposition.z", Property::PositionZ},    {"localeulerangles.x", Property::RotationX},
    {"localeulerangles.y", Property::RotationY}, {"localeulerangles.z", Property::RotationZ},
    {"localrotation.x", Property::QuaternionX},  {"localrotation.y", Property::QuaternionY},
    {"localrotation.z", Property::QuaternionZ},  {"localrotation.w", Property::QuaternionW},
    {"localscale.x", Property::ScaleX},          {"localscale.y", Property::ScaleY},
    {"localscale.z", Property::ScaleZ},          {"float", Property::Float},
};

// Indexed by the numeric value of Property, so the entries must stay in the order of the enum.
// PropertyPath reads it without any search.
const char* const kPropertyDisplay[] = {"localPosition.x",    "localPosition.y",
                                        "localPosition.z",    "localEulerAngles.x",
                                        "localEulerAngles.y", "localEulerAngles.z",
                                        "localRotation.x",    "localRotation.y",
                                        "localRotation.z",    "localRotation.w",
                                        "localScale.x",       "localScale.y",
                                        "localScale.z",       "float"};

bool isTransformProperty(Property p) {
    return p != Property::Float;
}

// Slope of the straight line from a to b, for example 2 from (1, 3) to (2, 5). A zero or negative
// time step gives 0 instead of a division by zero.
float slope(const CurveKey& a, const CurveKey& b) {
    const float dt = b.time - a.time;
    return dt > 0 ? (b.value - a.value) / dt : 0.0f;
}

// A key time or tangent: a number, or "inf"/"Infinity" for the step tangent JSON cannot hold as a number.
bool readNumber(const nlohmann::json& j, float& out) {
    // Anything that is neither a number nor one of the accepted words returns false and leaves out
    // unchanged. Infinity is accepted for any field here; readCurveKeys then rejects it for time
    // and value.
    if (j.is_number()) {
        out = j.get<float>();
        return true;
    }
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold for non-ASCII bytes.
        for (char& ch : s)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (s == "inf" || s == "infinity" || s == "+inf") {
            out = std::numeric_limits<float>::infinity();
            return true;
        }
        if (s == "-inf" || s == "-infinity") {
            out = -std::numeric_limits<float>::infinity();
            return true;
        }
    }
    return false;
}

// Counterpart of readNumber: an infinite tangent becomes a word, because the JSON library would
// write a non-finite number as null and the step would be lost on reading.
nlohmann::json writeNumber(float v) {
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    return v;
}

// Reads keys one by one; a malformed key is reported and skipped while the others are kept. The
// result can therefore be empty even for a non-empty list, and the caller has to handle that.
AnimationCurve readCurveKeys(const nlohmann::json& j, TangentMode mode, bool wrap, FieldContext& ctx) {
    if (!j.is_array()) {
        ctx.Error("expected a list of keys");
        return {};
    }
    std::vector<Keyframe> keys;
    // Runs parallel to keys: both get an entry together at the end of the loop, so a skipped key
    // leaves no gap in either.
    std::vector<bool> explicitTangents;
    for (size_t i = 0; i < j.size(); ++i) {
        FieldContext::Scope s(ctx, std::to_string(i));
        const auto& k = j[i];
        Keyframe key;
        bool tangents = false, ok = true;
        // Two numbers are time and value, four add both tangents. An array of three is refused, as
        // it would not say which tangent is meant.
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            ok = readNumber(k[0], key.time) && readNumber(k[1], key.value);
            if (k.size() == 4) {
                ok = ok && readNumber(k[2], key.inTangent) && readNumber(k[3], key.outTangent);
                tangents = true;
            }
        } else if (k.is_object()) {
            // The contains checks must come first: indexing a const JSON object with an absent key
            // is undefined behaviour.
            ok = k.contains("time") && k.contains("value") && readNumber(k["time"], key.time) &&
                 readNumber(k["value"], key.value);
            // Tangents count as explicit when both are given. With just one of them, it is ignored
            // and both are derived from the mode.
            if (ok && k.contains("inTangent") && k.contains("outTangent")) {
                ok = readNumber(k["inTangent"], key.inTangent) && readNumber(k["outTangent"], key.outTangent);
                tangents = true;
            }
        } else {
            ok = false;
        }
        // Infinite tangents pass, since they mean a step, but time and value must be finite for
        // sorting and slopes to work.
        if (!ok || !std::isfinite(key.time) || !std::isfinite(key.value)) {
            ctx.Error("expected [time, value] or [time, value, inTangent, outTangent]");
            continue;
        }
        keys.push_back(key);
        explicitTangents.push_back(tangents);
    }
    // Keys without tangents get them from the tangent mode; explicit ones are kept.
    std::vector<size_t> order(keys.size());
    // Indexes are sorted instead of the keys, so keys and explicitTangents still match by
    // position.
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].time < keys[b].time; });
    // Keys with explicit tangents are included too, because their times and values shape the
    // slopes of their neighbours.
    std::vector<CurveKey> plain;
    for (size_t i : order)
        plain.push_back({keys[i].time, keys[i].value});
    AnimationCurve derived = CurveFromKeys(plain, mode, wrap);
    for (size_t n = 0; n < order.size(); ++n) {
        Keyframe& k = keys[order[n]];
        if (!explicitTangents[order[n]] && n < derived.keys.size()) {
            k.inTangent = derived.keys[n].inTangent;
            k.outTangent = derived.keys[n].outTangent;
        }
    }
    return AnimationCurve(std::move(keys));
}

} // namespace

// Tries the enumerator names first, then the property paths. " m_LocalPosition.x" fails as a name,
// is trimmed and lowered to "m_localposition.x", loses its prefix and matches PositionX.
bool TryParseProperty(std::string_view text, Property& out) {
    if (TryParseEnum(text, out, true)) return true;
    std::string s(detail::trim(text));
    for (char& ch : s)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    // Done after lowering, so "M_" is removed as well.
    if (s.rfind("m_", 0) == 0) s.erase(0, 2);
    for (const auto& p : kPropertyPaths)
        if (s == p.path) {
            out = p.property;
            return true;
        }
    return false;
}

// A value outside the enum, such as one made by a cast, gives an empty view instead of reading
// past the table.
std::string_view PropertyPath(Property p) {
    const auto i = static_cast<size_t>(p);
    return i < std::size(kPropertyDisplay) ? kPropertyDisplay[i] : std::string_view{};
}

AnimationCurve CurveFromKeys(std::vector<CurveKey> keys, TangentMode mode, bool wrap) {
    // The sort has to be stable: keys of equal time keep the order they were given in, which is
    // what decides which one counts as later below. From (1, 5) and (1, 7), in that order, (1, 7)
    // remains.
    std::stable_sort(keys.begin(), keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
    // Equal times would make a zero-length segment; the later key wins.
    std::vector<CurveKey> unique;
    for (const CurveKey& k : keys) {
        if (!unique.empty() && unique.back().time == k.time)
            unique.back() = k;
        else
            unique.push_back(k);
    }
    const size_t n = unique.size();
    std::vector<Keyframe> out(n);
    const float inf = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = out[i];
        k.time = unique[i].time;
        k.value = unique[i].value;
        // The first key has no previous segment and the last no next one; the missing slope is 0
        // and is replaced or left unused by the modes below.
        const float toPrev = i > 0 ? slope(unique[i - 1], unique[i]) : 0.0f;
        const float toNext = i + 1 < n ? slope(unique[i], unique[i + 1]) : 0.0f;
        switch (mode) {
        // Leaves the tangents as Keyframe initialises them. The end keys of a Smooth curve that
        // does not wrap do the same.
        case TangentMode::Flat:
            break;
        case TangentMode::Step:
            k.inTangent = k.outTangent = inf;
            break;
        case TangentMode::Linear:
            // An end key borrows the slope of its one segment for the outer side. A single key has
            // neither segment and gets 0 on both sides.
            k.inTangent = i > 0 ? toPrev : toNext;
            k.outTangent = i + 1 < n ? toNext : toPrev;
            break;
        case TangentMode::Smooth:
            // An inner key takes the slope between its two neighbours, whatever its own value:
            // with (0, 0), (1, 3), (4, 4) the middle tangent is (4 - 0) / (4 - 0) = 1.
            if (i > 0 && i + 1 < n) {
                const float dt = unique[i + 1].time - unique[i - 1].time;
                k.inTangent = k.outTangent = dt > 0 ? (unique[i + 1].value - unique[i - 1].value) / dt : 0.0f;
            } else if (wrap && n > 2) {
                // Across the seam of a cycle: the key before the last and the one after the first.
                const float dt = (unique[1].time - unique[0].time) + (unique[n - 1].time - unique[n - 2].time);
                // First and last key are treated as the same moment of the cycle and get one
                // common tangent. For (0, 0), (1, 2), (3, 1), (4, 0) it is (2 - 1) / (1 + 1) =
                // 0.5. With two keys there is no separate neighbour on each side, hence n > 2
                // above.
                const float t = dt > 0 ? (unique[1].value - unique[n - 2].value) / dt : 0.0f;
                k.inTangent = k.outTangent = t;
            }
            break;
        }
    }
    return AnimationCurve(std::move(out));
}

float AnimationClip::length() const {
    if (explicitLength_ >= 0) return explicitLength_;
    // Asked every frame by every playing state; the curves change only through SetCurve and ClearCurves.
    if (keysEndVersion_ != version_) {
        // Taking back() relies on SetCurve having sorted the keys. Starting at 0 means a clip
        // whose keys all lie before zero has length 0, not a negative one.
        float end = 0;
        for (const ClipCurve& c : curves_)
            if (!c.curve.keys.empty()) end = std::max(end, c.curve.keys.back().time);
        keysEnd_ = end;
        keysEndVersion_ = version_;
    }
    return keysEnd_;
}

AnimationClip& AnimationClip::SetLength(float seconds) {
    // Any negative value means "no explicit length", so NaN and infinity fall back to the length
    // given by the keys.
    explicitLength_ = std::isfinite(seconds) ? seconds : -1.0f;
    return *this;
}

// A curve is identified by property and path, or by property and channel for Float, so there is at
// most one per target. Replacing keeps its place in curves_. Adding or removing may move the
// elements, which invalidates pointers obtained from FindCurve.
AnimationClip& AnimationClip::SetCurve(std::string_view path, Property property, AnimationCurve curve) {
    curve.SortKeys();
    auto it = std::find_if(curves_.begin(), curves_.end(), [&](const ClipCurve& c) {
        return c.property == property && (property == Property::Float ? c.channel == path : c.path == path);
    });
    // Raised before the cases split, so that adding, replacing and removing all invalidate the
    // cached length and tell players to rebind. Removing a curve that does not exist raises it
    // too.
    ++version_;
    if (curve.keys.empty()) {
        if (it != curves_.end()) {
            // The counter must follow each Float curve added or removed, as hasFloatCurves()
            // answers from it alone. It is adjusted before erase, which invalidates the iterator.
            if (it->property == Property::Float) --floatCurves_;
            curves_.erase(it);
        }
        return *this;
    }
    if (it != curves_.end()) {
        it->curve = std::move(curve);
        return *this;
    }
    ClipCurve c;
    if (property == Property::Float) {
        c.channel = std::string(path);
        ++floatCurves_;
    } else {
        c.path = std::string(path);
    }
    c.property = property;
    c.curve = std::move(curve);
    curves_.push_back(std::move(c));
    return *this;
}

AnimationClip& AnimationClip::SetCurve(std::string_view path, Property property, std::vector<CurveKey> keys,
                                       TangentMode mode) {
    return SetCurve(path, property, CurveFromKeys(std::move(keys), mode, loops()));
}

namespace {
void setVectorKeys(AnimationClip& clip, std::string_view path, const std::vector<Vector3Key>& keys, TangentMode mode,
                   Property first) {
    // Relies on X, Y and Z being consecutive in Property: starting from RotationX, axis 2 gives
    // RotationZ. Each axis becomes a separate curve with its own tangents.
    for (int axis = 0; axis < 3; ++axis) {
        std::vector<CurveKey> ks;
        ks.reserve(keys.size());
        for (const Vector3Key& k : keys)
            ks.push_back({k.time, k.value[axis]});
        clip.SetCurve(path, static_cast<Property>(static_cast<int>(first) + axis), std::move(ks), mode);
    }
}
} // namespace

AnimationClip& AnimationClip::SetPositionKeys(std::string_view path, const std::vector<Vector3Key>& keys,
                                              TangentMode mode) {
    setVectorKeys(*this, path, keys, mode, Property::PositionX);
    return *this;
}

AnimationClip& AnimationClip::SetEulerKeys(std::string_view path, const std::vector<Vector3Key>& keys,
                                           TangentMode mode) {
    setVectorKeys(*this, path, keys, mode, Property::RotationX);
    return *this;
}

AnimationClip& AnimationClip::SetScaleKeys(std::string_view path, const std::vector<Vector3Key>& keys,
                                           TangentMode mode) {
    setVectorKeys(*this, path, keys, mode, Property::ScaleX);
    return *this;
}

AnimationClip& AnimationClip::SetFloatCurve(std::string_view channel, AnimationCurve curve) {
    return SetCurve(channel, Property::Float, std::move(curve));
}

AnimationClip& AnimationClip::AddEvent(float time, std::string functionName, std::string stringParameter,
                                       float floatParameter, int intParameter) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    e.stringParameter = std::move(stringParameter);
    e.floatParameter = floatParameter;
    e.intParameter = intParameter;
    return AddEvent(e);
}

// Keeps events_ sorted by time, which EventsPassed needs to report events in order. Inserting may
// move the stored events, so pointers handed out by EventsPassed do not survive it.
AnimationClip& AnimationClip::AddEvent(const AnimationEvent& e) {
    if (!std::isfinite(e.time)) {
        Log::Warning("AnimationClip \"" + name + "\": event \"" + e.functionName + "\" has no valid time; ignored");
        return *this;
    }
    // The copy is complete before events_ changes, so e may itself be an element of that list.
    AnimationEvent copy;
    copy.time = e.time;
    copy.functionName = e.functionName;
    copy.stringParameter = e.stringParameter;
    copy.floatParameter = e.floatParameter;
    copy.intParameter = e.intParameter;
    // upper_bound places a new event after those of equal time, so simultaneous events keep the
    // order in which they were added.
    auto at = std::upper_bound(events_.begin(), events_.end(), copy.time,
                               [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events_.insert(at, std::move(copy));
    return *this;
}

// The Float counter and the version must be reset or raised along with the list; an explicit
// length stays in force.
void AnimationClip::ClearCurves() {
    curves_.clear();
    floatCurves_ = 0;
    ++version_;
}

void AnimationClip::ClearEvents() {
    events_.clear();
}

// For Float the channel is compared and the path ignored; for the rest it is the reverse. This
// differs from SetCurve, where the path argument carries the channel name. The pointer refers into
// curves_ and lasts until the curves next change.
const ClipCurve* AnimationClip::FindCurve(std::string_view path, Property property, std::string_view channel) const {
    for (const ClipCurve& c : curves_)
        if (c.property == property && (property == Property::Float ? c.channel == channel : c.path == path)) return &c;
    return nullptr;
}

float AnimationClip::WrapTime(double time, WrapMode mode) const {
    const float len = length();
    // A clip without length has one moment to show, and the divisions below need a positive
    // length.
    if (len <= 0) return 0;
    if (mode == WrapMode::Default) mode = effectiveWrapMode();
    switch (mode) {
    case WrapMode::Loop:
        // floor, unlike truncation, also folds negative times into the clip: with length 2, time
        // -0.5 gives -0.5 + 2 = 1.5. A time of exactly 2 gives 0, the start of the next pass.
        return static_cast<float>(time - std::floor(time / len) * len);
    case WrapMode::PingPong: {
        const double period = 2.0 * len;
        const double t = time - std::floor(time / period) * period;
        // Distance from the turning point, mirrored. With length 2 the period is 4, and time 3
        // gives 2 - |3 - 2| = 1, on the way back.
        return static_cast<float>(len - std::fabs(t - len));
    }
    default:
        // Once and ClampForever both hold the ends; this function makes no difference between
        // them.
        return static_cast<float>(std::clamp(time, 0.0, static_cast<double>(len)));
    }
}

// Lays the events out on the unwrapped time line, pass after pass, and appends those inside the
// range. The pointers refer into events_, so they are valid until the events change. Entries
// already in out are left alone.
void AnimationClip::EventsPassed(double from, double to, bool includeFrom, WrapMode mode,
                                 std::vector<const AnimationEvent*>& out, int maxPasses) const {
    if (events_.empty() || (from == to && !includeFrom)) return;
    // An infinite bound would give infinite pass numbers, and the loop over the passes would not
    // end.
    if (!std::isfinite(from) || !std::isfinite(to)) return;
    if (mode == WrapMode::Default) mode = effectiveWrapMode();
    const bool forward = to >= from;
    const double lo = std::min(from, to), hi = std::max(from, to);
    const double len = length();
    // Forward the range is (from, to], backward [to, from); the start point only when asked for.
    auto inside = [&](double p) {
        // The start is tested first, so from == to can report an event exactly there and nothing
        // else. Leaving it out by default keeps consecutive ranges from reporting the event on
        // their common border twice.
        if (p == from) return includeFrom;
        return (p > lo && p < hi) || p == to;
    };
    const size_t first = out.size();
    const bool cyclic = len > 0 && (mode == WrapMode::Loop || mode == WrapMode::PingPong);
    if (!cyclic) {
        for (const AnimationEvent& e : events_) {
            // Events outside the clip are moved to its nearest end: with length 2, an event at 3
            // is passed at 2. In a clip of length 0 they all sit at 0.
            const double p = std::clamp(static_cast<double>(e.time), 0.0, std::max(len, 0.0));
            if (inside(p)) out.push_back(&e);
        }
    } else {
        const bool pingPong = mode == WrapMode::PingPong;
        const double period = pingPong ? 2.0 * len : len;
        // One pass earlier than lo falls in, because an event at the very end of a pass shares its
        // position with the start of the next. With length 2 and lo = 4, floor gives pass 2, yet
        // an event at 2 in pass 1 lies at 2 + 2 = 4.
        double kFirst = std::floor(lo / period) - 1, kLast = std::floor(hi / period);
        // Keeps the passes nearest to the destination in either direction. Going from 0.5 to 100.5
        // with length 1 spans passes -1 to 100; with a limit of 64, passes 37 to 100 remain.
        if (kLast - kFirst + 1 > maxPasses) {
            if (forward)
                kFirst = kLast - maxPasses + 1;
            else
                kLast = kFirst + maxPasses - 1;
        }
        // Each pass of the clip, tested as it comes (no list of the passes is kept).
        for (double k = kFirst; k <= kLast; k += 1) {
            const double base = k * period;
            for (const AnimationEvent& e : events_) {
                const double et = std::clamp(static_cast<double>(e.time), 0.0, len);
                if (inside(base + et)) out.push_back(&e);
            }
            // The way back visits the events in reverse at mirrored positions. With length 2, an
            // event at 0.5 lies at 0.5 and at 4 - 0.5 = 3.5 within each period.
            if (pingPong)
                for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
                    const double et = std::clamp(static_cast<double>(it->time), 0.0, len);
                    // The turning points are passed once, on the way out.
                    if (et > 0 && et < len && inside(base + period - et)) out.push_back(&*it);
                }
        }
    }
    // Events were gathered by rising time, so going backward the appended part is turned round.
    // Starting at first keeps the caller's earlier entries in place.
    if (!forward) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

// Works in two steps: gathers the curve values per transform, then writes each transform. This
// lets separate component curves be combined into one position, rotation or scale.
void AnimationClip::SampleAnimation(GameObject* go, float time) const {
    if (!go || !go->alive()) return;
    struct Pose {
        Vector3 pos, euler, scale;
        Quaternion quat;
        bool hasPos[3] = {}, hasEuler[3] = {}, hasScale[3] = {}, hasQuat[4] = {};
    };
    std::map<Transform*, Pose> poses;
    // The map is ordered by address, so this list records the order in which the curves first name
    // each transform and makes the writing order repeatable.
    std::vector<Transform*> order;
    for (const ClipCurve& c : curves_) {
        if (!isTransformProperty(c.property)) continue;
        Transform* t = c.path.empty() ? go->transform() : go->transform()->Find(c.path);
        // A path that leads to no transform is skipped, and the remaining curves still apply.
        if (!t) continue;
        auto [it, added] = poses.try_emplace(t);
        if (added) order.push_back(t);
        Pose& p = it->second;
        const float v = c.curve.Evaluate(time);
        // The range tests depend on the order of Property: position, Euler, quaternion, scale.
        // QuaternionY has value 7, above RotationZ (5) and not above QuaternionW (9), so it
        // becomes component 1.
        const int i = static_cast<int>(c.property);
        if (i <= static_cast<int>(Property::PositionZ)) {
            p.pos[i] = v;
            p.hasPos[i] = true;
        } else if (i <= static_cast<int>(Property::RotationZ)) {
            const int a = i - static_cast<int>(Property::RotationX);
            p.euler[a] = v;
            p.hasEuler[a] = true;
        } else if (i <= static_cast<int>(Property::QuaternionW)) {
            const int a = i - static_cast<int>(Property::QuaternionX);
            (a == 0 ? p.quat.x : a == 1 ? p.quat.y : a == 2 ? p.quat.z : p.quat.w) = v;
            p.hasQuat[a] = true;
        } else {
            const int a = i - static_cast<int>(Property::ScaleX);
            p.scale[a] = v;
            p.hasScale[a] = true;
        }
    }
    for (Transform* t : order) {
        const Pose& p = poses[t];
        // Starts from the current values so that components without a curve keep them; a clip with
        // just PositionY leaves x and z as they are.
        Vector3 pos = t->localPosition(), scale = t->localScale();
        bool anyPos = false, anyScale = false, anyEuler = false, anyQuat = false;
        for (int a = 0; a < 3; ++a) {
            if (p.hasPos[a]) pos[a] = p.pos[a], anyPos = true;
            if (p.hasScale[a]) scale[a] = p.scale[a], anyScale = true;
            anyEuler |= p.hasEuler[a];
        }
        for (bool q : p.hasQuat)
            anyQuat |= q;
        if (anyPos) t->SetLocalPosition(pos);
        if (anyScale) t->SetLocalScale(scale);
        // Quaternion curves take precedence: if a transform has any, its Euler curves are ignored.
        if (anyQuat) {
            Quaternion q = t->localRotation();
            if (p.hasQuat[0]) q.x = p.quat.x;
            if (p.hasQuat[1]) q.y = p.quat.y;
            if (p.hasQuat[2]) q.z = p.quat.z;
            if (p.hasQuat[3]) q.w = p.quat.w;
            // Components are interpolated separately, so the result is generally not of unit
            // length: (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6, 0.8). Near zero length
            // there is no direction to keep, and the rotation stays unchanged.
            const float m = std::sqrt(Quaternion::Dot(q, q));
            if (m > 1e-6f) t->SetLocalRotation({q.x / m, q.y / m, q.z / m, q.w / m});
        } else if (anyEuler) {
            Vector3 e = t->localEulerAngles();
            for (int a = 0; a < 3; ++a)
                if (p.hasEuler[a]) e[a] = p.euler[a];
            t->SetLocalEulerAngles(e);
        }
    }
}

// Returns null just for input that is not an object. Other problems are reported to ctx and
// reading goes on, so a non-null clip does not mean there were no errors.
std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, FieldContext& ctx) {
    if (!j.is_object()) {
        ctx.Error("expected an animation clip object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    static const char* const known[] = {"name", "length", "frameRate", "wrapMode", "curves", "events"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }) ==
            std::end(known))
            ctx.Error("unknown field \"" + it.key() + "\"");
    Fields f(j, ctx);
    float length = -1;
    // The wrap mode must be read before the curves, since readCurveKeys asks clip->loops() when it
    // derives the tangents at the ends.
    f("name", clip->name)("length", length)("frameRate", clip->frameRate)("wrapMode", clip->wrapMode);
    if (length >= 0) clip->SetLength(length);
    if (auto cs = j.find("curves"); cs != j.end()) {
        FieldContext::Scope s(ctx, "curves");
        if (!cs->is_array()) ctx.Error("expected a list");
        for (size_t i = 0; cs->is_array() && i < cs->size(); ++i) {
            FieldContext::Scope si(ctx, std::to_string(i));
            const auto& c = (*cs)[i];
            if (!c.is_object()) {
                ctx.Error("expected a curve object");
                continue;
            }
            for (auto it = c.begin(); it != c.end(); ++it)
                if (it.key() != "path" && it.key() != "property" && it.key() != "channel" && it.key() != "keys" &&
                    it.key() != "tangents")
                    ctx.Error("unknown field \"" + it.key() + "\"");
            std::string path, channel, propertyText;
            TangentMode tangents = TangentMode::Smooth;
            Fields cf(c, ctx);
            cf("path", path)("channel", channel)("property", propertyText)("tangents", tangents);
            Property property;
            if (!TryParseProperty(propertyText, property)) {
                FieldContext::Scope sp(ctx, "property");
                ctx.Error("unknown property \"" + propertyText + "\"");
                continue;
            }
            if (property == Property::Float && channel.empty()) {
                ctx.Error("a float curve needs a \"channel\"");
                continue;
            }
            FieldContext::Scope sk(ctx, "keys");
            auto keys = c.find("keys");
            if (keys == c.end()) {
                ctx.Error("missing keys");
                continue;
            }
            AnimationCurve curve = readCurveKeys(*keys, tangents, clip->loops(), ctx);
            // Passing an empty curve on would make SetCurve remove an earlier curve of the same
            // target.
            if (curve.keys.empty()) continue;
            clip->SetCurve(property == Property::Float ? std::string_view(channel) : std::string_view(path), property,
                           std::move(curve));
        }
    }
    if (auto es = j.find("events"); es != j.end()) {
        FieldContext::Scope s(ctx, "events");
        if (!es->is_array()) ctx.Error("expected a list");
        for (size_t i = 0; es->is_array() && i < es->size(); ++i) {
            FieldContext::Scope si(ctx, std::to_string(i));
            AnimationEvent e;
            ReadDescribed((*es)[i], e, ctx);
            // AddEvent sorts the event in, so the list in the JSON may be in any order, and drops
            // one whose time is not finite.
            clip->AddEvent(e);
        }
    }
    return clip;
}

nlohmann::json AnimationClip::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    j["name"] = name;
    // A length that comes from the keys is left out; writing it would turn it into an explicit one
    // that no longer follows later key changes.
    if (explicitLength_ >= 0) j["length"] = explicitLength_;
    j["frameRate"] = frameRate;
    j["wrapMode"] = std::string(EnumToString(wrapMode));
    nlohmann::json cs = nlohmann::json::array();
    for (const ClipCurve& c : curves_) {
        nlohmann::json cj = nlohmann::json::object();
        if (c.property == Property::Float)
            cj["channel"] = c.channel;
        else
            cj["path"] = c.path;
        cj["property"] = std::string(EnumToString(c.property));
        nlohmann::json keys = nlohmann::json::array();
        // Both tangents are always written, so on reading they count as explicit and no tangent
        // mode has to be stored.
        for (const Keyframe& k : c.curve.keys)
            keys.push_back({k.time, k.value, writeNumber(k.inTangent), writeNumber(k.outTangent)});
        cj["keys"] = std::move(keys);
        cs.push_back(std::move(cj));
    }
    j["curves"] = std::move(cs);
    nlohmann::json es = nlohmann::json::array();
    FieldContext ctx;
    ctx.writing = true;
    // describe() is not const because the same description also serves reading; hence the cast for
    // writing.
    for (const AnimationEvent& e : events_)
        es.push_back(WriteDescribed(const_cast<AnimationEvent&>(e), ctx));
    j["events"] = std::move(es);
    return j;
}

void FieldCodec<std::shared_ptr<AnimationClip>>::Read(const nlohmann::json& j, std::shared_ptr<AnimationClip>& v,
                                                      FieldContext& c) {
    // A string is looked up in the library, with the empty one meaning no clip; an object is read
    // as an inline clip. An unknown name leaves v null, while a value of any other type leaves v
    // as it was.
    if (j.is_string()) {
        const std::string name = j.get<std::string>();
        if (name.empty()) {
            v = nullptr;
            return;
        }
        v = ClipLibrary::Find(name);
        if (!v) c.Error("animation clip \"" + name + "\" was not found");
    } else if (j.is_object()) {
        v = AnimationClip::FromJson(j, c);
    } else {
        c.Error("expected the name of an animation clip");
    }
}

nlohmann::json FieldCodec<std::shared_ptr<AnimationClip>>::Write(const std::shared_ptr<AnimationClip>& v,
                                                                 FieldContext&) {
    // The empty name is what Read turns back into null.
    if (!v) return "";
    // The name alone is enough when the library holds this very object. A different clip under the
    // same name is written inline, as its name would load the library's clip instead.
    if (ClipLibrary::Find(v->name) == v) return v->name;
    return v->ToJson();
}

} // namespace engine
