#pragma once
// Touches (from touch screens, and the mouse as finger 0), keys, and the keyboard's virtual finger.
// Positions are in screen pixels with the origin at the bottom-left corner, y up.

#include "engine/EnumNames.h"
#include "engine/Math.h"

#include <cstdint>
#include <string>
#include <utility>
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

// clang-format off
enum class KeyCode {
    None,
    Left, Right, Up, Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Escape, Return, Backspace, Tab, LeftShift, RightShift, LeftControl, RightControl,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};
// clang-format on

// A raw event from the backend (SDL or a script); applied at the next input poll, in order.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Text } type;
    int pointerId = 0; // 0 is the mouse or the first finger
    Vector2 position;  // pixels, bottom-left origin
    KeyCode key = KeyCode::None;
    std::string text; // for Type::Text

    static InputEvent Pointer(Type type, int pointerId, Vector2 position) {
        InputEvent e{};
        e.type = type;
        e.pointerId = pointerId;
        e.position = position;
        return e;
    }
    static InputEvent Key(Type type, KeyCode key) {
        InputEvent e{};
        e.type = type;
        e.key = key;
        return e;
    }
    static InputEvent Typed(std::string text) {
        InputEvent e{};
        e.type = Type::Text;
        e.text = std::move(text);
        return e;
    }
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
    // The touch with this finger id on this frame's list; false when there is none.
    static bool TryGetTouch(int fingerId, Touch& out);
    // The back key (Escape, or the device's back button) went down this frame.
    static bool backPressed();

    // The virtual finger: arrows or WASD perform the quick swipe a thumb would, space a double tap,
    // Escape the back key. On by default.
    static void SetVirtualFingerEnabled(bool on);
    static bool virtualFingerEnabled();
    // The finger id the virtual finger's touches carry.
    static constexpr int virtualFingerId = 9;

    // Backend side: queue raw events; the input system applies them at the start of the next frame.
    static void Push(const InputEvent& e);
    // Tests: forget every touch, key and queued event.
    static void Reset();
};

ENGINE_ENUM_NAMES(TouchPhase, {TouchPhase::Began, "Began"}, {TouchPhase::Moved, "Moved"},
                  {TouchPhase::Stationary, "Stationary"}, {TouchPhase::Ended, "Ended"},
                  {TouchPhase::Canceled, "Canceled"})

ENGINE_ENUM_NAMES(KeyCode, {KeyCode::None, "None"}, {KeyCode::Left, "Left"}, {KeyCode::Right, "Right"},
                  {KeyCode::Up, "Up"}, {KeyCode::Down, "Down"}, {KeyCode::A, "A"}, {KeyCode::B, "B"}, {KeyCode::C, "C"},
                  {KeyCode::D, "D"}, {KeyCode::E, "E"}, {KeyCode::F, "F"}, {KeyCode::G, "G"}, {KeyCode::H, "H"},
                  {KeyCode::I, "I"}, {KeyCode::J, "J"}, {KeyCode::K, "K"}, {KeyCode::L, "L"}, {KeyCode::M, "M"},
                  {KeyCode::N, "N"}, {KeyCode::O, "O"}, {KeyCode::P, "P"}, {KeyCode::Q, "Q"}, {KeyCode::R, "R"},
                  {KeyCode::S, "S"}, {KeyCode::T, "T"}, {KeyCode::U, "U"}, {KeyCode::V, "V"}, {KeyCode::W, "W"},
                  {KeyCode::X, "X"}, {KeyCode::Y, "Y"}, {KeyCode::Z, "Z"}, {KeyCode::Alpha0, "Alpha0"},
                  {KeyCode::Alpha1, "Alpha1"}, {KeyCode::Alpha2, "Alpha2"}, {KeyCode::Alpha3, "Alpha3"},
                  {KeyCode::Alpha4, "Alpha4"}, {KeyCode::Alpha5, "Alpha5"}, {KeyCode::Alpha6, "Alpha6"},
                  {KeyCode::Alpha7, "Alpha7"}, {KeyCode::Alpha8, "Alpha8"}, {KeyCode::Alpha9, "Alpha9"},
                  {KeyCode::Space, "Space"}, {KeyCode::Escape, "Escape"}, {KeyCode::Return, "Return"},
                  {KeyCode::Backspace, "Backspace"}, {KeyCode::Tab, "Tab"}, {KeyCode::LeftShift, "LeftShift"},
                  {KeyCode::RightShift, "RightShift"}, {KeyCode::LeftControl, "LeftControl"},
                  {KeyCode::RightControl, "RightControl"}, {KeyCode::F1, "F1"}, {KeyCode::F2, "F2"},
                  {KeyCode::F3, "F3"}, {KeyCode::F4, "F4"}, {KeyCode::F5, "F5"}, {KeyCode::F6, "F6"},
                  {KeyCode::F7, "F7"}, {KeyCode::F8, "F8"}, {KeyCode::F9, "F9"}, {KeyCode::F10, "F10"},
                  {KeyCode::F11, "F11"}, {KeyCode::F12, "F12"})

} // namespace engine
