/*
 * Builds the skeletal animation clips in code from hand-set poses and offers them by name. Small
 * functions return whole-body poses, and builders turn timed lists of those poses into rotation
 * tracks per bone plus a position track for the pelvis or hips. The clips are listed as named
 * recipes in one table that is filled on first use. Start-up registration runs the recipes for the
 * runner, guard and jetpack into the shared library, while dog and board clips are built on
 * request and handed out as separate lists. The name lists come from the same table without
 * building a clip.
 */
#include "run/CharacterClips.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipLibrary.h"
#include "run/CharacterModels.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>

using namespace engine;

namespace {

using R = CharacterRig;
// Plain int aliases, so that a bone can index a Pose directly and also be passed to the rig's Path
// and RestPosition.
constexpr int P = R::Pelvis, S = R::Spine, C = R::Chest, N = R::Neck, H = R::Head;
constexpr int LU = R::LUpperArm, LF = R::LForearm, LH = R::LHand, RU = R::RUpperArm, RF = R::RForearm, RH = R::RHand;
constexpr int LT = R::LThigh, LC = R::LCalf, LFt = R::LFoot, RT = R::RThigh, RC = R::RCalf, RFt = R::RFoot;

// A whole-body pose: Euler degrees per bone and the pelvis's offset from its rest place in model metres.
// Every clip drives every bone, so any clip can follow any other.
struct Pose {
    // Signs used by the poses below: negative x swings a thigh or upper arm forward, positive x
    // bends the spine forward or folds a knee, and negative x folds an elbow. Outward z is
    // negative on the left limbs and positive on the right. Bones that no pose sets stay at zero.
    std::array<Vector3, R::BoneCount> r{};
    Vector3 hips;
    // The index is not range checked, so pass one of the bone constants or a loop value below
    // BoneCount.
    Vector3& operator[](int b) { return r[b]; }
    const Vector3& operator[](int b) const { return r[b]; }
};

// Base for the human poses, which start here directly or through another pose. A bone that a pose
// does not set keeps these values, so a change here moves many clips. Setting a bone replaces all
// three angles, which is why later thigh values repeat a z such as -3. The pose is symmetric:
// mirroring it gives it back.
Pose neutral() {
    Pose p;
    p[LU] = {0, 0, -7};
    p[RU] = {0, 0, 7};
    p[LF] = {-12, 0, 0};
    p[RF] = {-12, 0, 0};
    p[LT] = {0, 0, -3};
    p[RT] = {0, 0, 3};
    return p;
}

// The same pose for the other side: left and right swap, turns and sideways leans change sign.
Pose mirror(const Pose& p) {
    // A reflection across the body's middle plane keeps pitch about x and reverses y and z. For
    // example {-52, 0, 12} on the right upper arm becomes {-52, 0, -12} on the left one. The
    // result is built in a new pose because writing in place would overwrite a side before it had
    // been read.
    Pose m;
    for (int b = 0; b < R::BoneCount; ++b) {
        const Vector3 e = p[b];
        m[R::Mirror(b)] = Vector3(e.x, -e.y, -e.z);
    }
    // Only the sideways part of the offset flips; height and forward shift are the same for both
    // sides.
    m.hips = Vector3(-p.hips.x, p.hips.y, p.hips.z);
    return m;
}

// Mixes the Euler numbers one by one, with t = 0 giving a and t = 1 giving b; t is not clamped.
// The path follows the numbers and not the shortest turn, so mixing 0 and 360 at one half gives
// 180. Keep it to poses whose angles lie close together.
Pose blend(const Pose& a, const Pose& b, float t) {
    Pose o;
    for (int i = 0; i < R::BoneCount; ++i)
        o[i] = a[i] + (b[i] - a[i]) * t;
    o.hips = a.hips + (b.hips - a.hips) * t;
    return o;
}

// One whole-body pose at a time measured from the clip's start.
struct Key {
    float t;
    Pose pose;
};

// A call to be made by name when playback reaches t; the parameter travels as text.
struct Event {
    float t;
    std::string function;
    std::string parameter;
};

std::shared_ptr<AnimationClip> humanClip(const std::string& name, WrapMode wrap, const std::vector<Key>& keys,
                                         const std::vector<Event>& events = {}) {
    // Turns a list of poses into tracks. Keys are handed on in the order given, without sorting,
    // so callers list them by rising time. The last key's time is the latest pose time in the
    // clip.
    auto clip = std::make_shared<AnimationClip>(name);
    clip->wrapMode = wrap;
    // Each bone gets a key for each pose, even where its angles do not change. That is what lets a
    // following clip overwrite whatever the previous one left on the skeleton.
    for (int b = 0; b < R::BoneCount; ++b) {
        std::vector<Vector3Key> ks;
        for (const Key& k : keys)
            ks.push_back({k.t, k.pose[b]});
        clip->SetEulerKeys(R::Path(b), ks);
    }
    // The pelvis track holds full positions, not offsets. The pose's offset is in model metres and
    // is multiplied by the rig's scale, then added to a rest position that is used as it comes.
    // Scaling the sum instead would move the rest place too.
    std::vector<Vector3Key> hips;
    for (const Key& k : keys)
        hips.push_back({k.t, R::RestPosition(P) + k.pose.hips * R::Scale});
    clip->SetPositionKeys(R::Path(P), hips);
    for (const Event& e : events)
        clip->AddEvent(e.t, e.function, e.parameter);
    return clip;
}

// ---- run cycles ----

struct Gait {
    // Multipliers on the angles in runHalf, where 1 leaves them as written; period is the time for
    // a full cycle of two steps. With stride 1.35 the front thigh's -48 degrees becomes -64.8.
    float stride = 1, knee = 1, lean = 1, arms = 1, bounce = 1, period = 0.6f;
};

// Contact with the left foot forward, then the passing pose with the right knee high.
std::array<Pose, 2> runHalf(const Gait& g) {
    // Returns half a cycle only; cycle() makes the other half by mirroring. Arms oppose legs, so
    // the right arm swings forward (-52) while the left thigh does (-48). Stride scales both
    // thighs, but knee scales only the right calf, the one that folds in this half.
    Pose a = neutral();
    // The body is lowest at contact and highest when passing. Bounce scales both, so the default
    // travels from -0.035 to 0.045, and a bounce of 2.2 from -0.077 to 0.099.
    a.hips = {0, -0.035f * g.bounce, 0};
    // The yaws of pelvis, chest and head cancel out: 9 - 12 + 3 = 0. The hips and shoulders twist
    // against each other while the head keeps looking ahead, so change these three together.
    a[P] = {0, 9, 0};
    a[S] = {10 * g.lean, 0, 0};
    a[C] = {5 * g.lean, -12, 0};
    // Neck and head take back most of the forward lean. At lean 1 the spine and chest add 15
    // degrees and these remove 12, and because all four are scaled the balance holds for other
    // gaits.
    a[N] = {-6 * g.lean, 0, 0};
    a[H] = {-6 * g.lean, 3, 0};
    a[LT] = {-48 * g.stride, 0, -3};
    a[LC] = {18, 0, 0};
    a[LFt] = {-12, 0, 0};
    a[RT] = {28 * g.stride, 0, 3};
    a[RC] = {70 * g.knee, 0, 0};
    a[RFt] = {28, 0, 0};
    a[RU] = {-52 * g.arms, 0, 12};
    a[RF] = {-75, 0, 0};
    a[LU] = {42 * g.arms, 0, -12};
    a[LF] = {-38, 0, 0};
    Pose b = neutral();
    b.hips = {0, 0.045f * g.bounce, 0};
    b[P] = {0, 0, 0};
    b[S] = {12 * g.lean, 0, 0};
    b[C] = {5 * g.lean, 0, 0};
    b[N] = {-6 * g.lean, 0, 0};
    b[H] = {-6 * g.lean, 0, 0};
    b[LT] = {8 * g.stride, 0, -3};
    b[LC] = {12, 0, 0};
    b[LFt] = {5, 0, 0};
    b[RT] = {-42 * g.stride, 0, 3};
    b[RC] = {100 * g.knee, 0, 0};
    b[RFt] = {22, 0, 0};
    b[RU] = {-12 * g.arms, 0, 10};
    b[RF] = {-65, 0, 0};
    b[LU] = {8 * g.arms, 0, -10};
    b[LF] = {-55, 0, 0};
    return {a, b};
}

std::vector<Key> cycle(const std::array<Pose, 2>& half, float period) {
    // Five keys at quarter periods: for a period of 0.6 they fall at 0, 0.15, 0.3, 0.45 and 0.6.
    // The last repeats the first, so a looping clip wraps without a jump. Both halves take equal
    // time, which keeps left and right steps even.
    return {{0, half[0]},
            {period * 0.25f, half[1]},
            {period * 0.5f, mirror(half[0])},
            {period * 0.75f, mirror(half[1])},
            {period, half[0]}};
}

std::vector<Key> runCycle(const Gait& g) {
    return cycle(runHalf(g), g.period);
}

Pose runContact() {
    // Left-foot contact of the default gait, the same pose that opens the "run" clip. Many
    // one-shot clips start or end on it, or on its mirror, so that they join the run cycle with
    // little movement.
    return runHalf(Gait{})[0];
}
Pose runPassing() {
    return runHalf(Gait{})[1];
}

std::array<Pose, 2> walkHalf(float heavy) {
    // Same scheme as runHalf with smaller swings. The heavy value adds forward lean and holds the
    // arms further out: 0 gives a spine angle of 2 and arms at 8 degrees, 1 gives 5 and 14. Pelvis
    // and chest yaw cancel (6 - 6), and bones left out of the passing pose stay neutral.
    Pose a = neutral();
    a.hips = {0, -0.015f, 0};
    a[P] = {0, 6, 0};
    a[S] = {2 + 3 * heavy, 0, 0};
    a[C] = {0, -6, 0};
    a[LT] = {-26, 0, -3};
    a[LC] = {6, 0, 0};
    a[LFt] = {-12, 0, 0};
    a[RT] = {16, 0, 3};
    a[RC] = {22, 0, 0};
    a[RFt] = {14, 0, 0};
    a[RU] = {-22, 0, 8 + 6 * heavy};
    a[RF] = {-22, 0, 0};
    a[LU] = {20, 0, -8 - 6 * heavy};
    a[LF] = {-14, 0, 0};
    Pose b = neutral();
    b.hips = {0, 0.015f, 0};
    b[S] = {2 + 3 * heavy, 0, 0};
    b[LT] = {0, 0, -3};
    b[LC] = {5, 0, 0};
    b[RT] = {-18, 0, 3};
    b[RC] = {48, 0, 0};
    b[RFt] = {10, 0, 0};
    b[RU] = {0, 0, 8 + 6 * heavy};
    b[LU] = {0, 0, -8 - 6 * heavy};
    return {a, b};
}

// ---- poses in the air and on the ground ----

Pose crouch(float depth = 1) {
    // Depth scales the pelvis drop, the spine and the legs; neck, head and arms stay fixed.
    // Callers go from 0.25 for a slight dip to 1.3 for a duck. The legs bend unevenly, so the pose
    // is not symmetric and its mirror differs.
    Pose p = neutral();
    p.hips = {0, -0.13f * depth, 0};
    p[S] = {25 * depth, 0, 0};
    p[N] = {-12, 0, 0};
    p[H] = {-8, 0, 0};
    p[LT] = {-45 * depth, 0, -6};
    p[LC] = {75 * depth, 0, 0};
    p[LFt] = {-25 * depth, 0, 0};
    p[RT] = {-25 * depth, 0, 6};
    p[RC] = {65 * depth, 0, 0};
    p[RFt] = {-30 * depth, 0, 0};
    p[LU] = {40, 0, -12};
    p[RU] = {40, 0, 12};
    p[LF] = {-20, 0, 0};
    p[RF] = {-20, 0, 0};
    return p;
}

Pose hang(float swap = 0) {
    // Swap trades the legs' roles for a slow kick in the air. From 0 to 1 the left thigh goes from
    // -55 to -30 while the right goes from -20 to -50, and the arms open 10 degrees further.
    Pose p = neutral();
    p.hips = {0, 0.05f, 0};
    p[S] = {6, 0, 0};
    p[N] = {-6, 0, 0};
    p[LT] = {-55 + 25 * swap, 0, -5};
    p[LC] = {75 + 15 * swap, 0, 0};
    p[RT] = {-20 - 30 * swap, 0, 5};
    p[RC] = {95 - 25 * swap, 0, 0};
    p[LFt] = {15, 0, 0};
    p[RFt] = {20, 0, 0};
    p[LU] = {-30, 0, -55 - 10 * swap};
    p[RU] = {-20, 0, 50 + 10 * swap};
    p[LF] = {-40, 0, 0};
    p[RF] = {-45, 0, 0};
    return p;
}

Pose takeOff() {
    // Push-off from the right leg: the left knee drives up while the right leg trails with its
    // foot stretched. Both arms are thrown up, the left one higher.
    Pose p = neutral();
    p.hips = {0, 0.03f, 0};
    p[S] = {4, 0, 0};
    p[LT] = {-75, 0, -4};
    p[LC] = {45, 0, 0};
    p[RT] = {22, 0, 4};
    p[RC] = {25, 0, 0};
    p[RFt] = {35, 0, 0};
    p[LU] = {-125, 0, -22};
    p[RU] = {-85, 0, 22};
    p[LF] = {-30, 0, 0};
    p[RF] = {-35, 0, 0};
    return p;
}

Pose tuck() {
    // The pelvis rotation is left at zero because the somersault and roll clips set it for each
    // key to make the body spin.
    Pose p = neutral();
    p[S] = {35, 0, 0};
    p[C] = {15, 0, 0};
    p[N] = {20, 0, 0};
    p[LT] = {-115, 0, -8};
    p[LC] = {130, 0, 0};
    p[RT] = {-110, 0, 8};
    p[RC] = {130, 0, 0};
    p[LU] = {-65, 0, -12};
    p[RU] = {-65, 0, 12};
    p[LF] = {-95, 0, 0};
    p[RF] = {-95, 0, 0};
    return p;
}

Pose lying(bool onBack) {
    Pose p = neutral();
    // The pelvis is dropped by 0.82 and pitched 86 degrees, backwards or forwards. The z offset
    // takes the sign of the fall, -0.45 on the back and 0.42 on the front, so falls should move
    // the pelvis the same way before they reach this pose.
    if (onBack) {
        p.hips = {0, -0.82f, -0.45f};
        p[P] = {-86, 0, 0};
        p[H] = {12, 0, 0};
        p[LT] = {-18, 0, -12};
        p[LC] = {22, 0, 0};
        p[RT] = {-45, 0, 10};
        p[RC] = {70, 0, 0};
        p[LU] = {-20, 0, -75};
        p[RU] = {-10, 0, 80};
        p[LF] = {-30, 0, 0};
        p[RF] = {-15, 0, 0};
    } else {
        p.hips = {0, -0.82f, 0.42f};
        p[P] = {86, 0, 0};
        p[N] = {-25, 0, 0};
        p[H] = {-20, 0, 0};
        p[LT] = {8, 0, -10};
        p[LC] = {30, 0, 0};
        p[RT] = {0, 0, 8};
        p[RC] = {65, 0, 0};
        p[LU] = {-160, 0, -25};
        p[RU] = {-150, 0, 30};
        p[LF] = {-20, 0, 0};
        p[RF] = {-35, 0, 0};
    }
    return p;
}

Pose idlePose(float breath = 0, float turn = 0) {
    // Breath runs from 0 to 1 and shifts the weight slightly to one side; the spine's -1.5 roll
    // answers most of the pelvis's 2. Turn is the head's yaw in degrees. With both at 0 the pose
    // is symmetric, so it can meet mirrored poses without a shift in weight.
    Pose p = neutral();
    p.hips = {0.01f * breath, -0.008f * breath, 0};
    p[P] = {0, 0, 2 * breath};
    p[S] = {-2 + breath, 0, -1.5f * breath};
    p[C] = {3 * breath, 0, 0};
    p[H] = {0, turn, 0};
    p[LT] = {0, -6, -5};
    p[RT] = {0, 6, 5};
    p[LFt] = {0, -8, 0};
    p[RFt] = {0, 8, 0};
    p[LU] = {4, 0, -8 - 2 * breath};
    p[RU] = {4, 0, 8 + 2 * breath};
    return p;
}

// Side stance on a board or the water board.
Pose stance(float sway = 0, float crouchDepth = 0.5f) {
    // Sway runs from -1 to 1 and crouchDepth bends the legs, though the knees stay bent at depth 0
    // (20 and 15 degrees). A depth of 0.5 puts the pelvis at -0.06 and the left calf at 47.5.
    Pose p = neutral();
    p.hips = {0.02f * sway, -0.02f - 0.08f * crouchDepth, 0};
    // The body stands sideways while the face looks ahead, since the yaws add up to nothing: 70 -
    // 25 - 30 - 15 = 0. Whoever replaces one of these rotations has to repeat its yaw or the head
    // turns away.
    p[P] = {0, 70, 0};
    p[S] = {8, -25, -3 * sway};
    p[C] = {4, -30, 0};
    p[H] = {-5, -15, 0};
    p[LT] = {-30 * crouchDepth - 15, 0, -18};
    p[LC] = {55 * crouchDepth + 20, 0, 0};
    p[LFt] = {-18, 0, 0};
    p[RT] = {-20 * crouchDepth - 5, 0, 16};
    p[RC] = {50 * crouchDepth + 15, 0, 0};
    p[RFt] = {-14, 0, 0};
    // Sway has the same sign on both arms, so they tilt like a balancing pole. At sway 1 the left
    // goes from -55 to -63, which is higher, and the right from 60 to 52, which is lower.
    p[LU] = {-10, 0, -55 - 8 * sway};
    p[RU] = {-5, 0, 60 - 8 * sway};
    p[LF] = {-25, 0, 0};
    p[RF] = {-20, 0, 0};
    return p;
}

Pose kneel(float paddle = 0) {
    Pose p = neutral();
    // Weight rests on one knee, with the left foot in front. Paddle runs from -1 to 1 and moves
    // the arms in opposition: 0 puts both at -40, while 1 puts the left at -10 and the right at
    // -70.
    p.hips = {0, -0.42f, 0};
    p[S] = {15, 0, 0};
    p[LT] = {-90, 0, -10};
    p[LC] = {90, 0, 0};
    p[RT] = {-10, 0, 10};
    p[RC] = {110, 0, 0};
    p[RFt] = {40, 0, 0};
    p[LU] = {-40 + 30 * paddle, 0, -35};
    p[RU] = {-40 - 30 * paddle, 0, 35};
    p[LF] = {-45, 0, 0};
    p[RF] = {-45, 0, 0};
    return p;
}

// Leaning into a sideways move to the left (the right version is mirrored).
Pose dodge(float amount = 1) {
    // Starts from the passing pose, so chest, neck, feet and forearms keep their running values.
    // Amount scales the sideways parts only; the 0.04 drop and the leg bends stay the same for a
    // smaller dodge.
    Pose p = runPassing();
    p.hips = {-0.03f * amount, -0.04f, 0};
    p[P] = {0, -8, 14 * amount};
    p[S] = {10, 0, 8 * amount};
    p[H] = {-5, -15 * amount, -6 * amount};
    p[LT] = {-25, 0, -20 * amount};
    p[LC] = {45, 0, 0};
    p[RT] = {12, 0, -12 * amount};
    p[RC] = {60, 0, 0};
    p[LU] = {-20, 0, -50 * amount};
    p[RU] = {-35, 0, 35 * amount};
    return p;
}

// Takes the pose by value and returns the changed copy, so the caller's pose stays as it was
// unless the result is assigned back. It replaces upper arms and forearms completely and touches
// nothing else.
Pose withArms(Pose p, Vector3 lu, Vector3 lf, Vector3 ru, Vector3 rf) {
    p[LU] = lu;
    p[LF] = lf;
    p[RU] = ru;
    p[RF] = rf;
    return p;
}

Pose armsUp(Pose p, float spread = 15) {
    // The arms stop at 172 degrees, just short of straight up, and spread opens them evenly to
    // both sides.
    return withArms(p, {-172, 0, -spread}, {-15, 0, 0}, {-172, 0, spread}, {-15, 0, 0});
}

// ---- the runner's clips ----

using Maker = std::function<std::shared_ptr<AnimationClip>()>;
// A recipe for a clip. The table keeps the maker and not the clip, so names can be listed without
// building, and each call of make yields a new clip object. The actor decides whether the clip
// goes to the library; death only feeds the list of death names.
struct Def {
    std::string name;
    int actor; // 0 runner, 1 guard, 2 dog, 3 board, 4 jetpack
    Maker make;
    bool death = false;
};

// Adds the runner's recipes. The makers are stored in the table and run after this function has
// returned, so helper lambdas such as side or bank are captured by copy; a reference to one would
// dangle. The local add helper is called only in here and can hold d by reference.
void runnerClips(std::vector<Def>& d) {
    auto add = [&](std::string n, Maker m, bool death = false) { d.push_back({std::move(n), 0, std::move(m), death}); };
    // The event sits on the first key, at time 0. A runner clip built from another gait, such as
    // superRun, has no such event.
    add("run", [] { return humanClip("run", WrapMode::Loop, runCycle({}), {{0, "SetAnimationSpeedEvent", ""}}); });
    add("superRun", [] {
        Gait g;
        g.stride = 1.35f, g.knee = 1.2f, g.bounce = 2.2f, g.lean = 1.3f, g.period = 0.55f;
        return humanClip("superRun", WrapMode::Loop, runCycle(g));
    });
    add("intorun", [] {
        // The sequence goes from standing through a crouch to a contact pose with the spine thrown
        // forward to 32. It ends on the mirrored contact, which is the middle key of the run
        // cycle.
        Pose burst = runContact();
        burst[S] = {32, 0, 0};
        return humanClip("intorun", WrapMode::Once,
                         {{0, idlePose()},
                          {0.2f, crouch(0.8f)},
                          {0.42f, burst},
                          {0.6f, mirror(runPassing())},
                          {0.72f, mirror(runContact())}});
    });
    add("idle", [] {
        return humanClip("idle", WrapMode::Loop, {{0, idlePose()}, {1.2f, idlePose(1, 6)}, {2.4f, idlePose()}});
    });
    add("walk", [] {
        auto h = walkHalf(0);
        return humanClip("walk", WrapMode::Loop, cycle(h, 1.0f));
    });
    add("jump", [] { return humanClip("jump", WrapMode::Once, {{0, crouch()}, {0.12f, takeOff()}, {0.35f, hang()}}); });
    add("jump2", [] {
        Pose up = armsUp(takeOff(), 20);
        up[LT] = {-85, 0, -6};
        up[LC] = {95, 0, 0};
        up[RT] = {15, 0, 6};
        up[RC] = {85, 0, 0};
        return humanClip("jump2", WrapMode::Once, {{0, crouch()}, {0.15f, up}, {0.4f, hang(0.5f)}});
    });
    add("jump_salto", [] {
        // One full forward turn. The pelvis pitch climbs 40, 170, 290, 360, in steps below 180
        // degrees so that the direction stays clear, while the height rises to 0.25 and comes down
        // again.
        Pose t0 = tuck(), t1 = tuck(), t2 = tuck(), t3 = tuck();
        t0[P] = {40, 0, 0}, t0.hips = {0, 0.1f, 0};
        t1[P] = {170, 0, 0}, t1.hips = {0, 0.25f, 0};
        t2[P] = {290, 0, 0}, t2.hips = {0, 0.2f, 0};
        t3[P] = {360, 0, 0}, t3.hips = {0, 0.08f, 0};
        Pose out = hang();
        // The opened pose has to keep 360 and not return to 0. The two look the same, but between
        // these keys a 0 would call for a whole turn backwards in the numbers.
        out[P] = {360, 0, 0};
        return humanClip("jump_salto", WrapMode::Once,
                         {{0, crouch()}, {0.12f, t0}, {0.3f, t1}, {0.48f, t2}, {0.6f, t3}, {0.75f, out}});
    });
    add("hangtime", [] {
        return humanClip("hangtime", WrapMode::Loop, {{0, hang()}, {0.4f, hang(1)}, {0.8f, hang()}});
    });
    add("landing", [] {
        // Contact comes early, 0.06 after the hang, with a crouch slightly deeper than normal; the
        // remaining 0.24 goes into rising to the run's contact pose.
        Pose impact = crouch(1.1f);
        impact[LU] = {-35, 0, -28};
        impact[RU] = {-30, 0, 28};
        impact[LF] = {-45, 0, 0};
        impact[RF] = {-45, 0, 0};
        return humanClip("landing", WrapMode::Once, {{0, hang()}, {0.06f, impact}, {0.3f, runContact()}});
    });
    add("roll", [] {
        // The same kind of full turn as the somersault, but with the pelvis lowered by as much as
        // 0.46 so the tucked body turns close to the ground. The pitch goes 25, 130, 250, 360, and
        // the rising pose keeps 360 for the same reason.
        Pose a = tuck(), b = tuck(), c = tuck(), e = tuck();
        a.hips = {0, -0.38f, 0}, a[P] = {25, 0, 0};
        b.hips = {0, -0.46f, 0.05f}, b[P] = {130, 0, 0};
        c.hips = {0, -0.46f, 0.05f}, c[P] = {250, 0, 0};
        e.hips = {0, -0.38f, 0}, e[P] = {360, 0, 0};
        Pose up = runPassing();
        up[P] = {360, 0, 0};
        up.hips = {0, -0.06f, 0};
        return humanClip("roll", WrapMode::Once,
                         {{0, crouch()}, {0.08f, a}, {0.2f, b}, {0.32f, c}, {0.44f, e}, {0.56f, up}});
    });
    add("dodgeLeft", [] {
        return humanClip("dodgeLeft", WrapMode::Once, {{0, runPassing()}, {0.12f, dodge()}, {0.35f, runContact()}});
    });
    add("dodgeRight", [] {
        // Mirroring applies to all three keys, not just the dodge, so the legs swap as well and
        // the clip finishes on the right foot's contact.
        return humanClip("dodgeRight", WrapMode::Once,
                         {{0, mirror(runPassing())}, {0.12f, mirror(dodge())}, {0.35f, mirror(runContact())}});
    });
    add("startWallRun", [] {
        Pose leap = takeOff();
        leap[P] = {0, 0, -22};
        return humanClip("startWallRun", WrapMode::Once, {{0, crouch(0.7f)}, {0.15f, leap}, {0.4f, runContact()}});
    });
    add("wallRun", [] {
        auto keys = runCycle({});
        // Adds to the running pose and does not replace it, so arms and legs keep their swing.
        // Both arms open by 25 degrees; at contact that turns 12 into 37. The last key gets the
        // same change as the first, so the loop still closes.
        for (Key& k : keys) {
            k.pose[P].z -= 12;
            k.pose[LU].z -= 25;
            k.pose[RU].z += 25;
        }
        return humanClip("wallRun", WrapMode::Loop, keys);
    });
    add("endWallRun", [] {
        return humanClip("endWallRun", WrapMode::Once, {{0, runPassing()}, {0.15f, takeOff()}, {0.4f, hang()}});
    });
    add("pickChest", [] {
        auto keys = runCycle({});
        // Overrides the right arm and head on all five keys, which freezes the reach while the
        // legs run on.
        for (Key& k : keys) {
            k.pose[RU] = {-165, 0, 25};
            k.pose[RF] = {-25, 0, 0};
            k.pose[H] = {-12, 10, 0};
        }
        // The extra key drops the reach, so the arm comes down in the final 0.15. That is a
        // quarter of the 0.6 period, which makes the passing pose fall exactly where the next
        // cycle would have it.
        keys.push_back({0.75f, runPassing()});
        return humanClip("pickChest", WrapMode::Once, keys);
    });
    add("stumble", [] {
        Pose trip = runPassing();
        trip[S] = {38, 0, 0};
        trip[H] = {-25, 0, 0};
        trip.hips = {0, -0.06f, 0};
        trip = withArms(trip, {-105, 0, -45}, {-20, 0, 0}, {-60, 0, 55}, {-30, 0, 0});
        Pose flail = crouch(0.7f);
        flail[S] = {45, 0, 0};
        flail = withArms(flail, {-155, 0, -30}, {-10, 0, 0}, {25, 0, 40}, {-40, 0, 0});
        return humanClip(
            "stumble", WrapMode::Once,
            {{0, runContact()}, {0.12f, trip}, {0.26f, flail}, {0.45f, mirror(runContact())}, {0.6f, runContact()}});
    });
    auto side = [](bool right) {
        // Built for a knock from the left and mirrored for the right. The clips below go halfway
        // back with blend: the pelvis roll of -20 meets the running 0 and gives -10 at 0.3.
        Pose bump = runPassing();
        bump[P] = {0, 0, -20};
        bump[S] = {8, 0, -10};
        bump[H] = {0, 0, -15};
        bump = withArms(bump, {-30, 0, -75}, {-20, 0, 0}, {-20, 0, 30}, {-40, 0, 0});
        bump.hips = {0.03f, -0.04f, 0};
        return right ? mirror(bump) : bump;
    };
    add("stumbleLeftSide", [side] {
        return humanClip("stumbleLeftSide", WrapMode::Once,
                         {{0, runContact()},
                          {0.1f, side(false)},
                          {0.3f, blend(side(false), runPassing(), 0.5f)},
                          {0.5f, mirror(runContact())}});
    });
    add("stumbleRightSide", [side] {
        return humanClip("stumbleRightSide", WrapMode::Once,
                         {{0, mirror(runContact())},
                          {0.1f, side(true)},
                          {0.3f, blend(side(true), mirror(runPassing()), 0.5f)},
                          {0.5f, runContact()}});
    });
    auto corner = [](bool right) {
        // Returns two poses, the spin at the corner and the recovery step with the pelvis yawed
        // the other way (-35, then 18). Both are mirrored together for the right side, so the turn
        // and its recovery keep matching.
        Pose spin = runPassing();
        spin[P] = {0, -35, 8};
        spin[S] = {15, -15, 0};
        spin = withArms(spin, {-85, 0, -60}, {-30, 0, 0}, {30, 0, 45}, {-50, 0, 0});
        Pose back = runContact();
        back[P] = {0, 18, 0};
        return std::array<Pose, 2>{right ? mirror(spin) : spin, right ? mirror(back) : back};
    };
    add("stumbleLeftCorner", [corner] {
        auto c = corner(false);
        return humanClip("stumbleLeftCorner", WrapMode::Once,
                         {{0, runContact()}, {0.12f, c[0]}, {0.32f, c[1]}, {0.6f, mirror(runContact())}});
    });
    add("stumbleRightCorner", [corner] {
        auto c = corner(true);
        return humanClip("stumbleRightCorner", WrapMode::Once,
                         {{0, mirror(runContact())}, {0.12f, c[0]}, {0.32f, c[1]}, {0.6f, runContact()}});
    });

    // Deaths: the last pose is held.
    auto hitBack = [](const std::string& name, float headSnap) {
        // Shared fall onto the back for hits to the body and head. headSnap only tips the head
        // further back at impact: 25 turns -20 into -45. Each stage copies the one before, so
        // bones that are not mentioned carry on from the impact.
        Pose impact = neutral();
        impact[S] = {-25, 0, 0};
        impact[H] = {-20 - headSnap, 0, 0};
        impact.hips = {0, 0.02f, -0.05f};
        impact = withArms(impact, {-115, 0, -35}, {-25, 0, 0}, {-110, 0, 35}, {-20, 0, 0});
        impact[LT] = {-20, 0, -4};
        impact[LC] = {30, 0, 0};
        impact[RT] = {10, 0, 4};
        impact[RC] = {35, 0, 0};
        Pose fall = impact;
        fall[P] = {-35, 0, 0};
        fall.hips = {0, -0.28f, -0.12f};
        fall = withArms(fall, {-60, 0, -80}, {-20, 0, 0}, {-60, 0, 80}, {-20, 0, 0});
        fall[LT] = {-55, 0, -8};
        fall[LC] = {45, 0, 0};
        Pose down = lying(true);
        Pose settle = down;
        // A small rebound: the pelvis lifts 0.05 off the lying height and drops again before the
        // hold. Two equal keys at the end keep the body still from 0.8 to 1.2, and the wrap mode
        // keeps it there afterwards.
        settle.hips.y += 0.05f;
        return humanClip(name, WrapMode::ClampForever,
                         {{0, runContact()},
                          {0.08f, impact},
                          {0.3f, fall},
                          {0.55f, down},
                          {0.68f, settle},
                          {0.8f, down},
                          {1.2f, down}});
    };
    add(
        "hitMid", [hitBack] { return hitBack("hitMid", 0); }, true);
    add(
        "hitUpper", [hitBack] { return hitBack("hitUpper", 25); }, true);
    add(
        "death_bounce",
        [] {
            Pose bounce = neutral();
            bounce.hips = {0, 0.12f, -0.1f};
            bounce[S] = {-20, 0, 0};
            bounce = armsUp(bounce, 40);
            Pose fall = bounce;
            fall[P] = {-45, 0, 0};
            fall.hips = {0, -0.25f, -0.3f};
            Pose down = lying(true);
            // Thrown further than a plain hit: the pelvis ends at z -0.6 instead of -0.45. The
            // earlier keys lead there through -0.1 and -0.3, so the body travels one way
            // throughout.
            down.hips.z -= 0.15f;
            Pose settle = down;
            settle.hips.y += 0.08f;
            return humanClip("death_bounce", WrapMode::ClampForever,
                             {{0, runPassing()},
                              {0.15f, bounce},
                              {0.38f, fall},
                              {0.6f, down},
                              {0.72f, settle},
                              {0.86f, down},
                              {1.2f, down}});
        },
        true);
    add(
        "hitLower",
        [] {
            Pose trip = runPassing();
            trip[S] = {30, 0, 0};
            trip = withArms(trip, {-95, 0, -20}, {-10, 0, 0}, {-90, 0, 20}, {-10, 0, 0});
            trip[LT] = {25, 0, -4};
            trip[LC] = {60, 0, 0};
            Pose fall = trip;
            // This fall goes forward, so pitch and z are positive here and lead on to the
            // face-down pose with 86 degrees and 0.42.
            fall[P] = {45, 0, 0};
            fall.hips = {0, -0.3f, 0.2f};
            Pose down = lying(false);
            return humanClip("hitLower", WrapMode::ClampForever,
                             {{0, runContact()}, {0.12f, trip}, {0.32f, fall}, {0.6f, down}, {1.2f, down}});
        },
        true);
    auto moving = [](const std::string& name) {
        // A sideways spin to the ground, used under two names. The yaw grows 20, 90, 160 as the
        // body tips over.
        Pose a = neutral();
        a[P] = {0, 20, -30};
        a.hips = {0.05f, 0.05f, 0};
        a = withArms(a, {-60, 0, -120}, {-20, 0, 0}, {-70, 0, 60}, {-40, 0, 0});
        Pose b = a;
        b[P] = {0, 90, -80};
        b.hips = {0, -0.25f, 0};
        Pose c = b;
        c[P] = {0, 160, -90};
        c.hips = {0, -0.6f, 0};
        Pose down = lying(true);
        // Replaces the pelvis rotation of the lying pose but keeps its -86 pitch, and carries on
        // the 160 degree yaw reached in the key before. With the plain lying pose the body would
        // swing back as it settled.
        down[P] = {-86, 160, -10};
        return humanClip(name, WrapMode::ClampForever,
                         {{0, runContact()}, {0.1f, a}, {0.28f, b}, {0.5f, c}, {0.8f, down}, {1.2f, down}});
    };
    add(
        "hitMoving", [moving] { return moving("hitMoving"); }, true);
    add(
        "death_moving", [moving] { return moving("death_moving"); }, true);
    add(
        "intoWater",
        [] {
            // The pelvis sinks in steps of 0, -0.5, -1.1 and -1.9 while the arms change between
            // both up and a reach with one. It is flagged as a death like the falls above, and its
            // last pose is held in the same way.
            Pose a = armsUp(neutral(), 35);
            a[LT] = {-45, 0, -6};
            a[LC] = {70, 0, 0};
            Pose b = a;
            b = withArms(b, {-130, 0, -60}, {-40, 0, 0}, {-175, 0, 20}, {-10, 0, 0});
            b.hips = {0, -0.5f, 0};
            Pose c = armsUp(a, 25);
            c.hips = {0, -1.1f, 0};
            Pose d = b;
            d.hips = {0, -1.9f, 0};
            return humanClip("intoWater", WrapMode::ClampForever,
                             {{0, runPassing()}, {0.15f, a}, {0.4f, b}, {0.7f, c}, {1.1f, d}, {1.5f, d}});
        },
        true);
    add("caught", [] {
        Pose a = neutral();
        a.hips = {0, 0.14f, -0.02f};
        a[S] = {-6, 0, 0};
        a[H] = {-10, 20, 0};
        a = withArms(a, {-35, 0, -40}, {-60, 0, 0}, {-60, 0, 45}, {-85, 0, 0});
        a[LT] = {-30, 0, -6};
        a[LC] = {45, 0, 0};
        a[RT] = {20, 0, 6};
        a[RC] = {65, 0, 0};
        a[LFt] = {30, 0, 0};
        a[RFt] = {35, 0, 0};
        // The kick comes from swapping sides: the second pose is the first one mirrored, lifted a
        // little more (0.16 instead of 0.14). The loop returns to the first pose at 0.7.
        Pose b = mirror(a);
        b.hips = {0, 0.16f, -0.02f};
        return humanClip("caught", WrapMode::Loop, {{0, a}, {0.35f, b}, {0.7f, a}});
    });

    // The menu stage: idles, rummages and the screens' poses.
    add("idle_lookAround", [] {
        // Key times repeat a pose to hold it: the look to one side lasts from 0.7 to 1.3, the
        // other from 1.9 to 2.5. Starting and ending on the plain idle pose lets the clip follow
        // the idle loop.
        Pose left = idlePose(0.5f, -50), right = idlePose(0.5f, 50);
        right[RU] = {-120, 0, 40};
        right[RF] = {-110, 0, 0};
        return humanClip(
            "idle_lookAround", WrapMode::Once,
            {{0, idlePose()}, {0.7f, left}, {1.3f, left}, {1.9f, right}, {2.5f, right}, {3.0f, idlePose()}});
    });
    add("idle_stretch", [] {
        Pose up = armsUp(idlePose(), 10);
        up[S] = {-10, 0, 0};
        up[H] = {-15, 0, 0};
        up.hips = {0, 0.015f, 0};
        // The raised pose is symmetric, so mirroring the bent one gives the same stretch with the
        // spine at -18 instead of 18.
        Pose side = up;
        side[S] = {-5, 0, 18};
        return humanClip(
            "idle_stretch", WrapMode::Once,
            {{0, idlePose()}, {0.6f, up}, {1.2f, side}, {1.7f, mirror(side)}, {2.2f, up}, {2.8f, idlePose()}});
    });
    add("idle_wave", [] {
        Pose a = idlePose(0.3f, 10);
        a[RU] = {-10, 0, 150};
        a[RF] = {0, 0, 25};
        // Only the forearm's roll differs, 25 against -25, so the upper arm stays raised while the
        // hand waves.
        Pose b = a;
        b[RF] = {0, 0, -25};
        return humanClip(
            "idle_wave", WrapMode::Once,
            {{0, idlePose()}, {0.4f, a}, {0.65f, b}, {0.9f, a}, {1.15f, b}, {1.4f, a}, {1.9f, idlePose()}});
    });
    add("idle_checkShoes", [] {
        Pose bend = idlePose();
        bend[S] = {40, 0, 0};
        bend[C] = {20, 0, 0};
        bend[N] = {20, 0, 0};
        bend.hips = {0, -0.08f, -0.04f};
        bend = withArms(bend, {-55, 0, -10}, {-20, 0, 0}, {-50, 0, 10}, {-25, 0, 0});
        bend[LT] = {-22, -6, -5};
        bend[LC] = {35, 0, 0};
        bend[RT] = {-15, 6, 5};
        bend[RC] = {30, 0, 0};
        Pose brush = bend;
        brush[RF] = {-5, 0, 0};
        return humanClip(
            "idle_checkShoes", WrapMode::Once,
            {{0, idlePose()}, {0.6f, bend}, {1.0f, brush}, {1.4f, bend}, {1.8f, brush}, {2.5f, idlePose()}});
    });
    add("idle_dance", [] {
        Pose a = idlePose();
        a.hips = {0, -0.05f, 0};
        a[P] = {0, 15, 0};
        a[LT] = {-20, 0, -8};
        a[LC] = {35, 0, 0};
        a[RT] = {-10, 0, 8};
        a[RC] = {25, 0, 0};
        a = withArms(a, {-160, 0, -30}, {-30, 0, 0}, {-40, 0, 30}, {-90, 0, 0});
        // Mirroring gives the step to the other side, and the new height of 0.02 against -0.05
        // makes the body bob on each change.
        Pose b = mirror(a);
        b.hips = {0, 0.02f, 0};
        return humanClip("idle_dance", WrapMode::Loop, {{0, a}, {0.5f, b}, {1.0f, a}});
    });
    add("highscore", [] {
        Pose a = armsUp(idlePose(), 30);
        a[H] = {-15, 0, 0};
        Pose b = armsUp(crouch(0.4f), 25);
        b[LF] = {-90, 0, 0};
        b[RF] = {-90, 0, 0};
        a.hips = {0, 0.1f, 0};
        return humanClip("highscore", WrapMode::Loop, {{0, b}, {0.3f, a}, {0.6f, b}});
    });
    add("unlock", [] {
        Pose a = idlePose();
        // The arms stay as they are in both poses; only pelvis, chest and head turn. Pelvis and
        // chest yaw cancel (-10 + 10), which leaves the head's 12 degrees to look from side to
        // side.
        a = withArms(a, {15, 0, -42}, {-100, 0, 0}, {15, 0, 42}, {-100, 0, 0});
        a[P] = {0, -10, 0};
        a[C] = {-4, 10, 0};
        a[H] = {-8, 12, 0};
        Pose b = a;
        b[P] = {0, 10, 0};
        b[C] = {-4, -10, 0};
        b[H] = {-8, -12, 0};
        return humanClip("unlock", WrapMode::Loop, {{0, a}, {1.0f, b}, {2.0f, a}});
    });
    add("idle_try", [] {
        Pose a = idlePose();
        a.hips = {0, 0.02f, 0};
        a[LFt] = {30, 0, 0};
        a[RFt] = {30, 0, 0};
        a = withArms(a, {-25, 0, -20}, {-80, 0, 0}, {-25, 0, 20}, {-80, 0, 0});
        Pose b = crouch(0.25f);
        b = withArms(b, {10, 0, -15}, {-60, 0, 0}, {10, 0, 15}, {-60, 0, 0});
        return humanClip("idle_try", WrapMode::Loop, {{0, b}, {0.3f, a}, {0.6f, b}});
    });
    add("alert", [] {
        Pose point = idlePose(0.2f, 0);
        point[RU] = {-92, 0, 5};
        point[RF] = {-5, 0, 0};
        point[S] = {6, 0, 0};
        point[H] = {5, 0, 0};
        Pose nod = point;
        nod[H] = {-12, 0, 0};
        return humanClip("alert", WrapMode::Once,
                         {{0, idlePose()}, {0.3f, point}, {0.6f, nod}, {0.9f, point}, {1.5f, idlePose()}});
    });

    // Power-up modes.
    add("jetpack_fly", [] {
        // The body leans 28 degrees and neck and head lift by 35, which keeps the face ahead. The
        // second pose changes the legs and raises the pelvis by 0.03 for a slow hover.
        Pose a = neutral();
        a[S] = {28, 0, 0};
        a[N] = {-25, 0, 0};
        a[H] = {-10, 0, 0};
        a[LT] = {18, 0, -3};
        a[LC] = {32, 0, 0};
        a[RT] = {12, 0, 3};
        a[RC] = {40, 0, 0};
        a[LFt] = {30, 0, 0};
        a[RFt] = {30, 0, 0};
        a = withArms(a, {-25, 0, -18}, {-110, 0, 0}, {-25, 0, 18}, {-110, 0, 0});
        Pose b = a;
        b.hips = {0, 0.03f, 0};
        b[LT] = {10, 0, -3};
        b[LC] = {45, 0, 0};
        b[RT] = {20, 0, 3};
        b[RC] = {28, 0, 0};
        return humanClip("jetpack_fly", WrapMode::Loop, {{0, a}, {0.5f, b}, {1.0f, a}});
    });
    auto bank = [](float side) {
        // Side is 1 for left, -1 for right and 0 for level, with the same sign for a left lean as
        // in dodge. Both clips start and end on bank(0).
        Pose a = neutral();
        a[S] = {28, 0, 0};
        a[N] = {-25, 0, 0};
        a[P] = {0, 0, 25 * side};
        a[LT] = {15, 0, -3};
        a[LC] = {35, 0, 0};
        a[RT] = {15, 0, 3};
        a[RC] = {35, 0, 0};
        return withArms(a, {-25, 0, -18}, {-110, 0, 0}, {-25, 0, 18}, {-110, 0, 0});
    };
    add("jetpack_dodgeLeft", [bank] {
        return humanClip("jetpack_dodgeLeft", WrapMode::Once, {{0, bank(0)}, {0.15f, bank(1)}, {0.4f, bank(0)}});
    });
    add("jetpack_dodgeRight", [bank] {
        return humanClip("jetpack_dodgeRight", WrapMode::Once, {{0, bank(0)}, {0.15f, bank(-1)}, {0.4f, bank(0)}});
    });
    auto pogo = [](float squash, float lean) {
        // Squash is how far the legs are pressed together: 1 lowers the pelvis by 0.1 with knees
        // at 55, 0.3 gives 0.03 and 16.5. The lean is 1 for left and -1 for right. The arms do not
        // follow either value, as they hold on in front.
        Pose a = neutral();
        a.hips = {0, -0.1f * squash, 0};
        a[P] = {0, 0, 12 * lean};
        a[S] = {10, 0, 0};
        a[LT] = {-30 * squash, 0, 3};
        a[LC] = {55 * squash, 0, 0};
        a[RT] = {-30 * squash, 0, -3};
        a[RC] = {55 * squash, 0, 0};
        a[LFt] = {-20 * squash, 0, 0};
        a[RFt] = {-20 * squash, 0, 0};
        return withArms(a, {-55, 0, -12}, {-45, 0, 0}, {-55, 0, 12}, {-45, 0, 0});
    };
    add("pogo_run", [pogo] {
        return humanClip("pogo_run", WrapMode::Loop, {{0, pogo(1, 0)}, {0.25f, pogo(0.3f, 0)}, {0.5f, pogo(1, 0)}});
    });
    add("pogo_hangtime", [pogo] {
        Pose a = pogo(0.2f, 0);
        Pose b = a;
        // One full turn per loop in two halves. The end at 360 degrees looks the same as the start
        // at 0, so the wrap does not show.
        b[P] = {0, 180, 0};
        Pose c = a;
        c[P] = {0, 360, 0};
        return humanClip("pogo_hangtime", WrapMode::Loop, {{0, a}, {0.5f, b}, {1.0f, c}});
    });
    add("pogo_dodgeLeft", [pogo] {
        return humanClip("pogo_dodgeLeft", WrapMode::Once,
                         {{0, pogo(0.5f, 0)}, {0.15f, pogo(0.5f, 1)}, {0.4f, pogo(0.5f, 0)}});
    });
    add("pogo_dodgeRight", [pogo] {
        return humanClip("pogo_dodgeRight", WrapMode::Once,
                         {{0, pogo(0.5f, 0)}, {0.15f, pogo(0.5f, -1)}, {0.4f, pogo(0.5f, 0)}});
    });
    add("surf", [] {
        return humanClip("surf", WrapMode::Loop,
                         {{0, stance(-1, 0.7f)}, {0.8f, stance(1, 0.5f)}, {1.6f, stance(-1, 0.7f)}});
    });

    // Riding a board: a side stance on the deck.
    add("h_run", [] {
        return humanClip("h_run", WrapMode::Loop,
                         {{0, stance(-0.5f)}, {0.6f, stance(0.5f, 0.6f)}, {1.2f, stance(-0.5f)}});
    });
    add("h_getOn", [] {
        return humanClip("h_getOn", WrapMode::Once, {{0, runPassing()}, {0.12f, takeOff()}, {0.35f, stance()}});
    });
    add("h_jump", [] {
        // Rider and board play separate clips under the same name. These keys at 0, 0.1, 0.25 and
        // 0.45 match the deck's, so retime both together.
        Pose pop = stance(0, 1.2f);
        Pose up = stance(0, 0.2f);
        up.hips.y += 0.08f;
        return humanClip("h_jump", WrapMode::Once, {{0, stance()}, {0.1f, pop}, {0.25f, up}, {0.45f, stance(0, 0.8f)}});
    });
    add("h_hangtime", [] {
        // Deep crouch with the spine bent to 35 and the right arm reaching down towards the deck.
        // The spine's -25 yaw is repeated because the assignment replaces it; only the left arm
        // moves between the two poses.
        Pose grab = stance(0, 1.3f);
        grab[S] = {35, -25, 0};
        grab[RU] = {-30, 0, 20};
        grab[RF] = {-15, 0, 0};
        Pose grab2 = grab;
        grab2[LU] = {-120, 0, -60};
        return humanClip("h_hangtime", WrapMode::Loop, {{0, grab}, {0.4f, grab2}, {0.8f, grab}});
    });
    add("h_land", [] {
        return humanClip("h_land", WrapMode::Once, {{0, stance(0, 0.6f)}, {0.08f, stance(0, 1.5f)}, {0.3f, stance()}});
    });
    add("h_roll", [] {
        Pose low = stance(0, 1.8f);
        low[S] = {45, -20, 0};
        // Depth 1.8 already puts the pelvis at -0.164, and the extra 0.12 takes it to -0.284. The
        // low pose is held from 0.1 to 0.42.
        low.hips.y -= 0.12f;
        return humanClip("h_roll", WrapMode::Once, {{0, stance()}, {0.1f, low}, {0.42f, low}, {0.55f, stance()}});
    });
    add("h_dodgeLeft", [] {
        Pose carve = stance(0, 0.9f);
        carve[P] = {0, 70, 18};
        return humanClip("h_dodgeLeft", WrapMode::Once, {{0, stance()}, {0.12f, carve}, {0.35f, stance()}});
    });
    add("h_dodgeRight", [] {
        // Written out and not mirrored: mirror() would turn the 70 degree yaw into -70 and make
        // the rider face the other way. Only the roll changes sign between left and right.
        Pose carve = stance(0, 0.9f);
        carve[P] = {0, 70, -18};
        return humanClip("h_dodgeRight", WrapMode::Once, {{0, stance()}, {0.12f, carve}, {0.35f, stance()}});
    });
    add("h_grind", [] {
        Pose a = stance(0, 0.8f);
        a = withArms(a, {-10, 0, -85}, {-10, 0, 0}, {-10, 0, 85}, {-10, 0, 0});
        Pose b = a;
        b[S] = {8, -25, 6};
        return humanClip("h_grind", WrapMode::Loop, {{0, a}, {0.4f, b}, {0.8f, a}});
    });
    add("h_grind_land", [] {
        Pose a = stance(0, 1.4f);
        a = withArms(a, {-10, 0, -85}, {-10, 0, 0}, {-10, 0, 85}, {-10, 0, 0});
        return humanClip("h_grind_land", WrapMode::Once, {{0, stance(0, 0.6f)}, {0.08f, a}, {0.3f, stance(0, 0.8f)}});
    });

    // Riding the raft: kneeling and paddling.
    add("raft_run", [] {
        return humanClip("raft_run", WrapMode::Loop, {{0, kneel(-1)}, {0.8f, kneel(1)}, {1.6f, kneel(-1)}});
    });
    add("raft_getOn", [] {
        return humanClip("raft_getOn", WrapMode::Once, {{0, runPassing()}, {0.15f, takeOff()}, {0.4f, kneel()}});
    });
    add("raft_jump", [] {
        // The pelvis lift is added to the kneeling offset of -0.42, so the body rises to -0.22
        // with the legs still folded.
        Pose up = kneel();
        up.hips.y += 0.2f;
        return humanClip("raft_jump", WrapMode::Once, {{0, kneel()}, {0.15f, up}, {0.45f, kneel()}});
    });
    add("raft_hangtime", [] {
        Pose a = kneel();
        a = armsUp(a, 40);
        return humanClip("raft_hangtime", WrapMode::Loop, {{0, a}, {0.4f, kneel()}, {0.8f, a}});
    });
    add("raft_land", [] {
        Pose low = kneel();
        low.hips.y -= 0.06f;
        return humanClip("raft_land", WrapMode::Once, {{0, kneel()}, {0.08f, low}, {0.3f, kneel()}});
    });
    add("raft_dodgeLeft", [] {
        Pose a = kneel();
        a[P] = {0, 0, 15};
        return humanClip("raft_dodgeLeft", WrapMode::Once, {{0, kneel()}, {0.12f, a}, {0.35f, kneel()}});
    });
    add("raft_dodgeRight", [] {
        Pose a = kneel();
        // As with the board, only the roll is reversed; mirroring would make the rider change
        // knees.
        a[P] = {0, 0, -15};
        return humanClip("raft_dodgeRight", WrapMode::Once, {{0, kneel()}, {0.12f, a}, {0.35f, kneel()}});
    });
}

// ---- the guard ----

void guardClips(std::vector<Def>& d) {
    // Same table and helper as for the runner, with actor 1 and no death flag, so the held catch
    // and death scenes below stay out of the runner's death names.
    auto add = [&](std::string n, Maker m) { d.push_back({std::move(n), 1, std::move(m)}); };
    // Shorter steps, lower knees and more forward lean over a longer period. The front thigh
    // reaches 0.85 * -48 = -40.8 degrees.
    Gait heavy;
    heavy.stride = 0.85f, heavy.knee = 0.75f, heavy.lean = 1.5f, heavy.arms = 1.2f, heavy.bounce = 1.2f;
    heavy.period = 0.7f;
    add("Guard_run", [heavy] { return humanClip("Guard_run", WrapMode::Loop, runCycle(heavy)); });
    add("Guard_walk", [] { return humanClip("Guard_walk", WrapMode::Loop, cycle(walkHalf(1), 1.15f)); });
    auto belt = [](float look) {
        // Idle pose with bent elbows and the hands drawn in; look is the head's yaw in degrees.
        // The idle clip repeats -25 to hold that glance from 0.9 to 1.6.
        Pose p = idlePose(0.5f, look);
        p = withArms(p, {12, 0, -30}, {-75, 0, 0}, {12, 0, 30}, {-75, 0, 0});
        return p;
    };
    add("Guard_idle", [belt] {
        return humanClip("Guard_idle", WrapMode::Loop,
                         {{0, belt(0)}, {0.9f, belt(-25)}, {1.6f, belt(-25)}, {2.3f, belt(20)}, {3.0f, belt(0)}});
    });
    add("Guard_intro", [belt] {
        Pose whistle = belt(0);
        whistle[RU] = {-95, 0, 25};
        whistle[RF] = {-125, 0, 0};
        whistle[H] = {-5, 0, 0};
        Pose point = belt(0);
        point[RU] = {-95, 0, 8};
        point[RF] = {-5, 0, 0};
        point[S] = {10, 0, 0};
        point[LU] = {-40, 0, -40};
        point[LF] = {-90, 0, 0};
        return humanClip("Guard_intro", WrapMode::Once,
                         {{0, belt(0)}, {0.3f, whistle}, {0.8f, whistle}, {1.1f, point}, {1.6f, point}});
    });
    add("Guard_catchup", [heavy] {
        // A copy of the heavy gait with longer steps, more lean and a 0.6 period; knee, arms and
        // bounce carry over.
        Gait sprint = heavy;
        sprint.stride = 1.05f, sprint.lean = 2, sprint.period = 0.6f;
        auto keys = runCycle(sprint);
        // In the first cycle the right arm stays raised and the forearm shakes, -75 on even keys
        // and -40 on odd ones.
        for (size_t i = 0; i < keys.size(); ++i) {
            keys[i].pose[RU] = {-160, 0, 25};
            keys[i].pose[RF] = {i % 2 ? -40.0f : -75.0f, 0, 0};
        }
        // The second cycle is moved back by a period. It fixes only the upper arm, so the forearm
        // follows the run's own values here.
        auto more = runCycle(sprint);
        for (Key& k : more) {
            k.t += sprint.period;
            k.pose[RU] = {-150, 0, 25};
        }
        // The first key of the second cycle is left out because it would fall at 0.6, on the last
        // key of the first. That leaves 5 + 4 = 9 keys ending at 1.2, without two keys at the same
        // time.
        keys.insert(keys.end(), more.begin() + 1, more.end());
        return humanClip("Guard_catchup", WrapMode::Once, keys);
    });
    add("Guard_jump", [heavy] {
        return humanClip("Guard_jump", WrapMode::Once,
                         {{0, runHalf(heavy)[0]},
                          {0.1f, crouch(0.8f)},
                          {0.22f, takeOff()},
                          {0.45f, hang()},
                          {0.6f, crouch(0.7f)},
                          {0.75f, runHalf(heavy)[1]}});
    });
    add("Guard_dodgeLeft", [heavy] {
        return humanClip("Guard_dodgeLeft", WrapMode::Once,
                         {{0, runHalf(heavy)[1]}, {0.14f, dodge(0.8f)}, {0.4f, runHalf(heavy)[0]}});
    });
    add("Guard_dodgeRight", [heavy] {
        return humanClip(
            "Guard_dodgeRight", WrapMode::Once,
            {{0, mirror(runHalf(heavy)[1])}, {0.14f, mirror(dodge(0.8f))}, {0.4f, mirror(runHalf(heavy)[0])}});
    });
    add("Guard_roll", [heavy] {
        // A duck and not a somersault: the pelvis does not turn. The spine folds to 55 and the
        // pelvis goes down to -0.269, held from 0.12 to 0.45.
        Pose duck = crouch(1.3f);
        duck[S] = {55, 0, 0};
        duck.hips.y -= 0.1f;
        return humanClip("Guard_roll", WrapMode::Once,
                         {{0, runHalf(heavy)[0]}, {0.12f, duck}, {0.45f, duck}, {0.6f, runHalf(heavy)[1]}});
    });
    add("Guard_catch", [belt] {
        Pose reach = neutral();
        reach[S] = {20, 0, 0};
        reach = withArms(reach, {-60, 0, -30}, {-30, 0, 0}, {-105, 0, 10}, {-15, 0, 0});
        reach[LT] = {-30, 0, -5};
        reach[LC] = {30, 0, 0};
        // The right arm stays up with the catch while the left forearm and the head change between
        // hold and shake every 0.3. The clip starts from the default gait's contact pose and stays
        // on hold at the end.
        Pose hold = reach;
        hold[S] = {-5, 0, 0};
        hold[RU] = {-135, 0, 15};
        hold[RF] = {-60, 0, 0};
        hold[LU] = {-90, 0, -35};
        hold[LF] = {-120, 0, 0};
        hold[H] = {5, 15, 0};
        Pose shake = hold;
        shake[LF] = {-80, 0, 0};
        shake[H] = {5, -15, 0};
        return humanClip("Guard_catch", WrapMode::ClampForever,
                         {{0, runHalf(Gait{})[0]},
                          {0.2f, reach},
                          {0.5f, hold},
                          {0.8f, shake},
                          {1.1f, hold},
                          {1.4f, shake},
                          {1.7f, hold}});
    });
    add("FallIntoWater", [belt] {
        Pose lean = neutral();
        lean[S] = {30, 0, 0};
        // The arms windmill by trading places, one at -180 while the other hangs at 0, for four
        // keys 0.2 apart. The pelvis stays near its rest height throughout; only the final pose
        // leans back and is held from 1.1.
        Pose a = withArms(lean, {-180, 0, -30}, {-10, 0, 0}, {0, 0, 30}, {-10, 0, 0});
        Pose b = withArms(lean, {0, 0, -30}, {-10, 0, 0}, {-180, 0, 30}, {-10, 0, 0});
        Pose back = belt(0);
        back[S] = {-15, 0, 0};
        back = withArms(back, {-40, 0, -50}, {-120, 0, 0}, {12, 0, 30}, {-75, 0, 0});
        return humanClip(
            "FallIntoWater", WrapMode::ClampForever,
            {{0, runHalf(Gait{})[0]}, {0.2f, a}, {0.4f, b}, {0.6f, a}, {0.8f, b}, {1.1f, back}, {1.6f, back}});
    });
    add("Guard_death_moving", [] {
        Pose shock = idlePose(0, 0);
        shock = withArms(shock, {-150, 0, -60}, {-120, 0, 0}, {-150, 0, 60}, {-120, 0, 0});
        shock.hips = {0, 0, -0.08f};
        // Both looks are copies of the shock pose, so only the head's yaw of 30 degrees to either
        // side moves until the clip returns to the shock and holds it.
        Pose left = shock, right = shock;
        left[H] = {0, -30, 0};
        right[H] = {0, 30, 0};
        return humanClip(
            "Guard_death_moving", WrapMode::ClampForever,
            {{0, idlePose()}, {0.25f, shock}, {0.55f, left}, {0.85f, right}, {1.15f, left}, {1.5f, shock}});
    });
}

// ---- the dog ----

using DB = DogRigBuilder;

struct DogPose {
    // The dog's counterpart to Pose, needed because its rig has other bones and another count.
    // Bones start at zero, and there is no neutral pose, so an unset bone keeps the rig's
    // unrotated state.
    std::array<Vector3, DB::BoneCount> r{};
    Vector3 hips;
    Vector3& operator[](int b) { return r[b]; }
    const Vector3& operator[](int b) const { return r[b]; }
};

std::shared_ptr<AnimationClip> dogClip(const std::string& name, WrapMode wrap,
                                       const std::vector<std::pair<float, DogPose>>& keys) {
    // Works as humanClip does, with a track for each bone, keys in the order given and an absolute
    // hips position. The offset uses the human rig's scale, so dog and people share one unit.
    auto clip = std::make_shared<AnimationClip>(name);
    clip->wrapMode = wrap;
    for (int b = 0; b < DB::BoneCount; ++b) {
        std::vector<Vector3Key> ks;
        for (auto& [t, p] : keys)
            ks.push_back({t, p[b]});
        clip->SetEulerKeys(DB::Path(b), ks);
    }
    std::vector<Vector3Key> hips;
    for (auto& [t, p] : keys)
        hips.push_back({t, DB::RestPosition(DB::Hips) + p.hips * R::Scale});
    clip->SetPositionKeys(DB::Path(DB::Hips), hips);
    return clip;
}

DogPose gallop(float phase) {
    // phase 0: legs gathered under the body; 1: stretched out.
    DogPose p;
    // Maps phase 0 and 1 to -1 and 1, so most angles are one number that changes sign between
    // gathered and stretched. The hips lift depends on the distance from the middle: 0.03 at phase
    // 0.5 and 0 at both ends.
    const float s = phase * 2 - 1;
    p.hips = {0, 0.03f * (1 - std::fabs(s)), 0};
    p[DB::Hips] = {-6 * s, 0, 0};
    p[DB::Chest] = {8 * s, 0, 0};
    p[DB::Neck] = {-10 * s, 0, 0};
    p[DB::Tail] = {-30 - 10 * s, 0, 0};
    p[DB::FLLeg] = {-45 * s, 0, 0};
    // The 8 degree shift keeps the right legs out of step with the left. Gathered, the front legs
    // are at 45 and 48; stretched, at -45 and -32. The hind legs do the same with opposite signs.
    p[DB::FRLeg] = {-40 * s + 8, 0, 0};
    p[DB::FLPaw] = {s > 0 ? 10.0f : 40.0f, 0, 0};
    p[DB::FRPaw] = {s > 0 ? 15.0f : 45.0f, 0, 0};
    p[DB::BLLeg] = {45 * s, 0, 0};
    p[DB::BRLeg] = {40 * s - 8, 0, 0};
    p[DB::BLPaw] = {s > 0 ? -20.0f : -50.0f, 0, 0};
    p[DB::BRPaw] = {s > 0 ? -25.0f : -55.0f, 0, 0};
    return p;
}

DogPose sit(float wag) {
    DogPose p;
    // The hips drop and tip back while the hind legs fold under. Wag goes from -1 to 1 and moves
    // only the tail's yaw (35 degrees) and a slight tilt of the head.
    p.hips = {0, -0.14f, -0.04f};
    p[DB::Hips] = {-35, 0, 0};
    p[DB::Chest] = {5, 0, 0};
    p[DB::Neck] = {-5, 0, 0};
    p[DB::Head] = {10, 0, 8 * wag};
    p[DB::Tail] = {30, 35 * wag, 0};
    p[DB::FLLeg] = {30, 0, 0};
    p[DB::FRLeg] = {30, 0, 0};
    p[DB::FLPaw] = {5, 0, 0};
    p[DB::FRPaw] = {5, 0, 0};
    p[DB::BLLeg] = {-60, 0, 0};
    p[DB::BRLeg] = {-60, 0, 0};
    p[DB::BLPaw] = {110, 0, 0};
    p[DB::BRPaw] = {110, 0, 0};
    return p;
}

DogPose trot(float s) {
    DogPose p;
    // Diagonal legs move as a pair: front left with back right, front right with back left. A paw
    // folds by 40 when s has the sign that swings its leg back or, for the hind pair, forward.
    // With s at 0 no paw folds much, which serves as a standing pose.
    p[DB::Tail] = {-50, 15 * s, 0};
    p[DB::FLLeg] = {-25 * s, 0, 0};
    p[DB::BRLeg] = {-25 * s, 0, 0};
    p[DB::FRLeg] = {25 * s, 0, 0};
    p[DB::BLLeg] = {25 * s, 0, 0};
    p[DB::FLPaw] = {s < 0 ? 40.0f : 5.0f, 0, 0};
    p[DB::FRPaw] = {s > 0 ? 40.0f : 5.0f, 0, 0};
    p[DB::BLPaw] = {s > 0 ? -40.0f : -5.0f, 0, 0};
    p[DB::BRPaw] = {s < 0 ? -40.0f : -5.0f, 0, 0};
    return p;
}

void dogClips(std::vector<Def>& d) {
    // Names repeat the guard's so the same name can be played on both. Not all of them have a dog
    // version; Guard_roll, for example, has none here.
    auto add = [&](std::string n, Maker m) { d.push_back({std::move(n), 2, std::move(m)}); };
    auto run = [](const std::string& name, float period) {
        // Half the period goes into stretching and half into gathering, so the loop closes on the
        // pose it began with.
        return dogClip(name, WrapMode::Loop, {{0, gallop(0)}, {period * 0.5f, gallop(1)}, {period, gallop(0)}});
    };
    add("Guard_run", [run] { return run("Guard_run", 0.42f); });
    add("Guard_catchup", [run] { return run("Guard_catchup", 0.36f); });
    add("Guard_walk", [] {
        return dogClip("Guard_walk", WrapMode::Loop, {{0, trot(-1)}, {0.35f, trot(1)}, {0.7f, trot(-1)}});
    });
    add("Guard_idle", [] {
        return dogClip("Guard_idle", WrapMode::Loop, {{0, sit(-1)}, {0.3f, sit(1)}, {0.6f, sit(-1)}});
    });
    add("Guard_intro", [] {
        DogPose bark = sit(0);
        bark[DB::Head] = {-25, 0, 0};
        bark[DB::Neck] = {-20, 0, 0};
        DogPose up = trot(0);
        up.hips = {0, 0.04f, 0};
        up[DB::Head] = {-30, 0, 0};
        return dogClip("Guard_intro", WrapMode::Once,
                       {{0, sit(0)}, {0.25f, bark}, {0.45f, sit(0)}, {0.7f, bark}, {1.0f, up}, {1.3f, trot(0)}});
    });
    add("Guard_jump", [] {
        // The stretched gallop pose is reused in the air with its hips raised to 0.2.
        DogPose up = gallop(1);
        up.hips = {0, 0.2f, 0};
        return dogClip("Guard_jump", WrapMode::Once, {{0, gallop(0)}, {0.2f, up}, {0.45f, gallop(0)}});
    });
}

// ---- the boards' own clips and the jetpack ----

std::shared_ptr<AnimationClip> partClip(const std::string& name, WrapMode wrap, const std::string& path,
                                        const std::vector<Vector3Key>& rot, const std::vector<Vector3Key>& pos,
                                        const std::vector<Event>& events = {}) {
    // For objects with a single moving part, so one path gets all the keys. Positions are taken as
    // they are, already scaled and with no rest position added, unlike in humanClip.
    auto clip = std::make_shared<AnimationClip>(name);
    clip->wrapMode = wrap;
    clip->SetEulerKeys(path, rot);
    // With no position keys the track is left out, so the clip drives rotation alone.
    if (!pos.empty()) clip->SetPositionKeys(path, pos);
    for (const Event& e : events)
        clip->AddEvent(e.t, e.function, e.parameter);
    return clip;
}

void boardClips(std::vector<Def>& d) {
    // Actor 3 keeps these out of the shared library, where their names already belong to the
    // rider's clips. Each clip lasts as long as the rider's of the same name, such as 1.2 for
    // h_run and 0.35 for h_getOn, and a new length belongs in both places.
    auto add = [&](std::string n, Maker m) { d.push_back({std::move(n), 3, std::move(m)}); };
    const float u = R::Scale;
    // Position keys are written in model metres and scaled here; rotation keys from the next
    // helper are degrees and must not be scaled. Both helpers are copied into the makers by [=],
    // because those run later.
    auto v = [u](float t, float x, float y, float z) { return Vector3Key{t, Vector3(x, y, z) * u}; };
    auto r = [](float t, float x, float y, float z) { return Vector3Key{t, Vector3(x, y, z)}; };
    add("h_run", [=] {
        return partClip("h_run", WrapMode::Loop, "Deck", {r(0, 0, 0, -2), r(0.6f, 0, 0, 2), r(1.2f, 0, 0, -2)},
                        {v(0, 0, 0, 0), v(0.6f, 0, 0.02f, 0), v(1.2f, 0, 0, 0)});
    });
    add("h_getOn", [=] {
        // The deck drops from 0.1 above its place, dips to -0.03 and settles. The event on the
        // last key names Play with h_run, the riding loop.
        return partClip("h_getOn", WrapMode::Once, "Deck", {r(0, 0, 0, 0), r(0.35f, 0, 0, 0)},
                        {v(0, 0, 0.1f, 0), v(0.2f, 0, -0.03f, 0), v(0.35f, 0, 0, 0)}, {{0.35f, "Play", "h_run"}});
    });
    add("h_jump", [=] {
        // The deck turns once about its long axis, with 180 degrees at the top of its 0.1 lift and
        // 360 when it is back down, so it ends as it started.
        return partClip("h_jump", WrapMode::Once, "Deck",
                        {r(0, 0, 0, 0), r(0.1f, -12, 0, 0), r(0.25f, 0, 0, 180), r(0.45f, 0, 0, 360)},
                        {v(0, 0, 0, 0), v(0.25f, 0, 0.1f, 0), v(0.45f, 0, 0, 0)});
    });
    add("h_hangtime", [=] {
        return partClip("h_hangtime", WrapMode::Loop, "Deck", {r(0, 5, 0, 0), r(0.4f, -5, 0, 0), r(0.8f, 5, 0, 0)}, {});
    });
    add("h_land", [=] {
        return partClip("h_land", WrapMode::Once, "Deck", {r(0, 0, 0, 0), r(0.3f, 0, 0, 0)},
                        {v(0, 0, 0, 0), v(0.08f, 0, -0.04f, 0), v(0.3f, 0, 0, 0)});
    });
    add("h_roll", [=] {
        return partClip("h_roll", WrapMode::Once, "Deck", {r(0, 0, 0, 0), r(0.55f, 0, 0, 0)},
                        {v(0, 0, 0, 0), v(0.1f, 0, -0.02f, 0), v(0.55f, 0, 0, 0)});
    });
    add("h_dodgeLeft", [=] {
        return partClip("h_dodgeLeft", WrapMode::Once, "Deck", {r(0, 0, 0, 0), r(0.12f, 0, -10, 20), r(0.35f, 0, 0, 0)},
                        {});
    });
    add("h_dodgeRight", [=] {
        return partClip("h_dodgeRight", WrapMode::Once, "Deck",
                        {r(0, 0, 0, 0), r(0.12f, 0, 10, -20), r(0.35f, 0, 0, 0)}, {});
    });
    add("h_grind", [=] {
        return partClip("h_grind", WrapMode::Loop, "Deck", {r(0, 0, 80, 0), r(0.4f, 0, 75, 0), r(0.8f, 0, 80, 0)}, {});
    });
    add("h_grind_land", [=] {
        // Ends at a yaw of 80, the angle at which h_grind starts and about which it rocks.
        return partClip("h_grind_land", WrapMode::Once, "Deck", {r(0, 0, 0, 0), r(0.1f, 0, 60, 0), r(0.3f, 0, 80, 0)},
                        {});
    });
    // Added without the helper because its actor is 4: the name is not shared with another table
    // entry, so this clip does go to the library.
    d.push_back({"Flypack_fly", 4, [] {
                     return partClip("Flypack_fly", WrapMode::Loop, "Tanks",
                                     {{0, {0, 0, 0}}, {0.1f, {3, 0, 1}}, {0.2f, {-2, 0, -1}}, {0.3f, {0, 0, 0}}}, {});
                 }});
}

const std::vector<Def>& defs() {
    // Built on the first call and then shared. Being local to the function, the table exists even
    // when asked for during start-up, before other file-level objects are ready. Entries keep this
    // order, and so do the name lists.
    static const std::vector<Def> all = [] {
        std::vector<Def> d;
        runnerClips(d);
        guardClips(d);
        dogClips(d);
        boardClips(d);
        return d;
    }();
    return all;
}

// Reads the table only and builds no clip. An actor without entries gives an empty list.
std::vector<std::string> namesOf(int actor, bool deathsOnly = false) {
    std::vector<std::string> out;
    for (const Def& d : defs())
        if (d.actor == actor && (!deathsOnly || d.death)) out.push_back(d.name);
    return out;
}

// Initialising this constant runs the registration during static start-up; the comma expression
// throws the call away and stores true. The clip library therefore has to be usable that early.
const bool registeredAtStartUp = (CharacterClips::EnsureRegistered(), true);

// The dog's and the boards' clips share the guard's and the rider's names, so they stay out of the library and
// go straight to their own animation components.
bool inLibrary(int actor) {
    return actor != 2 && actor != 3;
}

// Runs each matching recipe anew, so two calls give separate clip objects. The public functions
// keep the first result for that reason.
std::vector<std::shared_ptr<AnimationClip>> ownClips(int actor) {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (const Def& d : defs())
        if (d.actor == actor) out.push_back(d.make());
    return out;
}

} // namespace

void CharacterClips::EnsureRegistered() {
    (void)registeredAtStartUp;
    // Can be called repeatedly: the lookup comes before make, so a name already present costs no
    // building and keeps the clip registered first, whoever added it. A maker that returns null is
    // skipped.
    for (const Def& d : defs()) {
        if (!inLibrary(d.actor) || ClipLibrary::Find(d.name)) continue;
        if (auto clip = d.make()) ClipLibrary::Add(clip);
    }
}

const std::vector<std::shared_ptr<engine::AnimationClip>>& CharacterClips::DogClips() {
    // Built on the first call and kept for the rest of the run. Callers share the same clip
    // objects, so a change to one is seen by all its users. They cannot be found through the
    // library by these means, where the same names lead to the guard's clips.
    static const auto clips = ownClips(2);
    return clips;
}

const std::vector<std::shared_ptr<engine::AnimationClip>>& CharacterClips::BoardClips() {
    // Kept and shared in the same way as the dog's clips; looking up h_run in the library gives
    // the rider's version, not the deck's.
    static const auto clips = ownClips(3);
    return clips;
}

const std::vector<std::string>& CharacterClips::RunnerClipNames() {
    // Includes the death clips as well as the menu, power-up and riding clips, in table order. The
    // list is made once and does not show whether the clips have been registered.
    static const std::vector<std::string> n = namesOf(0);
    return n;
}

const std::vector<std::string>& CharacterClips::GuardClipNames() {
    // Covers actor 1 only. The dog uses some of the same names but adds no entries here.
    static const std::vector<std::string> n = namesOf(1);
    return n;
}

const std::vector<std::string>& CharacterClips::RunnerDeathClipNames() {
    // A subset of the runner's names, chosen by the death flag and not by wrap mode, so a new
    // death clip must be added with that flag to appear.
    static const std::vector<std::string> n = namesOf(0, true);
    return n;
}
