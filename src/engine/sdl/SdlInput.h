#pragma once
// Turns SDL mouse, finger and key events into the engine's input events (pixels, bottom-left origin).

#include "engine/input/Input.h"

#include <SDL.h>

#include <map>

namespace engine {

class SdlInput {
public:
    // Window size in points and the drawable size in pixels (they differ on high-density screens).
    void SetSizes(int windowW, int windowH, int drawableW, int drawableH);
    // Pushes the matching events with Input::Push; true when the event was input.
    bool Handle(const SDL_Event& e);
    static KeyCode MapKey(SDL_Keycode k);

private:
    Vector2 fromWindow(int x, int y) const;
    Vector2 fromTouch(float nx, float ny) const;
    int fingerSlot(SDL_FingerID id, bool create);
    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    std::map<SDL_FingerID, int> fingers_;
    bool mouseDown_ = false;
};

} // namespace engine
