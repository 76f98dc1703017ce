/*
 * Drives widget and transform properties from tween factors. A Begin call gets its component
 * through UITweener::Begin, takes the property's present value as the start, stores the requested
 * end and then calls finishIfInstant. Later OnUpdate receives a factor, blends from and to with it
 * and hands the result to SetValue. Position, scale and rotation go to the Transform, while alpha,
 * colour, width and height go to a widget (or, for alpha, a panel) that is looked up again on each
 * read or write.
 */
#include "widgets/Tweens.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "widgets/UIPanel.h"
#include "widgets/UIWidget.h"

#include <cmath>

// The registered names are spelled out without the namespace, so renaming a class does not by
// itself change the name it is registered under.
ENGINE_REGISTER_COMPONENT_AS(widgets::TweenAlpha, "TweenAlpha");
ENGINE_REGISTER_COMPONENT_AS(widgets::TweenColor, "TweenColor");
ENGINE_REGISTER_COMPONENT_AS(widgets::TweenPosition, "TweenPosition");
ENGINE_REGISTER_COMPONENT_AS(widgets::TweenScale, "TweenScale");
ENGINE_REGISTER_COMPONENT_AS(widgets::TweenRotation, "TweenRotation");
ENGINE_REGISTER_COMPONENT_AS(widgets::TweenWidth, "TweenWidth");
ENGINE_REGISTER_COMPONENT_AS(widgets::TweenHeight, "TweenHeight");

namespace widgets {

using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {
// Not clamped: a factor outside 0 to 1 carries on past the ends, so 10 to 20 at 1.2 gives 22.
float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
Vector3 lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}
} // namespace

// ---- alpha ----

void TweenAlpha::describe(engine::Fields& f) {
    UITweener::describe(f);
    f("from", from)("to", to);
}

// With neither a widget nor a panel this reads 1 and SetValue writes nothing, so Begin on such an
// object records a start of 1.
float TweenAlpha::value() const {
    if (auto* w = GetComponent<UIWidget>()) return w->alpha();
    if (auto* p = GetComponent<UIPanel>()) return p->alpha();
    return 1;
}

void TweenAlpha::SetValue(float a) {
    if (auto* w = GetComponent<UIWidget>())
        w->SetAlpha(a);
    else if (auto* p = GetComponent<UIPanel>())
        p->SetAlpha(a);
}

void TweenAlpha::OnUpdate(float f, bool) {
    SetValue(lerp(from, to, f));
}

TweenAlpha* TweenAlpha::Begin(engine::GameObject* go, float duration, float alpha, float delay) {
    auto* t = UITweener::Begin<TweenAlpha>(go, duration, delay);
    t->from = t->value();
    t->to = alpha;
    // Kept after both ends are stored, because OnUpdate blends whatever from and to hold at the
    // moment it runs.
    t->finishIfInstant();
    return t;
}

// ---- colour ----

void TweenColor::describe(engine::Fields& f) {
    UITweener::describe(f);
    f("from", from)("to", to);
}

// A panel is not consulted here, unlike for alpha: without a widget the colour reads as white.
Color TweenColor::value() const {
    if (auto* w = GetComponent<UIWidget>()) return w->color();
    return Color::white();
}

void TweenColor::SetValue(const Color& c) {
    if (auto* w = GetComponent<UIWidget>()) w->SetColor(c);
}

void TweenColor::OnUpdate(float f, bool) {
    // Uses Color's own operators, since the lerp helpers above take floats and vectors.
    SetValue(from + (to - from) * f);
}

TweenColor* TweenColor::Begin(engine::GameObject* go, float duration, Color color, float delay) {
    auto* t = UITweener::Begin<TweenColor>(go, duration, delay);
    t->from = t->value();
    t->to = color;
    t->finishIfInstant();
    return t;
}

// ---- position ----

void TweenPosition::describe(engine::Fields& f) {
    UITweener::describe(f);
    f("from", from)("to", to)("worldSpace", worldSpace);
}

Vector3 TweenPosition::value() const {
    return worldSpace ? transform()->position() : transform()->localPosition();
}

void TweenPosition::SetValue(Vector3 p) {
    if (worldSpace)
        transform()->SetPosition(p);
    else
        transform()->SetLocalPosition(p);
}

void TweenPosition::OnUpdate(float f, bool) {
    SetValue(lerp(from, to, f));
}

TweenPosition* TweenPosition::Begin(engine::GameObject* go, float duration, Vector3 pos, bool world, float delay) {
    auto* t = UITweener::Begin<TweenPosition>(go, duration, delay);
    // Has to come before value(), which picks world or local coordinates by this flag; otherwise
    // the start could be recorded in one space and played back in the other.
    t->worldSpace = world;
    t->from = t->value();
    t->to = pos;
    t->finishIfInstant();
    return t;
}

// ---- scale ----

void TweenScale::describe(engine::Fields& f) {
    UITweener::describe(f);
    f("from", from)("to", to);
}

Vector3 TweenScale::value() const {
    return transform()->localScale();
}
void TweenScale::SetValue(Vector3 s) {
    transform()->SetLocalScale(s);
}
void TweenScale::OnUpdate(float f, bool) {
    SetValue(lerp(from, to, f));
}

TweenScale* TweenScale::Begin(engine::GameObject* go, float duration, Vector3 scale, float delay) {
    auto* t = UITweener::Begin<TweenScale>(go, duration, delay);
    t->from = t->value();
    t->to = scale;
    t->finishIfInstant();
    return t;
}

// ---- rotation ----

void TweenRotation::describe(engine::Fields& f) {
    UITweener::describe(f);
    f("from", from)("to", to)("quaternionLerp", quaternionLerp);
}

Quaternion TweenRotation::value() const {
    return transform()->localRotation();
}
void TweenRotation::SetValue(Quaternion q) {
    transform()->SetLocalRotation(q);
}
void TweenRotation::SetStartToCurrentValue() {
    // The ends are kept as Euler angles, so the live quaternion is converted before it is stored.
    from = value().eulerAngles();
}
void TweenRotation::SetEndToCurrentValue() {
    to = value().eulerAngles();
}

void TweenRotation::OnUpdate(float f, bool) {
    // Blending the angles follows the numbers: z from 350 to 10 passes 180 halfway and turns back
    // through 340 degrees. Slerp works from the two orientations, so the size of the angles does
    // not matter to it.
    if (quaternionLerp)
        SetValue(Quaternion::Slerp(Quaternion::Euler(from), Quaternion::Euler(to), f));
    else
        SetValue(Quaternion::Euler(lerp(from, to, f)));
}

TweenRotation* TweenRotation::Begin(engine::GameObject* go, float duration, Quaternion rot, float delay) {
    auto* t = UITweener::Begin<TweenRotation>(go, duration, delay);
    t->from = t->value().eulerAngles();
    // A quaternion does not hold whole turns, so a spin of several turns cannot be asked for here;
    // it needs the to field set directly.
    t->to = rot.eulerAngles();
    t->finishIfInstant();
    return t;
}

// ---- width and height ----

void TweenWidth::describe(engine::Fields& f) {
    UITweener::describe(f);
    f("from", from)("to", to);
}

int TweenWidth::value() const {
    auto* w = GetComponent<UIWidget>();
    return w ? w->width() : 0;
}

void TweenWidth::SetValue(int v) {
    if (auto* w = GetComponent<UIWidget>()) w->SetWidth(v);
}

void TweenWidth::OnUpdate(float f, bool) {
    // Rounds to the nearest whole size: 100 to 103 at 0.5 is 101.5 and gives 102. A plain cast
    // would cut it to 101 and, when growing, reach 103 only once the factor got to 1.
    SetValue(static_cast<int>(std::lround(lerp(from, to, f))));
}

TweenWidth* TweenWidth::Begin(engine::GameObject* go, float duration, int width, float delay) {
    auto* t = UITweener::Begin<TweenWidth>(go, duration, delay);
    t->from = t->value();
    t->to = width;
    t->finishIfInstant();
    return t;
}

void TweenHeight::describe(engine::Fields& f) {
    UITweener::describe(f);
    f("from", from)("to", to);
}

// Without a widget this is 0, so a tween begun on such an object starts from 0, and SetHeight is
// not called.
int TweenHeight::value() const {
    auto* w = GetComponent<UIWidget>();
    return w ? w->height() : 0;
}

void TweenHeight::SetValue(int v) {
    if (auto* w = GetComponent<UIWidget>()) w->SetHeight(v);
}

void TweenHeight::OnUpdate(float f, bool) {
    // The same rounding holds when shrinking: 103 to 100 at 0.9 is 100.3 and gives 100.
    SetValue(static_cast<int>(std::lround(lerp(from, to, f))));
}

TweenHeight* TweenHeight::Begin(engine::GameObject* go, float duration, int height, float delay) {
    auto* t = UITweener::Begin<TweenHeight>(go, duration, delay);
    t->from = t->value();
    t->to = height;
    t->finishIfInstant();
    return t;
}

} // namespace widgets
