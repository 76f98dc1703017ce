/*
 * Draws three immediate-mode debug panels (a message list, a frame-rate readout and animation test
 * buttons) and builds named sample characters from a template. The panels share one pattern:
 * OnEnable registers a callback with widgets::GUI and keeps its handle, and OnDisable removes it.
 * The frame rate is gathered in Update and the callback only shows the last finished average. The
 * sample factory stands apart from the drawing and keeps what it builds by name, so repeated
 * requests share one object.
 */
#include "devtools/DebugOverlays.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "ui/UIModelController.h"
#include "widgets/GUI.h"

#include <cstdio>

ENGINE_REGISTER_COMPONENT(DebugShow);
ENGINE_REGISTER_COMPONENT(FPS);
ENGINE_REGISTER_COMPONENT(TestAnimation);
ENGINE_REGISTER_COMPONENT(CharacterModelSample);
ENGINE_REGISTER_COMPONENT(CharacterModelSampleFactory);

// ---- On-screen log ----

void DebugShow::Log(const std::string& info) {
    // Messages that arrive while the flag is off are dropped, not held back for later.
    if (willShowDebugInfoByGUI) messages.push_back(info);
}

void DebugShow::describe(engine::Fields& f) {
    f("startRect", startRect)("offset", offset);
}

void DebugShow::OnEnable() {
    // The callback captures this, so it must be removed through the handle before the component
    // goes away.
    guiHandler_ = widgets::GUI::AddOnGUI([this] { OnGUI(); });
}

void DebugShow::OnDisable() {
    widgets::GUI::RemoveOnGUI(guiHandler_);
    guiHandler_ = 0;
}

void DebugShow::OnGUI() {
    if (!willShowDebugInfoByGUI) return;
    widgets::GUIStyle caption = widgets::GUIStyle::Label();
    caption.textColor = engine::Color(1, 0, 0, 1);
    widgets::GUI::Label(startRect, "The Messages Below:", caption);
    nextRect = startRect;
    for (const std::string& m : messages) {
        // Offsets add up from row to row, and the row's own growth also moves it down. With
        // startRect y 0 and height 20, offset y 5 and height 2, the first message sits at y 27
        // with height 22, the second at y 56 with height 24.
        nextRect = engine::Rect(nextRect.x + offset.x, nextRect.y + nextRect.height + offset.y + offset.height,
                                nextRect.width + offset.width, nextRect.height + offset.height);
        widgets::GUI::Label(nextRect, "Log:" + m);
    }
    // Handled after the loop, so the old messages are still drawn in the frame of the click. On a
    // screen 960 high the button spans y 860 to 960.
    if (widgets::GUI::Button(engine::Rect(100, static_cast<float>(engine::Screen::height()) - 100, 100, 100), "Clear"))
        messages.clear();
}

// ---- Frame rate ----

void FPS::describe(engine::Fields& f) {
    f("updateInterval", updateInterval);
}

void FPS::Start() {
    timeleft = updateInterval;
}

void FPS::Update() {
    Count(engine::Time::deltaTime(), engine::Time::timeScale());
}

void FPS::OnEnable() {
    guiHandler_ = widgets::GUI::AddOnGUI([this] { OnGUI(); });
}

void FPS::OnDisable() {
    widgets::GUI::RemoveOnGUI(guiHandler_);
    guiHandler_ = 0;
}

void FPS::OnGUI() {
    widgets::GUIStyle style = widgets::GUIStyle::Label();
    style.textColor = ColorFor(fps);
    widgets::GUI::Label(engine::Rect(100, 100, 300, 300), Text(fps), style);
}

void FPS::Count(float frameTime, float timeScale) {
    // A frame of no length (a paused or first frame) would divide by zero.
    if (frameTime <= 0) return;
    timeleft -= frameTime;
    // Dividing the scale by the frame time cancels slow motion out: a scaled step of 1/120 s at
    // scale 0.5 still counts as 60.
    accum += timeScale / frameTime;
    ++frames;
    // frames was raised just above, so the division below never meets zero. Until the first
    // interval ends, fps keeps its initial value.
    if (timeleft <= 0) {
        fps = accum / static_cast<float>(frames);
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}

// Each limit belongs to the band above it: 20 is yellow, 30 is green. The colour follows the
// unrounded rate, so 29.996 reads "30.00 FPS" in yellow.
engine::Color FPS::ColorFor(float fps) {
    if (fps < 20) return engine::Color(1, 0, 0, 1);
    if (fps < 30) return engine::Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 1);
    return engine::Color(0, 1, 0, 1);
}

std::string FPS::Text(float fps) {
    // Holds even the largest finite float: 39 digits, two decimals with their point, the suffix, a
    // sign and the terminator make 48.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.2f FPS", static_cast<double>(fps));
    return buf;
}

// ---- Animation test panel ----

void TestAnimation::describe(engine::Fields& f) {
    f("Animations", Animations);
}

void TestAnimation::Awake() {
    // Looked up once; without an Animation the buttons still show, but Press returns at once.
    _Animation.reset(GetComponent<engine::Animation>());
}

void TestAnimation::OnEnable() {
    guiHandler_ = widgets::GUI::AddOnGUI([this] { OnGUI(); });
}

void TestAnimation::OnDisable() {
    widgets::GUI::RemoveOnGUI(guiHandler_);
    guiHandler_ = 0;
}

void TestAnimation::OnGUI() {
    for (int i = 1; i <= 5; ++i)
        if (widgets::GUI::Button(engine::Rect(10, 10 + (i - 1) * 60.0f, 100, 50), std::to_string(i))) Press(i);
}

void TestAnimation::Press(int button) {
    if (!_Animation) return;
    // Null when the list is empty or its first entry is null; cases 1 and 5 then do nothing.
    const std::shared_ptr<engine::AnimationClip> first = Animations.empty() ? nullptr : Animations.front();
    switch (button) {
    case 1:
        if (first) _Animation->CrossFadeQueued(first->name);
        break;
    case 2:
        _Animation->Stop();
        break;
    case 3:
        // Sets just the enabled flag, leaving the state's weight and time as they are.
        if (engine::AnimationState* run = _Animation->GetState("run2")) run->enabled = true;
        break;
    case 4:
        // Every state blends with the others: the engine has no additive mode.
        for (const auto& state : _Animation->states())
            engine::Log::Info("[TestAnimation] clip " + (state->clip() ? state->clip()->name : std::string()) +
                              ", state " + state->name() + ", blend Blend");
        break;
    case 5:
        if (!first) break;
        if (engine::AnimationState* state = _Animation->GetState(first->name)) {
            // Set before Play so that playback starts with the ping-pong mode already in place.
            state->wrapMode = engine::WrapMode::PingPong;
            _Animation->Play(first->name);
        }
        break;
    default:
        break;
    }
}

// ---- Sample character models ----

void CharacterModelSample::describe(engine::Fields& f) {
    f("_boneHead", _boneHead)("_boneRightHand", _boneRightHand)("_boneHelmet", _boneHelmet)("Customs", Customs);
}

// Searches anew on each call and keeps no pointer, so there is nothing to reset when scenes
// change; callers must handle null.
CharacterModelSampleFactory* CharacterModelSampleFactory::Instance() {
    return engine::World::exists() ? engine::FindObjectOfType<CharacterModelSampleFactory>(true) : nullptr;
}

void CharacterModelSampleFactory::describe(engine::Fields& f) {
    f("characterModelSamplePrefab", characterModelSamplePrefab);
}

CharacterModelSample* CharacterModelSampleFactory::GetCharacterModelSample(const std::string& name, int version) {
    return BuildCharacter(name, version);
}

CharacterModelSample* CharacterModelSampleFactory::BuildCharacter(const std::string& name, int version) {
    // The name alone is the key: asking for the same name with another version returns the sample
    // already built. An entry whose pointer tests empty is built again.
    if (auto it = CMPreviews.find(name); it != CMPreviews.end() && it->second) return it->second.get();
    CharacterModelSample* sample = BuildCharacterModelSample(name, version);
    // A failed build is not stored, so the next request for that name tries again.
    if (sample) CMPreviews[name].reset(sample);
    return sample;
}

CharacterModelSample* CharacterModelSampleFactory::BuildCharacterModelSample(const std::string& name, int) {
    if (!characterModelSamplePrefab) {
        engine::Log::Warning("[CharacterModelSampleFactory] no sample template, cannot build " + name);
        return nullptr;
    }
    engine::GameObject* go = engine::Instantiate(characterModelSamplePrefab, transform());
    if (!go) return nullptr;
    auto* sample = go->GetComponent<CharacterModelSample>();
    if (!sample) {
        engine::Log::Warning("[CharacterModelSampleFactory] the sample template holds no CharacterModelSample");
        // Removes the fresh copy, so a template without the component leaves no stray object
        // behind after each attempt.
        engine::Destroy(go);
        return nullptr;
    }
    go->SetName(name);
    return sample;
}
