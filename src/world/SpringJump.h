#pragma once
// The spring-jump mode (a pogo stick): one long arc over the track with rows of coins along it and, when the
// pickup says so, a reward pickup hanging over a random lane just after the landing point.

#include "engine/Blocks.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "progression/PropType.h"
#include "world/ArcJumpState.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
} // namespace engine
class IPickup;
class JumpCoinsManager;
class TrackObject;

// Scene singleton (SpringJump::Instance). Game::StartSpringJump sets powerType and willShowPickup, then makes it the
// current state.
class SpringJump : public ArcJumpState {
public:
    // The arc's height (times jumpHeight) over progress 0..1.
    struct MovementCurve {
        engine::AnimationCurve curve;
        void describe(engine::Fields& f);
    };
    // A pickup of the reward box that may be shown: its object name and the power type whose spawn weight counts.
    struct pickupWeight {
        std::string pickupName;
        PropType type = PropType::_notset;
        void describe(engine::Fields& f);
    };

    static SpringJump* Instance();

    // ---- designer fields ----
    float jumpHeight = 95;
    // A scene without its own curve gets the unit parabola.
    MovementCurve jumpCurve{engine::AnimationCurve{{0, 0, 4, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, -4}}};
    // Distance from take-off to landing.
    float jumpDistance = 800;
    float characterChangeTrackLength = 60;
    // Progress over which the height blends in from the take-off height.
    float fadeInPosition = 0.1f;
    float hangtimePosition = 0.5f;
    // The arc is divided into this many row steps; rows in (startRowPosition, endRowPosition) get coins.
    int rows = 5;
    int startRowPosition = 1;
    int endRowPosition = 1;
    // The box of reward pickups; its instance is made when the state is created.
    std::shared_ptr<engine::Template> mysteryBoxPrefab;
    std::vector<pickupWeight> weightList;

    // ---- state (the shared part is in ArcJumpState) ----
    JumpCoinsManager* coinsManager = nullptr;
    PropType powerType = PropType::springJump;
    bool willShowPickup = true;
    engine::Ref<engine::GameObject> mysteryBox;
    // The box's pickups in hierarchy order.
    std::vector<engine::Ref<IPickup>> list;
    // The box's pickups repeated by weight, for uniform drawing; holds only what matched a name.
    std::vector<engine::Ref<IPickup>> weightedList;
    bool reachedHangtime = false;

    engine::Event<> OnHangtime;

    bool WillShowPickup() const { return willShowPickup; }
    void SetWillShowPickup(bool show) { willShowPickup = show; }
    // The shared references and the coin-row manager.
    void InvalidateCache() override;
    // Makes the reward box from mysteryBoxPrefab and its weighted list; again when the template is set later.
    void CreateMysteryBox();
    // The arc's height at progress t.
    float Height(float t) const;
    // The jump that owns the box now (0: none), for tests and tools.
    int BoxOwner() const { return boxOwner_; }

    void describe(engine::Fields& f) override;
    void Awake() override;

    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;

private:
    // The shared references, then the coin lines and the jump coins.
    void Bind() override;
    void HookGame(Game& g) override;
    // The end of the arc: back to running, falling from where the character is.
    void EndSpring();
    // Gives back one jump's coins and, when that jump still owns it, the box, once the character is past endZ.
    engine::Routine CleanUp(int jump, float endZ, engine::BlockVector<engine::Ref<TrackObject>> coins);
    // Menu stage and the intro of a new run: every jump's coins and the box go, and no clean-up waits on.
    void ClearAllJumps();

    engine::Vector3 startPoint_;
    float endZ_ = 0;
    float speed_ = 0;
    int jumpSerial_ = 0;
    int boxOwner_ = 0;
    std::vector<engine::RoutineHandle> cleanUps_;
};
