#pragma once
// A menu-stage walker: follows its point list, looping through groups until broken out, and stops at the end.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class CharacterController;
class Template;
} // namespace engine

class CharacterData;
class Point;
class PointAnimationCtrl;
class PointList;
struct AudioClipInfo;

// One actor of the stage (the runner, the chasers or a bystander).
class PointsManager : public engine::Behaviour {
public:
    engine::Ref<PointList> list;
    std::shared_ptr<engine::Template> model;
    engine::Ref<engine::Transform> target;
    engine::Ref<PointAnimationCtrl> targetAnim;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::Transform> thing;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Transform> trans;
    bool wait = false;
    bool _introModeActive = false;
    engine::Ref<engine::Transform> refrence;
    float pointToPointThreshold = 2;
    engine::Ref<Point> currentPoint;
    engine::Vector3 velocity;
    engine::Event<> onStop;
    engine::Vector3 temp;
    // Character ids spawned on the stage since the last start of any walker.
    static inline std::vector<std::string> hasShowedModels;
    static inline bool _isApplicationPaused = false;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

    bool Wait() const { return wait; }
    void SetWait(bool value);
    bool IsIntroMode() const { return _introModeActive; }
    engine::Transform* Refrence() const { return refrence.get(); }

    void Play();
    void BreakLoop();
    void StartIntroMovement();
    void EndIntroMovement();
    void OnStop();
    void GoToNextPoint();
    void SetPointStart();

    // ---- for the nodes ----
    void Move(float delta);
    void Check();
    void RotatoToTarget();
    void RotatoToPoint();
    float GetDistanceToTarget() const;
    void SetTransformToTarget();
    void SetTransformTo(engine::Transform* t);
    void SetTranformPQ(engine::Transform* t, engine::Transform* to);
    void SetPositionAccordingRefrence(engine::Vector3 pos);
    void PlaySound(const AudioClipInfo* clip, bool loop);
    void StopSound();
    void InitializeCharacterModel(Point* point, const CharacterData& charData);
    void InitializedModel(engine::Vector3 localPos, engine::Vector3 localRotation);

private:
    // Binds the runner model's adapter as the channel's animation when it has none; true when it bound now.
    bool bindRunnerAnimation(bool requireNoThing);
    void initAll();
};
