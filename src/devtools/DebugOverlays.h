#pragma once
// Developer aids: an on-screen log, a frame-rate counter, an animation test panel and sample character models.
// None of them changes game state.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/ICharacterModel.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Animation;
class AnimationClip;
class Template;
} // namespace engine
class CustomizeControl;

// The on-screen log; off in the game until a developer switches it on.
class DebugShow : public engine::Behaviour {
public:
    static inline std::vector<std::string> messages;
    static inline bool willShowDebugInfoByGUI = false;

    static void SetWillShowDebugInfoByGUI(bool show) { willShowDebugInfoByGUI = show; }
    // Kept only while the overlay is on.
    static void Log(const std::string& info);

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    // One GUI pass: the caption, every message below the previous one, and the Clear button.
    void OnGUI();

    engine::Rect startRect{10, 10, 600, 40};
    engine::Rect offset{0, 0, 0, 0};
    engine::Rect nextRect{};

private:
    int guiHandler_ = 0;
};

// The frame-rate overlay: frames per second of game time, averaged over an interval.
class FPS : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI();

    // One frame of the given real length at the given time scale; a frame of no length is left out.
    void Count(float frameTime, float timeScale);
    // Red below 20, yellow from 20, green from 30.
    static engine::Color ColorFor(float fps);
    static std::string Text(float fps);

    float updateInterval = 0.5f;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    float fps = 0;

private:
    int guiHandler_ = 0;
};

// Five buttons that drive the object's animation, for trying clips by hand.
class TestAnimation : public engine::Behaviour {
public:
    std::vector<std::shared_ptr<engine::AnimationClip>> Animations;
    engine::Ref<engine::Animation> _Animation;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnGUI();
    // The buttons "1" to "5": cross-fade to the first clip (queued), stop, enable "run2", log the states, play the
    // first clip ping-pong.
    void Press(int button);

private:
    int guiHandler_ = 0;
};

// A character model made for trying looks, with its bones and customisation controls.
class CharacterModelSample : public engine::Behaviour, public ICharacterModel {
public:
    engine::Ref<engine::Transform> _boneHead, _boneRightHand, _boneHelmet;
    std::vector<engine::Ref<CustomizeControl>> Customs;

    void describe(engine::Fields& f) override;
    engine::Transform* BoneHead() const override { return _boneHead.get(); }
    engine::Transform* BoneRightHand() const override { return _boneRightHand.get(); }
    engine::Transform* BoneHelmet() const override { return _boneHelmet.get(); }
};

// Makes sample models from one template; one is kept per name.
class CharacterModelSampleFactory : public engine::Behaviour {
public:
    static CharacterModelSampleFactory* Instance();

    std::shared_ptr<engine::Template> characterModelSamplePrefab;
    std::map<std::string, engine::Ref<CharacterModelSample>> CMPreviews;

    void describe(engine::Fields& f) override;
    CharacterModelSample* GetCharacterModelSample(const std::string& name, int version);
    // The one made earlier under that name, else a new one, remembered.
    CharacterModelSample* BuildCharacter(const std::string& name, int version);
    // Always a new one; none when the template is missing or holds no sample.
    CharacterModelSample* BuildCharacterModelSample(const std::string& name, int version);
};
