/*
 * Drives the requests in flight through one libcurl multi handle. Start prepares a transfer and
 * enters it in both the multi handle and active_; Poll, Abort and OnShutdown take it out of both
 * before they finish it, since finishing frees its easy handle. The shared pointer in active_
 * keeps a transfer alive even if its sender has dropped the handle.
 */
#include "engine/web/WebSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/web/WebTransfer.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_SYSTEM(WebSystem, 150);

// libcurl is loaded and started with the first request: with it come the TLS library (a few MB of pages and heap),
// which a session without requests never needs.
WebSystem::WebSystem() = default;

// OnShutdown may have run before; it then finds an empty list. It has to come before
// multi_cleanup, so that no easy handle is still attached.
WebSystem::~WebSystem() {
    OnShutdown();
    if (multi_) Curl()->multi_cleanup(multi_);
}

WebSystem* WebSystem::current() {
    return Engine::exists() ? Engine::current().GetSystem<WebSystem>() : nullptr;
}

void WebSystem::Start(std::shared_ptr<WebTransfer> t) {
    // One failed try is final: later requests fail at once, without another attempt or log line.
    if (!multi_ && !pollerTried_) {
        pollerTried_ = true;
        if (const CurlLibrary* curl = Curl()) multi_ = curl->multi_init();
        if (!multi_) Log::Error("Web: cannot create the request poller");
    }
    if (!multi_) {
        t->Fail(WebResult::ConnectionError, "web system unavailable");
        t->Notify(WebRequest::Handle(t));
        return;
    }
    if (!t->Prepare()) {
        t->Notify(WebRequest::Handle(t));
        return;
    }
    if (CURLMcode rc = Curl()->multi_add_handle(multi_, t->easy()); rc != CURLM_OK) {
        t->Fail(WebResult::ConnectionError, Curl()->multi_strerror(rc));
        t->Notify(WebRequest::Handle(t));
        return;
    }
    active_.push_back(std::move(t));
}

void WebSystem::Abort(WebTransfer* t) {
    auto it = std::find_if(active_.begin(), active_.end(), [&](auto& a) { return a.get() == t; });
    if (it == active_.end()) return;
    // Without this copy the erase could destroy the transfer while its easy handle is still in the
    // multi handle.
    std::shared_ptr<WebTransfer> keep = *it;
    active_.erase(it);
    Curl()->multi_remove_handle(multi_, keep->easy());
    keep->DropCallback();
    keep->Fail(WebResult::ConnectionError, "aborted");
}

void WebSystem::Poll() {
    if (!multi_ || active_.empty()) return;
    int running = 0;
    if (CURLMcode rc = Curl()->multi_perform(multi_, &running); rc != CURLM_OK)
        Log::Warning(std::string("Web: ") + Curl()->multi_strerror(rc));

    std::vector<std::shared_ptr<WebTransfer>> finished;
    int left = 0;
    while (CURLMsg* msg = Curl()->multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        void* priv = nullptr;
        Curl()->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &priv);
        // Prepare stored the transfer's address as the private pointer. It is only compared here,
        // and the owning pointer is taken from active_.
        auto it = std::find_if(active_.begin(), active_.end(), [&](auto& a) { return a.get() == priv; });
        if (it == active_.end()) continue;
        std::shared_ptr<WebTransfer> t = *it;
        active_.erase(it);
        // Read before the removal, because msg is no longer valid after multi_remove_handle.
        const CURLcode code = msg->data.result;
        Curl()->multi_remove_handle(multi_, t->easy());
        t->Complete(code);
        finished.push_back(std::move(t));
    }
    // Callbacks last: they may send new requests or abort others.
    for (auto& t : finished)
        t->Notify(WebRequest::Handle(t));
}

void WebSystem::OnShutdown() {
    // The loop walks its own list, so nothing that reaches this object meanwhile can change it. A
    // moved-from vector has no promised content, hence the clear.
    auto active = std::move(active_);
    active_.clear();
    for (auto& t : active) {
        if (multi_ && t->easy()) Curl()->multi_remove_handle(multi_, t->easy());
        t->DropCallback();
        t->Fail(WebResult::ConnectionError, "aborted: shutting down");
    }
}

} // namespace engine
