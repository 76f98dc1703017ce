/*
 * Translates SDL events into engine input events and pushes them one by one through Input::Push.
 * Mouse positions arrive in window points and finger positions as fractions of the window, so both
 * are scaled to drawable pixels with the y axis flipped, using the sizes last given to SetSizes.
 * Fingers keep a small pointer id from touch down to lift, held in a map that the down, motion and
 * up events share. Until SetSizes runs, all sizes are 1, so it has to come before positions mean
 * anything, and again after a resize.
 */
#include "engine/sdl/SdlInput.h"

namespace engine {

// Sizes are held at 1 or more, because fromWindow divides by the window size and a zero would
// break it.
void SdlInput::SetSizes(int windowW, int windowH, int drawableW, int drawableH) {
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
    drawableW_ = std::max(1, drawableW);
    drawableH_ = std::max(1, drawableH);
}

// With an 800x600 window on a 1600x1200 drawable the scale is 2, so point (100, 50) becomes (200,
// 1199 - 100) = (200, 1099).
Vector2 SdlInput::fromWindow(int x, int y) const {
    float sx = static_cast<float>(drawableW_) / windowW_, sy = static_cast<float>(drawableH_) / windowH_;
    // SDL counts from the top; the engine from the bottom.
    return {x * sx, drawableH_ - 1 - y * sy};
}

// SDL gives touches as 0 to 1 from the top left, so the window size plays no part: (0.25, 0.25) on
// 1600x1200 gives (400, 900).
Vector2 SdlInput::fromTouch(float nx, float ny) const {
    return {nx * drawableW_, (1 - ny) * drawableH_};
}

int SdlInput::fingerSlot(SDL_FingerID id, bool create) {
    auto it = fingers_.find(id);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest free id, so the first finger down is finger 0 like the mouse.
    int slot = 0;
    // With ids 0 and 2 in use, 0 is found taken and 1 is free, so 1 is returned.
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (auto& [f, s] : fingers_)
            if (s == slot) taken = true;
        // Leaves before the loop's ++slot runs, which would otherwise step past the free id.
        if (!taken) break;
    }
    fingers_[id] = slot;
    return slot;
}

// True means the event was of an input kind, even if nothing was pushed, as for other mouse
// buttons or unmapped keys.
bool SdlInput::Handle(const SDL_Event& e) {
    InputEvent ev{};
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events too; SDL's mouse copies of them are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        ev.type = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::PointerDown : InputEvent::Type::PointerUp;
        mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
        ev.pointerId = 0;
        ev.position = fromWindow(e.button.x, e.button.y);
        Input::Push(ev);
        return true;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        ev.type = InputEvent::Type::PointerMove;
        ev.pointerId = 0;
        ev.position = fromWindow(e.motion.x, e.motion.y);
        Input::Push(ev);
        return true;
    case SDL_FINGERDOWN: {
        ev.type = InputEvent::Type::PointerDown;
        ev.pointerId = fingerSlot(e.tfinger.fingerId, true);
        ev.position = fromTouch(e.tfinger.x, e.tfinger.y);
        Input::Push(ev);
        return true;
    }
    case SDL_FINGERMOTION: {
        int slot = fingerSlot(e.tfinger.fingerId, false);
        // A finger whose press was not recorded has no id, so its motion is swallowed.
        if (slot < 0) return true;
        ev.type = InputEvent::Type::PointerMove;
        ev.pointerId = slot;
        ev.position = fromTouch(e.tfinger.x, e.tfinger.y);
        Input::Push(ev);
        return true;
    }
    case SDL_FINGERUP: {
        int slot = fingerSlot(e.tfinger.fingerId, false);
        if (slot < 0) return true;
        // Frees the id for the next finger down; the local slot still holds it for this event.
        fingers_.erase(e.tfinger.fingerId);
        ev.type = InputEvent::Type::PointerUp;
        ev.pointerId = slot;
        ev.position = fromTouch(e.tfinger.x, e.tfinger.y);
        Input::Push(ev);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // A held key gives one KeyDown, not a stream of them.
        if (e.key.repeat) return true;
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::None) return true;
        ev.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        ev.key = k;
        Input::Push(ev);
        return true;
    }
    case SDL_TEXTINPUT:
        ev.type = InputEvent::Type::Text;
        ev.text = e.text.text;
        Input::Push(ev);
        return true;
    default:
        return false;
    }
}

KeyCode SdlInput::MapKey(SDL_Keycode k) {
    // The offset carries over only while KeyCode keeps letters, digits and function keys in
    // unbroken runs: SDLK_c is 2 past SDLK_a, so it maps to A + 2.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    // Android's back button acts as Escape.
    case SDLK_AC_BACK:
        return KeyCode::Escape;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    default:
        return KeyCode::None;
    }
}

} // namespace engine
