#pragma once
// A train that runs toward the runner on its rails, and may brake to a stop in front of it.

#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "world/MovingO.h"

#include <memory>
#include <vector>

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
} // namespace engine

// Its body comes toward the runner at speed times the runner's own speed and reaches the anchor when the runner
// is distanceWhenStop units before it.
class MovingTrain : public MovingO {
public:
    enum class Type { Across = 0, Along = 1 };

    Type type = Type::Along;
    int halfLengthOfEachSection = 30;
    bool willStop = false;
    int distanceWhenStop = 0;
    float trainCount = 3;
    std::shared_ptr<engine::AudioClip> trianPassClip;
    // An optional object that copies the body's local position.
    engine::Ref<engine::Transform> childFollow;
    int distanceWhenAnimation = 200;
    std::vector<engine::Ref<engine::Animation>> anims;
    bool startAnimation = false;
    bool hasStopped = false;
    bool isInitialized = false;
    bool isPaused = false;
    bool startSound = false;
    float curSpeed = 1;
    engine::Ref<engine::AudioSource> trainPassSource;

    float Distance() const override;
    float Speed() override;
    void Init() override;
    void HandleOnPauseChange(bool pause);

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void LateUpdate() override;

protected:
    void Step() override;

private:
    engine::Subscription pauseSubscription_;
};

ENGINE_ENUM_NAMES(MovingTrain::Type, {MovingTrain::Type::Across, "Across"}, {MovingTrain::Type::Along, "Along"})
