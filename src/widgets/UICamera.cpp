/*
 * Converts between screen pixels and world units for an orthographic view, and routes touches,
 * mouse and keys to the handlers on interface objects. The routing state (tracked touches, hover,
 * selection, last click) lives in the WidgetSystem, so the static methods share it whichever
 * camera is current, and they return empty answers when no system exists. ProcessInput handles the
 * frame's touches first, then touches that vanished, then hover, then keys. Handlers may change
 * the touches, the selection or the objects while they run, so state is updated or copied before
 * they are called.
 */
#include "widgets/UICamera.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "widgets/IUIEventHandler.h"
#include "widgets/WidgetSystem.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT_AS(widgets::UICamera, "UICamera");

namespace widgets {

using engine::GameObject;
using engine::Input;
using engine::Touch;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

void UICamera::describe(engine::Fields& f) {
    f("orthographicSize", orthographicSize)("eventReceiverMask", eventReceiverMask);
    f("touchDragThreshold", touchDragThreshold)("touchClickThreshold", touchClickThreshold);
    f("allowMultiTouch", allowMultiTouch)("useMouse", useMouse)("useKeyboard", useKeyboard);
}

void UICamera::OnEnable() {
    if (auto* ws = WidgetSystem::Instance()) ws->Add(this);
}

void UICamera::OnDisable() {
    if (auto* ws = WidgetSystem::Instance()) ws->Remove(this);
}

float UICamera::pixelsPerWorldUnit() const {
    float size = orthographicSize;
    // An engine camera on the same object draws the interface's 3D models; its view is the one that counts.
    if (!camera_) camera_.reset(GetComponent<engine::Camera>());
    // A perspective camera is ignored here and the orthographicSize field stays in force.
    if (auto* cam = camera_.get(); cam && cam->orthographic) size = cam->orthographicSize;
    // Half the screen height covers size world units: 1080 pixels with size 1 gives 540 pixels per
    // unit. The lower bound keeps a zero or negative size from dividing by zero or flipping the
    // view.
    return engine::Screen::height() * 0.5f / std::max(size, 1e-6f);
}

// The camera's position maps to the screen's centre. With the camera at the origin, a 1920x1080
// screen and size 1, world (1, 0.5) lands at (540 + 960, 270 + 540) = (1500, 810).
Vector2 UICamera::WorldToScreen(Vector3 world) const {
    Vector3 c = transform()->position();
    float k = pixelsPerWorldUnit();
    return {(world.x - c.x) * k + engine::Screen::width() * 0.5f,
            (world.y - c.y) * k + engine::Screen::height() * 0.5f};
}

// The inverse of WorldToScreen; z is not derived from the view but handed through to the result.
Vector3 UICamera::ScreenToWorld(Vector2 s, float z) const {
    Vector3 c = transform()->position();
    float k = pixelsPerWorldUnit();
    return {(s.x - engine::Screen::width() * 0.5f) / k + c.x, (s.y - engine::Screen::height() * 0.5f) / k + c.y, z};
}

std::array<Vector3, 4> UICamera::ScreenCornersToWorld() const {
    const Vector3 c = transform()->position();
    // The scale is worked out once for the four corners, where four ScreenToWorld calls would do
    // it four times. The formula in the lambda must stay the same as there.
    const float k = pixelsPerWorldUnit();
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    auto at = [&](float sx, float sy) {
        return Vector3{(sx - engine::Screen::width() * 0.5f) / k + c.x,
                       (sy - engine::Screen::height() * 0.5f) / k + c.y, 0};
    };
    return {at(0, 0), at(0, h), at(w, h), at(w, 0)};
}

namespace {
WidgetSystem::InputState* state() {
    WidgetSystem* ws = WidgetSystem::Instance();
    return ws ? &ws->input() : nullptr;
}
} // namespace

UICamera* UICamera::current() {
    WidgetSystem* ws = WidgetSystem::Instance();
    if (!ws) return nullptr;
    for (UICamera* c : ws->cameras())
        if (c->alive() && c->isActiveAndEnabled()) return c;
    return nullptr;
}

const UITouch* UICamera::currentTouch() {
    auto* s = state();
    return s ? s->currentTouch : nullptr;
}

int UICamera::currentTouchID() {
    const UITouch* t = currentTouch();
    return t ? t->fingerId : -1;
}

Vector2 UICamera::lastEventPosition() {
    auto* s = state();
    return s ? s->lastEventPosition : Vector2{};
}

GameObject* UICamera::hoveredObject() {
    auto* s = state();
    return s ? s->hovered.get() : nullptr;
}

GameObject* UICamera::selectedObject() {
    auto* s = state();
    return s ? s->selected.get() : nullptr;
}

bool UICamera::isDragging() {
    auto* s = state();
    if (!s) return false;
    // A touch whose pressed object is gone no longer counts as a drag, even though its finger is
    // still tracked.
    for (auto& [id, t] : s->touches)
        if (t.dragStarted && t.pressed) return true;
    return false;
}

engine::Event<>& UICamera::onBackKey() {
    static engine::Event<> orphan; // used only when no engine runs
    auto* s = state();
    return s ? s->onBackKey : orphan;
}

void UICamera::NotifyEach(GameObject* go, const std::function<void(IUIEventHandler&)>& fn) {
    if (!go || !go->alive() || !go->activeInHierarchy()) return;
    // The handlers are collected as references first, since a handler may add or remove components
    // while the list is walked. A component that is gone by its turn is skipped. Activity is
    // tested only on entry, so an object deactivated by one handler still delivers this event to
    // its others.
    std::vector<engine::Ref<engine::Component>> comps;
    for (auto& c : go->components())
        if (c->alive() && dynamic_cast<IUIEventHandler*>(c.get())) comps.emplace_back(c.get());
    for (auto& r : comps) {
        engine::Component* c = r.get();
        if (!c || !go->alive()) continue;
        auto* h = dynamic_cast<IUIEventHandler*>(c);
        engine::World::GuardCall("UI event", c, [&] { fn(*h); });
    }
}

void UICamera::SetSelectedObject(GameObject* go) {
    auto* s = state();
    if (!s || s->selected.get() == go) return;
    // The new selection is stored before either call, so handlers that ask for selectedObject()
    // see it. The old object is held in a Ref because s->selected no longer names it.
    engine::Ref<GameObject> old = s->selected;
    s->selected = go;
    if (old) Notify(old.get(), [](IUIEventHandler& h) { h.OnSelect(false); });
    if (go) Notify(go, [](IUIEventHandler& h) { h.OnSelect(true); });
}

std::vector<GameObject*> UICamera::RaycastAll(Vector2 screen) {
    WidgetSystem* ws = WidgetSystem::Instance();
    return ws ? ws->RaycastAll(screen) : std::vector<GameObject*>{};
}

GameObject* UICamera::Raycast(Vector2 screen) {
    WidgetSystem* ws = WidgetSystem::Instance();
    if (!ws) return nullptr;
    // Kept between calls to reuse its storage, and emptied before returning so that no object
    // pointers stay in it.
    static std::vector<GameObject*> hits;
    ws->RaycastAll(screen, hits);
    GameObject* top = hits.empty() ? nullptr : hits.front();
    hits.clear();
    return top;
}

namespace {

// Names the touch for currentTouch() while handlers run. It stores the address, so the touch must
// outlive the scope; lastEventPosition keeps its value afterwards.
struct CurrentTouchScope {
    WidgetSystem::InputState& s;
    CurrentTouchScope(WidgetSystem::InputState& st, const UITouch& t) : s(st) {
        s.currentTouch = &t;
        s.lastEventPosition = t.position;
    }
    ~CurrentTouchScope() { s.currentTouch = nullptr; }
};

// Ends a press in a fixed order: OnDragEnd, OnDrop, OnPress(false), OnClick, OnDoubleClick.
// Without allowClick (a cancelled, vanished or replaced touch) the pressed object still gets
// OnDragEnd and OnPress(false), so it isn't left in its pressed state, but there is no drop or
// click.
void release(WidgetSystem::InputState& s, UITouch& u, bool allowClick) {
    CurrentTouchScope scope(s, u);
    GameObject* pressed = u.pressed.get();
    if (!pressed) return;
    if (u.dragStarted) {
        UICamera::Notify(pressed, [](IUIEventHandler& h) { h.OnDragEnd(); });
        if (allowClick) {
            GameObject* over = UICamera::Raycast(u.position);
            if (over && over != pressed) UICamera::Notify(over, [pressed](IUIEventHandler& h) { h.OnDrop(pressed); });
        }
    }
    UICamera::Notify(pressed, [](IUIEventHandler& h) { h.OnPress(false); });
    // Tested after OnPress(false), so an object that was destroyed or hidden by its handlers gets
    // no click. The finger must also still be over the object it went down on.
    if (allowClick && !u.clickCancelled && u.pressed && UICamera::Raycast(u.position) == u.pressed.get()) {
        UICamera::Notify(pressed, [](IUIEventHandler& h) { h.OnClick(); });
        float now = engine::Time::realtimeSinceStartup();
        if (s.lastClicked.get() == pressed && now - s.lastClickTime < 0.25f) {
            UICamera::Notify(pressed, [](IUIEventHandler& h) { h.OnDoubleClick(); });
            // Forgetting the object makes a third quick click start a new pair: clicks at 1.0, 1.2
            // and 1.3 seconds give one double click, at 1.2.
            s.lastClicked = nullptr;
        } else {
            s.lastClicked = pressed;
            s.lastClickTime = now;
        }
    }
}

} // namespace

void UICamera::ProcessInput() {
    WidgetSystem* ws = WidgetSystem::Instance();
    if (!ws || ws->roots().empty()) return;
    auto& s = ws->input();
    UICamera* cam = current();
    const float dragT = cam ? cam->touchDragThreshold : 40.0f;
    const float clickT = cam ? cam->touchClickThreshold : 40.0f;
    const bool multi = cam ? cam->allowMultiTouch : true;

    // A copy, since handlers may change the touches; on kept storage (a nested pass just makes its own).
    static std::vector<Touch> spare;
    std::vector<Touch> touches = std::move(spare);
    touches.assign(Input::touches().begin(), Input::touches().end());
    for (const Touch& t : touches) {
        if (t.fingerId == Input::virtualFingerId) continue; // keyboard swipes belong to the run
        auto it = s.touches.find(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            if (t.overUI) continue; // taken by the immediate-mode GUI drawn over the widgets
            // A press that hit nothing is tracked too, so in single-touch mode it also keeps other
            // fingers out until it lifts.
            if (!multi && !s.touches.empty() && it == s.touches.end()) continue;
            // A finger that begins again while still tracked has its earlier press closed first,
            // without a click.
            if (it != s.touches.end()) release(s, it->second, false);
            UITouch& u = s.touches[t.fingerId];
            u = UITouch{};
            u.fingerId = t.fingerId;
            u.position = t.position;
            u.pressTime = engine::Time::realtimeSinceStartup();
            GameObject* hit = Raycast(t.position);
            u.pressed = hit;
            u.current = hit;
            if (hit) Input::MarkOverUI(t.fingerId);
            {
                CurrentTouchScope scope(s, u);
                // Pressing elsewhere moves the selection (to nothing when the press missed).
                SetSelectedObject(hit);
                if (hit) Notify(hit, [](IUIEventHandler& h) { h.OnPress(true); });
            }
            continue;
        }
        // Touches skipped at Began have no entry, so the rest of their phases end here.
        if (it == s.touches.end()) continue;
        UITouch& u = it->second;
        Vector2 delta = t.position - u.position;
        u.delta = delta;
        u.position = t.position;
        // Sums vectors, so its length is the distance from the starting point and not the path
        // travelled: 30 pixels right and 30 back gives 0, below a threshold of 40.
        u.totalDelta += delta;
        if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
            if (!u.pressed) continue;
            CurrentTouchScope scope(s, u);
            float moved = u.totalDelta.magnitude();
            if (!u.dragStarted && moved > dragT) {
                u.dragStarted = true;
                Notify(u.pressed.get(), [](IUIEventHandler& h) { h.OnDragStart(); });
            }
            // Never cleared during the touch, so moving back to the start doesn't bring the click
            // back.
            if (moved > clickT) u.clickCancelled = true;
            // OnDrag carries this frame's movement alone. With a threshold of 40, steps of 30 and
            // 20 pixels give OnDragStart and OnDrag(20) on the second step; the first 30 are not
            // reported.
            if (u.dragStarted && (delta.x != 0 || delta.y != 0))
                Notify(u.pressed.get(), [delta](IUIEventHandler& h) { h.OnDrag(delta); });
            continue;
        }
        // Copied and erased before the handlers run: the reference u dies with the entry, and
        // isDragging() no longer counts this finger during OnDragEnd or OnClick.
        UITouch done = u;
        s.touches.erase(it);
        release(s, done, t.phase == TouchPhase::Ended);
    }
    // Touches that vanished without ending (the input was reset) are released without a click.
    for (auto it = s.touches.begin(); it != s.touches.end();) {
        bool present =
            std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (present) {
            ++it;
            continue;
        }
        UITouch done = it->second;
        it = s.touches.erase(it);
        release(s, done, false);
    }
    touches.clear();
    spare = std::move(touches);

    // Hover follows the mouse while no button is down.
    if (cam && cam->useMouse && !s.touches.count(0)) {
        Vector3 m = Input::mousePosition();
        // The hit test is repeated only when the mouse has moved or the hovered object has become
        // inactive, so an object that slides under a resting mouse gets its OnHover at the next
        // movement.
        if (!(m == s.lastMouse) || (s.hovered.get() && !s.hovered->activeInHierarchy())) {
            s.lastMouse = m;
            GameObject* over = Raycast({m.x, m.y});
            if (over != s.hovered.get()) {
                engine::Ref<GameObject> old = s.hovered;
                s.hovered = over;
                if (old) Notify(old.get(), [](IUIEventHandler& h) { h.OnHover(false); });
                if (over) Notify(over, [](IUIEventHandler& h) { h.OnHover(true); });
            }
        }
    }

    if (!cam || cam->useKeyboard) {
        if (GameObject* sel = s.selected.get()) {
            for (int k = static_cast<int>(engine::KeyCode::Left); k < static_cast<int>(engine::KeyCode::Count); ++k) {
                auto key = static_cast<engine::KeyCode>(k);
                // Escape is left out because it reaches the selected object through backPressed()
                // below and would otherwise be able to arrive twice.
                if (key != engine::KeyCode::Escape && Input::GetKeyDown(key))
                    Notify(sel, [key](IUIEventHandler& h) { h.OnKey(key); });
            }
        }
        if (Input::backPressed()) {
            // Read again, since a key handler above may have changed the selection. The back event
            // is raised even with nothing selected, but not when the current camera has
            // useKeyboard off.
            if (GameObject* sel = s.selected.get())
                Notify(sel, [](IUIEventHandler& h) { h.OnKey(engine::KeyCode::Escape); });
            s.onBackKey.Raise();
        }
    }
}

} // namespace widgets
