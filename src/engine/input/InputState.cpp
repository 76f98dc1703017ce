/*
 * Turns queued raw events into one frame's touches, key edges and text. Push only stores events;
 * Poll clears the previous frame's edges, applies events in order until one has to wait, steps the
 * virtual finger, and then rebuilds the touch list and mouse state. Touch records persist between
 * polls while the touch list is a copy made in each, so a change to a touch between polls has to
 * reach both.
 */
#include "engine/input/InputState.h"

#include "engine/Log.h"

#include <algorithm>

namespace engine {

InputState& InputState::global() {
    static InputState s;
    return s;
}

void InputState::Push(const InputEvent& e) {
    if (queue_.size() >= maxQueuedEvents) {
        if (!overflowWarned_) Log::Warning("Input: event queue full; dropping events");
        overflowWarned_ = true;
        return;
    }
    // An accepted event re-arms the warning, so a queue that stays full logs once and not for
    // every dropped event.
    overflowWarned_ = false;
    queue_.push_back(e);
}

InputState::Record* InputState::find(int id) {
    for (auto& r : records_)
        if (r.touch.fingerId == id) return &r;
    return nullptr;
}

InputState::Record* InputState::findLive(int id) {
    // A lifted touch keeps its record until the next poll so that its end can be reported; a
    // record alone does not mean the finger is down.
    Record* r = find(id);
    return r && r->down ? r : nullptr;
}

const Touch* InputState::FindTouch(int fingerId) const {
    for (auto& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void InputState::MarkOverUI(int fingerId) {
    // The record carries the mark into later frames, because report copies its touch; the list
    // entry shows it in this one.
    if (Record* r = find(fingerId)) r->touch.overUI = true;
    for (auto& t : touches_)
        if (t.fingerId == fingerId) t.overUI = true;
}

// True means the event is used up, even when it was ignored. An event that can never take effect
// must not return false, or it would block the queue for good.
bool InputState::apply(const InputEvent& e, double now, float screenHeight) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::PointerDown: {
        if (Record* r = find(e.pointerId)) {
            if (!r->down) return false; // lifted this frame: the new touch begins in the next
            // A second press without a release: the backend lost the release; take it as a move.
            if (r->began) return false;
            r->raw = e.position;
            return true;
        }
        Record r;
        r.touch.fingerId = e.pointerId;
        r.touch.position = e.position;
        r.touch.phase = TouchPhase::Began;
        r.raw = e.position;
        r.began = true;
        r.lastChange = now;
        // On a screen 1000 high the limit is 50: a press 0.2 s after the last one and 30 away gets
        // tapCount 2, one 60 away starts again at 1. Each press becomes the reference for the
        // next, so a chain of taps may drift.
        const float near = multiTapDistanceShare * screenHeight;
        const bool again =
            now - lastBeganTime_ <= multiTapSeconds && (e.position - lastBeganPosition_).sqrMagnitude() <= near * near;
        r.touch.tapCount = again ? lastTapCount_ + 1 : 1;
        lastTapCount_ = r.touch.tapCount;
        lastBeganTime_ = now;
        lastBeganPosition_ = e.position;
        records_.push_back(r);
        return true;
    }
    case T::PointerMove: {
        if (Record* r = findLive(e.pointerId)) {
            if (r->began) return false; // keep the starting point for this frame's Began
            r->raw = e.position;
        } else if (e.pointerId == 0) {
            hoverPosition_ = e.position; // the mouse moving with no button down
        }
        return true;
    }
    case T::PointerUp:
    case T::PointerCancel: {
        Record* r = findLive(e.pointerId);
        if (!r) return true; // nothing down: a stray release
        // Began has to be reported first, so a release in the same poll as its press waits.
        if (r->began) return false;
        r->down = false;
        if (e.type == T::PointerUp) {
            r->raw = e.position;
            r->ended = true;
        } else {
            r->canceled = true;
        }
        return true;
    }
    case T::KeyDown: {
        if (!valid(e.key)) return true;
        const size_t i = index(e.key);
        if (held_[i]) return true; // key repeat
        // Pressing again in the frame of the release would show the key as held and released at
        // once.
        if (upEdge_[i]) return false;
        held_[i] = true;
        downEdge_[i] = true;
        keyDownsThisFrame_.push_back(e.key);
        if (e.key == KeyCode::Escape) backPressed_ = true;
        return true;
    }
    case T::KeyUp: {
        if (!valid(e.key)) return true;
        const size_t i = index(e.key);
        if (!held_[i]) return true;
        // A quick tap gives keyDown in this frame and keyUp in the next.
        if (downEdge_[i]) return false;
        held_[i] = false;
        upEdge_[i] = true;
        return true;
    }
    case T::Text:
        text_ += e.text;
        return true;
    }
    return true;
}

void InputState::report(double now) {
    touches_.clear();
    for (auto& r : records_) {
        Touch& t = r.touch;
        if (r.began) {
            t.phase = TouchPhase::Began;
            t.position = r.raw;
            t.deltaPosition = Vector2();
            t.deltaTime = 0;
        } else {
            // The touch still holds the position reported last frame, so several moves in one poll
            // add up: from 100 through 110 to 125 gives a delta of 25.
            const Vector2 previous = t.position;
            const bool moved = r.raw != previous;
            // The end of a touch outranks movement: a finger that moved and lifted reports Ended,
            // with the movement still in its delta.
            t.phase = r.ended      ? TouchPhase::Ended
                      : r.canceled ? TouchPhase::Canceled
                      : moved      ? TouchPhase::Moved
                                   : TouchPhase::Stationary;
            t.deltaPosition = r.raw - previous;
            t.position = r.raw;
            // Time since the touch last moved, not since the last frame; it grows over stationary
            // frames.
            t.deltaTime = static_cast<float>(now - r.lastChange);
            if (moved) r.lastChange = now;
        }
        touches_.push_back(t);
    }

    mouseDown_ = mouseUp_ = false;
    mouseHeld_ = false;
    // The mouse is finger 0, so a touch with that id drives the mouse state too.
    if (const Touch* t = FindTouch(0)) {
        mousePosition_ = t->position;
        mouseDown_ = t->phase == TouchPhase::Began;
        mouseUp_ = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
        mouseHeld_ = !mouseUp_;
        // Keeps the mouse where the touch ended once its record is gone.
        hoverPosition_ = t->position;
    } else {
        mousePosition_ = hoverPosition_;
    }
}

void InputState::Poll(double now, float screenWidth, float screenHeight,
                      const std::function<void(const InputEvent&)>& applied) {
    downEdge_.fill(false);
    upEdge_.fill(false);
    keyDownsThisFrame_.clear();
    backPressed_ = false;
    text_.clear();

    // An ended or cancelled touch was reported for one frame; now it goes.
    std::erase_if(records_, [](const Record& r) {
        return r.touch.phase == TouchPhase::Ended || r.touch.phase == TouchPhase::Canceled;
    });
    // Lets events that waited behind a fresh press through in this poll.
    for (auto& r : records_)
        r.began = false;

    size_t n = 0;
    for (; n < queue_.size(); ++n) {
        if (!apply(queue_[n], now, screenHeight)) break;
        if (applied) applied(queue_[n]);
    }
    // Only the applied front part goes; the event that stopped the loop stays first in line.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(n));

    // Runs after the raw events, so a key pressed in this poll can start its gesture in the same
    // frame.
    for (KeyCode k : keyDownsThisFrame_)
        virtualFinger_.OnKeyDown(k);
    synthetic_.clear();
    virtualFinger_.Step(screenWidth, screenHeight, synthetic_);
    for (const InputEvent& e : synthetic_)
        if (!apply(e, now, screenHeight)) Log::Debug("Input: virtual finger step clashed with a real touch");

    report(now);
}

void InputState::ReleaseAll() {
    for (auto& r : records_) {
        // The virtual finger is skipped because its own Cancel, below, ends its touch at the next
        // step.
        if (!r.down || r.touch.fingerId == Input::virtualFingerId) continue;
        Push(InputEvent::Pointer(InputEvent::Type::PointerCancel, r.touch.fingerId, r.raw));
    }
    for (size_t i = 0; i < keyCount; ++i) {
        if (!held_[i]) continue;
        Push(InputEvent::Key(InputEvent::Type::KeyUp, static_cast<KeyCode>(i)));
    }
    virtualFinger_.Cancel();
}

void InputState::Reset() {
    queue_.clear();
    overflowWarned_ = false;
    records_.clear();
    touches_.clear();
    held_.fill(false);
    downEdge_.fill(false);
    upEdge_.fill(false);
    keyDownsThisFrame_.clear();
    backPressed_ = false;
    text_.clear();
    mousePosition_ = hoverPosition_ = Vector2();
    mouseHeld_ = mouseDown_ = mouseUp_ = false;
    // Far enough in the past that the next press counts as a first tap, whatever position was
    // remembered.
    lastBeganTime_ = -1e9;
    lastTapCount_ = 0;
    virtualFinger_.Reset();
    virtualFinger_.SetEnabled(true);
}

} // namespace engine
