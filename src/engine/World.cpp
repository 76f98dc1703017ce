/*
 * Runs the object world of an engine: allocates objects, drives component callbacks and coroutines
 * through the frame phases, and takes objects down in stages. Size-class pools at the top supply
 * memory for objects, links, routine frames and routine states from free lists kept per thread.
 * Attaching a component enters it into slot lists whose due bits choose the Update and LateUpdate
 * calls, while RefreshComponent carries it through Awake, OnEnable and the start queue. Destroying
 * runs the callbacks and marks things dead at once, but memory stays until ProcessDestroys, so
 * pointers held by a running loop remain readable. The free functions at the end go through one
 * global World, which has to exist first.
 */
#include "engine/World.h"

#include "engine/Blocks.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstddef>
#include <limits>
#include <mutex>
#include <typeindex>
#include <unordered_set>

namespace engine {

namespace {
// Cleared last in the destructor's body, so code that runs while routines and owned objects are
// freed can still reach World::current.
World* g_world = nullptr;
// Incremented before use, so the first id is 1. A new World does not reset it, which keeps ids
// from repeating between worlds.
uint64_t g_nextObjectId = 0;
// Goes up with each World constructed. Search::serial hands it out, so indexes into one world's
// type lists can be told from those of an earlier world.
uint64_t g_worldSerial = 0;
} // namespace

// ---- Object ----

namespace {
// The link sits in the free block's own memory, so a free list needs no storage besides its head.
// Giving a block back therefore overwrites its first bytes.
struct FreeBlock {
    FreeBlock* next;
};

// Chunks the pools carve their blocks from. They are kept for the life of the process (blocks move between
// threads' free lists), chained from here so that a leak checker sees them held.
struct Chunk {
    Chunk* next;
};
std::atomic<Chunk*> g_chunks{nullptr};
// Counts carvings, not heap allocations: a chunk cut from the thread's kept room is counted too.
std::atomic<size_t> g_chunksCarved{0};
// A full unit of the largest alignment rather than sizeof(Chunk), so the first block after the
// header is aligned as well as the allocation itself.
constexpr size_t kChunkHeader = alignof(std::max_align_t);
constexpr size_t kChunkBytes = 16 * 1024;

// A free list of blocks of one size, with its length (reserving room tops it up).
struct FreeList {
    FreeBlock* head = nullptr;
    // Has to match the length of the chain: Reserve trusts it instead of walking the list, so each
    // push and pop adjusts it.
    size_t free = 0;
};

// Memory of `bytes` after a chunk header, chained as held.
char* NewChunk(size_t bytes) {
    auto* mem = static_cast<char*>(::operator new(kChunkHeader + bytes));
    auto* chunk = reinterpret_cast<Chunk*>(mem);
    chunk->next = g_chunks.load(std::memory_order_relaxed);
    // A failed exchange writes the current head into chunk->next, so the loop needs no body.
    // Chunks are only pushed and not popped, so a head that looks unchanged really is unchanged.
    while (!g_chunks.compare_exchange_weak(chunk->next, chunk, std::memory_order_release, std::memory_order_relaxed)) {
    }
    return mem + kChunkHeader;
}

// Room kept on this thread for the chunks carved later: lists that grow past their peak mid-run, or a size first
// used there, carve from it instead of reaching the heap in the frame. Pages of it never carved stay untouched.
struct ChunkRoom {
    char* next = nullptr;
    size_t left = 0;
};
// Belongs to the thread that called KeepBlockRoom; on other threads `left` stays 0 and chunks come
// from the heap.
thread_local ChunkRoom t_room;

// A chunk's worth of blocks of one size (a multiple of the largest alignment), put on the free list.
// Room set aside is for what was not foreseen: reserving ahead (`fromRoom` false) carves from the heap.
void CarveChunk(FreeList& list, size_t blockSize, bool fromRoom) {
    // At least four blocks, however large they are. 64-byte blocks give 16384 / 64 = 256;
    // 8192-byte blocks would give 2, are raised to 4, and the chunk grows to 32768 bytes.
    const size_t count = std::max<size_t>(4, kChunkBytes / blockSize);
    const size_t bytes = blockSize * count;
    char* mem;
    // Room too small for this chunk is left alone, so a later chunk of fewer bytes can still use
    // it.
    if (fromRoom && t_room.left >= bytes) {
        mem = t_room.next;
        t_room.next += bytes;
        t_room.left -= bytes;
    } else {
        mem = NewChunk(bytes);
    }
    g_chunksCarved.fetch_add(1, std::memory_order_relaxed);
    FreeBlock* first = list.head;
    // Linked from the last block to the first, so blocks are handed out in rising address order,
    // followed by whatever the list held before.
    for (size_t i = count; i-- > 0;) {
        auto* b = reinterpret_cast<FreeBlock*>(mem + i * blockSize);
        b->next = first;
        first = b;
    }
    list.head = first;
    list.free += count;
}

// Pops a block from a free list, carving a chunk for it when the list is empty.
void* TakeBlock(FreeList& list, size_t blockSize) {
    if (!list.head) CarveChunk(list, blockSize, true);
    FreeBlock* b = list.head;
    list.head = b->next;
    --list.free;
    return b;
}

// Last in, first out. The caller passes its own thread's list, so a block ends up with the thread
// that frees it, whichever thread carved it.
void GiveBlock(FreeList& list, void* p) {
    auto* b = static_cast<FreeBlock*>(p);
    b->next = list.head;
    list.head = b;
    ++list.free;
}

// The tally open on this thread, if any.
thread_local BlockTally* t_tally = nullptr;

// Blocks by size, in steps of Step bytes, one free list per size (per thread); larger ones go to the heap.
template <size_t Step, size_t Classes> struct SizedBlocks {
    // Each thread has its own array for each instantiation, which is why taking and giving need no
    // lock.
    static FreeList& List(size_t cls) {
        thread_local FreeList lists[Classes] = {};
        return lists[cls];
    }
    // Rounds up to whole steps: with 32-byte steps, sizes 1 to 32 give class 1 and size 33 gives
    // class 2, a 64-byte block.
    static size_t Class(size_t size) { return (size + Step - 1) / Step; }
    static void* Take(size_t size, uint32_t* tally) {
        const size_t cls = Class(size);
        if (cls >= Classes) return ::operator new(size);
        // Counted before the pooling test, so a tally comes out the same with the pools switched
        // off. Sizes past the last class have already left for the heap and are not counted.
        if (tally) ++tally[cls];
        if (!kPoolBlocks) return ::operator new(size);
        FreeList& list = List(cls);
        if (!list.head)
            // A size first used mid-run (or used more than ever before) borrows a free block of a larger size, up
            // to twice its own, before a chunk is carved for it; given back, the block joins its own size's list.
            for (size_t c = cls + 1; c < Classes && c <= 2 * cls; ++c)
                if (FreeList& larger = List(c); larger.head) {
                    // For class 3 with 32-byte steps the search covers classes 4, 5 and 6, so at
                    // most 192 bytes are spent on a 96-byte request.
                    FreeBlock* b = larger.head;
                    larger.head = b->next;
                    --larger.free;
                    return b;
                }
        return TakeBlock(list, cls * Step);
    }
    // The size must be the one given to Take. It decides again between heap and pool and picks the
    // list; a larger value would file the block in a list whose later users expect more bytes than
    // it has.
    static void Give(void* p, size_t size) {
        const size_t cls = Class(size);
        if (cls >= Classes || !kPoolBlocks) {
            ::operator delete(p);
            return;
        }
        GiveBlock(List(cls), p);
    }
    // At least n blocks of the class free on this thread.
    static void Reserve(size_t cls, size_t n) {
        // Class 0 would mean blocks of zero bytes, and CarveChunk divides by the block size.
        if (cls == 0 || cls >= Classes || !kPoolBlocks) return;
        FreeList& list = List(cls);
        // Works in whole chunks, so the result can overshoot: asking for 10 blocks of 64 bytes on
        // an empty list leaves 256 free.
        while (list.free < n)
            CarveChunk(list, cls * Step, false);
    }
};
// Routine frames, and objects, components, their small lists and the links and routine states handles share.
using FrameBlocks = SizedBlocks<64, BlockTally::FrameClasses>;
using ObjectBlocks = SizedBlocks<32, BlockTally::ObjectClasses>;

// Links outlive their objects while handles hold them, and routine states their routines. A run makes and drops
// both all the time, so they come from the blocks by size too.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    // std::allocate_shared rebinds the allocator to its own node type and needs this conversion.
    // There is no state to copy.
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(size_t n) {
        // A freed T has to be large enough for the free-list link, and the blocks are aligned no
        // further than max_align_t.
        static_assert(sizeof(T) >= sizeof(FreeBlock) && alignof(T) <= alignof(std::max_align_t));
        // Single nodes, which is what allocate_shared asks for, come from the pool. deallocate
        // repeats the same test on n, so both sides agree on where the memory belongs.
        if (n == 1) return static_cast<T*>(ObjectBlocks::Take(sizeof(T), detail::ObjectTally()));
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        ObjectBlocks::Give(p, sizeof(T));
    }
    // Equal because the allocators carry no state: memory taken through one can be given back
    // through another.
    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};
} // namespace

size_t detail::ChunksCarved() {
    return g_chunksCarved.load(std::memory_order_relaxed);
}

// Tells about the calling thread's room only.
size_t detail::BlockRoomLeft() {
    return t_room.left;
}

void KeepBlockRoom(size_t bytes) {
    // Renewed only when less than half of the request is left: for 1000 bytes, 500 left is enough
    // to return here and 499 is not. Repeated calls therefore cost little.
    if (!kPoolBlocks || t_room.left * 2 >= bytes) return;
    // What is left of the old room stays held (chained), only never carved.
    bytes = (bytes + kChunkHeader - 1) / kChunkHeader * kChunkHeader;
    t_room.next = NewChunk(bytes);
    t_room.left = bytes;
}

// Counters of the innermost tally open on this thread, indexed by size class. Null means that
// nobody is counting, and Take then skips the count.
uint32_t* detail::ObjectTally() {
    return t_tally ? t_tally->objectBlocks_.data() : nullptr;
}
uint32_t* detail::FrameTally() {
    return t_tally ? t_tally->frameBlocks_.data() : nullptr;
}

// Open tallies form a stack through outer_, so they have to be closed innermost first, as scoped
// objects are.
BlockTally::BlockTally() : outer_(t_tally) {
    t_tally = this;
}

BlockTally::~BlockTally() {
    Close();
}

void BlockTally::Close() {
    // Acts only while this tally is the innermost one, so the destructor does nothing after an
    // explicit Close and the counts are not added to the outer tally twice.
    if (t_tally != this) return;
    t_tally = outer_;
    // What an inner tally saw was taken inside the outer one too.
    if (!outer_) return;
    for (size_t i = 0; i < ObjectClasses; ++i)
        outer_->objectBlocks_[i] += objectBlocks_[i];
    for (size_t i = 0; i < FrameClasses; ++i)
        outer_->frameBlocks_[i] += frameBlocks_[i];
}

size_t BlockTally::Blocks() const {
    size_t n = 0;
    for (uint32_t c : objectBlocks_)
        n += c;
    for (uint32_t c : frameBlocks_)
        n += c;
    return n;
}

// Treats the tally as the cost of one copy: 3 blocks of a class and 10 copies ask for 30 free
// blocks. Blocks already free count towards that number, and the room is made on the calling
// thread only.
void BlockTally::ReserveFor(size_t copies) const {
    for (size_t i = 0; i < ObjectClasses; ++i)
        if (objectBlocks_[i]) ObjectBlocks::Reserve(i, objectBlocks_[i] * copies);
    for (size_t i = 0; i < FrameClasses; ++i)
        if (frameBlocks_[i]) FrameBlocks::Reserve(i, frameBlocks_[i] * copies);
}

void* detail::TakeSizedBlock(std::size_t size) {
    return ObjectBlocks::Take(size, detail::ObjectTally());
}

// The size must equal the one passed to TakeSizedBlock, since the block itself does not record it.
void detail::GiveSizedBlock(void* p, std::size_t size) noexcept {
    ObjectBlocks::Give(p, size);
}

// A promise type's operator new supplies the whole coroutine frame, parameters and saved locals
// included, so the size differs from routine to routine. The sized delete below gets it back and
// finds the same class.
void* RoutinePromiseBase::operator new(std::size_t size) {
    return FrameBlocks::Take(size, detail::FrameTally());
}

void RoutinePromiseBase::operator delete(void* p, std::size_t size) noexcept {
    FrameBlocks::Give(p, size);
}

void* Object::operator new(std::size_t size) {
    return ObjectBlocks::Take(size, detail::ObjectTally());
}

// Give needs the size of the complete object. Deleting through a base pointer supplies that only
// if the base has a virtual destructor.
void Object::operator delete(void* p, std::size_t size) noexcept {
    ObjectBlocks::Give(p, size);
}

Object::Object() : id_(++g_nextObjectId) {}

// The link can outlive the object, so its pointer is nulled for the handles that remain. That
// happens before Release, after which the link may be gone.
Object::~Object() {
    if (!link_) return;
    link_->ptr = nullptr;
    detail::Release(link_);
}

// Built by placement new in a pooled block, so it has to go back through FreeLink and not through
// a plain delete.
detail::ObjectLink* detail::NewLink(Object* ptr) {
    void* mem = ObjectBlocks::Take(sizeof(ObjectLink), detail::ObjectTally());
    auto* link = new (mem) ObjectLink;
    link->ptr = ptr;
    return link;
}

// The destructor runs first because Give writes the free-list link over the memory.
void detail::FreeLink(ObjectLink* link) noexcept {
    link->~ObjectLink();
    ObjectBlocks::Give(link, sizeof(ObjectLink));
}

// ---- World ----

World::World() {
    // The global pointer has room for one world, and the destructor clears it whichever world is
    // ending.
    assert(!g_world && "one world at a time");
    g_world = this;
    // Room for the destroys of a busy frame (pools let coins and effects go in batches).
    pendingDestroys_.reserve(256);
    dueDestroys_.reserve(256);
    typeListsToPack_.reserve(64);
    // Room for every component type (the game registers under 400; a headless session makes about 200), and for
    // the routines of a busy run.
    typeLists_.reserve(512);
    typeListIds_.reserve(512);
    routines_.reserve(256);
    deadObjects_.reserve(256);
    // Sets room aside for the constructing thread, so the world is expected to run on that same
    // thread to profit from it.
    KeepBlockRoom(kWorldBlockRoom);
    ++g_worldSerial;
    auto main = std::make_unique<Scene>("Main");
    // The vector holds the scenes by unique_ptr, so this raw pointer stays good when the vector
    // grows.
    activeScene = main.get();
    scenes.push_back(std::move(main));
    auto keep = std::make_unique<Scene>("DontDestroyOnLoad", true);
    persistentScene = keep.get();
    scenes.push_back(std::move(keep));
}

World::~World() {
    // DestroyAll sets shuttingDown_, so a world that was already torn down by hand does not send
    // its quit and destroy callbacks again.
    if (!shuttingDown_) {
        BroadcastApplicationQuit();
        DestroyAll();
    }
    // Freeing a suspended routine runs the destructors of its locals, and those may refer to
    // components or objects. Routines therefore go before the owners of both.
    routines_.clear();
    graveyardComponents_.clear();
    owned_.clear();
    g_world = nullptr;
}

World& World::current() {
    assert(g_world && "no engine is running");
    return *g_world;
}

bool World::exists() { return g_world != nullptr; }

// The component may be null, as for a routine without a host; the text then leaves out the type.
// With one it reads like "exception in Update of Player: message".
void World::logFailure(const char* what, const Component* c, const char* msg) {
    std::string text = std::string("exception in ") + what;
    if (c && !c->typeName().empty()) text += " of " + c->typeName();
    text += ": ";
    text += msg;
    Log::Error(text, c && c->gameObject() ? c->gameObject() : nullptr);
}

void World::Guard(const char* what, const Component* c, const std::function<void()>& fn) { GuardCall(what, c, fn); }

GameObject* World::CreateObject(std::string_view name, Transform* parent, bool active) {
    auto go = std::make_unique<GameObject>(name);
    GameObject* raw = go.get();
    // Rises with each object. Since new objects are appended to owned_ and objects_ together, both
    // stay sorted by it and share their indexes, which freeDeadObjects depends on.
    raw->order_ = ++objectOrder_;
    raw->activeSelf_ = active;
    // A dead parent counts as no parent: the object becomes a root in the active scene.
    if (parent && parent->gameObject()->alive()) {
        raw->transform_.parent_ = parent;
        // Raised here and in DestroyImmediate whenever parent_ is written, so anyone comparing the
        // counter can notice a changed tree.
        ++Transform::s_parentChanges;
        parent->children_.push_back(&raw->transform_);
        raw->scene_ = parent->gameObject()->scene_;
        // Set directly, without RefreshHierarchy: the new object has no components yet, so there
        // are no callbacks to run.
        raw->activeInHierarchy_ = active && parent->gameObject()->activeInHierarchy_;
    } else {
        raw->scene_ = activeScene;
        raw->activeInHierarchy_ = active;
    }
    owned_.push_back(std::move(go));
    objects_.push_back(raw);
    return raw;
}

void World::Attach(GameObject* go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->tf_ = go->transform();
    // The dynamic type is looked up only when no name was set beforehand.
    if (!raw->typeName_) raw->typeName_ = Registry::NameOf(typeid(*raw));
    // Most objects carry a few components: one allocation for them rather than one per doubling.
    if (go->components_.capacity() == 0) go->components_.reserve(4);
    go->components_.push_back(std::move(c));
    raw->attachOrder_ = ++attachOrder_;
    // Entered into the lists before RefreshComponent, because Awake or OnEnable may already search
    // for the component, and syncDue needs its slots.
    addToTypeList(raw);
    raw->slot_[AllSlot] = behaviours_.add(raw);
    raw->slot_[UpdateSlot] = updaters_.add(raw);
    raw->slot_[LateSlot] = lateUpdaters_.add(raw);
    // May run Awake and OnEnable before Attach returns, so by then the component can be disabled
    // or destroyed again.
    RefreshComponent(raw);
}

// ---- component lists ----

uint32_t World::Slots::add(Component* c) {
    // Keeps one due bit per item and one dueWords bit per 64 items. Item 64 opens a second due
    // word and item 4096 a second dueWords word. New bits are 0, so nothing is called until
    // syncDue turns them on.
    const size_t i = items.size();
    items.push_back(c);
    if ((i & 63) == 0) due.push_back(0);
    if ((i & 4095) == 0) dueWords.push_back(0);
    return static_cast<uint32_t>(i);
}

// Updates both levels. For slot 130, w is 2 and bit 2 is set in due[2]; bit 2 of dueWords[0] then
// says that due[2] is not empty.
void World::Slots::setDue(uint32_t i, bool on) {
    const uint64_t bit = uint64_t(1) << (i & 63);
    const uint32_t w = i >> 6;
    const uint64_t wordBit = uint64_t(1) << (w & 63);
    if (on) {
        due[w] |= bit;
        dueWords[w >> 6] |= wordBit;
    } else {
        due[w] &= ~bit;
        // Up to 64 slots share the word, so the upper bit may go only when the last of them is
        // off.
        if (!due[w]) dueWords[w >> 6] &= ~wordBit;
    }
}

void World::Slots::drop(uint32_t i) {
    // Left as a hole instead of erased, so the slot numbers stored in other components and the
    // index of a running loop stay right.
    items[i] = nullptr;
    setDue(i, false);
    ++holes;
}

// Closes holes while keeping creation order. It renumbers slots, so it must not run inside a pass
// over the list; ProcessDestroys calls it after the destroys.
void World::Slots::pack(int k) {
    // Needs at least 64 holes making up half the list: 64 holes among 100 items are packed, 64
    // among 200 wait.
    if (holes < 64 || holes * 2 < items.size()) return;
    std::vector<uint64_t> packed;
    size_t n = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        Component* c = items[i];
        if (!c) continue;
        if ((n & 63) == 0) packed.push_back(0);
        // Carries the due bit along with the component. Losing it would silence the component
        // until its next syncDue.
        if ((due[i >> 6] >> (i & 63)) & 1) packed[n >> 6] |= uint64_t(1) << (n & 63);
        // k must be the slot kind that belongs to this list, or another list's index in the
        // component would be overwritten.
        c->slot_[k] = static_cast<uint32_t>(n);
        items[n++] = c;
    }
    items.resize(n);
    due = std::move(packed);
    dueWords.assign((due.size() + 63) >> 6, 0);
    for (size_t w = 0; w < due.size(); ++w)
        if (due[w]) dueWords[w >> 6] |= uint64_t(1) << (w & 63);
    holes = 0;
}

void World::addToTypeList(Component* c) {
    // Keyed by the exact dynamic type, not by base classes. The next free index is offered as the
    // id and used only if the type is new; lists are not removed, so ids stay valid for the
    // world's life.
    auto [it, made] = typeListIds_.try_emplace(std::type_index(typeid(*c)), static_cast<uint32_t>(typeLists_.size()));
    // A new type's list starts with room for a few: most types have a handful of components.
    if (made) typeLists_.emplace_back().items.reserve(8);
    TypeList& list = typeLists_[it->second];
    c->typeList_ = it->second;
    c->typeSlot_ = static_cast<uint32_t>(list.items.size());
    list.items.push_back(c);
}

void World::dropFromTypeList(Component* c) {
    // Makes a second drop harmless: the first one resets both fields to NoSlot.
    if (c->typeList_ == Component::NoSlot) return;
    TypeList& list = typeLists_[c->typeList_];
    list.items[c->typeSlot_] = nullptr;
    // Packed at the end of the frame once the holes are half the list.
    if (++list.holes >= 8 && list.holes * 2 >= list.items.size() && !list.packDue) {
        // Keeps the list from being queued again for each further hole before packTypeLists gets
        // to it.
        list.packDue = true;
        typeListsToPack_.push_back(c->typeList_);
    }
    c->typeList_ = c->typeSlot_ = Component::NoSlot;
}

void World::packTypeLists() {
    for (uint32_t id : typeListsToPack_) {
        TypeList& list = typeLists_[id];
        list.packDue = false;
        // Checked afresh because the list may have grown since it was queued: 8 holes in 16 items
        // qualify, but with 4 more items 16 is less than 20 and packing waits.
        if (list.holes < 8 || list.holes * 2 < list.items.size()) continue;
        size_t n = 0;
        for (Component* c : list.items)
            if (c) {
                // The stored index moves with the component, since dropFromTypeList uses it
                // without searching.
                c->typeSlot_ = static_cast<uint32_t>(n);
                list.items[n++] = c;
            }
        list.items.resize(n);
        list.holes = 0;
    }
    typeListsToPack_.clear();
}

// Keeps the bits in step with the flags they stand for; called wherever one of them changes.
void World::syncDue(Component* c) {
    // An enabled component whose Start is still to come stays off, so Update cannot run ahead of
    // Start.
    const bool on = !c->destroyed_ && c->enableApplied_ && c->started_;
    if (c->slot_[UpdateSlot] != Component::NoSlot) updaters_.setDue(c->slot_[UpdateSlot], on);
    if (c->slot_[LateSlot] != Component::NoSlot) lateUpdaters_.setDue(c->slot_[LateSlot], on);
}

// A destroyed component leaves the loops at once, and the list of every component when its handles read empty.
void World::dropSlots(Component* c, bool all) {
    // Indexed by slot kind, so the order must follow AllSlot, UpdateSlot and LateSlot. Without
    // `all` the loop begins at UpdateSlot and leaves the component in behaviours_ and its type
    // list.
    Slots* lists[3] = {&behaviours_, &updaters_, &lateUpdaters_};
    for (int k = all ? AllSlot : UpdateSlot; k < 3; ++k)
        release(*lists[k], c, k);
    if (all) dropFromTypeList(c);
    // Tells ProcessDestroys that the start queue and graveyard need attention even if no whole
    // object died.
    deadComponents_ = true;
}

void World::release(Slots& list, Component* c, int k) {
    // Expected for a component that runDue has already taken out for having no call of its own.
    if (c->slot_[k] == Component::NoSlot) return;
    list.drop(c->slot_[k]);
    c->slot_[k] = Component::NoSlot;
}

// Compares what the flags ask for with what has been applied and runs the callbacks for the
// difference, so calling it again without a change does nothing.
void World::RefreshComponent(Component* c) {
    if (c->destroyed_) return;
    GameObject* go = c->gameObject();
    if (go->activeInHierarchy_ && !c->awoken_) {
        // Set before the call, so an Awake that toggles its own component or object does not start
        // a second Awake.
        c->awoken_ = true;
        GuardCall("Awake", c, [&] { c->Awake(); });
        if (c->destroyed_) return;
    }
    // Worked out after Awake, which may have disabled the component or its object.
    bool want = go->activeInHierarchy_ && c->awoken_ && c->enabledSelf();
    if (want && !c->enableApplied_) {
        c->enableApplied_ = true;
        syncDue(c);
        if (!c->started_ && !c->startQueued_) {
            // Prevents a second entry when the component is disabled and enabled again before
            // RunStarts.
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
        GuardCall("OnEnable", c, [&] { c->OnEnable(); });
    } else if (!want && c->enableApplied_) {
        // Flag and due bit change before OnDisable, so a nested refresh from the callback sees the
        // change as done and does not repeat it.
        c->enableApplied_ = false;
        syncDue(c);
        GuardCall("OnDisable", c, [&] { c->OnDisable(); });
    }
}

// Settles the active state of the whole subtree before any callback runs, and collects only the
// objects whose state flipped, parents ahead of children.
void World::setHierarchyActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = go->activeSelf_ && parentActive && !go->destroyed_;
    if (now != go->activeInHierarchy_) {
        go->activeInHierarchy_ = now;
        changed.push_back(go);
    }
    for (Transform* ch : go->transform_.children_) setHierarchyActive(ch->gameObject(), now, changed);
}

void World::RefreshHierarchy(GameObject* go) {
    if (go->destroyed_) return;
    Transform* p = go->transform_.parent_;
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    // One scratch per nesting depth: a callback that toggles another object must not clear the
    // lists this call is still walking. They are held by pointer, so `s` survives growth of the
    // vector.
    if (refreshDepth_ == refreshScratch_.size()) refreshScratch_.push_back(std::make_unique<RefreshScratch>());
    RefreshScratch& s = *refreshScratch_[refreshDepth_++];
    // Gives the depth back on each way out, exceptions included.
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{refreshDepth_};
    std::vector<GameObject*>& changed = s.changed;
    changed.clear();
    setHierarchyActive(go, parentActive, changed);
    // Callbacks may change the hierarchy again; every step re-reads the current state.
    for (size_t i = 0; i < changed.size(); ++i) {
        GameObject* g = changed[i];
        if (g->destroyed_) continue;
        // A copy, because callbacks may add or remove components. One destroyed meanwhile is still
        // in the graveyard, and RefreshComponent returns when it sees the flag.
        std::vector<Component*>& comps = s.comps;
        comps.clear();
        for (auto& c : g->components_)
            comps.push_back(c.get());
        for (size_t k = 0; k < comps.size(); ++k)
            RefreshComponent(comps[k]);
        // Comes after the callbacks, so routines are still alive during OnDisable, and an object
        // that was activated again meanwhile keeps them.
        if (!g->activeInHierarchy_) StopRoutinesOf(g);
    }
}

void World::Destroy(GameObject* go, float delay) {
    if (!go || go->destroyed_) return;
    // Repeated immediate requests collapse into one. A delayed request does not set the flag, so
    // an earlier destroy can still overtake it.
    if (delay <= 0 && go->destroyQueued_) return;
    if (delay <= 0) go->destroyQueued_ = true;
    queueDestroy(go, delay, true);
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    queueDestroy(c, delay, false);
}

void World::queueDestroy(Object* target, float delay, bool isObject) {
    // In scaled game time. A negative delay counts as none.
    const double at = Time::timeAsDouble() + std::max(0.0f, delay);
    // Lets ProcessDestroys skip the scan while nothing is due. The empty test matters because
    // DestroyAll clears the list without resetting this time.
    if (pendingDestroys_.empty() || at < earliestPending_) earliestPending_ = at;
    // The raw pointer is followed only after the Ref shows the target still lives, and isObject
    // selects the type it is cast back to.
    pendingDestroys_.push_back({target, Ref<Object>(target), at, isObject});
}

void World::markDestroyed(GameObject* go) {
    // Flags the whole subtree before any callback, so SetActive, attach and another Destroy on its
    // objects are turned away from then on.
    go->destroyed_ = true;
    for (Transform* ch : go->transform_.children_) markDestroyed(ch->gameObject());
}

namespace {
// Lists kept for destroying (pools destroy objects mid-run); a destroy from inside a callback of another simply
// takes fresh ones, and the roomier pair is kept.
template <class T> struct KeptList {
    static std::vector<T>& spare() {
        static std::vector<T> kept;
        return kept;
    }
    // Moving out leaves spare() empty, which is how a nested list comes to allocate its own
    // memory.
    std::vector<T> list{std::move(spare())};
    KeptList() {
        list.clear();
        // The first ones start with room for a large object's tree.
        list.reserve(64);
    }
    ~KeptList() {
        list.clear();
        if (list.capacity() > spare().capacity()) spare() = std::move(list);
    }
    KeptList(const KeptList&) = delete;
    KeptList& operator=(const KeptList&) = delete;
};
// Lists the object itself first, then its descendants, each parent before its children.
void collectSubtree(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (Transform* ch : g->transform()->children())
        collectSubtree(ch->gameObject(), out);
}
} // namespace

void World::RoomForCopies(GameObject* made, size_t copies) {
    if (!made) return;
    std::vector<GameObject*> tree;
    collectSubtree(made, tree);
    // Extra entries wanted per type list. A tree with two components of one type and 10 copies
    // reserves 20 more places in that list, so making the copies need not regrow it.
    std::vector<size_t> more(typeLists_.size(), 0);
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (c->typeList_ != Component::NoSlot) more[c->typeList_] += copies;
    for (size_t i = 0; i < more.size(); ++i)
        if (more[i]) typeLists_[i].items.reserve(typeLists_[i].items.size() + more[i]);
}

void World::DestroyImmediate(GameObject* go) {
    if (!go || go->destroyed_) return;
    // Disable the whole subtree first (OnDisable), then OnDestroy, then cut it loose.
    KeptList<GameObject*> keptSubtree;
    std::vector<GameObject*>& subtree = keptSubtree.list;
    // Gathered before any callback, so an object reparented by OnDisable still goes through the
    // later passes.
    collectSubtree(go, subtree);
    markDestroyed(go);
    KeptList<Component*> keptComps;
    std::vector<Component*>& comps = keptComps.list;
    for (GameObject* g : subtree) {
        g->activeInHierarchy_ = false;
        comps.clear();
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (c->enableApplied_) {
                c->enableApplied_ = false;
                syncDue(c);
                GuardCall("OnDisable", c, [&] { c->OnDisable(); });
            }
        StopRoutinesOf(g);
    }
    // A separate pass, so each OnDestroy runs when the whole subtree has been disabled. The
    // components are listed anew because OnDisable may have removed some.
    for (GameObject* g : subtree) {
        comps.clear();
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            // Out of the update loops before OnDestroy, yet still in the full list and type list
            // until the last pass.
            dropSlots(c, false);
            // A component that never woke gets no OnDestroy.
            if (c->awoken_) GuardCall("OnDestroy", c, [&] { c->OnDestroy(); });
        }
    }
    // Only the top object is detached from a living parent; links inside the dead subtree stay
    // until its memory goes.
    if (Transform* p = go->transform_.parent_) {
        std::erase(p->children_, &go->transform_);
        go->transform_.parent_ = nullptr;
        ++Transform::s_parentChanges;
        go->transform_.localChanged();
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) {
            // Left until the OnDestroy calls are over, so handles between objects of the subtree
            // still work inside them.
            c->markDead();
            dropSlots(c.get(), true);
        }
        g->transform_.markDead();
        g->markDead();
    }
    // Only queued here: the caller may be running inside one of these objects. freeDeadObjects
    // releases them.
    deadObjects_.insert(deadObjects_.end(), subtree.begin(), subtree.end());
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->destroyed_) return;
    if (c->enableApplied_) {
        c->enableApplied_ = false;
        syncDue(c);
        GuardCall("OnDisable", c, [&] { c->OnDisable(); });
    }
    // Other components cannot host routines. This comes after OnDisable, so routines started there
    // are stopped as well.
    if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutines(b);
    c->destroyed_ = true;
    dropSlots(c, false);
    if (c->awoken_) GuardCall("OnDestroy", c, [&] { c->OnDestroy(); });
    c->markDead();
    dropSlots(c, true);
    GameObject* go = c->gameObject();
    auto it = std::find_if(go->components_.begin(), go->components_.end(), [c](auto& u) { return u.get() == c; });
    if (it != go->components_.end()) {
        // Kept in the graveyard instead of freed, since the component may be destroying itself
        // from its own method.
        graveyardComponents_.push_back(std::move(*it));
        go->components_.erase(it);
    }
}

// ---- routines ----

// Its state comes from the kept blocks as routine states do (the run's states and attachments start them).
StepRoutine StepRoutine::promise_type::get_return_object() {
    auto s = std::allocate_shared<StepState>(PoolAllocator<StepState>());
    s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
    s->promise = this;
    return StepRoutine(std::move(s));
}

RoutineState::~RoutineState() {
    // The frame lives as long as the last shared_ptr to its state, which is what the copies held
    // by resume and RunRoutines rely on.
    if (handle) handle.destroy();
}

void RoutineHandle::Stop() {
    // A weak reference: stopping a routine that is finished and already swept does nothing.
    if (auto s = s_.lock())
        if (World::exists()) World::current().StopRoutine(s);
}

double WaitForSeconds::scaledNow() { return Time::timeAsDouble(); }
double WaitForSecondsRealtime::realNow() { return Time::realtimeAsDouble(); }

RoutineHandle World::StartRoutine(Behaviour* host, Routine r) {
    if (!r) return {};
    // No host is allowed; such a routine is not tied to any object's activity and is not reached
    // by StopRoutines for a host.
    if (host && !host->gameObject()->activeInHierarchy()) {
        Log::Error("a routine could not be started because its object is inactive", host->gameObject());
        return {};
    }
    return RoutineHandle(StartRoutineState(host, r.release()));
}

std::shared_ptr<RoutineState> World::StartRoutineState(Behaviour* host,
                                                       std::coroutine_handle<Routine::promise_type> h) {
    auto s = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
    s->handle = h;
    s->promise = &h.promise();
    // Held weakly by the promise, so the frame does not keep its own state alive.
    s->promise->self = s;
    s->host = host;
    s->order = ++routineOrder_;
    routines_.push_back(s);
    // Runs the first stretch at once, up to the first wait. The returned state may therefore be
    // finished already, which startChildRoutine checks.
    resume(s);
    return s;
}

void World::resume(const std::shared_ptr<RoutineState>& s) {
    // The running test stops a routine from being resumed from within itself; resuming a coroutine
    // that is not suspended is undefined.
    if (s->finished || s->running) return;
    auto keep = s; // stopping from inside must not free the running frame
    RoutinePromiseBase& p = *s->promise;
    // The old wait is cleared before resuming, because the body records its next one during the
    // call. Clearing afterwards would lose it.
    p.wait = WaitKind::None;
    p.waitingOn.reset();
    p.predicate = nullptr;
    s->running = true;
    // Marks the routine as stepped in this frame, so one started before RunRoutines is not
    // advanced a second time there.
    s->lastStepFrame = Time::frameCount();
    s->handle.resume();
    s->running = false;
    if (p.error) {
        try {
            // Thrown again only to get at the message. Logging comes before finishRoutine, which
            // clears the host named in it.
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            logFailure("routine", s->host, e.what());
        } catch (...) {
            logFailure("routine", s->host, "unknown exception");
        }
        p.error = nullptr;
        finishRoutine(s);
    } else if (s->handle.done()) {
        finishRoutine(s);
    }
}

// Only marks the state. The entry stays in routines_ until ProcessDestroys, so loops over the list
// that stop routines stay valid.
void World::finishRoutine(const std::shared_ptr<RoutineState>& s) {
    s->finished = true;
    s->host = nullptr;
    finishedRoutines_ = true;
}

bool World::ready(const RoutineState& s) const {
    const RoutinePromiseBase& p = *s.promise;
    switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledUntil: return Time::timeAsDouble() >= p.until;
    case WaitKind::RealUntil: return Time::realtimeAsDouble() >= p.until;
    case WaitKind::Predicate: {
        // An empty predicate counts as met. The initial true also stands if the call does not get
        // as far as assigning a result.
        bool r = true;
        GuardCall("routine condition", s.host, [&] { r = !p.predicate || p.predicate(); });
        return r;
    }
    // A child that was stopped or failed counts as finished too, so its parent goes on.
    case WaitKind::Routine: return !p.waitingOn || p.waitingOn->finished;
    case WaitKind::Child: return true;
    }
    return true;
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->finished) return;
    finishRoutine(s);
}

void World::StopRoutines(Behaviour* host) {
    for (auto& s : routines_)
        if (!s->finished && s->host == host) finishRoutine(s);
}

// Matches this object only, not its children; RefreshHierarchy and DestroyImmediate call it for
// each object concerned.
void World::StopRoutinesOf(GameObject* go) {
    for (auto& s : routines_)
        if (!s->finished && s->host && s->host->gameObject() == go) finishRoutine(s);
}

size_t World::routineCount() const {
    size_t n = 0;
    // Finished routines linger in the list until the next sweep, so its size would be too high.
    for (auto& s : routines_) n += !s->finished;
    return n;
}

namespace detail {
bool startChildRoutine(RoutinePromiseBase& parent, std::coroutine_handle<Routine::promise_type> child) {
    if (!child) return false;
    // The child takes over the parent's host, so stopping that host's routines ends both. A parent
    // without a state gives a child without a host.
    auto self = parent.self.lock();
    Behaviour* host = self ? self->host : nullptr;
    auto st = World::current().StartRoutineState(host, child);
    // False means the child ended in its first stretch and the parent has nothing to wait for.
    if (st->finished) return false;
    parent.wait = WaitKind::Routine;
    parent.waitingOn = st;
    return true;
}

bool stepChild(RoutinePromiseBase& parent, StepRoutine child) {
    // Steps the child once right away. Only an unfinished child is stored in the parent, where
    // StepRoutine::step drives it from then on.
    if (child.step()) return false;
    parent.wait = WaitKind::Child;
    parent.child = std::shared_ptr<StepState>(child.stateForAwait());
    return true;
}
} // namespace detail

static bool stepReady(const RoutinePromiseBase& p) {
    switch (p.wait) {
    case WaitKind::ScaledUntil: return Time::timeAsDouble() >= p.until;
    case WaitKind::RealUntil: return Time::realtimeAsDouble() >= p.until;
    case WaitKind::Predicate: return !p.predicate || p.predicate();
    case WaitKind::Routine: return !p.waitingOn || p.waitingOn->finished;
    // Includes waits on a child: step() drives that child itself before it would ask here.
    default: return true;
    }
}

bool StepRoutine::step() {
    // True means done, so an empty routine counts as done.
    if (!s_ || s_->finished) return true;
    auto keep = s_; // the owner may replace this routine while it runs
    // A call from within the routine's own body reports "not done" instead of resuming a running
    // frame.
    if (keep->running) return false;
    RoutinePromiseBase& p = *keep->promise;
    for (;;) {
        // A waiting child is stepped in place of its parent. In the step where it finishes, the
        // parent resumes at once without losing a step.
        if (p.child) {
            StepRoutine c(p.child);
            if (!c.step()) return false;
            p.child.reset();
        } else if (!stepReady(p)) {
            return false;
        }
        p.wait = WaitKind::None;
        p.predicate = nullptr;
        keep->running = true;
        keep->handle.resume();
        keep->running = false;
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("exception in stepped routine") + (context.empty() ? "" : " " + context) +
                           ": " + e.what());
            } catch (...) {
                Log::Error("exception in stepped routine");
            }
            p.error = nullptr;
            keep->finished = true;
            return true;
        }
        if (keep->handle.done()) {
            keep->finished = true;
            return true;
        }
        return false;
    }
}

// ---- frame phases ----

void World::RunStarts() {
    // Reads the size anew each time, so components enabled by a Start get their own Start in the
    // same pass. An index is used because the queue may reallocate.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        // Reset before the tests, so a component skipped for being disabled can be queued again
        // when it is next enabled.
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->enableApplied_) continue;
        c->started_ = true;
        // Turns the due bit on before Start; if Start disables the component, RefreshComponent
        // takes the bit away again.
        syncDue(c);
        GuardCall("Start", c, [&] { c->Start(); });
    }
    startQueue_.clear();
}

// Only the due slots are visited, in creation order; the bits are read afresh after every call, so a component
// enabled, disabled or destroyed by an earlier one this frame is treated as if every slot were checked in turn.
void World::runDue(Slots& list, int k, const char* what, void (Component::*call)(), bool Component::*none) {
    // Fixed at the start, so components added by a callback wait for the next pass.
    const size_t n = list.items.size();
    for (size_t i = list.nextDue(0, n); i < n; i = list.nextDue(i + 1, n)) {
        Component* c = list.items[i];
        // The component may disable or destroy itself in here. The slot comparison after the call
        // makes sure it still sits in this place before it is released.
        GuardCall(what, c, [&] { (c->*call)(); });
        // A component without its own call leaves the list; memory of one destroyed just now is kept until
        // ProcessDestroys.
        if (c->*none && c->slot_[k] == i) release(list, c, k);
    }
}

void World::RunUpdate() {
    runDue(updaters_, UpdateSlot, "Update", &Component::Update, &Component::noUpdate_);
}

void World::RunLateUpdate() {
    runDue(lateUpdaters_, LateSlot, "LateUpdate", &Component::LateUpdate, &Component::noLateUpdate_);
}

void World::RunRoutines() {
    int64_t frame = Time::frameCount();
    // Routines started during the pass have had their first stretch already and are left out.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // Held by value: resuming may append to routines_ and move its elements.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->lastStepFrame >= frame) continue;
        if (!ready(*s)) continue;
        resume(s);
    }
}

void World::ProcessDestroys() {
    if (!pendingDestroys_.empty() && Time::timeAsDouble() >= earliestPending_) {
        const double now = Time::timeAsDouble();
        // The kept list, taken for the pass (a destroy inside it that ends up here again gets a list of its own).
        std::vector<Pending> due = std::move(dueDestroys_);
        due.clear();
        size_t kept = 0;
        double earliest = std::numeric_limits<double>::infinity();
        for (auto& p : pendingDestroys_) {
            if (p.time <= now) {
                // Due entries leave the list before any is destroyed, because callbacks may queue
                // more. Those wait for a later pass.
                due.push_back(std::move(p));
            } else {
                earliest = std::min(earliest, p.time);
                pendingDestroys_[kept++] = std::move(p);
            }
        }
        pendingDestroys_.resize(kept);
        earliestPending_ = earliest;
        for (auto& p : due) {
            // The target may have died since it was queued, for example together with its parent.
            if (!p.link) continue;
            if (p.isObject)
                DestroyImmediate(static_cast<GameObject*>(p.target));
            else
                DestroyImmediate(static_cast<Component*>(p.target));
        }
        due.clear();
        dueDestroys_ = std::move(due);
    }
    if (finishedRoutines_) {
        // A routine still on the call stack is kept, and the next line leaves the flag set so that
        // a later sweep collects it.
        std::erase_if(routines_, [](auto& s) { return s->finished && !s->running; });
        finishedRoutines_ = std::any_of(routines_.begin(), routines_.end(), [](auto& s) { return s->finished; });
    }
    behaviours_.pack(AllSlot);
    updaters_.pack(UpdateSlot);
    lateUpdaters_.pack(LateSlot);
    if (!typeListsToPack_.empty()) packTypeLists();
    if (!deadComponents_ && deadObjects_.empty()) return;
    deadComponents_ = false;
    // Must come before the memory is freed, as the queue holds raw pointers.
    std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
    freeDeadObjects();
    graveyardComponents_.clear();
}

// objects_ and owned_ run side by side in creation order, and so does the sorted list of the dead: one merge drops
// them without reading the live objects after the first dead one.
void World::freeDeadObjects() {
    if (deadObjects_.empty()) return;
    auto byOrder = [](const GameObject* a, const GameObject* b) { return a->order_ < b->order_; };
    std::sort(deadObjects_.begin(), deadObjects_.end(), byOrder);
    deadObjects_.erase(std::unique(deadObjects_.begin(), deadObjects_.end()), deadObjects_.end());
    // Objects before the first dead one are not touched. With orders 1 to 5 and 2 and 4 dead, w
    // starts at 1, objects 3 and 5 move to indexes 1 and 2, and both vectors shrink to 3.
    size_t w = static_cast<size_t>(std::lower_bound(objects_.begin(), objects_.end(), deadObjects_[0], byOrder) -
                                   objects_.begin());
    size_t k = 0;
    for (size_t r = w; r < objects_.size(); ++r) {
        if (k < deadObjects_.size() && objects_[r] == deadObjects_[k]) {
            ++k;
            continue;
        }
        objects_[w] = objects_[r];
        // Moving into a place that still owns a dead object frees it; the remaining dead ones go
        // with the resize.
        owned_[w] = std::move(owned_[r]);
        ++w;
    }
    objects_.resize(w);
    owned_.resize(w);
    deadObjects_.clear();
}

size_t World::liveObjectCount() const {
    size_t n = 0;
    for (GameObject* g : objects_) n += !g->destroyed_;
    return n;
}

void World::BroadcastApplicationPause(bool paused) {
    size_t n = behaviours_.items.size();
    // Reaches disabled components too: having been through Awake is enough. Components added by a
    // callback are left out.
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_.items[i];
        if (!c || c->destroyed_ || !c->awoken_) continue;
        GuardCall("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
    }
}

void World::BroadcastApplicationFocus(bool focus) {
    size_t n = behaviours_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_.items[i];
        if (!c || c->destroyed_ || !c->awoken_) continue;
        GuardCall("OnApplicationFocus", c, [&] { c->OnApplicationFocus(focus); });
    }
}

void World::BroadcastApplicationQuit() {
    size_t n = behaviours_.items.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_.items[i];
        if (!c || c->destroyed_ || !c->awoken_) continue;
        GuardCall("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    }
}

void World::DestroyAll() {
    shuttingDown_ = true;
    // Collected first because callbacks may change objects_. Children are taken down with their
    // roots.
    std::vector<GameObject*> roots;
    for (GameObject* g : objects_)
        if (!g->destroyed_ && !g->transform_.parent_) roots.push_back(g);
    for (GameObject* g : roots) DestroyImmediate(g);
    // Drops requests still waiting for their time; the pass that follows then serves to free
    // memory.
    pendingDestroys_.clear();
    ProcessDestroys();
}

// ---- scenes ----

Scene* World::AddScene(const std::string& name) {
    scenes.push_back(std::make_unique<Scene>(name));
    return scenes.back().get();
}

void World::RemoveScene(Scene* s) {
    if (!s || s->persistent()) return;
    std::vector<GameObject*> roots;
    for (GameObject* g : objects_)
        if (!g->destroyed_ && g->scene_ == s && !g->transform_.parent_) roots.push_back(g);
    for (GameObject* g : roots) DestroyImmediate(g);
    s->loaded_ = false;
    if (activeScene == s) {
        // Falls back to the first other loaded scene that is not persistent, or to a new "Main",
        // so activeScene is not left null.
        activeScene = nullptr;
        for (auto& sc : scenes)
            if (sc.get() != s && !sc->persistent() && sc->loaded_) {
                activeScene = sc.get();
                break;
            }
        if (!activeScene) activeScene = AddScene("Main");
    }
    // Frees the scene, so it comes last: the search above still compares against s.
    std::erase_if(scenes, [s](auto& u) { return u.get() == s; });
}

void World::MoveToScene(GameObject* root, Scene* s) {
    // Moves the whole subtree, so children stay in the same scene as the object above them.
    std::function<void(GameObject*)> set = [&](GameObject* g) {
        g->scene_ = s;
        for (Transform* ch : g->transform_.children_) set(ch->gameObject());
    };
    set(root);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (!World::exists()) return out;
    for (GameObject* g : World::current().objects())
        if (g->alive() && g->scene() == this && !g->transform()->parent()) out.push_back(g);
    return out;
}

// ---- GameObject and components ----

namespace detail {
const std::vector<GameObject*>& allObjects() { return World::current().objects(); }
uint64_t Search::serial() {
    return g_worldSerial;
}
size_t Search::listCount() {
    return World::current().typeLists_.size();
}
// Contains null entries where components were dropped and not yet packed, so callers have to skip
// them. Each list covers one exact type.
const BlockVector<Component*>& Search::list(size_t i) {
    return World::current().typeLists_[i].items;
}
std::vector<Search::Hit>& Search::Scratch() {
    // The same vector each time, still holding what its last user left in it.
    static std::vector<Hit> hits;
    return hits;
}
} // namespace detail

GameObject::GameObject(std::string_view name) : name_(Intern(name)) {}
GameObject::~GameObject() = default;

namespace {
struct TextHash {
    using is_transparent = void;
    // Together with is_transparent this lets find() take a string_view without building a
    // std::string first.
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
struct InternedTexts {
    std::mutex guard;
    // Elements of an unordered_set keep their address through rehashing, and none are erased, so
    // the pointers handed out stay valid for the life of the process.
    std::unordered_set<std::string, TextHash, std::equal_to<>> texts;
};
// Never destroyed: names are read until the last object goes.
InternedTexts& Texts() {
    static InternedTexts* texts = new InternedTexts;
    return *texts;
}
} // namespace

// Equal texts give the same pointer, so names and tags can be compared by address.
const std::string* GameObject::Intern(std::string_view text) {
    InternedTexts& t = Texts();
    const std::lock_guard<std::mutex> lock(t.guard);
    auto it = t.texts.find(text);
    if (it == t.texts.end()) it = t.texts.emplace(text).first;
    return &*it;
}

// Looks up without adding, so searching for unknown names does not grow the set.
const std::string* GameObject::Interned(std::string_view text) {
    InternedTexts& t = Texts();
    const std::lock_guard<std::mutex> lock(t.guard);
    auto it = t.texts.find(text);
    return it == t.texts.end() ? nullptr : &*it;
}

const std::string* GameObject::Untagged() {
    static const std::string* untagged = Intern("Untagged");
    return untagged;
}

GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    return World::current().CreateObject(name, parent, true);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    activeSelf_ = on;
    World::current().RefreshHierarchy(this);
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::attach(std::unique_ptr<Component> c) {
    if (destroyed_) {
        Log::Error("a component was added to a destroyed object", this);
        return;
    }
    World::current().Attach(this, std::move(c));
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    auto c = Registry::CreateComponent(typeName);
    if (!c) {
        Log::Error("unknown component type \"" + std::string(typeName) + "\"", this);
        return nullptr;
    }
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

GameObject* GameObject::Find(std::string_view name) {
    size_t slash = name.find('/');
    // Texts are shared, so a name no object ever had finds nothing, and the others compare by address.
    if (slash != std::string_view::npos) {
        // For "Canvas/Panel/Title", "Canvas" must be an active root and "Panel/Title" goes to
        // Transform::Find. Roots that share the name are tried in creation order until one has an
        // active match.
        const std::string* first = Interned(name.substr(0, slash));
        if (!first) return nullptr;
        for (GameObject* g : detail::allObjects())
            if (g->alive() && g->activeInHierarchy_ && !g->transform_.parent() && g->name_ == first)
                if (Transform* t = g->transform_.Find(name.substr(slash + 1)))
                    if (t->gameObject()->activeInHierarchy_) return t->gameObject();
        return nullptr;
    }
    const std::string* wanted = Interned(name);
    if (!wanted) return nullptr;
    for (GameObject* g : detail::allObjects())
        if (g->alive() && g->activeInHierarchy_ && g->name_ == wanted) return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    const std::string* wanted = Interned(tag);
    if (!wanted) return nullptr;
    for (GameObject* g : detail::allObjects())
        if (g->alive() && g->activeInHierarchy_ && g->tag_ == wanted) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    const std::string* wanted = Interned(tag);
    if (!wanted) return out;
    for (GameObject* g : detail::allObjects())
        if (g->alive() && g->activeInHierarchy_ && g->tag_ == wanted) out.push_back(g);
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->alive()) return;
    World& w = World::current();
    // Goes up to the root first, so no tree is split between two scenes.
    w.MoveToScene(go->transform()->root()->gameObject(), w.persistentScene);
}

Component::~Component() = default;

const std::string& Component::name() const {
    return gameObject()->name();
}
const std::string& Component::tag() const {
    return gameObject()->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject()->CompareTag(t);
}
// Reports the applied state, which is already true inside OnEnable and already false inside
// OnDisable.
bool Component::isActiveAndEnabled() const { return enableApplied_ && !destroyed_; }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before the component is attached only the flag is stored; Attach applies it later through
    // the same RefreshComponent.
    if (gameObject() && World::exists()) World::current().RefreshComponent(this);
}

RoutineHandle Behaviour::StartRoutine(Routine r) { return World::current().StartRoutine(this, std::move(r)); }

void Behaviour::StopAllRoutines() {
    if (World::exists()) World::current().StopRoutines(this);
}

// Takes effect in a later ProcessDestroys even with no delay, whereas DestroyImmediate runs the
// callbacks before it returns.
void Destroy(GameObject* go, float delay) { World::current().Destroy(go, delay); }
void Destroy(Component* c, float delay) { World::current().Destroy(c, delay); }
void DestroyImmediate(GameObject* go) { World::current().DestroyImmediate(go); }
void DestroyImmediate(Component* c) { World::current().DestroyImmediate(c); }

} // namespace engine
