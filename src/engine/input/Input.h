#pragma once
// Touches (from touch screens, and the mouse as finger 0), keys, and the keyboard's virtual finger.
// Positions are in screen pixels with the origin at the bottom-left corner, y up.

#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition; // since the last frame
    float deltaTime = 0;
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;
    // Set by the widget toolkit when the touch began on the interface, so the run's swipes can ignore it.
    bool overUI = false;
};

enum class KeyCode {
    None,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

// A raw event from the backend (SDL or a script); applied at the next input poll, in order.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Text } type;
    int pointerId = 0; // 0 is the mouse or the first finger
    Vector2 position;  // pixels, bottom-left origin
    KeyCode key = KeyCode::None;
    std::string text; // for Type::Text
};

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    // The mouse, or finger 0 while a touch is down.
    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode k);
    static bool GetKeyDown(KeyCode k);
    static bool GetKeyUp(KeyCode k);
    // Text typed this frame (for text inputs).
    static const std::string& inputString();
    // Marks a touch as owned by the interface (see Touch::overUI) for the rest of its life.
    static void MarkOverUI(int fingerId);

    // The virtual finger: arrows or WASD perform the quick swipe a thumb would, space a double tap,
    // Escape the back key. On by default.
    static void SetVirtualFingerEnabled(bool on);

    // Backend side: queue raw events; the input system applies them at the start of the next frame.
    static void Push(const InputEvent& e);
    // Tests: forget every touch, key and queued event.
    static void Reset();
};

} // namespace engine
