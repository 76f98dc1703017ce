#pragma once
// Storage for the small lists every object carries (components, children, subscriptions, slabs of the broad
// phase): blocks by size from per-thread free lists carved from kept chunks, so that a world that grows mid-run
// reaches the heap once per chunk instead of once per list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

namespace engine {

// Under the address sanitizer every block comes from the heap, so that a use after free is still caught there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPoolBlocks = false;
#elif defined(__has_feature)
inline constexpr bool kPoolBlocks = !__has_feature(address_sanitizer);
#else
inline constexpr bool kPoolBlocks = true;
#endif

namespace detail {
// Blocks of up to kLargestBlock bytes come from the free lists; larger ones from the heap.
void* TakeSizedBlock(std::size_t size);
void GiveSizedBlock(void* p, std::size_t size) noexcept;
// Chunks carved for blocks so far, on every thread.
std::size_t ChunksCarved();
// What is left of this thread's room for chunks.
std::size_t BlockRoomLeft();
// The counts of the tally open on this thread (null when none is).
std::uint32_t* ObjectTally();
std::uint32_t* FrameTally();
} // namespace detail

// Keeps room for the chunks this thread carves later, so that lists growing past their peak or a size first used
// mid-run (a routine's frame, a notice's first object) carve them without reaching the heap. Called where a heavy
// step runs anyway (a world made, a run begun); tops the room up to `bytes` once less than half of it is left.
void KeepBlockRoom(std::size_t bytes);
// The room a world keeps on its thread: a run's first peaks (the coin pool's first long flight among them) carve
// about a megabyte of chunks. What is never carved stays untouched, so it costs no resident memory.
inline constexpr std::size_t kWorldBlockRoom = 2 * 1024 * 1024;

class BlockTally;

// Counts the blocks this thread takes from the pools while it is open, by size (objects, components, their small
// lists, handles' links, routine frames): a pool that makes its objects mid-run notes what making one takes and
// makes room for a run's worth ahead, so that the objects it adds later do not each carve a chunk. Tallies nest
// (an inner one's blocks count in the outer one too).
class BlockTally {
public:
    static constexpr std::size_t ObjectClasses = 64; // 32-byte steps
    static constexpr std::size_t FrameClasses = 128; // 64-byte steps

    BlockTally();
    ~BlockTally();
    BlockTally(const BlockTally&) = delete;
    BlockTally& operator=(const BlockTally&) = delete;
    // Stops counting (at the latest when it goes).
    void Close();
    // How many blocks were taken while it was open.
    std::size_t Blocks() const;
    // Makes sure this thread's free lists hold at least `copies` times what was taken while it was open.
    void ReserveFor(std::size_t copies) const;

private:
    friend std::uint32_t* detail::ObjectTally();
    friend std::uint32_t* detail::FrameTally();
    BlockTally* outer_;
    std::array<std::uint32_t, ObjectClasses> objectBlocks_{};
    std::array<std::uint32_t, FrameClasses> frameBlocks_{};
};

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
