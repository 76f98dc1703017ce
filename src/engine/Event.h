#pragma once
// Multicast events with subscription tokens that disconnect on destruction and tolerate changes during a raise.

#include "engine/Blocks.h"
#include "engine/Log.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual void remove(uint64_t id) = 0;
};
void logHandlerException(const char* what);
} // namespace detail

// Disconnects its handler when destroyed or when Disconnect is called. Move-only.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCoreBase> core, uint64_t id) : core_(std::move(core)), id_(id) {}
    Subscription(Subscription&& o) noexcept : core_(std::move(o.core_)), id_(o.id_) { o.id_ = 0; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Disconnect();
            core_ = std::move(o.core_);
            id_ = o.id_;
            o.id_ = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Disconnect(); }
    void Disconnect() {
        if (auto c = core_.lock()) c->remove(id_);
        core_.reset();
        id_ = 0;
    }
    bool connected() const { return id_ != 0 && !core_.expired(); }

private:
    std::weak_ptr<detail::EventCoreBase> core_;
    uint64_t id_ = 0;
};

// A list of subscriptions dropped together (typically a component member).
class Subscriptions {
public:
    void operator+=(Subscription s) { list_.push_back(std::move(s)); }
    void Clear() { list_.clear(); }

private:
    BlockVector<Subscription> list_;
};

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Every object carries a few events, most never subscribed to: the core is made by the first handler, and cores
    // and handler lists come from the block pools.
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // The returned token removes the handler when it goes away.
    [[nodiscard]] Subscription Subscribe(Handler h) {
        const uint64_t id = Add(std::move(h));
        return Subscription(core_, id);
    }
    // A handler that stays until Remove(id) or the event's end.
    uint64_t Add(Handler h) {
        if (!core_) core_ = std::allocate_shared<Core>(BlockAllocator<Core>());
        uint64_t id = ++core_->nextId;
        core_->handlers.push_back({id, std::allocate_shared<Handler>(BlockAllocator<Handler>(), std::move(h))});
        return id;
    }
    void Remove(uint64_t id) {
        if (core_) core_->remove(id);
    }
    void Clear() {
        if (!core_) return;
        for (auto& e : core_->handlers) e.id = 0;
        core_->compact();
    }
    size_t Count() const {
        size_t n = 0;
        if (core_)
            for (auto& e : core_->handlers)
                n += e.id != 0;
        return n;
    }
    bool empty() const { return Count() == 0; }

    // Calls every handler present when the raise began and not removed since; each call is guarded.
    void Raise(Args... args) {
        if (!core_) return;
        auto core = core_; // the event's owner may be destroyed by a handler
        ++core->raising;
        size_t n = core->handlers.size();
        for (size_t i = 0; i < n && i < core->handlers.size(); ++i) {
            if (core->handlers[i].id == 0) continue;
            // Held, not copied (a copy of a handler with a large capture would reach the heap at every raise):
            // the entry may move while it runs.
            const std::shared_ptr<Handler> h = core->handlers[i].fn;
            try {
                (*h)(args...);
            } catch (const std::exception& e) {
                detail::logHandlerException(e.what());
            } catch (...) {
                detail::logHandlerException("unknown exception");
            }
        }
        if (--core->raising == 0) core->compact();
    }
    void operator()(Args... args) { Raise(args...); }

private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> fn;
    };
    struct Core : detail::EventCoreBase {
        BlockVector<Entry> handlers;
        uint64_t nextId = 0;
        int raising = 0;
        void remove(uint64_t id) override {
            for (auto& e : handlers)
                if (e.id == id) e.id = 0;
            if (raising == 0) compact();
        }
        void compact() {
            if (raising == 0) std::erase_if(handlers, [](const Entry& e) { return e.id == 0; });
        }
    };
    std::shared_ptr<Core> core_;
};

} // namespace engine
