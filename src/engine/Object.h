#pragma once
// Base of everything the engine owns (objects and components), and the weak handle game code holds to them.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object is destroyed. Counted by hand, so that
// an object holds one pointer to it and a handle two.
struct ObjectLink {
    Object* ptr = nullptr;
    std::atomic<uint32_t> refs{1};
};
// A link to ptr with one reference, for the caller.
ObjectLink* NewLink(Object* ptr);
void FreeLink(ObjectLink* link) noexcept;
inline void Retain(ObjectLink* link) {
    if (link) link->refs.fetch_add(1, std::memory_order_relaxed);
}
inline void Release(ObjectLink* link) {
    if (link && link->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) FreeLink(link);
}
} // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Objects and components come and go all run long (pooled coins, effects): their memory comes from kept
    // blocks by size, carved from larger chunks, so that making one seldom reaches the heap.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    uint64_t instanceId() const { return id_; }
    // False once destroyed (immediately, or at the end of the frame for a deferred destroy).
    bool alive() const { return !dead_; }
    // Made when a handle first asks for it: most of a world's objects and components are never held by one.
    detail::ObjectLink* link() const {
        if (!link_) link_ = detail::NewLink(dead_ ? nullptr : const_cast<Object*>(this));
        return link_;
    }

protected:
    friend class World;
    void markDead() {
        dead_ = true;
        if (link_) link_->ptr = nullptr;
    }

private:
    mutable detail::ObjectLink* link_ = nullptr;
    uint64_t id_ : 63;
    uint64_t dead_ : 1 = 0;
};

// Weak handle to an engine object or component; reads as empty once its target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    Ref(const Ref& o) : ptr_(o.ptr_), link_(o.link_) { detail::Retain(link_); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), link_(o.link_) {
        o.ptr_ = nullptr;
        o.link_ = nullptr;
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.rawUnchecked()), link_(o.linkPtr()) {
        detail::Retain(link_);
    }
    Ref& operator=(const Ref& o) {
        detail::Retain(o.link_);
        detail::Release(link_);
        ptr_ = o.ptr_;
        link_ = o.link_;
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            detail::Release(link_);
            ptr_ = o.ptr_;
            link_ = o.link_;
            o.ptr_ = nullptr;
            o.link_ = nullptr;
        }
        return *this;
    }
    ~Ref() { detail::Release(link_); }

    T* get() const { return link_ && link_->ptr ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset(T* p = nullptr) {
        detail::ObjectLink* next = nullptr;
        if (!p) {
        } else if constexpr (std::is_base_of_v<Object, T>) {
            next = static_cast<const Object*>(p)->link();
        } else if (auto* o = dynamic_cast<const Object*>(p)) {
            next = o->link();
        }
        detail::Retain(next);
        detail::Release(link_);
        ptr_ = p;
        link_ = next;
    }
    // For conversions between handle types; prefer get().
    T* rawUnchecked() const { return ptr_; }
    detail::ObjectLink* linkPtr() const { return link_; }

private:
    T* ptr_ = nullptr;
    detail::ObjectLink* link_ = nullptr;
};

} // namespace engine
