#pragma once
// The slide-in banner of the in-run screen: queues short texts and shows them one after another.

#include "engine/Component.h"

#include <deque>
#include <string>

// Scene singleton (UISliderInController::Instance). Here the queue that the run fills.
class UISliderInController : public engine::Behaviour {
public:
    static UISliderInController* Instance();

    // The message on show, then the waiting ones.
    std::string current;
    std::deque<std::string> queued;

    // Shown at once when no message is showing, else queued.
    void QueueMessage(const std::string& text);
};
