#include "devtools/AutoPlayer.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "foundation/Layers.h"
#include "foundation/PlayerInfo.h"
#include "run/Character.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SaveMeCancelButton.h"
#include "run/SaveMeManager.h"
#include "run/SaveMePopup.h"
#include "ui/CelebrationPopup.h"
#include "ui/GameOverScreen.h"
#include "ui/OpenBoxPopup.h"
#include "ui/UIBaseScreen.h"
#include "ui/UIButtonChangeScreen.h"
#include "ui/UIPlayGameButton.h"
#include "ui/UIScreenController.h"
#include "widgets/UICamera.h"
#include "widgets/UICollider.h"
#include "world/Helmet.h"
#include "world/TrackController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

ENGINE_REGISTER_COMPONENT(AutoPlayer);

using engine::Bounds;
using engine::InputEvent;
using engine::Vector2;
using engine::Vector3;

namespace {
// Half the width of the strip of a lane that the runner's body sweeps.
constexpr float laneHalfWidth = 5;
// A number of seconds that stands for "nothing in sight".
constexpr float nothingInSight = 99;
// Frames from queueing a swipe until the run reads it (down, then the first move).
constexpr float swipeLatencySeconds = 2.0f / 60.0f;
// The runner's body when rolling is about this tall.
constexpr float rolledHeight = 6;
// Clearance the feet keep above what is jumped over.
constexpr float jumpClearance = 1.5f;

bool Overlaps(const Bounds& b, float laneX) {
    return b.min().x < laneX + laneHalfWidth && b.max().x > laneX - laneHalfWidth;
}

// The plan's step, and the seconds past which nothing changes the plan (the end of its last step) or calls for a
// jump, a roll or a board now.
constexpr float planStep = 1.0f / 30.0f;
float PlanReachSeconds(float planSeconds) {
    const int steps = static_cast<int>(std::clamp(planSeconds, 0.5f, 5.0f) / planStep);
    return std::max({static_cast<float>(steps) * planStep, static_cast<float>(steps - 1) * planStep + planStep, 1.5f});
}
} // namespace

AutoPlayer* AutoPlayer::Attach() {
    if (AutoPlayer* existing = engine::FindObjectOfType<AutoPlayer>(true)) return existing;
    auto* player = engine::GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
    player->trace = std::getenv("RUNNER_AUTOPLAY_TRACE") != nullptr;
    return player;
}

void AutoPlayer::describe(engine::Fields& f) {
    f("planSeconds", planSeconds)("swipePixels", swipePixels)("giveUpAfterSeconds", giveUpAfterSeconds)("handleMenus",
                                                                                                        handleMenus);
}

std::pair<float, float> AutoPlayer::AirWindow(float height, float jumpHeight, float gravity) {
    if (gravity <= 0 || height >= jumpHeight) return {0, 0};
    const float vy = std::sqrt(2 * gravity * jumpHeight);
    const float root = std::sqrt(vy * vy - 2 * gravity * std::max(height, 0.0f));
    return {(vy - root) / gravity, (vy + root) / gravity};
}

namespace {
const AutoPlayer::Thing& Deref(const AutoPlayer::Thing& t) {
    return t;
}
const AutoPlayer::Thing& Deref(const AutoPlayer::Thing* t) {
    return *t;
}

// The answer to one hazard, looking for a ramp among `ramps` and a roof among `roofs`: lists that hold at least the
// lane's walkables, and its things that may be a roof (the lane's things will do for both).
template <class Ramps, class Roofs>
AutoPlayer::Answer AnswerAmong(const AutoPlayer::Thing& hazard, float feetY, const Ramps& ramps, const Roofs& roofs,
                               float speed) {
    using Answer = AutoPlayer::Answer;
    using Thing = AutoPlayer::Thing;
    const Bounds& b = hazard.bounds;
    // Below the feet (the train the runner is on) or high above the running body (gates, roofs).
    if (b.max().y <= feetY + 1) return Answer::Ignore;
    if (b.min().y >= feetY + 14) return Answer::Ignore;
    // A ramp ending at the hazard's front carries the runner onto it.
    for (const auto& ramp : ramps)
        if (const Thing& w = Deref(ramp); w.kind == Thing::Kind::Walkable && w.bounds.min().z < b.min().z - 5 &&
                                          std::fabs(w.bounds.max().z - b.min().z) < 12 &&
                                          w.bounds.max().y >= b.max().y - 4)
            return Answer::Climb;
    if (b.min().y >= feetY + rolledHeight + 1) return Answer::Roll;
    // A roof over the hazard (a bridge, a tunnel) leaves no room for a jump.
    for (const auto& roof : roofs)
        if (const Thing& o = Deref(roof); &o != &hazard && !o.trigger && o.kind != Thing::Kind::Goodie &&
                                          o.bounds.min().y >= feetY + 10 && o.bounds.min().y < feetY + 40 &&
                                          o.bounds.min().z < b.max().z + 30 && o.bounds.max().z > b.min().z - 30)
            return Answer::Block;
    const auto [up, down] = AutoPlayer::AirWindow(b.max().y - feetY + jumpClearance, 20, 200);
    const float closing = std::max(hazard.closingSpeed, speed);
    if (down > up && b.size().z + 6 <= (down - up) * closing * 0.9f) return Answer::Jump;
    return Answer::Block;
}
} // namespace

AutoPlayer::Answer AutoPlayer::AnswerFor(const Thing& hazard, float feetY, const std::vector<Thing>& laneThings,
                                         float speed) {
    return AnswerAmong(hazard, feetY, laneThings, laneThings, speed);
}

AutoPlayer::Answer AutoPlayer::AnswerFor(const Thing& hazard, float feetY, const std::vector<const Thing*>& ramps,
                                         const std::vector<const Thing*>& roofs, float speed) {
    return AnswerAmong(hazard, feetY, ramps, roofs, speed);
}

void AutoPlayer::SortLane(const std::vector<Thing>& laneThings, float lowestFeet, std::vector<const Thing*>& ramps,
                          std::vector<const Thing*>& roofs) {
    ramps.clear();
    roofs.clear();
    // As much room as the lane's own list, which is kept with room for a crowded stretch.
    ramps.reserve(laneThings.capacity());
    roofs.reserve(laneThings.capacity());
    // A roof stands at least 10 above the feet.
    const float roofFloor = lowestFeet + 10;
    for (const Thing& t : laneThings) {
        if (t.kind == Thing::Kind::Walkable) ramps.push_back(&t);
        if (!t.trigger && t.kind != Thing::Kind::Goodie && t.bounds.min().y >= roofFloor) roofs.push_back(&t);
    }
}

// ---- gestures ----

void AutoPlayer::Queue(Gesture g) {
    const float w = static_cast<float>(engine::Screen::width() > 0 ? engine::Screen::width() : 540);
    const float h = static_cast<float>(engine::Screen::height() > 0 ? engine::Screen::height() : 960);
    const Vector2 centre(w * 0.5f, h * 0.5f);
    using T = InputEvent::Type;
    auto pointer = [](T type, Vector2 at) { return InputEvent::Pointer(type, 0, at); };
    switch (g) {
    case Gesture::Tap:
        pending_.push_back(pointer(T::PointerDown, centre));
        pending_.push_back(pointer(T::PointerUp, centre));
        ++taps;
        return;
    case Gesture::Back:
        pending_.push_back(InputEvent::Key(T::KeyDown, engine::KeyCode::Escape));
        pending_.push_back(InputEvent::Key(T::KeyUp, engine::KeyCode::Escape));
        return;
    case Gesture::Enter:
        pending_.push_back(InputEvent::Key(T::KeyDown, engine::KeyCode::Return));
        pending_.push_back(InputEvent::Key(T::KeyUp, engine::KeyCode::Return));
        return;
    default:
        break;
    }
    Vector2 dir = g == Gesture::Left    ? Vector2(-1, 0)
                  : g == Gesture::Right ? Vector2(1, 0)
                  : g == Gesture::Up    ? Vector2(0, 1)
                                        : Vector2(0, -1);
    // Down, two moves, up: the run takes the swipe at the first move, which is already long enough.
    pending_.push_back(pointer(T::PointerDown, centre));
    pending_.push_back(pointer(T::PointerMove, centre + dir * (swipePixels * 0.5f)));
    pending_.push_back(pointer(T::PointerMove, centre + dir * swipePixels));
    pending_.push_back(pointer(T::PointerUp, centre + dir * swipePixels));
    ++swipes;
}

void AutoPlayer::PumpGestures() {
    if (PendingEmpty()) return;
    engine::Input::Push(pending_[pendingHead_++]);
    if (PendingEmpty()) {
        pending_.clear();
        pendingHead_ = 0;
    }
}

// ---- reading the track ----

float AutoPlayer::SecondsTo(const Thing& t) const {
    return (t.bounds.min().z - runnerFront_) / std::max(t.closingSpeed, 1.0f);
}

void AutoPlayer::Perceive(const Character& character, const Game& game) {
    const Vector3 p = character.transform()->position();
    // The runner's own pace: faster than the run's speed in a speed-up.
    speed_ = std::max(game.currentSpeed, 1.0f);
    if (lastFrame_ == engine::Time::frameCount() - 1 && engine::Time::deltaTime() > 0) {
        const float measured = (p.z - runnerZ_) / engine::Time::deltaTime();
        if (measured > speed_ && measured < speed_ * 4) speed_ = measured;
    }
    runnerZ_ = p.z;
    runnerFront_ = p.z + 3;
    if (character.characterCollider) runnerFront_ = character.characterCollider->bounds().max().z;

    int lanes = 3;
    TrackController* track = character.trackController.get();
    if (track) lanes = std::max(1, track->NumberOfTracks());
    laneX_.assign(static_cast<size_t>(lanes), 0);
    for (int i = 0; i < lanes; ++i)
        // Lane positions are along the track; the track's placement turns them into world x.
        laneX_[static_cast<size_t>(i)] =
            track ? track->GetPosition(track->GetTrackX(i), p.z).x : -20.0f + 20.0f * static_cast<float>(i);
    for (auto& l : lanes_)
        l.clear();
    if (lanes_.size() != static_cast<size_t>(lanes)) {
        lanes_.resize(static_cast<size_t>(lanes));
        closed_.resize(lanes_.size());
        goodieTimes_.resize(lanes_.size());
        // Room for a crowded stretch of track (about twice the most seen), so that one later does not grow them.
        for (size_t i = 0; i < lanes_.size(); ++i) {
            lanes_[i].reserve(32);
            closed_[i].reserve(32);
            goodieTimes_[i].reserve(32);
        }
        found_.reserve(256);
        still_.reserve(128);
        seen_.reserve(64);
        seenZ_.reserve(64);
        lastZ_.reserve(64);
        stillRanges_.reserve(32);
    }

    // Twice the plan's reach: a moving train closes at twice the run's speed or more.
    const float look = 2 * speed_ * (planSeconds + 0.5f) + 60;
    const float behind = 15;
    const Vector3 centre(0, 40, p.z + (look - behind) / 2);
    const Vector3 half(80, 80, (look + behind) / 2);
    // What lies beyond the plan's reach changes no decision (see below): beyond it in seconds, and beyond what any
    // hazard within it reaches to in z (a roof over it, a ramp before it). A margin keeps rounding on the safe side.
    const float reach = PlanReachSeconds(planSeconds) + 0.1f;
    const float nearZ = std::max(runnerFront_, runnerZ_);
    // A thing standing still closes at the runner's pace, so beyond this only what moves can come within the reach:
    // of what starts there, only what changed since the last look is read (the rest stands where it stood last
    // frame, at no speed). So something there that starts to move after standing still is seen moving from its
    // second frame of motion; the track's movers move from the moment they are laid.
    const float split = nearZ + reach * speed_ + 1;
    const uint64_t since = aheadStamp_;
    std::vector<engine::Collider*>& found = found_;
    const Layers& layers = Layers::Instance();
    static const int pickupLayer = engine::LayerMask::NameToLayer("Pickup");
    // Pass volumes and marker triggers (below) are left out by the query itself: most of what it meets.
    auto bit = [](int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; };
    const uint32_t passVolumes = (bit(layers.Default) | bit(layers.KeepOnHelmet)) & ~bit(pickupLayer);
    if (readOnlyWhatChanged)
        aheadStamp_ = engine::Physics::OverlapBoxAhead(centre, half, split, since, found, passVolumes);
    else
        engine::Physics::OverlapBoxNonAlloc(centre, half, found, engine::Quaternion::identity(),
                                            engine::Physics::AllLayers, engine::QueryTriggerInteraction::Collide);

    const int64_t frame = engine::Time::frameCount();
    const float dt = engine::Time::deltaTime();
    const bool continuous = lastFrame_ == frame - 1 && dt > 0;
    const engine::Transform* self = character.transform();
    using namespace std::string_view_literals;
    // What the player reads of a collider, or false when it is none of its business.
    // Inlined into both its callers (a call per collider costs more than the reading).
    auto read = [&](engine::Collider * c, Thing & thing) __attribute__((always_inline)) {
        engine::GameObject* go = c ? c->gameObject() : nullptr;
        if (!go || !go->activeInHierarchy()) return false;
        engine::Transform* t = go->transform();
        if (t == self || t->IsChildOf(self)) return false;
        // Special volumes and the ground are not obstacles.
        const std::string_view tag = go->tag();
        if (tag == "Underpass"sv || tag == "Railvane"sv || tag == "OneWay"sv || tag == "Speedup"sv || tag == "Ground"sv)
            return false;
        const Bounds b = c->bounds();
        if (b.max().z < p.z - behind) return false;
        const int layer = go->layer();
        thing.bounds = b;
        thing.tag = tag;
        thing.name = go->name();
        thing.trigger = c->isTrigger;
        if (layer == pickupLayer) {
            thing.kind = Thing::Kind::Goodie;
        } else if (layer == layers.Default || layer == layers.KeepOnHelmet) {
            // Pass volumes and marker triggers say nothing the shapes do not; solid ones carry the runner.
            if (c->isTrigger) return false;
            if (b.max().y <= 0.5f) return false;
            thing.kind = Thing::Kind::Walkable;
        } else {
            thing.kind = Thing::Kind::Hazard;
        }
        return true;
    };
    // Last frame's fronts are in last frame's query order, which this frame's mostly keeps: each look-up starts
    // where the one before stopped.
    size_t cursor = 0;
    auto lastZOf = [&](uint64_t id, float& z) {
        const size_t n = lastZ_.size();
        for (size_t pass = 0, from = cursor; pass < 2; ++pass, from = 0)
            for (size_t i = from; i < (pass ? std::min(cursor, n) : n); ++i)
                if (lastZ_[i].first == id) {
                    z = lastZ_[i].second;
                    cursor = i + 1;
                    return true;
                }
        return false;
    };
    float neededToZ = -std::numeric_limits<float>::infinity();
    // What stands still beyond the split can change the answer to a hazard within the reach only as a ramp that
    // starts before it and ends within 12 of its front (so beyond the split only before one that starts beyond it)
    // or as a roof over it, and a roof only turns a jump into a block: nothing changes the answer to one too high to
    // jump from the runner's feet or the ground (the feet the answers take). So beyond the split only roofs up to
    // roofToZ and ramps ending by such a hazard are asked for (`stillRanges_`: where to look and up to where).
    float roofToZ = -std::numeric_limits<float>::infinity();
    float feetY = p.y;
    if (const engine::CharacterController* cc = character.characterController.get()) feetY = cc->bounds().min().y;
    bool keepAll = false;
    auto readFound = [&] {
        seenZ_.clear();
        seen_.clear();
        cursor = 0;
        neededToZ = -std::numeric_limits<float>::infinity();
        roofToZ = -std::numeric_limits<float>::infinity();
        stillRanges_.clear();
        keepAll = false;
        for (engine::Collider* c : found) {
            Thing thing;
            if (!read(c, thing)) continue;
            const float z = thing.bounds.min().z;
            const uint64_t id = c->instanceId();
            seenZ_.emplace_back(id, z);
            float vz = 0, last = 0;
            if (continuous && lastZOf(id, last)) vz = (z - last) / dt;
            thing.closingSpeed = std::max(speed_ - vz, 1.0f);
            if (thing.kind == Thing::Kind::Hazard) {
                if (z - nearZ < reach * std::max(thing.closingSpeed, speed_)) {
                    const Bounds& b = thing.bounds;
                    neededToZ = std::max(neededToZ, b.max().z + 31);
                    if (b.min().z - 5 > split)
                        stillRanges_.emplace_back(std::max(split, b.min().z - 13), b.min().z - 5);
                    if (b.max().y - feetY + jumpClearance < 20 || b.max().y - 0.0f + jumpClearance < 20)
                        roofToZ = std::max(roofToZ, b.max().z + 30);
                }
                // One that moves away may be far in seconds and near in the jump's own reckoning: keep everything.
                if (thing.closingSpeed < speed_) keepAll = true;
            }
            seen_.push_back(thing);
        }
    };
    readFound();
    if (keepAll && readOnlyWhatChanged) {
        // Everything, in the order of the whole box.
        engine::Physics::OverlapBoxNonAlloc(centre, half, found, engine::Quaternion::identity(),
                                            engine::Physics::AllLayers, engine::QueryTriggerInteraction::Collide);
        readFound();
    }
    // Kept in the order met. Whatever starts beyond the reach in seconds comes at or above the closing speed of a
    // thing standing still, so its own interval begins after the plan ends and it can never be the next to jump or
    // roll; and no hazard within the reach looks at it. Only ever looked at by such a hazard (whether a roof or a
    // ramp is there), what stands still beyond the split comes after the rest.
    auto keep = [&](const Thing& thing) {
        for (int i = 0; i < lanes; ++i)
            if (Overlaps(thing.bounds, laneX_[static_cast<size_t>(i)])) lanes_[static_cast<size_t>(i)].push_back(thing);
    };
    for (const Thing& thing : seen_) {
        const float z = thing.bounds.min().z;
        if (keepAll || z < neededToZ || z - nearZ < reach * std::max(thing.closingSpeed, speed_)) keep(thing);
    }
    if (readOnlyWhatChanged && !keepAll && neededToZ > split) {
        if (roofToZ > split) stillRanges_.emplace_back(split, roofToZ);
        std::sort(stillRanges_.begin(), stillRanges_.end());
        // Ranges that overlap are asked for as one; each asks for what starts after the one before it ends, so that
        // nothing comes twice. A range's walk meets whatever reaches its start.
        float after = split;
        for (size_t i = 0; i < stillRanges_.size();) {
            const float from = stillRanges_[i].first;
            if (!(from < neededToZ)) break;
            float to = stillRanges_[i].second;
            for (++i; i < stillRanges_.size() && stillRanges_[i].first <= to + 1; ++i)
                to = std::max(to, stillRanges_[i].second);
            to = std::min(to, neededToZ) + 1;
            engine::Physics::OverlapBoxBeyondUnchanged(centre, half, after, to, since, still_, passVolumes, from);
            after = std::max(after, to);
            for (engine::Collider* c : still_) {
                Thing thing;
                if (!read(c, thing) || thing.kind == Thing::Kind::Goodie || !(thing.bounds.min().z < neededToZ))
                    continue;
                thing.closingSpeed = std::max(speed_, 1.0f);
                keep(thing);
            }
        }
    }
    lastZ_.swap(seenZ_);
    lastFrame_ = frame;
}

void AutoPlayer::BuildIntervals(float feetY, float supportEndZ) {
    const size_t lanes = lanes_.size();
    for (auto& c : closed_)
        c.clear();
    closed_.resize(lanes);
    for (auto& g : goodieTimes_)
        g.clear();
    goodieTimes_.resize(lanes);
    const float back = runnerZ_ - 3;
    // A lane's ramps and what may be a roof, for the answers below and the jumps and rolls (the feet are the
    // runner's or the ground's).
    ramps_.resize(lanes);
    roofs_.resize(lanes);
    for (size_t i = 0; i < lanes; ++i)
        SortLane(lanes_[i], std::min(feetY, 0.0f), ramps_[i], roofs_[i]);
    for (size_t i = 0; i < lanes; ++i) {
        const auto& things = lanes_[i];
        for (const Thing& t : things) {
            const float closing = std::max(t.closingSpeed, 1.0f);
            const float from = (t.bounds.min().z - runnerFront_) / closing;
            const float to = (t.bounds.max().z - back) / closing;
            if (to < 0) continue;
            if (t.kind == Thing::Kind::Goodie) {
                if (from >= 0) goodieTimes_[i].push_back(from);
                continue;
            }
            // Beyond the end of what the runner stands on, it will be back on the ground.
            const float feet = t.bounds.min().z > supportEndZ ? 0.0f : feetY;
            if (t.kind == Thing::Kind::Walkable) {
                // A ramp is run up from its foot; from the side it is a wall.
                if (t.bounds.max().y > feet + 3) closed_[i].push_back({from + 0.05f, to, true});
                continue;
            }
            Answer a = AnswerFor(t, feet, ramps_[i], roofs_[i], speed_);
            // Only the running state jumps and rolls (a speed-up takes lane changes alone).
            if (!canJumpAndRoll_ && (a == Answer::Jump || a == Answer::Roll)) a = Answer::Block;
            // Nothing is jumped while still falling from a roof.
            if (a == Answer::Jump && t.bounds.min().z > supportEndZ && t.bounds.min().z - supportEndZ < speed_ * 0.6f)
                a = Answer::Block;
            if (a == Answer::Block)
                closed_[i].push_back({from, to, false});
            else if (a == Answer::Climb)
                closed_[i].push_back({from + 0.05f, to, true});
        }
    }
}

namespace {
// How many of the leading edges (k * step, nondecreasing) pass the test: std::partition_point's answer, found from a
// guess at the edge near `at` and a walk to the exact place.
template <class Test> int LeadingEdges(const std::vector<float>& edges, float at, Test passes) {
    const int n = static_cast<int>(edges.size());
    const float guess = at / planStep;
    int k = guess > 0 ? (guess < static_cast<float>(n) ? static_cast<int>(guess) : n) : 0;
    while (k > 0 && !passes(edges[static_cast<size_t>(k - 1)]))
        --k;
    while (k < n && passes(edges[static_cast<size_t>(k)]))
        ++k;
    return k;
}

// Carries each row's reach on to the rows after it, up to row `rows` (Bytes: the row's bytes when known compiled, so
// that a row is taken at once).
template <size_t Bytes> void CarryReach(uint8_t* reach, size_t rowBytes, size_t rows) {
    const size_t w = Bytes ? Bytes : rowBytes;
    for (size_t r = 1; r < rows; ++r) {
        uint8_t* const row = reach + r * w;
        const uint8_t* const prev = row - w;
        for (size_t j = 0; j < w; ++j)
            row[j] = std::max(row[j], prev[j]);
    }
}

// A plan's value: steps survived in the high half, goodies less half a goodie per change in the low half, counted
// in halves (so the sums are exact), so that one comparison orders plans by both.
int64_t PlanValue(int alive, int halves) {
    return static_cast<int64_t>(alive) * (int64_t(1) << 32) + halves;
}

// The plan's table from step `quiet` down to the first step, for n lanes; returns the lane of the first move from lane
// cur (-1: stay).
int PlanRows(AutoPlayer::PlanTables& tables, size_t n, int steps, int change, int quiet, int cur) {
    int64_t* const value = tables.value.data();
    const uint8_t* const closedAt = tables.stepClosed.data();
    const int* const goodiesAt = tables.stepGoodies.data();
    const size_t width = tables.reachWidth;
    const uint8_t* const reach = tables.reach.data();
    // A move's value is that of the lane moved to at the change's end, less the change (one half). Left first, then
    // right: the first of two equal moves is kept.
    auto row = [&](int k, auto&& moved) {
        const size_t at = static_cast<size_t>(k) * n, next = at + n;
        const size_t end = static_cast<size_t>(k + change < steps ? k + change : steps), after = end * n;
        const uint8_t* const staying = reach + end * 2 * width;
        const uint8_t* const entering = staying + width;
        for (size_t l = 0; l < n; ++l) {
            int64_t v = closedAt[at + l] ? PlanValue(k, 0) : value[next + l] + goodiesAt[at + l];
            if (staying[l] <= k) {
                if (l > 0 && entering[l - 1] <= k && value[after + l - 1] - 1 > v) {
                    v = value[after + l - 1] - 1;
                    moved(l, static_cast<int>(l) - 1);
                }
                if (l + 1 < n && entering[l + 1] <= k && value[after + l + 1] - 1 > v) {
                    v = value[after + l + 1] - 1;
                    moved(l, static_cast<int>(l) + 1);
                }
            }
            value[at + l] = v;
        }
    };
    for (int k = quiet - 1; k > 0; --k)
        row(k, [](size_t, int) {});
    int first = -1;
    if (quiet > 0)
        row(0, [&](size_t l, int to) {
            if (l == static_cast<size_t>(cur)) first = to;
        });
    return first;
}

// Three lanes, the track as built: the same plan with each step's closed lanes and closed changes in one mask.
// A change from step k ends at step e = min(k + change, steps); an interval met from step `firstEnd` on and ending
// before step `before` closes changes out of (and, unless entry-only, into) its lane from the steps
// firstEnd - change .. before - 1, the steps whose change meets it.
namespace three {
constexpr uint16_t Closed(int l) {
    return uint16_t(1u << l);
}
constexpr uint16_t NoLeaving(int l) {
    return uint16_t(8u << l);
}
constexpr uint16_t NoEntering(int l) {
    return uint16_t(64u << l);
}
constexpr uint16_t Goodies = 512;
constexpr uint16_t Busy = Closed(0) | Closed(1) | Closed(2) | Goodies;

// mask[k] |= bits for k from `from` to before `to`, four steps at a time.
void Mark(uint16_t* mask, int from, int to, uint16_t bits) {
    int k = from;
    if (to - k >= 4) {
        const uint64_t four = uint64_t(bits) * 0x0001000100010001ull;
        for (; k + 4 <= to; k += 4) {
            uint64_t m;
            std::memcpy(&m, mask + k, sizeof m);
            m |= four;
            std::memcpy(mask + k, &m, sizeof m);
        }
    }
    for (; k < to; ++k)
        mask[k] |= bits;
}
} // namespace three

int PlanThreeLanes(const std::vector<std::vector<AutoPlayer::Interval>>& closed,
                   const std::vector<std::vector<float>>& goodieTimes, int cur, int steps, int change,
                   AutoPlayer::PlanTables& tables) {
    using namespace three;
    constexpr float dt = planStep;
    const std::vector<float>& stepFrom = tables.stepFrom;
    const std::vector<float>& stepTo = tables.stepTo;
    tables.stepMask.assign(static_cast<size_t>(steps), 0);
    uint16_t* const mask = tables.stepMask.data();
    int quiet = 0;
    for (int l = 0; l < 3; ++l)
        for (const AutoPlayer::Interval& c : closed[static_cast<size_t>(l)]) {
            const int before = LeadingEdges(stepFrom, c.to, [&](float t) { return t < c.to; });
            const int firstMet = LeadingEdges(stepTo, c.from - dt, [&](float t) { return !(c.from < t); });
            const int firstEnd = LeadingEdges(stepFrom, c.from, [&](float t) { return !(c.from < t); });
            const int last = std::min(before, steps);
            if (!c.entryOnly && firstMet < last) {
                Mark(mask, firstMet, last, Closed(l));
                quiet = std::max(quiet, last);
            }
            if (firstEnd <= steps)
                Mark(mask, std::max(0, firstEnd - change), last,
                     c.entryOnly ? NoEntering(l) : uint16_t(NoEntering(l) | NoLeaving(l)));
        }
    tables.stepGoodies.assign(static_cast<size_t>(steps) * 3, 0);
    int* const goodiesAt = tables.stepGoodies.data();
    for (int l = 0; l < 3; ++l)
        for (float t : goodieTimes[static_cast<size_t>(l)]) {
            const int around = static_cast<int>(t / dt);
            for (int k = std::max(0, around - 1); k <= std::min(steps - 1, around + 1); ++k)
                if (t >= stepFrom[static_cast<size_t>(k)] && t < stepTo[static_cast<size_t>(k)]) {
                    goodiesAt[k * 3 + l] += 2;
                    mask[k] |= Goodies;
                    quiet = std::max(quiet, k + 1);
                }
        }
    tables.value.resize(static_cast<size_t>(steps + 1) * 3);
    int64_t* const value = tables.value.data();
    std::fill(value + static_cast<ptrdiff_t>(quiet) * 3, value + static_cast<ptrdiff_t>(steps + 1) * 3,
              PlanValue(steps, 0));
    // Below the first row only the values count, and a move is taken when it is worth more: the larger of two.
    // A row that closes no lane is worth at least the row after it in every lane. So while no row from k + 1 to
    // the end of a change from k closes a lane, the change is worth no more than one from k + 1; and when row
    // k + 1's neighbouring lanes differ by at most a change's cost, no move gains, whatever the changes' reach: a
    // row that closes nothing and holds no goodie is row k + 1 again (much of a long open stretch). `open` counts
    // the rows from k + 1 on that close no lane.
    int open = steps - quiet + 1;
    for (int k = quiet - 1; k > 0; --k) {
        const size_t at = static_cast<size_t>(k) * 3, next = at + 3;
        const uint16_t m = mask[k];
        const int64_t n0 = value[next], n1 = value[next + 1], n2 = value[next + 2];
        if (open >= change - 1 && !(m & Busy) && n1 - 1 <= n0 && n0 - 1 <= n1 && n1 - 1 <= n2 && n2 - 1 <= n1) {
            value[at] = n0;
            value[at + 1] = n1;
            value[at + 2] = n2;
            ++open;
            continue;
        }
        const size_t after = static_cast<size_t>(k + change < steps ? k + change : steps) * 3;
        const int64_t stop = PlanValue(k, 0);
        // Only a row marked for goodies holds any.
        int64_t v0 = n0, v1 = n1, v2 = n2;
        if (m & Goodies) {
            v0 += goodiesAt[at];
            v1 += goodiesAt[at + 1];
            v2 += goodiesAt[at + 2];
        }
        if (m & Closed(0)) v0 = stop;
        if (m & Closed(1)) v1 = stop;
        if (m & Closed(2)) v2 = stop;
        if (!(m & (NoLeaving(0) | NoEntering(1)))) v0 = std::max(v0, value[after + 1] - 1);
        if (!(m & (NoLeaving(1) | NoEntering(0)))) v1 = std::max(v1, value[after] - 1);
        if (!(m & (NoLeaving(1) | NoEntering(2)))) v1 = std::max(v1, value[after + 2] - 1);
        if (!(m & (NoLeaving(2) | NoEntering(1)))) v2 = std::max(v2, value[after + 1] - 1);
        open = m & (Closed(0) | Closed(1) | Closed(2)) ? 0 : open + 1;
        value[at] = v0;
        value[at + 1] = v1;
        value[at + 2] = v2;
    }
    if (quiet == 0) return cur;
    // The first row: left first, then right, so that the first of two equal moves is kept.
    const uint16_t m = mask[0];
    const size_t after = static_cast<size_t>(change < steps ? change : steps) * 3;
    int first = cur;
    int64_t v = m & Closed(cur) ? PlanValue(0, 0) : value[3 + cur] + goodiesAt[cur];
    if (!(m & NoLeaving(cur))) {
        if (cur > 0 && !(m & NoEntering(cur - 1)) && value[after + cur - 1] - 1 > v) {
            v = value[after + cur - 1] - 1;
            first = cur - 1;
        }
        if (cur < 2 && !(m & NoEntering(cur + 1)) && value[after + cur + 1] - 1 > v) first = cur + 1;
    }
    return first;
}
} // namespace

int AutoPlayer::PlanLane(const std::vector<std::vector<Interval>>& closed,
                         const std::vector<std::vector<float>>& goodieTimes, int cur, float laneSeconds,
                         float planSeconds, PlanTables& tables) {
    const int lanes = static_cast<int>(closed.size());
    constexpr float dt = planStep;
    const int steps = static_cast<int>(std::clamp(planSeconds, 0.5f, 5.0f) / dt);
    const int change = std::max(1, static_cast<int>(std::ceil((laneSeconds + swipeLatencySeconds) / dt)));
    const auto n = static_cast<size_t>(lanes);
    const auto at = [n](int k, int l) { return static_cast<size_t>(k) * n + static_cast<size_t>(l); };
    // Step k covers [stepFrom[k], stepTo[k]); a change from step k to step e covers [stepFrom[k], stepFrom[e]).
    // Both are nondecreasing in k, so the steps an interval meets are one run of steps, found by search.
    std::vector<float>& stepFrom = tables.stepFrom;
    std::vector<float>& stepTo = tables.stepTo;
    if (stepFrom.size() != static_cast<size_t>(steps) + 1) {
        stepFrom.resize(static_cast<size_t>(steps) + 1);
        stepTo.resize(static_cast<size_t>(steps));
        for (int k = 0; k <= steps; ++k)
            stepFrom[static_cast<size_t>(k)] = static_cast<float>(k) * dt;
        for (int k = 0; k < steps; ++k)
            stepTo[static_cast<size_t>(k)] = stepFrom[static_cast<size_t>(k)] + dt;
    }
    if (lanes == 3) return PlanThreeLanes(closed, goodieTimes, cur, steps, change, tables);
    // Closed steps for running on, by step and lane. For changes, by end step e and lane: an interval that begins
    // before stepFrom[e] closes a change from step k when it ends after stepFrom[k]; reach[e][l] is the largest
    // count of steps that start before the end of such an interval, so the change is closed when k < reach[e][l].
    // Past the last step that anything closes or holds a goodie in (`quiet`), every plan lives to the end and gains
    // nothing (a change only costs), so the table starts there.
    const size_t ends = static_cast<size_t>(steps) + 1;
    tables.stepClosed.assign(static_cast<size_t>(steps) * n, 0);
    // A row of the reach by end: the lanes' reach for staying, then for entering, each in a half of at least 8 bytes
    // (the carry below then takes a row at a time). A reach is at most steps + 1, so a byte holds it.
    const size_t width = std::max<size_t>(n, 8), rowBytes = 2 * width;
    tables.reachWidth = width;
    tables.reach.assign(ends * rowBytes, 0);
    int quiet = 0;
    for (int l = 0; l < lanes; ++l) {
        for (const Interval& c : closed[static_cast<size_t>(l)]) {
            // Steps starting before the interval ends (c.to > start), and those ending after it begins.
            const int before = LeadingEdges(stepFrom, c.to, [&](float t) { return t < c.to; });
            const int firstMet = LeadingEdges(stepTo, c.from - dt, [&](float t) { return !(c.from < t); });
            const int firstEnd = LeadingEdges(stepFrom, c.from, [&](float t) { return !(c.from < t); });
            if (!c.entryOnly && firstMet < std::min(before, steps)) {
                for (int k = firstMet; k < std::min(before, steps); ++k)
                    tables.stepClosed[at(k, l)] = 1;
                quiet = std::max(quiet, std::min(before, steps));
            }
            // Each raises the reach of the ends from its own on: recorded at its first end here, carried on to the
            // later ends below (one pass, however many intervals).
            if (firstEnd <= steps) {
                uint8_t* const staying = tables.reach.data() + static_cast<size_t>(firstEnd) * rowBytes + l;
                const auto b = static_cast<uint8_t>(before);
                staying[width] = std::max(staying[width], b);
                if (!c.entryOnly) staying[0] = std::max(staying[0], b);
            }
        }
    }
    // Goodies by step and lane, counted once: those with t0 <= t < t0 + dt of the step (a time on the rounded
    // edge of two steps counts in each whose range holds it).
    tables.stepGoodies.assign(static_cast<size_t>(steps) * n, 0);
    for (int l = 0; l < lanes; ++l)
        for (float t : goodieTimes[static_cast<size_t>(l)]) {
            const int around = static_cast<int>(t / dt);
            for (int k = std::max(0, around - 1); k <= std::min(steps - 1, around + 1); ++k)
                if (t >= stepFrom[static_cast<size_t>(k)] && t < stepTo[static_cast<size_t>(k)]) {
                    tables.stepGoodies[at(k, l)] += 2;
                    quiet = std::max(quiet, k + 1);
                }
        }
    // The table reads the reach of changes from steps before `quiet` only.
    const size_t readTo = static_cast<size_t>(std::min(quiet - 1 + change, steps) + 1);
    if (rowBytes == 16)
        CarryReach<16>(tables.reach.data(), rowBytes, readTo);
    else
        CarryReach<0>(tables.reach.data(), rowBytes, readTo);
    // Past `quiet` every plan lives to the end and gains nothing.
    tables.value.resize(ends * n);
    std::fill(tables.value.begin() + static_cast<ptrdiff_t>(static_cast<size_t>(quiet) * n), tables.value.end(),
              PlanValue(steps, 0));
    const int first = PlanRows(tables, n, steps, change, quiet, cur);
    return first >= 0 ? first : cur;
}

// ---- playing ----

std::optional<Vector2> AutoPlayer::ScreenPointOf(const engine::GameObject* button) {
    if (!button || !button->activeInHierarchy()) return std::nullopt;
    auto* area = button->GetComponent<widgets::UICollider>();
    widgets::UICamera* cam = widgets::UICamera::current();
    if (!area || !area->enabled() || !cam) return std::nullopt;
    Vector2 sum;
    for (const Vector3& corner : area->worldCorners())
        sum += cam->WorldToScreen(corner);
    const Vector2 centre = sum * 0.25f;
    // Only what a finger would hit there counts (not a button under a popup's backdrop).
    if (widgets::UICamera::Raycast(centre) != button) return std::nullopt;
    return centre;
}

bool AutoPlayer::TapButton(const engine::GameObject* button) {
    const float now = engine::Time::unscaledTime();
    if (!PendingEmpty() || now - lastMenuTap_ < 0.5f) return false;
    const std::optional<Vector2> at = ScreenPointOf(button);
    if (!at) return false;
    using T = InputEvent::Type;
    pending_.push_back(InputEvent::Pointer(T::PointerDown, 0, *at));
    pending_.push_back(InputEvent::Pointer(T::PointerUp, 0, *at));
    ++taps;
    lastMenuTap_ = now;
    return true;
}

namespace {
template <class T> engine::GameObject* ButtonIn(UIBaseScreen* screen) {
    if (!screen || !screen->isActive()) return nullptr;
    T* button = screen->gameObject()->GetComponentInChildren<T>(false);
    return button ? button->gameObject() : nullptr;
}
// What a person taps to get a popup out of the way: its close button, else the button that takes its reward.
engine::GameObject* CloseButtonOf(UIBaseScreen* popup) {
    if (!popup || !popup->isActive()) return nullptr;
    for (auto* b : popup->gameObject()->GetComponentsInChildren<UIButtonChangeScreen>(false))
        if (b->screenChangeType == UIButtonChangeScreen::ScreenChangeType::ClosePopup) return b->gameObject();
    for (const char* name : {"Get", "Show/Get", "Ok", "Frame/Close"})
        if (engine::Transform* t = popup->transform()->Find(name))
            if (t->gameObject()->activeInHierarchy()) return t->gameObject();
    return nullptr;
}

engine::GameObject* Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy() ? go.get() : nullptr;
}

// What a person taps while a celebration or an opened chest is in front: the box, the decline of the video offer
// or anywhere to go on; the opened chest's button. Null when neither is in front.
engine::GameObject* CelebrationTapOf(UIScreenController& screens, bool& inFront) {
    UIBaseScreen* popup = screens.GetScreenFromCache(screens.GetCurrentPopupName());
    inFront =
        popup && popup->isActive() && (dynamic_cast<CelebrationPopup*>(popup) || dynamic_cast<OpenBoxPopup*>(popup));
    if (!inFront) return nullptr;
    if (auto* celebration = dynamic_cast<CelebrationPopup*>(popup)) {
        for (const auto& b : {celebration->openButton, celebration->skipDoubleButton, celebration->continueButton})
            if (b && b->enabled() && b->gameObject()->activeInHierarchy()) return b->gameObject();
        return nullptr;
    }
    engine::Transform* ok = popup->transform()->Find("FinishPanel/Ok");
    return ok ? ok->gameObject() : nullptr;
}
} // namespace

bool AutoPlayer::HandleMenus(Game& game) {
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return !game.IsInGame.Value() || game.isDead;
    // The revive offer, answered through its buttons from the moment they take taps.
    auto* offer = dynamic_cast<SaveMePopup*>(screens->GetScreenFromCache(SaveMePopup::PopupName));
    if (offer && offer->isOpen()) {
        if (offerAnswer_ < 0) {
            // Keys revive when there are enough; a seeded share of those offers is taken.
            const bool enough = PlayerInfo::Instance().amountOfKeys() >= SaveMeManager::GetNumberOfKeysToSaveMe();
            const float draw = std::uniform_real_distribution<float>(0, 1)(rng_);
            offerAnswer_ = enough && draw < reviveShare ? 1 : 0;
        }
        if (offer->timeLeft < 8.5f) {
            engine::GameObject* revive = Shown(offer->UseKeysBtn) ? Shown(offer->UseKeysBtn) : Shown(offer->FreeBtn);
            TapButton(offerAnswer_ == 1 && revive ? revive : ButtonIn<SaveMeCancelButton>(offer));
        }
        return true;
    }
    offerAnswer_ = -1;
    bool celebrating = false;
    if (engine::GameObject* tap = CelebrationTapOf(*screens, celebrating)) TapButton(tap);
    if (celebrating) return true;
    const std::string top = screens->GetTopScreenName();
    if (top == GameOverScreen::ScreenName) {
        // Popups over the tally are closed; the tally is left by its continue button once it shows.
        auto* over = dynamic_cast<GameOverScreen*>(screens->GetScreenFromCache(top));
        if (!screens->IsPopupQueueEmpty())
            TapButton(CloseButtonOf(screens->GetScreenFromCache(screens->GetCurrentPopupName())));
        else if (over)
            TapButton(Shown(over->confirmBtnGo));
        return true;
    }
    if (game.IsInTopMenu.Value() && !game.IsInGame.Value()) {
        boardAt_ = -1;
        boardTried_ = false;
        if (top == "FrontUI" && screens->IsPopupQueueEmpty() && !UIPlayGameButton::s_IsTransitioningToGame)
            TapButton(ButtonIn<UIPlayGameButton>(screens->GetScreenFromCache(top)));
        else if (top == "FrontUI")
            TapButton(CloseButtonOf(screens->GetScreenFromCache(screens->GetCurrentPopupName())));
        return true;
    }
    return !game.IsInGame.Value() || game.isDead;
}

void AutoPlayer::Trace(const Character& character, const Game& game, float feetY, int cur) {
    const int lanes = static_cast<int>(lanes_.size());
    std::string line = "autoplay f=" + std::to_string(engine::Time::frameCount()) +
                       " x=" + std::to_string(static_cast<int>(character.transform()->position().x)) +
                       " z=" + std::to_string(static_cast<int>(runnerZ_)) + " y=" + std::to_string(feetY).substr(0, 5) +
                       " lane=" + std::to_string(cur) + " r=" + std::to_string(character.isRolling) +
                       " j=" + std::to_string(character.isJumping) + " run=" + std::to_string(game.IsInRunningMode()) +
                       " t=" + std::to_string(game.GetDuration()).substr(0, 5) +
                       " v=" + std::to_string(static_cast<int>(speed_)) + " closed";
    for (int i = 0; i < lanes; ++i)
        for (const Interval& c : closed_[static_cast<size_t>(i)])
            if (c.from < 1.5f)
                line += " " + std::to_string(i) + (c.entryOnly ? "e" : "") + "[" + std::to_string(c.from).substr(0, 4) +
                        "," + std::to_string(c.to).substr(0, 4) + "]";
    for (int i = 0; i < lanes; ++i)
        for (const Thing& t : lanes_[static_cast<size_t>(i)])
            if (t.kind != Thing::Kind::Goodie && SecondsTo(t) < 1.2f && t.bounds.max().z > runnerZ_ - 3)
                line += " {" + std::to_string(i) + ":" + std::string(t.name) + "/" + std::string(t.tag) +
                        (t.trigger ? "/T" : "") + (t.kind == Thing::Kind::Walkable ? "/W" : "") + " z" +
                        std::to_string(static_cast<int>(t.bounds.min().z - runnerZ_)) + ".." +
                        std::to_string(static_cast<int>(t.bounds.max().z - runnerZ_)) + " y" +
                        std::to_string(static_cast<int>(t.bounds.min().y)) + ".." +
                        std::to_string(static_cast<int>(t.bounds.max().y)) + "}";
    traceLines_.push_back(std::move(line));
    if (traceLines_.size() > 120) traceLines_.pop_front();
}

void AutoPlayer::Decide(Character& character, const Game& game) {
    const float now = engine::Time::time();
    const int lanes = static_cast<int>(lanes_.size());
    float feetY = character.transform()->position().y;
    if (engine::CharacterController* cc = character.characterController.get()) feetY = cc->bounds().min().y;
    const int cur = std::clamp(character.trackIndexTarget, 0, lanes - 1);
    const bool crossing = character.trackMovement != 0;
    const Running* running = Running::Instance();
    const float laneSeconds = (running ? running->characterChangeTrackLength : 30.0f) / speed_;

    // What the runner stands on ends here; past it, it is back on the ground.
    float supportEndZ = 1e9f;
    if (feetY > 2) {
        supportEndZ = runnerZ_;
        for (const Thing& t : lanes_[static_cast<size_t>(cur)])
            if (t.kind != Thing::Kind::Goodie && std::fabs(t.bounds.max().y - feetY) < 3 &&
                t.bounds.min().z <= runnerZ_ + 1)
                supportEndZ = std::max(supportEndZ, t.bounds.max().z);
    }
    canJumpAndRoll_ = game.IsInRunningMode();
    BuildIntervals(feetY, supportEndZ);
    if (trace) Trace(character, game, feetY, cur);

    if (!crossing && !character.forceToOneway && !character.isInOneway) {
        const int best = PlanLane(closed_, goodieTimes_, cur, laneSeconds, planSeconds, plan_);
        if (best != cur && now - lastLaneChange_ > 0.05f) {
            Queue(best < cur ? Gesture::Left : Gesture::Right);
            lastLaneChange_ = now;
            if (trace) traceLines_.push_back("autoplay MOVE " + std::to_string(best));
            return;
        }
    }

    // Jumps and rolls for what lies in the lane the runner is in or heading to.
    if (!canJumpAndRoll_ || now - lastAction_ < 0.15f) return;
    const auto& things = lanes_[static_cast<size_t>(cur)];
    const Thing* next = nullptr;
    Answer answer = Answer::Ignore;
    float nextSeconds = nothingInSight;
    for (const Thing& t : things) {
        if (t.kind != Thing::Kind::Hazard || t.bounds.max().z < runnerZ_ - 2) continue;
        const Answer a =
            AnswerFor(t, feetY, ramps_[static_cast<size_t>(cur)], roofs_[static_cast<size_t>(cur)], speed_);
        if (a != Answer::Jump && a != Answer::Roll) continue;
        const float s = SecondsTo(t);
        if (s < nextSeconds) {
            nextSeconds = s;
            next = &t;
            answer = a;
        }
    }
    if (!next) return;
    const float closing = std::max(next->closingSpeed, speed_);
    if (answer == Answer::Jump) {
        if (character.isJumping || !character.characterController || !character.characterController->isGrounded())
            return;
        const auto [up, down] = AirWindow(next->bounds.max().y - feetY + jumpClearance, 20, 200);
        // Take off so that the middle of the time in the air above the hazard meets the middle of the hazard.
        const float middle = (next->bounds.center.z - runnerZ_) / closing;
        if (middle - (up + down) / 2 <= swipeLatencySeconds) {
            Queue(Gesture::Up);
            lastAction_ = now;
            if (trace) traceLines_.push_back("autoplay JUMP");
        }
    } else if (!character.isRolling && nextSeconds <= 0.15f) {
        Queue(Gesture::Down);
        lastAction_ = now;
        if (trace) traceLines_.push_back("autoplay ROLL rolling=" + std::to_string(character.isRolling));
    }
}

void AutoPlayer::Seed(uint32_t seed) {
    rng_.seed(seed);
}

bool AutoPlayer::RideBoard(const Game& game) {
    if (boardTried_ || !game.IsInRunningMode() || !game.IsIntroEnd()) return false;
    if (PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet) <= 0 || Helmet::Instance().IsActive()) return false;
    if (boardAt_ < 0) boardAt_ = std::uniform_real_distribution<float>(boardFromSeconds, boardToSeconds)(rng_);
    if (game.GetDuration() < boardAt_) return false;
    // A double tap, while nothing is close ahead in the runner's lane.
    for (const auto& lane : lanes_)
        for (const Thing& t : lane)
            if (t.kind == Thing::Kind::Hazard && SecondsTo(t) < 1.0f && t.bounds.max().z > runnerZ_) return false;
    boardTried_ = true;
    Queue(Gesture::Tap);
    Queue(Gesture::Tap);
    return true;
}

void AutoPlayer::Update() {
    // One event per frame, as a finger makes them.
    const bool sent = !PendingEmpty();
    PumpGestures();
    Game* game = Game::Instance();
    Character* character = game ? game->Character() : nullptr;
    if (!game || !character) return;
    if (trace && game->isDead && lastFrame_ >= 0) {
        for (const std::string& l : traceLines_)
            engine::Log::Info(l);
        traceLines_.clear();
        engine::Log::Info("autoplay END");
        lastFrame_ = -1;
    }
    if (handleMenus && HandleMenus(*game)) return;
    if (!game->IsInGame.Value() || game->isDead) return;
    if (!PendingEmpty() || sent) return;
    if (giveUpAfterSeconds > 0 && game->GetDuration() > giveUpAfterSeconds) return;
    Perceive(*character, *game);
    if (RideBoard(*game)) return;
    Decide(*character, *game);
    if (!sent) PumpGestures();
}
