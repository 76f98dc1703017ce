#pragma once
// The node kinds of the menu stage's point lists: wait, idle, pose, spawn and move.

#include "foundation/AudioClipInfo.h"
#include "run/Point.h"

#include "engine/Math.h"
#include "engine/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationClip;
}
class UIScreenController;

using PointClip = std::shared_ptr<engine::AnimationClip>;

// Holds the walker until its Wait is set false.
class Wait : public Point {
public:
    void OnStart(PointsManager& m) override;
};

// Goes on once the main menu is on top and no popup waits.
class WaitUntil : public Point {
public:
    engine::Ref<UIScreenController> uiscreen;
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
};

// Plays a clip for a random time, then goes on.
class Idel : public Point {
public:
    PointClip idelClip;
    float minInterval = 1, maxInterval = 2;
    bool removeClipAtLast = false;
    float time = 0;
    void describe(engine::Fields& f) override;
    void OnInit(PointsManager& m) override;
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnWholeEnd(PointsManager& m) override;
};

// Plays random clips of a list one after another, never leaving by itself.
class IdelLoopRandomAnimation : public Point {
public:
    std::vector<PointClip> randomClip;
    bool removeClipAtLast = false;
    std::vector<std::string> randomClipName;
    PointClip clip;
    float time = 0;
    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnInit(PointsManager& m) override;
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnWholeEnd(PointsManager& m) override;

private:
    void pick(PointsManager& m);
};

// Poses the actor at a frame of a clip.
class Sample : public Point {
public:
    PointClip idelClip;
    int frame = 0;
    bool removeClipAtLast = false;
    void describe(engine::Fields& f) override;
    void OnInit(PointsManager& m) override;
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnWholeEnd(PointsManager& m) override;
};

// After a random time spawns the walker's model turned to face back, then goes on.
class Create : public Point {
public:
    float minInterval = 0, maxInterval = 0;
    float time = 0;
    void describe(engine::Fields& f) override;
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnImility(PointsManager& m) override;
};

// Spawns a catalogue character other than the runner's and those already on the stage.
class CreateCharacter : public Point {
public:
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnImility(PointsManager& m) override;
    static void Spawn(PointsManager& m, Point* point);
};

// Puts the actor on the point at once.
class MoveTo : public Point {
public:
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnImility(PointsManager& m) override;
};

// Walks toward the point at a set speed with a clip.
class Move : public Point {
public:
    PointClip animClip;
    float animSpeed = 1;
    float moveSpeed = 10;
    bool removeClipAtLast = false;
    AudioClipInfo audioClip;
    bool onStop = false;
    void describe(engine::Fields& f) override;
    void OnInit(PointsManager& m) override;
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnEnd(PointsManager& m) override;
    void OnImility(PointsManager& m) override;
    void OnWholeEnd(PointsManager& m) override;
};

// Moves toward the point with a speed that ramps from initialSpeed by acc up to maxSpeed.
class VariableMove : public Point {
public:
    PointClip animClip;
    float animSpeed = 1;
    AudioClipInfo audioClip;
    float initialSpeed = 10, acc = 10, maxSpeed = 30;
    bool removeClipAtLast = false;
    float speed = 0;
    void describe(engine::Fields& f) override;
    void OnInit(PointsManager& m) override;
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnImility(PointsManager& m) override;
    void OnWholeEnd(PointsManager& m) override;
};

// Moves toward the point over the part of a clip before (or after) a frame.
class MoveAnimation : public Point {
public:
    PointClip clip;
    float speed = 1;
    bool animationDrive = false;
    bool front = false;
    float frame = 0;
    bool removeClipAtLast = false;
    float moveSpeed = 0, moveTime = 0, time = 0;
    void describe(engine::Fields& f) override;
    void OnInit(PointsManager& m) override;
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnEnd(PointsManager& m) override;
    void OnImility(PointsManager& m) override;
    void OnWholeEnd(PointsManager& m) override;
};

// Plays a random clip of a list while the actor's reference joint sways it about its place.
class MoveRandomAnimation : public Point {
public:
    std::vector<PointClip> clipNames;
    bool removeClipAtLast = false;
    engine::Vector3 initPos;
    PointClip clip;
    float time = 0;
    void describe(engine::Fields& f) override;
    void OnInit(PointsManager& m) override;
    void OnStart(PointsManager& m) override;
    bool OnUpdate(PointsManager& m) override;
    void OnEnd(PointsManager& m) override;
    void OnImility(PointsManager& m) override;
    void OnWholeEnd(PointsManager& m) override;
};
