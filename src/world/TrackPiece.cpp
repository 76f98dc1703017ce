/*
 * Prepares a piece of track once on creation, then hides and restores its obstacles and answers
 * checkpoint queries. Awake gathers the lists that the other methods read and sorts the
 * checkpoints, an order both queries depend on. hiddenObstacles links hiding to restoring: it
 * holds each moved transform with the local position it must return to. All pieces share one
 * traversal stack.
 */
#include "world/TrackPiece.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "foundation/Randomizer.h"
#include "world/FlagObject.h"
#include "world/Track.h"
#include "world/TrackObject.h"

#include <algorithm>
#include <limits>

ENGINE_REGISTER_COMPONENT(TrackPiece);

namespace {
// One stack serves every piece and keeps its capacity between walks, so a walk allocates only when
// it outgrows what is already reserved.
std::vector<engine::Transform*>& walkStack() {
    static std::vector<engine::Transform*> stack = [] {
        std::vector<engine::Transform*> s;
        s.reserve(1024);
        return s;
    }();
    return stack;
}
} // namespace

void TrackPiece::TrackCheckPoint::describe(engine::Fields& f) {
    f("y", y)("Z", Z);
}

void TrackPiece::describe(engine::Fields& f) {
    f("subscene", subscene)("trackPieceType", trackPieceType)("zSize", zSize)("probability", probability);
    f("zMinimum", zMinimum)("zMaximumActive", zMaximumActive)("zMaximum", zMaximum)("CheckPoints", CheckPoints);
    f("nextCityOrder", nextCityOrder);
}

void TrackPiece::Awake() {
    if (created_) return;
    created_ = true;
    walkStack(); // made with its room at load
    objects.clear();
    for (TrackObject* o : GetComponentsInChildren<TrackObject>(true))
        objects.emplace_back(o);
    // Room to hide every obstacle, as laying empty pieces may mid-run.
    hiddenObstacles.reserve(GetComponentsInChildren<FlagObject>(true).size());
    // Without an active maximum the limit becomes the largest float, so range tests against
    // zMaximum need no special case.
    if (!zMaximumActive) zMaximum = std::numeric_limits<float>::max();

    engine::Transform* root = transform()->root();
    if (Track* track = root->GetComponent<Track>())
        track->AddToChunks(this);
    else
        engine::Log::Warning("A track piece is not below a Track; it is never laid.", gameObject());

    for (Randomizer* r : GetComponentsInChildren<Randomizer>(true))
        r->InitializeRandomizer();
    std::stable_sort(CheckPoints.begin(), CheckPoints.end(),
                     [](const TrackCheckPoint& a, const TrackCheckPoint& b) { return a.Z < b.Z; });
    SortObjects();
}

void TrackPiece::SortObjects() {
    if (hasSorted) return;
    std::stable_sort(objects.begin(), objects.end(),
                     [](const engine::Ref<TrackObject>& a, const engine::Ref<TrackObject>& b) {
                         // A reference whose object is gone sorts as z 0. Positions are read on
                         // this one pass only, so later moves don't change the order.
                         const float za = a ? a->transform()->position().z : 0.0f;
                         const float zb = b ? b->transform()->position().z : 0.0f;
                         return za < zb;
                     });
    hasSorted = true;
}

void TrackPiece::Deactivate() {
    for (auto& o : objects)
        if (o) o->Deactivate();
}

void TrackPiece::DeactivateObstacles(float maxZ) {
    // The tree is walked depth first on a kept stack (laying empty pieces walks hundreds of objects mid-run).
    // Each object's children are taken as they stand when it is reached: hiding moves objects, never re-parents
    // them, but a handler may. A walk started meanwhile works above this one's part of the stack.
    std::vector<engine::Transform*>& stack = walkStack();
    const size_t base = stack.size();
    auto pushChildren = [&stack](engine::Transform* t) {
        const auto& kids = t->children();
        // Pushed in reverse so that the first child is popped first.
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    };
    pushChildren(transform());
    while (stack.size() > base) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        // The children of a marked object are not visited, as they move down with it.
        if (!t->gameObject()->GetComponent<FlagObject>())
            pushChildren(t);
        else
            hideObstacle(t, maxZ);
    }
}

void TrackPiece::hideObstacle(engine::Transform* t, float maxZ) {
    engine::GameObject* go = t->gameObject();
    const engine::Collider* c = go->GetComponent<engine::Collider>();
    // With a collider the near face counts, not the pivot: a box centred at z 50 and 20 long
    // starts at 40, so a maxZ of 45 hides it.
    const float startZ = c ? c->bounds().min().z : t->position().z;
    if (!(maxZ > startZ) || go->layer() == PickupLayer) return;
    // Only the first position is recorded. A second entry would hold y -1000, and restoring in
    // order would leave the obstacle down there.
    const bool known =
        std::any_of(hiddenObstacles.begin(), hiddenObstacles.end(), [t](const auto& e) { return e.first.get() == t; });
    if (!known) hiddenObstacles.emplace_back(engine::Ref<engine::Transform>(t), t->localPosition());
    engine::Vector3 p = t->localPosition();
    t->SetLocalPosition({p.x, -1000.0f, p.z});
}

void TrackPiece::RestoreHiddenObstacles() {
    for (auto& [t, position] : hiddenObstacles)
        if (t) t->SetLocalPosition(position);
    hiddenObstacles.clear();
}

float TrackPiece::GetLastCheckPoint(float characterZ) const {
    if (CheckPoints.empty()) return 0;
    // Searches from the far end: with Z at 10, 50 and 90, a characterZ of 60 gives 50, while 5
    // falls through to 10.
    for (size_t i = CheckPoints.size() - 1; i >= 1; --i)
        if (CheckPoints[i].Z <= characterZ) return CheckPoints[i].Z;
    return CheckPoints.front().Z;
}

std::optional<TrackPiece::TrackCheckPoint> TrackPiece::GetNextCheckPoint(float characterZ) const {
    const float pieceZ = transform()->position().z;
    // The height is returned as stored but Z becomes a world value: a checkpoint at 30 on a piece
    // at 200 comes back as 230.
    for (const TrackCheckPoint& c : CheckPoints)
        if (c.Z + pieceZ >= characterZ) return TrackCheckPoint{c.y, c.Z + pieceZ};
    return std::nullopt;
}
