/*
 * Plays key presses as touch gestures, at most one pointer event per Step. OnKeyDown queues
 * gestures, and Step expands the front one into single events once the previous one has run out.
 * touchDown_ follows the events already sent out, which tells Cancel whether a touch is left to
 * end.
 */
#include "engine/input/VirtualFinger.h"

namespace engine {

namespace {
InputEvent pointerEvent(InputEvent::Type type, Vector2 position) {
    return InputEvent::Pointer(type, Input::virtualFingerId, position);
}
} // namespace

bool VirtualFinger::GestureForKey(KeyCode key, Gesture& out) {
    switch (key) {
    case KeyCode::Left:
    case KeyCode::A:
        out = Gesture::SwipeLeft;
        return true;
    case KeyCode::Right:
    case KeyCode::D:
        out = Gesture::SwipeRight;
        return true;
    case KeyCode::Up:
    case KeyCode::W:
        out = Gesture::SwipeUp;
        return true;
    case KeyCode::Down:
    case KeyCode::S:
        out = Gesture::SwipeDown;
        return true;
    case KeyCode::Space:
        out = Gesture::DoubleTap;
        return true;
    default:
        return false;
    }
}

void VirtualFinger::SetEnabled(bool on) {
    // Step does not look at enabled_, so a gesture in progress has to be dropped here or it would
    // play on.
    if (enabled_ && !on) Cancel();
    enabled_ = on;
}

void VirtualFinger::OnKeyDown(KeyCode key) {
    Gesture g;
    if (!enabled_ || !GestureForKey(key, g)) return;
    if (queue_.size() >= maxQueuedGestures) return; // a held-down burst of presses would lag far behind
    queue_.push_back(g);
}

void VirtualFinger::Cancel() {
    queue_.clear();
    steps_.clear();
    // There is no event list to write to here, so the cancel event is left for the next Step.
    if (touchDown_) cancelPending_ = true;
}

// Unlike Cancel, this sends nothing for a touch that is down; it suits a caller that drops its
// touch records too, as InputState::Reset does.
void VirtualFinger::Reset() {
    queue_.clear();
    steps_.clear();
    touchDown_ = false;
    cancelPending_ = false;
}

void VirtualFinger::startGesture(Gesture g, float w, float h) {
    const Vector2 centre(w * 0.5f, h * 0.5f);
    using T = InputEvent::Type;
    if (g == Gesture::DoubleTap) {
        // Two taps on consecutive frames: well inside any double-tap window even at a low frame rate.
        steps_.push_back(pointerEvent(T::PointerDown, centre));
        steps_.push_back(pointerEvent(T::PointerUp, centre));
        steps_.push_back(pointerEvent(T::PointerDown, centre));
        steps_.push_back(pointerEvent(T::PointerUp, centre));
        return;
    }
    Vector2 dir;
    switch (g) {
    case Gesture::SwipeLeft:
        dir = Vector2(-1, 0);
        break;
    case Gesture::SwipeRight:
        dir = Vector2(1, 0);
        break;
    case Gesture::SwipeUp:
        dir = Vector2(0, 1);
        break;
    default:
        dir = Vector2(0, -1);
        break;
    }
    // At a height of 1000 the swipe is 120 long: a press, moves to 40, 80 and 120 from the centre,
    // then a release at 120, five frames in all. Sideways swipes use the height as well.
    const float length = h * swipeLengthShare;
    steps_.push_back(pointerEvent(T::PointerDown, centre));
    for (int i = 1; i <= swipeMoveFrames; ++i)
        steps_.push_back(pointerEvent(T::PointerMove, centre + dir * (length * i / swipeMoveFrames)));
    steps_.push_back(pointerEvent(T::PointerUp, centre + dir * length));
}

void VirtualFinger::Step(float screenWidth, float screenHeight, std::vector<InputEvent>& out) {
    if (cancelPending_) {
        cancelPending_ = false;
        if (touchDown_) {
            out.push_back(pointerEvent(InputEvent::Type::PointerCancel, lastPosition_));
            touchDown_ = false;
            // The cancel takes the whole frame, since InputState accepts no new press from a
            // finger lifted in the same poll.
            return;
        }
    }
    // The screen size is read once per gesture, so a resize midway does not bend it.
    if (steps_.empty() && !queue_.empty()) {
        startGesture(queue_.front(), screenWidth, screenHeight);
        queue_.pop_front();
    }
    if (steps_.empty()) return;
    InputEvent e = steps_.front();
    steps_.pop_front();
    if (e.type == InputEvent::Type::PointerDown) touchDown_ = true;
    if (e.type == InputEvent::Type::PointerUp) touchDown_ = false;
    lastPosition_ = e.position;
    out.push_back(e);
}

} // namespace engine
