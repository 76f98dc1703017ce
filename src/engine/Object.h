#pragma once
// Base of everything the engine owns (objects and components), and the weak handle game code holds to them.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; cleared when the object is destroyed.
struct ObjectLink {
    Object* ptr = nullptr;
};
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
    bool alive() const { return link_->ptr != nullptr; }
    const std::shared_ptr<detail::ObjectLink>& link() const { return link_; }

protected:
    friend class World;
    void markDead() { link_->ptr = nullptr; }

private:
    std::shared_ptr<detail::ObjectLink> link_;
    uint64_t id_;
};

// Weak handle to an engine object or component; reads as empty once its target is destroyed.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : ptr_(o.rawUnchecked()), link_(o.linkPtr()) {}

    T* get() const { return link_ && link_->ptr ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    void reset(T* p = nullptr) {
        ptr_ = p;
        if (!p) {
            link_.reset();
        } else if constexpr (std::is_base_of_v<Object, T>) {
            link_ = static_cast<const Object*>(p)->link();
        } else {
            auto* o = dynamic_cast<const Object*>(p);
            link_ = o ? o->link() : nullptr;
        }
    }
    // For conversions between handle types; prefer get().
    T* rawUnchecked() const { return ptr_; }
    const std::shared_ptr<detail::ObjectLink>& linkPtr() const { return link_; }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<detail::ObjectLink> link_;
};

} // namespace engine
