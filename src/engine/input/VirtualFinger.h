#pragma once
// The keyboard's virtual finger: turns arrow/WASD presses into quick thumb swipes and space into a double tap.

#include "engine/input/Input.h"

#include <deque>
#include <vector>

namespace engine {

// Plays keyboard gestures as synthetic touches, one step per frame, one gesture after another.
class VirtualFinger {
public:
    // Swipe length as a share of the screen height, and the frames the finger moves.
    static constexpr float swipeLengthShare = 0.12f;
    static constexpr int swipeMoveFrames = 3;
    // Gestures waiting behind the one being played; presses beyond this are dropped.
    static constexpr size_t maxQueuedGestures = 3;

    enum class Gesture { SwipeLeft, SwipeRight, SwipeUp, SwipeDown, DoubleTap };

    // The gesture a key performs, if any.
    static bool GestureForKey(KeyCode key, Gesture& out);

    void SetEnabled(bool on);
    bool enabled() const { return enabled_; }
    // A key went down this frame.
    void OnKeyDown(KeyCode key);
    // This frame's synthetic pointer events (finger Input::virtualFingerId), for a screen of the given size.
    void Step(float screenWidth, float screenHeight, std::vector<InputEvent>& out);
    // Forgets every gesture; a touch that is down is cancelled at the next step.
    void Cancel();
    void Reset();
    bool busy() const { return !steps_.empty() || !queue_.empty(); }

private:
    void startGesture(Gesture g, float w, float h);

    bool enabled_ = true;
    bool touchDown_ = false;
    bool cancelPending_ = false;
    Vector2 lastPosition_;
    std::deque<Gesture> queue_;
    std::deque<InputEvent> steps_; // one pointer event per frame
};

} // namespace engine
