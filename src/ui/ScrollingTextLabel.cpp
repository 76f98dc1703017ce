/*
 * Moves one text at a time between two local positions, using a coroutine that advances once per
 * frame. OnEnable hides the label and records its transform and colour, and each scroll restores
 * that colour, so the label has to be assigned before the object is enabled. A request made while
 * isScrolling is set is ignored.
 */
#include "ui/ScrollingTextLabel.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "widgets/UILabel.h"

ENGINE_REGISTER_COMPONENT(ScrollingTextLabel);

void ScrollingTextLabel::describe(engine::Fields& f) {
    f("label", label);
}

void ScrollingTextLabel::OnEnable() {
    if (label) {
        label->SetEnabled(false);
        labelTransform.reset(label->transform());
        labelBaseColor = label->color();
    }
    if (destroyOnDisable) engine::Destroy(gameObject());
}

void ScrollingTextLabel::StartScrolling(const std::string& text, engine::Vector3 startLocalPos,
                                        engine::Vector3 endLocalPos, float duration, float fadeOutDuration,
                                        bool destroyWhenDone) {
    if (duration <= 0) {
        engine::Log::Error("Duration must be > 0", gameObject());
        return;
    }
    if (isScrolling) return;
    StartRoutine(scroll(text, startLocalPos, endLocalPos, duration, fadeOutDuration, destroyWhenDone));
}

engine::Routine ScrollingTextLabel::scroll(std::string text, engine::Vector3 start, engine::Vector3 end, float duration,
                                           float fadeOutDuration, bool destroyWhenDone) {
    if (isScrolling || !label) co_return;
    isScrolling = true;
    destroyOnDisable = destroyWhenDone;
    // Share of the flight at which fading begins: duration 2 with fadeOutDuration 0.5 gives 0.75.
    // A fade longer than the flight clamps to 0.
    const float fadeStart = engine::Mathf::Clamp01((duration - fadeOutDuration) / duration);
    label->SetText(text);
    label->SetColor(labelBaseColor);
    label->SetEnabled(true);
    // In front of what it floats over.
    start.z = -1;
    end.z = -1;
    if (labelTransform) labelTransform->SetLocalPosition(start);
    float f = 0;
    while (true) {
        co_await engine::NextFrame{};
        if (!label) co_return;
        // Tested before f advances, so the end position stays up for a frame before the label
        // hides.
        if (f >= 1) break;
        f = engine::Mathf::Clamp01(f + engine::Time::deltaTime() / duration);
        if (labelTransform) labelTransform->SetLocalPosition(start + (end - start) * f);
        if (f >= fadeStart) {
            // Without a fade time the label simply ends transparent.
            float keep = fadeStart < 1 ? 1 - (f - fadeStart) / (1 - fadeStart) : 0;
            // Scaled from the base colour, not the current one, so the fade doesn't compound. With
            // fadeStart 0.75, f 0.9 keeps 0.4 of the alpha.
            engine::Color c = labelBaseColor;
            c.a *= keep;
            label->SetColor(c);
        }
    }
    label->SetEnabled(false);
    isScrolling = false;
    if (destroyWhenDone) engine::Destroy(gameObject());
}
