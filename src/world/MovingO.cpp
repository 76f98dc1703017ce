#include "world/MovingO.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "run/Game.h"

#include <algorithm>
#include <limits>

ENGINE_REGISTER_COMPONENT(MovingO);

std::vector<engine::Ref<MovingO>>& MovingO::activeMovings() {
    // Room for the moving trains a long stretch of track holds, so that one laid mid-run does not grow it.
    static std::vector<engine::Ref<MovingO>> list = [] {
        std::vector<engine::Ref<MovingO>> l;
        l.reserve(64);
        return l;
    }();
    return list;
}

float MovingO::RunnerZ() {
    if (!characterController) characterController.reset(Game::Charactercontroller());
    return characterController ? characterController->transform()->position().z : 0.0f;
}

float MovingO::ownZ() const {
    return transform()->position().z;
}

void MovingO::describe(engine::Fields& f) {
    f("speed", speed);
}

void MovingO::Awake() {
    activeMovings(); // made with the first train, before any is laid
    game.reset(Game::Instance());
    if (game && game->awakeDone) Init();
    if (transform()->childCount() == 0) engine::Log::Error("No train child", gameObject());
    if (!characterController) characterController.reset(Game::Charactercontroller());
    child.reset(transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr);
    if (child) {
        // A kept list: parts laid for the first time mid-run allocate nothing more here.
        static std::vector<engine::Collider*> colliders;
        child->gameObject()->GetComponentsInChildren<engine::Collider>(colliders, true);
        if (colliders.size() == 1) bodyCollider_.reset(colliders[0]);
    }
    Collider.reset(GetComponent<engine::BoxCollider>());
    SetEnabled(false);
    curTrans.reset(transform());
    BaseO::Awake();
}

void MovingO::OnDestroy() {
    std::erase_if(activeMovings(), [this](const engine::Ref<MovingO>& m) { return !m || m.get() == this; });
}

void MovingO::OnActivate() {
    SetEnabled(true);
    auto& list = activeMovings();
    std::erase_if(list, [](const engine::Ref<MovingO>& m) { return !m; });
    if (std::none_of(list.begin(), list.end(), [this](const engine::Ref<MovingO>& m) { return m.get() == this; }))
        list.emplace_back(this);
    autoPilot = false;
    leftBehindAt_ = std::numeric_limits<float>::infinity();
    position = {0, 0, Distance() * speed};
    if (child) child->SetLocalPosition(position);
}

void MovingO::OnDeactivate() {
    std::erase_if(activeMovings(), [this](const engine::Ref<MovingO>& m) { return !m || m.get() == this; });
    SetEnabled(false);
    if (child) child->SetLocalPosition({0, -200, 0});
}

void MovingO::Step() {
    if (autoPilot) return;
    const float z = Distance() * Speed();
    const bool back = z <= position.z;
    position = {0, 0, z};
    if (!child) return;
    // Left behind once, it stays so while it stays put and the runner only runs on.
    const float runnerZ = RunnerZ();
    if (back && (runnerZ >= leftBehindAt_ || LeftBehind(runnerZ))) {
        leftBehindAt_ = std::min(leftBehindAt_, runnerZ);
        return;
    }
    leftBehindAt_ = std::numeric_limits<float>::infinity();
    child->SetLocalPosition(position);
}

bool MovingO::LeftBehind(float runnerZ) const {
    if (!bodyCollider_) return false;
    // First the cheap sign that the body is far back: where its part stands (the anchor's own z plus its offset).
    if (ownZ() + child->localPosition().z >= runnerZ - leaveBehindDistance) return false;
    // Moving back along the part means moving away from the runner only when the part faces the run's way.
    if (!(transform()->forward().z > 0 && transform()->lossyScale().z > 0)) return false;
    return bodyCollider_->bounds().max().z < runnerZ - leaveBehindDistance;
}

void MovingO::ActivateAutoPilot() {
    const float runnerZ = RunnerZ();
    for (auto& m : activeMovings()) {
        if (!m) continue;
        const float startZ = m->Collider ? m->Collider->bounds().min().z : m->ownZ();
        if (autoPilotActivationDistance > startZ - runnerZ) m->autoPilot = true;
    }
}
