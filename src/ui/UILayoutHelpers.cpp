/*
 * Holds the bodies of several independent layout components, which share no state with each other.
 * The panel delayer runs a short routine after creation, the camera clipper computes a viewport
 * from the screen size, and the shadow helpers copy a front widget to its shadow through a shared
 * template with a hook for sprites and labels. The others react to being enabled, follow another
 * object's x in LateUpdate, or set two labels.
 */
#include "ui/UILayoutHelpers.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/render/Camera.h"
#include "ui/UIBaseScreen.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UISprite.h"
#include "widgets/UIWidget.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(UIPanelStaticDelayer);
ENGINE_REGISTER_COMPONENT(UICameraScreenClipping);
ENGINE_REGISTER_COMPONENT(UISpriteShadowHelper);
ENGINE_REGISTER_COMPONENT(UITextShadowHelper);
ENGINE_REGISTER_COMPONENT(UIWidgetResizer);
ENGINE_REGISTER_COMPONENT(SyncPositionHelper);
ENGINE_REGISTER_COMPONENT(ListTitleComponentHelper);

// ---------------------------------------------------------------- static delayer

void UIPanelStaticDelayer::describe(engine::Fields& f) {
    f("framesToWait", framesToWait)("refreshOnEnable", refreshOnEnable);
}

void UIPanelStaticDelayer::Awake() {
    awoken_ = true;
    _panel = GetComponent<widgets::UIPanel>();
    // Both early returns leave inited false, which also keeps OnEnable from ordering a delay for a
    // setup that was rejected.
    if (!_panel) {
        engine::Log::Warning("UIPanelStaticDelayer is not set on a UIPanel", gameObject());
        return;
    }
    if (framesToWait < 0) {
        engine::Log::Warning("UIPanelStaticDelayer.framesToWait can not be less than 0", gameObject());
        return;
    }
    OrderDelay();
    inited = true;
}

void UIPanelStaticDelayer::OnEnable() {
    // The first enable follows Awake, which has already ordered the delay.
    if (!awoken_ || !refreshOnEnable || !inited) return;
    OrderDelay();
}

// The panel has to stop being static before the routine starts, or the refreshes would run on
// widgets still marked as static.
void UIPanelStaticDelayer::OrderDelay() {
    if (!_panel) return;
    _panel->widgetsAreStatic = false;
    StartRoutine(Delay());
}

// With framesToWait 2 the panel is refreshed, a frame passes, it is refreshed again, another frame
// passes and then it turns static. With 0 it turns static without a refresh. The panel is tested
// again after each wait because it may have gone meanwhile.
engine::Routine UIPanelStaticDelayer::Delay() {
    for (int i = 0; i < framesToWait; ++i) {
        if (_panel) _panel->Refresh();
        co_await engine::NextFrame{};
    }
    if (_panel) _panel->widgetsAreStatic = true;
}

// ---------------------------------------------------------------- clipping camera

std::optional<engine::Rect> UICameraScreenClipping::ClippedViewport(int width, int height, bool popupSizedClip,
                                                                    engine::Rect current) {
    // Also keeps the division by height below from dividing by zero.
    if (width <= 0 || height <= 0) return std::nullopt;
    engine::Rect r = current;
    // Fixed fractions, both centred: 0.085 + 0.83 + 0.085 and 0.05 + 0.9 + 0.05 each make 1.
    if (UIBaseScreen::IsOutOfProportion(width, height)) {
        r.x = popupSizedClip ? 0.085f : 0.05f;
        r.width = popupSizedClip ? 0.83f : 0.9f;
        return r;
    }
    // The interface width in its own pixels (its height is 480 of them).
    const int v = width * 480 / height;
    // Integer division gives 0 when the screen is more than 480 times as high as it is wide, and v
    // is the divisor below.
    if (v <= 0) return std::nullopt;
    // If a 960 x 1440 screen gets this far, v is 320: a screen clip is 300 / 320 = 0.9375 wide
    // with x at 0.03125, and a popup clip is 265 / 320, about 0.83 wide with x near 0.086.
    r.width = static_cast<float>(popupSizedClip ? POPUP_WIDTH : SCREEN_WIDTH) / static_cast<float>(v);
    r.x = 0.5f - r.width / 2;
    return r;
}

void UICameraScreenClipping::Start() {
    _cam = GetComponent<engine::Camera>();
    if (!_cam) {
        engine::Log::Error("The UICameraScreenClipping script is not attached to a Camera", gameObject());
        return;
    }
    CalculateClipping(false);
}

void UICameraScreenClipping::CalculateClipping(bool popupSizedClip) {
    UIScreenController* screens = UIScreenController::Instance();
    // The missing root is logged but does not stop the clipping, which needs only the screen size.
    if (!screens || !screens->root) engine::Log::Error("UIRoot not set in UIScreenController", gameObject());
    // Lets a caller clip before Start has looked the camera up.
    if (!_cam) _cam = GetComponent<engine::Camera>();
    engine::Camera* cam = _cam.get();
    if (!cam) return;
    // Only x and width are replaced; y and height come back as they were in the camera's present
    // rect. With no result the rect is left alone.
    if (auto r = ClippedViewport(engine::Screen::width(), engine::Screen::height(), popupSizedClip, cam->rect))
        cam->rect = *r;
}

// ---------------------------------------------------------------- shadows

template <class T> void UIShadowHelper<T>::describe(engine::Fields& f) {
    f("shadow", shadow)("updateDynamically", updateDynamically)("shadowOffset", shadowOffset);
}

// Caches the front widget and both transforms that UpdateT relies on, and puts the shadow directly
// behind the front. A shadow assigned after Awake gets no cached transform, so its position would
// not follow.
template <class T> void UIShadowHelper<T>::Awake() {
    _front = this->template GetComponent<T>();
    _frontTransform = this->transform();
    if (T* s = shadow.get()) {
        _shadowTransform = s->transform();
        if (T* front = _front.get()) {
            s->SetDepth(front->depth() - 1);
            s->gameObject()->SetName(this->gameObject()->name() + "Shadow");
        }
    }
}

template <class T> void UIShadowHelper<T>::OnEnable() {
    if (T* s = shadow.get()) s->gameObject()->SetActive(true);
}

template <class T> void UIShadowHelper<T>::OnDisable() {
    if (T* s = shadow.get()) s->gameObject()->SetActive(false);
}

template <class T> void UIShadowHelper<T>::Update() {
    // A widget serving as its own shadow could never be one depth below itself, so UpdateT would
    // push it down by one on each pass. Dropping the reference ends that.
    if (shadow && _front && shadow.get() == _front.get()) {
        engine::Log::Error("front and shadow label are the same!", this->gameObject());
        shadow = nullptr;
        return;
    }
    if (updateDynamically) UpdateT();
}

template <class T> void UIShadowHelper<T>::UpdateT() {
    T* s = shadow.get();
    T* front = _front.get();
    if (!s || !front) return;
    // The subclass copies its own content here, such as colours and text, before the common depth
    // and position are brought in line.
    withUpdate();
    // The depth is written only when the front has moved to another one, not on each pass.
    if (s->depth() + 1 != front->depth()) s->SetDepth(front->depth() - 1);
    // The offset is added in local space, so it is a plain shift when front and shadow share a
    // parent.
    if (_shadowTransform && _frontTransform)
        _shadowTransform->SetLocalPosition(_frontTransform->localPosition() + shadowOffset);
}

// The template's bodies live in this source file, so other files can link only to the types
// instantiated here. A helper for another widget type needs its own line.
template class UIShadowHelper<widgets::UISprite>;
template class UIShadowHelper<widgets::UILabel>;

void UISpriteShadowHelper::describe(engine::Fields& f) {
    UIShadowHelper::describe(f);
    f("frontColor", frontColor)("shadowColor", shadowColor);
}

void UISpriteShadowHelper::withUpdate() {
    widgets::UISprite* front = _front.get();
    widgets::UISprite* s = shadow.get();
    if (!front || !s) return;
    // Sprite values are compared first, so an unchanged sprite gets no setter calls.
    if (!(front->color() == frontColor)) front->SetColor(frontColor);
    if (!(s->color() == shadowColor)) s->SetColor(shadowColor);
    if (s->spriteName() != front->spriteName()) s->SetSpriteName(front->spriteName());
}

void UITextShadowHelper::describe(engine::Fields& f) {
    UIShadowHelper::describe(f);
    f("frontColor", frontColor)("shadowColor", shadowColor);
}

void UITextShadowHelper::withUpdate() {
    widgets::UILabel* front = _front.get();
    widgets::UILabel* s = shadow.get();
    if (!front || !s) return;
    front->SetColor(frontColor);
    // The front label's own effect takes the shadow colour too, so both parts of the text shadow
    // match.
    front->SetEffectColor(shadowColor);
    if (s->text() != front->text()) s->SetText(front->text());
    s->SetColor(shadowColor);
}

// ---------------------------------------------------------------- resizer, position sync, list title

void UIWidgetResizer::describe(engine::Fields& f) {
    f("_anchorBackground", _anchorBackground);
}

void UIWidgetResizer::OnEnable() {
    widgets::UIWidget* background = _anchorBackground.get();
    if (!background) return;
    UIScreenController* screens = UIScreenController::Instance();
    // The controller's root is preferred; without one the root is looked up from this object.
    widgets::UIRoot* root = screens && screens->root ? screens->root.get() : widgets::UIRoot::Find(gameObject());
    if (!root) return;
    // The width is kept. A manualHeight of 480 gives a height of 480 - 84 = 396.
    background->SetDimensions(background->width(), root->manualHeight - _pixelsOutsideTheBackground);
}

void SyncPositionHelper::describe(engine::Fields& f) {
    f("fromObject", fromObject)("toObject", toObject);
}

void SyncPositionHelper::Start() {
    if (!fromObject || !toObject) {
        engine::Log::Error("SyncPositionHelper: Both from and to must be set. Disabling self", gameObject());
        // Later frames would have nothing to sync. The transforms stay empty in this case, which
        // LateUpdate tests as well.
        SetEnabled(false);
        return;
    }
    fromTransform = fromObject->transform();
    toTransform = toObject->transform();
}

void SyncPositionHelper::LateUpdate() {
    if (!fromTransform || !toTransform) return;
    // Starting from the target's own position keeps its y and z; only x is taken over.
    engine::Vector3 p = toTransform->position();
    p.x = fromTransform->position().x;
    toTransform->SetPosition(p);
}

void ListTitleComponentHelper::describe(engine::Fields& f) {
    f("bigLabel", bigLabel)("smallLabel", smallLabel);
}

void ListTitleComponentHelper::Setup(const std::string& text, const std::string& descripe) {
    if (bigLabel) bigLabel->SetText(text);
    if (smallLabel) smallLabel->SetText(descripe);
}
