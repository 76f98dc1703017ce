/*
 * Fits an object to the interface height: Start looks up the preset of its anchor type, then
 * derives the z scale, the x and y position and the tilt from it. The preset has to be copied
 * before those three steps, which read the copies. Later only the tilt is redone, when
 * lookAtCamera asks for it.
 */
#include "run/CharacterScaler.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "widgets/UIRoot.h"

ENGINE_REGISTER_COMPONENT(CharacterScaler);

namespace {
// The design height used when no interface root exists.
constexpr int kFallbackDesignHeight = 1280;
} // namespace

CharacterScaler::AnchorSettings CharacterScaler::GetAnchorSettings(ScaleAnchorType anchor, int h) {
    switch (anchor) {
    case ScaleAnchorType::CharacterAnchor:
        return {0, 30, 56, 900};
    case ScaleAnchorType::GameOverAnchor:
        // The halving is done in integers: a height of 1280 gives 640 - 230 = 410.
        return {-70, static_cast<float>(h / 2 - 230), 32, 720};
    case ScaleAnchorType::TutorialPupupAnchor:
        return {0, -50, 0, 600};
    case ScaleAnchorType::CelebrationPopupAnchor:
        return {0, 0, 0, static_cast<float>(h)};
    }
    return {};
}

void CharacterScaler::describe(engine::Fields& f) {
    f("lookAtCamera", lookAtCamera)("_camera", _camera)("_anchorType", _anchorType);
}

int CharacterScaler::DesignHeight() const {
    return _root ? _root->activeHeight() : kFallbackDesignHeight;
}

void CharacterScaler::Start() {
    if (!_camera) _camera = GetComponentInParent<engine::Camera>();
    // The screens' root: the interface root of the loaded scenes.
    if (!_root) _root = engine::FindObjectOfType<widgets::UIRoot>();
    const AnchorSettings a = GetAnchorSettings(_anchorType, DesignHeight());
    _posX = a.posX;
    _posY = a.posY;
    _scaleMultiplierForRotation = a.scaleMultiplierForRotation;
    _scaleDelta = a.scaleDelta;
    if (!_root) engine::Log::Warning("The interface root is not set on the screen controller.", gameObject());
    Scale();
    Position();
    Rotate();
}

// The flag is a one-shot request, cleared even if Rotate finds no camera, so the warning does not
// repeat every frame.
void CharacterScaler::Update() {
    if (!lookAtCamera) return;
    Rotate();
    lookAtCamera = false;
}

void CharacterScaler::Scale() {
    engine::Vector3 s = transform()->localScale();
    // A height of 1280 with a delta of 900 gives 380; x and y keep their scale.
    s.z = _scaleDelta == 0 ? 0 : static_cast<float>(DesignHeight()) - _scaleDelta;
    transform()->SetLocalScale(s);
}

void CharacterScaler::Position() {
    engine::Vector3 p = transform()->localPosition();
    p.x = _posX;
    p.y = _posY;
    transform()->SetLocalPosition(p);
}

void CharacterScaler::Rotate() {
    if (!_camera) {
        engine::Log::Warning("The camera is not set on the character model.", gameObject());
        return;
    }
    // A zero multiplier means no tilt and avoids dividing by zero. Height 1280 with multiplier 56
    // gives 560 / 56 + 5 = 15, applied as -15 about x.
    const float a = _scaleMultiplierForRotation == 0
                        ? 0
                        : static_cast<float>(DesignHeight() - 720) / _scaleMultiplierForRotation + 5;
    transform()->SetLocalRotation(engine::Quaternion::Euler(-a, 0, 0));
}
