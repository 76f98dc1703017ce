#include "devtools/AutoPlayer.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "foundation/Layers.h"
#include "run/Character.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SaveMePopup.h"
#include "ui/UIScreenController.h"
#include "world/TrackController.h"

#include <algorithm>
#include <cmath>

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
} // namespace

AutoPlayer* AutoPlayer::Attach() {
    if (AutoPlayer* existing = engine::FindObjectOfType<AutoPlayer>(true)) return existing;
    return engine::GameObject::Create("AutoPlayer")->AddComponent<AutoPlayer>();
}

void AutoPlayer::describe(engine::Fields& f) {
    f("reactionSeconds", reactionSeconds)("swipePixels", swipePixels)("giveUpAfterSeconds", giveUpAfterSeconds)(
        "handleMenus", handleMenus);
}

std::pair<float, float> AutoPlayer::AirWindow(float height, float jumpHeight, float gravity) {
    if (gravity <= 0 || height >= jumpHeight) return {0, 0};
    const float vy = std::sqrt(2 * gravity * jumpHeight);
    const float root = std::sqrt(vy * vy - 2 * gravity * std::max(height, 0.0f));
    return {(vy - root) / gravity, (vy + root) / gravity};
}

AutoPlayer::Answer AutoPlayer::AnswerFor(const Thing& hazard, float feetY, const std::vector<Thing>& laneThings,
                                         float speed) {
    const Bounds& b = hazard.bounds;
    // Below the feet (the train the runner is on) or high above the running body (gates, roofs).
    if (b.max().y <= feetY + 1) return Answer::Ignore;
    if (b.min().y >= feetY + 14) return Answer::Ignore;
    // A ramp ending at the hazard's front carries the runner onto it.
    for (const Thing& w : laneThings)
        if (w.kind == Thing::Kind::Walkable && w.bounds.min().z < b.min().z - 5 &&
            std::fabs(w.bounds.max().z - b.min().z) < 12 && w.bounds.max().y >= b.max().y - 4)
            return Answer::Climb;
    if (b.min().y >= feetY + rolledHeight + 1) return Answer::Roll;
    const auto [up, down] = AirWindow(b.max().y - feetY + jumpClearance, 20, 200);
    const float closing = std::max(hazard.closingSpeed, speed);
    if (down > up && b.size().z + 6 <= (down - up) * closing * 0.9f) return Answer::Jump;
    return Answer::Block;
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
    default:
        break;
    }
    Vector2 dir = g == Gesture::Left ? Vector2(-1, 0) : g == Gesture::Right ? Vector2(1, 0) : g == Gesture::Up ? Vector2(0, 1) : Vector2(0, -1);
    // Down, two moves, up: the run takes the swipe at the first move, which is already long enough.
    pending_.push_back(pointer(T::PointerDown, centre));
    pending_.push_back(pointer(T::PointerMove, centre + dir * (swipePixels * 0.5f)));
    pending_.push_back(pointer(T::PointerMove, centre + dir * swipePixels));
    pending_.push_back(pointer(T::PointerUp, centre + dir * swipePixels));
    ++swipes;
}

void AutoPlayer::PumpGestures() {
    if (pending_.empty()) return;
    engine::Input::Push(pending_.front());
    pending_.pop_front();
}

// ---- reading the track ----

float AutoPlayer::SecondsTo(const Thing& t) const {
    return (t.bounds.min().z - runnerFront_) / std::max(t.closingSpeed, 1.0f);
}

void AutoPlayer::Perceive(const Character& character, const Game& game) {
    speed_ = std::max(game.currentSpeed, 1.0f);
    const Vector3 p = character.transform()->position();
    runnerZ_ = p.z;
    runnerFront_ = p.z + 3;
    if (character.characterCollider) runnerFront_ = character.characterCollider->bounds().max().z;

    int lanes = 3;
    TrackController* track = character.trackController.get();
    if (track) lanes = std::max(1, track->NumberOfTracks());
    laneX_.assign(static_cast<size_t>(lanes), 0);
    for (int i = 0; i < lanes; ++i)
        laneX_[static_cast<size_t>(i)] = track ? track->GetTrackX(i) : -20.0f + 20.0f * static_cast<float>(i);
    lanes_.assign(static_cast<size_t>(lanes), {});

    const float look = speed_ * 2.0f + 60;
    const float behind = 15;
    const Vector3 centre(0, 40, p.z + (look - behind) / 2);
    const Vector3 half(80, 80, (look + behind) / 2);
    const std::vector<engine::Collider*> found = engine::Physics::OverlapBox(
        centre, half, engine::Quaternion::identity(), engine::Physics::AllLayers, engine::QueryTriggerInteraction::Collide);

    const int64_t frame = engine::Time::frameCount();
    const float dt = engine::Time::deltaTime();
    const bool continuous = lastFrame_ == frame - 1 && dt > 0;
    std::map<uint64_t, float> seenZ;
    const Layers& layers = Layers::Instance();
    static const int pickupLayer = engine::LayerMask::NameToLayer("Pickup");
    const engine::Transform* self = character.transform();

    for (engine::Collider* c : found) {
        engine::GameObject* go = c ? c->gameObject() : nullptr;
        if (!go || !go->activeInHierarchy()) continue;
        engine::Transform* t = go->transform();
        if (t == self || t->IsChildOf(self)) continue;
        const Bounds b = c->bounds();
        if (b.max().z < p.z - behind) continue;
        const std::string& tag = go->tag();
        const int layer = go->layer();
        Thing thing;
        thing.bounds = b;
        thing.tag = tag;
        thing.name = go->name();
        thing.trigger = c->isTrigger;
        // Special volumes and the ground are not obstacles.
        if (tag == "Underpass" || tag == "Railvane" || tag == "OneWay" || tag == "Speedup" || tag == "Ground") continue;
        if (layer == pickupLayer) {
            thing.kind = Thing::Kind::Goodie;
        } else if (layer == layers.Default || layer == layers.KeepOnHelmet) {
            // Pass volumes and marker triggers say nothing the shapes do not; solid ones carry the runner.
            if (c->isTrigger) continue;
            if (b.max().y <= 0.5f) continue;
            thing.kind = Thing::Kind::Walkable;
        } else {
            thing.kind = Thing::Kind::Hazard;
        }
        const float z = b.min().z;
        seenZ[c->instanceId()] = z;
        float vz = 0;
        if (continuous) {
            auto it = lastZ_.find(c->instanceId());
            if (it != lastZ_.end()) vz = (z - it->second) / dt;
        }
        thing.closingSpeed = std::max(speed_ - vz, 1.0f);
        for (int i = 0; i < lanes; ++i)
            if (Overlaps(b, laneX_[static_cast<size_t>(i)])) lanes_[static_cast<size_t>(i)].push_back(thing);
    }
    lastZ_ = std::move(seenZ);
    lastFrame_ = frame;
}

float AutoPlayer::FreeSeconds(int lane, float feetY) const {
    float best = nothingInSight;
    const auto& things = lanes_[static_cast<size_t>(lane)];
    for (const Thing& t : things) {
        if (t.kind != Thing::Kind::Hazard) continue;
        if (t.bounds.max().z < runnerZ_ - 3) continue;
        if (AnswerFor(t, feetY, things, speed_) != Answer::Block) continue;
        best = std::min(best, std::max(SecondsTo(t), 0.0f));
    }
    return best;
}

bool AutoPlayer::ClearFor(int lane, float feetY, float seconds) const {
    const auto& things = lanes_[static_cast<size_t>(lane)];
    for (const Thing& t : things) {
        if (t.kind != Thing::Kind::Hazard) continue;
        if (t.bounds.max().z < runnerZ_ - 6) continue;
        const Answer a = AnswerFor(t, feetY, things, speed_);
        if (a == Answer::Ignore || a == Answer::Climb) continue;
        // Jumps and rolls are not made while crossing: only what is already behind the front counts as clear.
        if (SecondsTo(t) <= seconds) return false;
    }
    return true;
}

float AutoPlayer::GoodiesIn(int lane, float seconds) const {
    float n = 0;
    for (const Thing& t : lanes_[static_cast<size_t>(lane)]) {
        if (t.kind != Thing::Kind::Goodie) continue;
        const float s = SecondsTo(t);
        if (s >= 0 && s <= seconds) n += t.bounds.size().x < 10 ? 1.0f : 0.5f;
    }
    return n;
}

// ---- playing ----

bool AutoPlayer::HandleMenus(Game& game) {
    const float now = engine::Time::unscaledTime();
    if (UIScreenController* screens = UIScreenController::Instance()) {
        auto* offer = dynamic_cast<SaveMePopup*>(screens->GetScreenFromCache(SaveMePopup::PopupName));
        if (offer && offer->isOpen()) {
            // The back key declines from one second after the offer opened.
            if (offer->timeLeft < 8.5f && pending_.empty() && now - lastMenuTap_ > 0.5f) {
                Queue(Gesture::Back);
                lastMenuTap_ = now;
            }
            return true;
        }
    }
    if (game.IsInTopMenu.Value() && !game.IsInGame.Value()) {
        if (pending_.empty() && now - lastMenuTap_ > 0.7f) {
            Queue(Gesture::Tap);
            lastMenuTap_ = now;
        }
        return true;
    }
    return !game.IsInGame.Value() || game.isDead;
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

    std::vector<float> free(static_cast<size_t>(lanes));
    for (int i = 0; i < lanes; ++i)
        free[static_cast<size_t>(i)] = FreeSeconds(i, feetY);

    if (!crossing && !character.forceToOneway && !character.isInOneway) {
        int best = cur;
        const float curFree = free[static_cast<size_t>(cur)];
        auto reachable = [&](int target) {
            const int step = target > cur ? 1 : -1;
            for (int k = cur + step, n = 1; k != target + step; k += step, ++n)
                if (!ClearFor(k, feetY, static_cast<float>(n) * laneSeconds + 0.1f)) return false;
            return true;
        };
        if (curFree < reactionSeconds + laneSeconds) {
            for (int off : {-1, 1, -2, 2}) {
                const int j = cur + off;
                if (j < 0 || j >= lanes || !reachable(j)) continue;
                if (free[static_cast<size_t>(j)] > free[static_cast<size_t>(best)] + 0.05f) best = j;
            }
        } else if (now - lastLaneChange_ > 0.4f) {
            // Coins and power-ups: a neighbouring lane with more of them, long free and clear to cross.
            const float here = GoodiesIn(cur, 1.2f);
            float most = here + 1;
            for (int off : {-1, 1}) {
                const int j = cur + off;
                if (j < 0 || j >= lanes || free[static_cast<size_t>(j)] < 2.0f || !reachable(j)) continue;
                const float there = GoodiesIn(j, 1.2f);
                if (there > most) {
                    most = there;
                    best = j;
                }
            }
        }
        if (best != cur) {
            const Gesture g = best < cur ? Gesture::Left : Gesture::Right;
            for (int i = 0; i < std::abs(best - cur); ++i)
                Queue(g);
            lastLaneChange_ = now;
            return;
        }
    }

    // Jumps and rolls for what lies in the lane the runner is in or heading to.
    if (now - lastAction_ < 0.15f) return;
    const auto& things = lanes_[static_cast<size_t>(cur)];
    const Thing* next = nullptr;
    Answer answer = Answer::Ignore;
    float nextSeconds = nothingInSight;
    for (const Thing& t : things) {
        if (t.kind != Thing::Kind::Hazard || t.bounds.max().z < runnerZ_ - 2) continue;
        const Answer a = AnswerFor(t, feetY, things, speed_);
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
        }
    } else if (!character.isRolling && nextSeconds <= 0.3f) {
        Queue(Gesture::Down);
        lastAction_ = now;
    }
}

void AutoPlayer::Update() {
    // One event per frame, as a finger makes them.
    const bool sent = !pending_.empty();
    PumpGestures();
    Game* game = Game::Instance();
    Character* character = game ? game->Character() : nullptr;
    if (!game || !character) return;
    if (handleMenus && HandleMenus(*game)) return;
    if (!game->IsInGame.Value() || game->isDead) return;
    if (!pending_.empty() || sent) return;
    if (giveUpAfterSeconds > 0 && game->GetDuration() > giveUpAfterSeconds) return;
    Perceive(*character, *game);
    Decide(*character, *game);
    if (!sent) PumpGestures();
}
