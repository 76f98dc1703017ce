#pragma once
// Small layout components placed in screen templates: a panel made static a few frames after it was enabled, a
// camera clipped to the width of the interface, drop shadows for sprites and labels, a background fitted to the
// interface height, an object following another along x, and a list title.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <optional>
#include <string>

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UILabel;
class UIPanel;
class UISprite;
class UIWidget;
} // namespace widgets

// Refreshes its panel for framesToWait frames after creation (and, when asked, after every enable), then marks it
// static so the toolkit stops recomputing its widgets.
class UIPanelStaticDelayer : public engine::Behaviour {
public:
    engine::Ref<widgets::UIPanel> _panel;
    int framesToWait = 2;
    bool inited = false;
    bool refreshOnEnable = false;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;

private:
    void OrderDelay();
    engine::Routine Delay();
    bool awoken_ = false;
};

// Clips its camera's viewport to the width of the interface (narrower still for popups).
class UICameraScreenClipping : public engine::Behaviour {
public:
    static constexpr int POPUP_WIDTH = 265;
    static constexpr int SCREEN_WIDTH = 300;
    engine::Ref<engine::Camera> _cam;

    void Start() override;
    void CalculateClipping(bool popupSizedClip);

    // The viewport for a screen of width x height pixels; nothing while either is 0 (a minimised window).
    static std::optional<engine::Rect> ClippedViewport(int width, int height, bool popupSizedClip,
                                                       engine::Rect current);
};

// Keeps a shadow copy of a sprite or a label one depth below it, offset by shadowOffset.
template <class T> class UIShadowHelper : public engine::Behaviour {
public:
    engine::Ref<T> shadow;
    bool updateDynamically = false;
    engine::Vector3 shadowOffset;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override { UpdateT(); }
    void Update() override;
    // Copies the front to the shadow at once.
    void UpdateNow() { UpdateT(); }
    virtual void withUpdate() {}

protected:
    void UpdateT();
    engine::Ref<T> _front;
    engine::Ref<engine::Transform> _frontTransform;
    engine::Ref<engine::Transform> _shadowTransform;
};

class UISpriteShadowHelper : public UIShadowHelper<widgets::UISprite> {
public:
    engine::Color frontColor = engine::Color::white();
    engine::Color shadowColor{1, 0, 1, 1};
    void describe(engine::Fields& f) override;
    void withUpdate() override;
};

class UITextShadowHelper : public UIShadowHelper<widgets::UILabel> {
public:
    engine::Color frontColor = engine::Color::white();
    engine::Color shadowColor{1, 0, 1, 1};
    void describe(engine::Fields& f) override;
    void withUpdate() override;
};

// Fits a background to the interface height, less the bar outside it.
class UIWidgetResizer : public engine::Behaviour {
public:
    static constexpr int _pixelsOutsideTheBackground = 84;
    engine::Ref<widgets::UIWidget> _anchorBackground;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
};

// Keeps toObject at the world x of fromObject.
class SyncPositionHelper : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> fromObject;
    engine::Ref<engine::GameObject> toObject;
    engine::Ref<engine::Transform> fromTransform;
    engine::Ref<engine::Transform> toTransform;

    void describe(engine::Fields& f) override;
    void Start() override;
    void LateUpdate() override;
};

// The two labels of a list title.
class ListTitleComponentHelper : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> bigLabel;
    engine::Ref<widgets::UILabel> smallLabel;

    void describe(engine::Fields& f) override;
    void Setup(const std::string& text, const std::string& descripe);
};
