#pragma once
// Storage for the small lists every object carries (components, children, subscriptions, slabs of the broad
// phase): blocks by size from per-thread free lists carved from kept chunks, so that a world that grows mid-run
// reaches the heap once per chunk instead of once per list.

#include <cstddef>
#include <new>
#include <vector>

namespace engine {

namespace detail {
// Blocks of up to kLargestBlock bytes come from the free lists; larger ones from the heap.
void* TakeSizedBlock(std::size_t size);
void GiveSizedBlock(void* p, std::size_t size) noexcept;
} // namespace detail

template <class T> struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U> BlockAllocator(const BlockAllocator<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(detail::TakeSizedBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { detail::GiveSizedBlock(p, n * sizeof(T)); }
    template <class U> bool operator==(const BlockAllocator<U>&) const { return true; }
};

template <class T> using BlockVector = std::vector<T, BlockAllocator<T>>;

} // namespace engine
