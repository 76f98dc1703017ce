#pragma once
// The frame's touches, keys and typed text, built from the raw event queue at each input poll.

#include "engine/input/Input.h"
#include "engine/input/VirtualFinger.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Holds the state behind Input's static functions and turns queued raw events into this frame's view of it.
//
// Each poll applies the queued events in order. A pointer or key takes at most one change of state per frame
// (a press, a release), and a touch that begins takes nothing more in that frame: an event that would
// overwrite a change already made this frame waits, with every event behind it, for the next poll. So a tap
// that begins and ends between two polls shows Began in one frame and Ended in the next, and no edge is lost.
class InputState {
public:
    // Queued events beyond this are dropped (a stuck or runaway source).
    static constexpr size_t maxQueuedEvents = 10000;
    // A touch beginning this soon and this near (share of the screen height) after the last one counts up tapCount.
    static constexpr double multiTapSeconds = 0.3;
    static constexpr float multiTapDistanceShare = 0.05f;

    static InputState& global();

    void Push(const InputEvent& e);
    // One input poll. `applied` sees every raw event as it is applied (not the virtual finger's).
    void Poll(double now, float screenWidth, float screenHeight,
              const std::function<void(const InputEvent&)>& applied = {});
    // Queues a cancel for every touch and a release for every held key: the application lost the screen
    // and will not hear about fingers lifted or keys let go meanwhile.
    void ReleaseAll();
    void Reset();

    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* FindTouch(int fingerId) const;
    void MarkOverUI(int fingerId);
    Vector2 mousePosition() const { return mousePosition_; }
    bool mouseHeld() const { return mouseHeld_; }
    bool mouseDown() const { return mouseDown_; }
    bool mouseUp() const { return mouseUp_; }
    bool key(KeyCode k) const { return valid(k) && held_[index(k)]; }
    bool keyDown(KeyCode k) const { return valid(k) && downEdge_[index(k)]; }
    bool keyUp(KeyCode k) const { return valid(k) && upEdge_[index(k)]; }
    bool backPressed() const { return backPressed_; }
    const std::string& text() const { return text_; }
    size_t queuedCount() const { return queue_.size(); }
    VirtualFinger& virtualFinger() { return virtualFinger_; }

private:
    struct Record {
        Touch touch; // as reported this frame
        Vector2 raw; // latest position from the events
        bool down = true;
        bool began = false; // began in this poll
        bool ended = false, canceled = false;
        double lastChange = 0;
    };
    static constexpr size_t keyCount = static_cast<size_t>(KeyCode::Count);
    static bool valid(KeyCode k) { return k > KeyCode::None && k < KeyCode::Count; }
    static size_t index(KeyCode k) { return static_cast<size_t>(k); }

    // False when the event must wait for the next poll.
    bool apply(const InputEvent& e, double now, float screenHeight);
    Record* findLive(int id);
    Record* find(int id);
    void report(double now);

    std::deque<InputEvent> queue_;
    bool overflowWarned_ = false;
    std::vector<Record> records_;
    std::vector<Touch> touches_;
    std::array<bool, keyCount> held_{}, downEdge_{}, upEdge_{};
    std::vector<KeyCode> keyDownsThisFrame_;
    bool backPressed_ = false;
    std::string text_;
    Vector2 mousePosition_, hoverPosition_;
    bool mouseHeld_ = false, mouseDown_ = false, mouseUp_ = false;
    double lastBeganTime_ = -1e9;
    Vector2 lastBeganPosition_;
    int lastTapCount_ = 0;
    VirtualFinger virtualFinger_;
    std::vector<InputEvent> synthetic_;
};

} // namespace engine
