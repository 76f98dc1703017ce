/*
 * Separates listening to advert events from raising them. ADResultHandler implements both
 * interfaces over the same four events, so game code can hold the listening side while the advert
 * code holds the raising side. ActionHandler is independent of these and guards a single callback.
 */
#pragma once
// Advert-result handlers per advert kind, for the game to listen to advert events, and the once-only holders of
// callbacks.

#include "engine/Event.h"

#include <functional>
#include <string>
#include <utility>

namespace Quorvel {

class IADResultHandler {
public:
    virtual ~IADResultHandler() = default;
    virtual engine::Event<>& OnShowSuccess() = 0;
    virtual engine::Event<>& OnShowFail() = 0;
    virtual engine::Event<>& OnAdClicked() = 0;
    virtual engine::Event<>& OnAdClosed() = 0;
};

class IADResultHandlerInvoker {
public:
    virtual ~IADResultHandlerInvoker() = default;
    virtual void InvokeOnShowSuccess() = 0;
    virtual void InvokeOnShowFail() = 0;
    virtual void InvokeOnAdClicked() = 0;
    virtual void InvokeOnAdClosed() = 0;
};

class ADResultHandler : public IADResultHandler, public IADResultHandlerInvoker {
public:
    explicit ADResultHandler(std::string handlerName) : _handlerName(std::move(handlerName)) {}
    engine::Event<>& OnShowSuccess() override { return showSuccess_; }
    engine::Event<>& OnShowFail() override { return showFail_; }
    engine::Event<>& OnAdClicked() override { return clicked_; }
    engine::Event<>& OnAdClosed() override { return closed_; }
    void InvokeOnShowSuccess() override;
    void InvokeOnShowFail() override;
    void InvokeOnAdClicked() override;
    void InvokeOnAdClosed() override;
    const std::string& name() const { return _handlerName; }

private:
    std::string _handlerName = "unknown";
    engine::Event<> showSuccess_, showFail_, clicked_, closed_;
};

// One shared handler per advert kind; listeners added through one call are reached by events
// raised through another.
struct QuorvelADListener {
    static ADResultHandler& BannerHandler();
    static ADResultHandler& VideoHandler();
    static ADResultHandler& InterHandler();
    static ADResultHandler& BigNativeHandler();
    static ADResultHandler& FloatIconHandler();
};

// A callback that, invoked with clear, delivers at most once whichever of several sources calls first.
template <class... T> class ActionHandler {
public:
    using Callback = std::function<void(T...)>;
    explicit ActionHandler(Callback c) : Complete(std::move(c)) {}
    // The callback is copied and the field cleared before the call. A callback that invokes this
    // holder again thus finds it empty, and one that stores a new callback doesn't have it wiped
    // afterwards. With clear false the callback stays and can run again.
    void Invoke(T... values, bool clear) {
        Callback c = Complete;
        if (clear) Complete = nullptr;
        // An empty or already cleared holder is skipped, since calling an empty std::function
        // throws.
        if (c) c(values...);
    }
    void Clear() { Complete = nullptr; }
    Callback Complete;
};

} // namespace Quorvel
