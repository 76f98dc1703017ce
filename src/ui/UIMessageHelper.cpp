/*
 * Shows one message at a time on a label, shrinks it to zero height and then tells the slide-in
 * controller that the next may come. ShowMessage starts the FadeOut routine, which carries the
 * timing to the end and switches the object off again.
 */
#include "ui/UIMessageHelper.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "ui/UISliderInController.h"
#include "widgets/UILabel.h"

ENGINE_REGISTER_COMPONENT(UIMessageHelper);

void UIMessageHelper::describe(engine::Fields& f) {
    f("shownColor", shownColor)("showTime", showTime)("fadeOutTime", fadeOutTime)("gapTime", gapTime);
}

void UIMessageHelper::Awake() {
    _label = GetComponent<widgets::UILabel>();
    if (_label) _label->SetAlpha(0);
    gameObject()->SetActive(false);
}

void UIMessageHelper::ShowMessage(const std::string& message, bool bigText) {
    _wasPermanentlyHidden = false;
    gameObject()->SetActive(true);
    if (_label) {
        _label->SetEnabled(true);
        _label->SetText(message);
        _label->SetColor(shownColor);
        const int size = bigText ? 50 : 40;
        if (_label->fontSize() != size) {
            _label->SetFontSize(size);
            _label->MarkAsChanged();
        }
    }
    // The earlier routine would otherwise run on and blank the new message halfway through.
    fadeOut_.Stop();
    fadeOut_ = StartRoutine(FadeOut());
}

engine::Routine UIMessageHelper::FadeOut() {
    co_await engine::WaitForSeconds(showTime);
    const engine::Vector3 from = transform()->localScale();
    const engine::Vector3 to{from.x, 0, from.z};
    // A fade time of 0 or less shrinks at once rather than dividing by it.
    if (fadeOutTime > 0) {
        for (float t = 0; t < 1;) {
            // With 0.05 s frames and a fade of 0.2 s, t goes 0.25, 0.5, 0.75, 1. The clamp keeps a
            // long frame from overshooting.
            t = std::min(1.0f, t + engine::Time::deltaTime() / fadeOutTime);
            transform()->SetLocalScale(engine::Vector3::Lerp(from, to, t));
            if (t < 1) co_await engine::NextFrame{};
        }
    }
    transform()->SetLocalScale(to);
    co_await engine::WaitForSeconds(gapTime);
    if (_label) _label->SetText("");
    // The full height returns only after the text is emptied, so the old message does not flash
    // up.
    transform()->SetLocalScale(from);
    gameObject()->SetActive(false);
    if (UISliderInController* c = UISliderInController::Instance()) c->ReadyForNextMessage();
}

void UIMessageHelper::DisableShowLabel() {
    if (!_label) return;
    // Set only if there was text to hide. It then keeps SetTemporaryHidden(false) from showing the
    // label until the next ShowMessage.
    _wasPermanentlyHidden = !_label->text().empty();
    _label->SetEnabled(false);
}

void UIMessageHelper::SetTemporaryHidden(bool hidden) {
    if (_label) _label->SetEnabled(!hidden && !_wasPermanentlyHidden);
}
