#include "engine/Blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>

using engine::BlockVector;
using engine::kPoolBlocks;

// Lists of every size class (and past the largest) live side by side, grow, shrink and are handed back while
// others still hold their blocks: no two may share storage, and each keeps what was written into it.
TEST(BlocksTest, ListsOfMixedSizesKeepTheirOwnStorage) {
    constexpr int kLists = 96;
    std::vector<BlockVector<uint32_t>> lists(kLists);
    auto fill = [](BlockVector<uint32_t>& v, int owner, size_t n) {
        v.clear();
        for (size_t i = 0; i < n; ++i)
            v.push_back(static_cast<uint32_t>(owner) << 16 | static_cast<uint32_t>(i));
    };
    auto check = [&] {
        for (int k = 0; k < kLists; ++k)
            for (size_t i = 0; i < lists[k].size(); ++i)
                ASSERT_EQ(lists[k][i], static_cast<uint32_t>(k) << 16 | static_cast<uint32_t>(i)) << k;
    };
    for (int k = 0; k < kLists; ++k)
        fill(lists[k], k, static_cast<size_t>(k) * 7 + 1); // up to 666 items: past the largest block
    check();
    // Hand back every other list's storage, then let the rest grow into what was freed.
    for (int k = 0; k < kLists; k += 2)
        BlockVector<uint32_t>().swap(lists[k]);
    for (int k = 1; k < kLists; k += 2)
        fill(lists[k], k, static_cast<size_t>(k) * 3 + 40);
    for (int k = 0; k < kLists; k += 2)
        fill(lists[k], k, static_cast<size_t>(kLists - k));
    check();
}

// Items with their own storage and alignment (strings, owned pointers) move correctly as their list grows.
TEST(BlocksTest, GrowingListsMoveTheirItems) {
    BlockVector<std::unique_ptr<std::string>> owned;
    BlockVector<long double> wide;
    for (int i = 0; i < 300; ++i) {
        owned.push_back(std::make_unique<std::string>("item number " + std::to_string(i)));
        wide.push_back(static_cast<long double>(i) / 3);
    }
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide.data()) % alignof(long double), 0u);
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(*owned[static_cast<size_t>(i)], "item number " + std::to_string(i));
        EXPECT_EQ(wide[static_cast<size_t>(i)], static_cast<long double>(i) / 3);
    }
}

// A tally counts what making a thing takes (an inner tally's blocks in the outer one too); room reserved for that
// many copies lets them all be made without carving a chunk.
TEST(BlocksTest, ATallyReservesRoomForCopiesOfWhatItCounted) {
    using List = BlockVector<uint64_t>;
    // Three lists in three size classes, one of them under a tally of its own.
    auto make = [](std::vector<List>& into, engine::BlockTally* inner) {
        into.emplace_back().reserve(5);
        into.emplace_back().reserve(37);
        std::optional<engine::BlockTally> own;
        if (inner == nullptr) own.emplace();
        into.emplace_back().reserve(201);
    };
    std::vector<List> first;
    first.reserve(6);
    engine::BlockTally tally;
    {
        engine::BlockTally inner;
        make(first, &inner);
    }
    {
        engine::BlockTally inner;
        make(first, nullptr);
        inner.Close();
        EXPECT_EQ(inner.Blocks(), 3u);
    }
    tally.Close();
    EXPECT_EQ(tally.Blocks(), 6u);

    constexpr size_t copies = 300;
    tally.ReserveFor(copies / 2);
    std::vector<List> made;
    made.reserve(copies * 3);
    const size_t carved = engine::detail::ChunksCarved();
    for (size_t i = 0; i < copies; ++i)
        make(made, nullptr);
    EXPECT_EQ(engine::detail::ChunksCarved(), carved);
}

// A size first used takes a free block of a larger size (up to twice its own) rather than a chunk of its own, and
// gives it back to its own size's list.
TEST(BlocksTest, ASizeFirstUsedBorrowsALargerFreeBlock) {
    if (!kPoolBlocks) GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    // On a thread of its own, whose free lists start empty.
    std::thread([] {
        constexpr std::size_t small = 1056, large = 1984;
        void* l = engine::detail::TakeSizedBlock(large);
        engine::detail::GiveSizedBlock(l, large);
        const size_t carved = engine::detail::ChunksCarved();
        void* s = engine::detail::TakeSizedBlock(small);
        EXPECT_EQ(engine::detail::ChunksCarved(), carved);
        EXPECT_EQ(s, l);
        std::memset(s, 0x5a, small);
        engine::detail::GiveSizedBlock(s, small);
        EXPECT_EQ(engine::detail::TakeSizedBlock(small), s) << "given back to its own size's list";
        engine::detail::GiveSizedBlock(s, small);
    }).join();
}

// A list that first runs dry carves its chunk from the room kept ahead, while reserving ahead (foreseen) carves
// from the heap; the room is topped up only once less than half of it is left. Blocks carved from it are whole.
TEST(BlocksTest, ChunksCarvedWhenAListRunsDryComeFromTheRoomKeptAhead) {
    if (!kPoolBlocks) GTEST_SKIP() << "blocks come from the heap under the address sanitizer";
    std::thread([] {
        using engine::detail::BlockRoomLeft;
        constexpr size_t kRoom = 64 * 1024, kChunk = 16 * 1024; // a chunk holds 16 KB of blocks this small
        EXPECT_EQ(BlockRoomLeft(), 0u);
        engine::KeepBlockRoom(kRoom);
        ASSERT_EQ(BlockRoomLeft(), kRoom);

        std::vector<std::pair<void*, size_t>> taken;
        auto take = [&](size_t size) {
            void* p = engine::detail::TakeSizedBlock(size);
            std::memset(p, static_cast<int>(taken.size()), size);
            taken.emplace_back(p, size);
        };
        take(512);
        EXPECT_EQ(BlockRoomLeft(), kRoom - kChunk) << "a size first used";
        for (int i = 1; i < 32; ++i)
            take(512);
        EXPECT_EQ(BlockRoomLeft(), kRoom - kChunk) << "the chunk's other blocks";
        take(512);
        EXPECT_EQ(BlockRoomLeft(), kRoom - 2 * kChunk) << "a list past its peak";

        {
            engine::BlockTally tally;
            take(1024);
            tally.Close();
            EXPECT_EQ(BlockRoomLeft(), kRoom - 3 * kChunk);
            tally.ReserveFor(40);
            EXPECT_EQ(BlockRoomLeft(), kRoom - 3 * kChunk) << "reserving ahead";
        }
        engine::KeepBlockRoom(2 * kChunk);
        EXPECT_EQ(BlockRoomLeft(), kRoom - 3 * kChunk) << "half of it is still left";
        engine::KeepBlockRoom(kRoom);
        EXPECT_EQ(BlockRoomLeft(), kRoom) << "topped up";

        for (size_t i = 0; i < taken.size(); ++i) {
            const auto* bytes = static_cast<const unsigned char*>(taken[i].first);
            for (size_t b = 0; b < taken[i].second; ++b)
                ASSERT_EQ(bytes[b], static_cast<unsigned char>(i)) << i;
            engine::detail::GiveSizedBlock(taken[i].first, taken[i].second);
        }
    }).join();
}
