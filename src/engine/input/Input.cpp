/*
 * Static front for the one global InputState, holding no data of its own. Game code reads touches,
 * mouse, keys and text through it, while backends and scripts hand in raw events through Push.
 */
#include "engine/input/Input.h"

#include "engine/Log.h"
#include "engine/input/InputState.h"

namespace engine {

namespace {
InputState& state() {
    return InputState::global();
}
} // namespace

int Input::touchCount() {
    return static_cast<int>(state().touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& t = state().touches();
    if (index < 0 || index >= static_cast<int>(t.size())) {
        Log::Warning("Input::GetTouch: index " + std::to_string(index) + " out of range");
        // A bad index yields a canceled touch with finger id -1, so a caller that does not check
        // still gets a touch that reads as over.
        Touch none;
        none.fingerId = -1;
        none.phase = TouchPhase::Canceled;
        return none;
    }
    // Returned by value, unlike touches(), which gives a reference to the list.
    return t[static_cast<size_t>(index)];
}

const std::vector<Touch>& Input::touches() {
    return state().touches();
}

bool Input::TryGetTouch(int fingerId, Touch& out) {
    const Touch* t = state().FindTouch(fingerId);
    // On a miss out keeps whatever the caller had in it.
    if (!t) return false;
    out = *t;
    return true;
}

Vector3 Input::mousePosition() {
    return Vector3(state().mousePosition());
}

bool Input::GetMouseButton(int button) {
    // Only button 0 is backed by state; other numbers read as not pressed.
    return button == 0 && state().mouseHeld();
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && state().mouseDown();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && state().mouseUp();
}

bool Input::GetKey(KeyCode k) {
    return state().key(k);
}
bool Input::GetKeyDown(KeyCode k) {
    return state().keyDown(k);
}
bool Input::GetKeyUp(KeyCode k) {
    return state().keyUp(k);
}

const std::string& Input::inputString() {
    return state().text();
}

void Input::MarkOverUI(int fingerId) {
    state().MarkOverUI(fingerId);
}

bool Input::backPressed() {
    return state().backPressed();
}

void Input::SetVirtualFingerEnabled(bool on) {
    state().virtualFinger().SetEnabled(on);
}
bool Input::virtualFingerEnabled() {
    return state().virtualFinger().enabled();
}

void Input::Push(const InputEvent& e) {
    state().Push(e);
}

void Input::Reset() {
    state().Reset();
}

} // namespace engine
