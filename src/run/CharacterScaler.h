#pragma once
// Places, scales and tilts a character model shown inside the user interface.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Object.h"

namespace engine {
class Camera;
}
namespace widgets {
class UIRoot;
}

// On a character model under an interface screen; the anchor picks where and how large it stands.
class CharacterScaler : public engine::Behaviour {
public:
    enum class ScaleAnchorType {
        CharacterAnchor = 0,
        GameOverAnchor = 1,
        TutorialPupupAnchor = 2,
        CelebrationPopupAnchor = 3
    };
    // The placement values of one anchor for an interface of design height H.
    struct AnchorSettings {
        float posX = 0;
        float posY = 0;
        float scaleMultiplierForRotation = 0;
        float scaleDelta = 0;
    };
    static AnchorSettings GetAnchorSettings(ScaleAnchorType anchor, int designHeight);

    bool lookAtCamera = false;
    engine::Ref<engine::Camera> _camera;
    ScaleAnchorType _anchorType = ScaleAnchorType::CharacterAnchor;
    float _posX = 90;
    float _posY = 225;
    engine::Ref<widgets::UIRoot> _root;
    float _scaleDelta = 450;
    float _scaleMultiplierForRotation = 56;

    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    int DesignHeight() const;
    void Scale();
    void Position();
    void Rotate();
};

ENGINE_ENUM_NAMES(CharacterScaler::ScaleAnchorType,
                  {CharacterScaler::ScaleAnchorType::CharacterAnchor, "CharacterAnchor"},
                  {CharacterScaler::ScaleAnchorType::GameOverAnchor, "GameOverAnchor"},
                  {CharacterScaler::ScaleAnchorType::TutorialPupupAnchor, "TutorialPupupAnchor"},
                  {CharacterScaler::ScaleAnchorType::CelebrationPopupAnchor, "CelebrationPopupAnchor"})
