#pragma once
// The web service: advances every request in flight once per frame through libcurl's multi interface.

#include "engine/EngineSystem.h"

#include <curl/curl.h>

#include <memory>
#include <vector>

namespace engine {

class WebTransfer;

// Polled at EarlyUpdate on the main thread, never blocking; finished requests report in that phase.
class WebSystem : public EngineSystem {
public:
    WebSystem();
    ~WebSystem() override;

    // The current engine's web system, or null.
    static WebSystem* current();

    void EarlyUpdate() override { Poll(); }
    // Requests still in flight are dropped without calling back: the game is going away.
    void OnShutdown() override;

    size_t activeCount() const { return active_.size(); }

    // For WebRequest and its handle.
    void Start(std::shared_ptr<WebTransfer> t);
    void Abort(WebTransfer* t);
    void Poll();

private:
    CURLM* multi_ = nullptr; // made by the first Start
    bool pollerTried_ = false;
    std::vector<std::shared_ptr<WebTransfer>> active_;
};

} // namespace engine
