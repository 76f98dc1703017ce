#include "engine/physics/PhysicsSystem.h"

#include "engine/Blocks.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace engine {

ENGINE_REGISTER_SYSTEM(PhysicsSystem, 200);

namespace {

PhysicsSystem* g_physics = nullptr;

struct PairKey {
    uint64_t lo, hi;
    bool operator==(const PairKey&) const = default;
};
struct PairKeyHash {
    size_t operator()(const PairKey& k) const {
        uint64_t h = k.lo * 0x9E3779B97F4A7C15ull;
        h ^= k.hi + 0x632BE59BD9B4E019ull + (h << 6) + (h >> 2);
        return static_cast<size_t>(h);
    }
};
PairKey KeyOf(const Collider& a, const Collider& b) {
    uint64_t x = a.instanceId(), y = b.instanceId();
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// Pairs by key in one open-addressed table, so that pairs coming and going allocate nothing once it has grown to
// the most pairs seen. Instance ids start at 1, so a zero key marks a free cell.
class PairIndex {
public:
    int* find(const PairKey& k) {
        if (cells_.empty()) return nullptr;
        for (size_t i = home(k);; i = (i + 1) & mask()) {
            if (cells_[i].key == k) return &cells_[i].value;
            if (free(cells_[i])) return nullptr;
        }
    }
    bool contains(const PairKey& k) const { return const_cast<PairIndex*>(this)->find(k) != nullptr; }
    void set(const PairKey& k, int value) {
        if ((size_ + 1) * 2 > cells_.size()) grow();
        size_t i = home(k);
        while (!free(cells_[i]) && !(cells_[i].key == k))
            i = (i + 1) & mask();
        if (free(cells_[i])) ++size_;
        cells_[i] = {k, value};
    }
    void erase(const PairKey& k) {
        if (cells_.empty()) return;
        size_t i = home(k);
        while (!(cells_[i].key == k)) {
            if (free(cells_[i])) return;
            i = (i + 1) & mask();
        }
        // Pull later cells of the run back over the hole, so that look-ups never need markers of erased keys.
        for (size_t j = (i + 1) & mask(); !free(cells_[j]); j = (j + 1) & mask()) {
            const size_t h = home(cells_[j].key);
            if (((j - h) & mask()) >= ((j - i) & mask())) {
                cells_[i] = cells_[j];
                i = j;
            }
        }
        cells_[i] = {};
        --size_;
    }

private:
    struct Cell {
        PairKey key{0, 0};
        int value = 0;
    };
    static bool free(const Cell& c) { return c.key.lo == 0 && c.key.hi == 0; }
    size_t mask() const { return cells_.size() - 1; }
    size_t home(const PairKey& k) const { return PairKeyHash{}(k)&mask(); }
    void grow() {
        std::vector<Cell> old = std::move(cells_);
        cells_.assign(std::max<size_t>(64, old.size() * 2), Cell{});
        size_ = 0;
        for (const Cell& c : old)
            if (!free(c)) set(c.key, c.value);
    }
    std::vector<Cell> cells_;
    size_t size_ = 0;
};

// The broad phase cuts the world into slabs along z (the track's length); colliders longer than kMaxSpan slabs,
// or beyond kMaxCells of them, are kept in a list that every query visits.
constexpr double kCell = 16.0;
constexpr int64_t kMaxSpan = 64;
constexpr int64_t kMaxCells = int64_t(1) << 18;

bool IsSolid(const Collider& c) {
    return !c.isTrigger || c.isCharacterController();
}

// Whether a pair of a and b is found from a's side: a trigger against a solid, or the trigger made first of two
// (two solids never meet). Both contact passes keep to it, so that they find pairs in the same order.
bool Leads(const Collider& a, const Collider& b) {
    return !IsSolid(a) && (IsSolid(b) || a.instanceId() < b.instanceId());
}

bool Detects(const Collider& c) {
    return !c.isCharacterController() || static_cast<const CharacterController&>(c).detectCollisions;
}

bool InHierarchyOf(const Collider& c, const Collider& root) {
    return c.transform()->IsChildOf(root.transform());
}

bool RayAabb(Vector3 o, Vector3 d, float maxT, Vector3 mn, Vector3 mx) {
    float t0 = 0, t1 = maxT;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < mn[i] || o[i] > mx[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float a = (mn[i] - o[i]) * inv, b = (mx[i] - o[i]) * inv;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

} // namespace

struct PhysicsSystem::Impl {
    struct Proxy {
        Collider* collider = nullptr;
        geom::Shape shape;
        int64_t c0 = 0, c1 = -1; // slabs covered
        bool unbounded = false;
        bool inTriggers = false; // held in the triggers' slabs (or their unbounded list) too
        int dense = -1;
        int contacts = 0;
        geom::Pose pose; // what the shape was last built from (with the fields kept in Watch)
    };
    // What a sync looks at for a noticed collider: what its shape and contacts were last made from.
    struct Watch {
        Collider* collider = nullptr; // null for a free slot
        const Transform* transform = nullptr;
        const GameObject* object = nullptr;
        uint64_t placed = 0; // placement stamp of the transform at the last look
        float fields[8] = {};
        int layer = -1;
        bool trigger = false;
        bool detects = false;
        bool built = false;
        // The next slot following the same transform (Transform::watchSlot starts the chain), -1 at the end.
        int nextOnTransform = -1;
    };
    // What queries read first, kept apart from the proxies so that scans stay in cache.
    struct Broad {
        Vector3 min, max;
        uint32_t layerBit = 0;
        uint32_t mark = 0;
        bool solid = false; // as of the last sync, like the layer
    };
    struct Pair {
        Collider* a;
        Collider* b;
        PairKey key;
        uint32_t stamp;
        int aSlot, bSlot; // a pair ends before either collider leaves its slot
        // Links in the lists of each side's pairs (side 0 a, 1 b): neighbours as PairNode values, -1 at the ends.
        int next[2] = {-1, -1};
        int prev[2] = {-1, -1};
    };
    // A contact found in this pass, with where the exhaustive pass would have found it: the trigger's place in the
    // dense list, then the slab (-1 for the unbounded list) and the index in it at which its query first met b.
    struct NewPair {
        Pair pair;
        int dense;
        int64_t cell;
        size_t index;
        bool operator<(const NewPair& o) const {
            if (dense != o.dense) return dense < o.dense;
            if (cell != o.cell) return cell < o.cell;
            return index < o.index;
        }
    };
    struct Event {
        Collider* a;
        Collider* b;
        bool enter;
    };

    std::vector<Proxy> proxies;
    std::vector<Broad> broad; // by slot, like proxies
    std::vector<Watch> watch; // by slot, like proxies
    // By slot: the index in the dirty list, -1 while nothing changed since the last contact pass (kept small, since
    // every contact pass reads it for every pair).
    std::vector<int> dirtyAt;
    // By slot: the first of the collider's pairs (a PairNode), -1 while it has none; so that what ends a collider's
    // contacts visits its own pairs only.
    std::vector<int> firstPair;
    std::vector<int> ending; // indices of pairs to end, ascending
    std::vector<int> freeSlots;
    std::vector<int> dense;

    // A slab holds entries: the slot, and whether the collider starts in this slab (so that a query over many
    // slabs meets each collider once without looking it up again in every slab it covers).
    static int Entry(int slot, bool starts) { return slot * 2 + (starts ? 1 : 0); }
    static int EntrySlot(int entry) { return entry >> 1; }
    static bool Starts(int entry) { return entry & 1; }

    // A slab's colliders; their storage comes from the block pools, so that slabs reached as the track is laid
    // ahead take no heap allocation of their own.
    using SlabList = BlockVector<int>;

    // The slabs by index from storeBase, in pages made when a collider first reaches one: the cities' scenery and
    // the track lie far apart along z, and the slabs between them stay empty. Each slab holds its colliders, the
    // same ones less the solids (as of the last sync, for a moving solid's contacts: it meets triggers only, and
    // most of what it passes is solid), and the latest stamp among the colliders that start in it (0 until one is).
    class SlabStore {
    public:
        static constexpr size_t kPageSlabs = 256;
        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        void clear() {
            pages_.clear();
            size_ = 0;
        }
        // As many slabs, the new ones empty.
        void resize(size_t n) {
            size_ = n;
            pages_.resize((n + kPageSlabs - 1) / kPageSlabs);
        }
        // Pages of empty slabs before the first.
        void growFront(size_t pages) {
            std::vector<std::unique_ptr<Page>> room(pages);
            pages_.insert(pages_.begin(), std::make_move_iterator(room.begin()), std::make_move_iterator(room.end()));
            size_ += pages * kPageSlabs;
        }
        const SlabList& list(size_t i, bool triggers) const {
            const Page* p = pages_[i / kPageSlabs].get();
            if (!p) return Empty();
            return triggers ? p->triggers[i % kPageSlabs] : p->cells[i % kPageSlabs];
        }
        // The slots that start in a slab, less the triggers on `skipLayers` (as of the last sync), in the slab's
        // order: made again once the slab changed.
        struct Look {
            SlabList slots;
            uint32_t skipLayers = 0;
            bool valid = false;
        };
        template <class Keeps>
        [[gnu::noinline]] static void Remake(Look& l, const SlabList& cell, uint32_t skipLayers, Keeps& keeps,
                                             std::vector<SlabList>& spares) {
            l.slots.clear();
            // Storage from the emptied slabs' first, as the slabs' own lists take theirs.
            if (l.slots.capacity() == 0 && !spares.empty()) {
                l.slots = std::move(spares.back());
                spares.pop_back();
                l.slots.clear();
            }
            if (l.slots.capacity() < cell.size()) l.slots.reserve(cell.capacity());
            for (int entry : cell)
                if (Starts(entry) && keeps(EntrySlot(entry))) l.slots.push_back(EntrySlot(entry));
            l.valid = true;
            l.skipLayers = skipLayers;
        }
        // Calls f(list, stamp, look) for the slabs from i to end, in order, that are stamped after `since` (the
        // slabs of pages never made are empty and unstamped).
        template <class F> [[gnu::always_inline]] void each(size_t i, size_t end, uint64_t since, F&& f) {
            while (i < end) {
                const size_t pageEnd = std::min(end, (i / kPageSlabs + 1) * kPageSlabs);
                if (Page* p = pages_[i / kPageSlabs].get())
                    for (size_t j = i % kPageSlabs, e = j + (pageEnd - i); j < e; ++j)
                        if (p->stamps[j] > since) f(p->cells[j], p->stamps[j], p->looks[j]);
                i = pageEnd;
            }
        }
        SlabList& makeList(size_t i, bool triggers) {
            Page& p = page(i);
            return triggers ? p.triggers[i % kPageSlabs] : p.cells[i % kPageSlabs];
        }
        uint64_t& makeStamp(size_t i) { return page(i).stamps[i % kPageSlabs]; }
        // A slab's list or the order of its colliders changed, or the layer or trigger flag of one that starts in it.
        void touch(size_t i) {
            if (Page* p = pages_[i / kPageSlabs].get()) p->looks[i % kPageSlabs].valid = false;
        }
        // Gives back the look's storage of a slab that emptied.
        void dropLook(size_t i, std::vector<SlabList>& spares) {
            Page* p = pages_[i / kPageSlabs].get();
            if (!p) return;
            Look& l = p->looks[i % kPageSlabs];
            if (l.slots.capacity() > 0) {
                l.slots.clear();
                spares.push_back(std::move(l.slots));
            }
            l = Look{};
        }

    private:
        struct Page {
            SlabList cells[kPageSlabs];
            SlabList triggers[kPageSlabs];
            uint64_t stamps[kPageSlabs] = {};
            Look looks[kPageSlabs];
        };
        Page& page(size_t i) {
            std::unique_ptr<Page>& p = pages_[i / kPageSlabs];
            if (!p) [[unlikely]]
                p = MakePage();
            return *p;
        }
        [[gnu::noinline]] static std::unique_ptr<Page> MakePage() { return std::make_unique<Page>(); }
        static const SlabList& Empty() {
            static const SlabList none;
            return none;
        }
        std::vector<std::unique_ptr<Page>> pages_;
        size_t size_ = 0;
    };

    int64_t base = 0;      // the lowest slab in use
    int64_t storeBase = 0; // the slab held first in slabs: below base is room to grow into
    // When a shape last changed (its slot's stamp), and the latest such change among the colliders that start in a
    // slab (kept in slabs), for queries that look again every frame at what changed only: beyond its first slab a
    // query meets a collider in the slab it starts in alone.
    uint64_t clock = 0;
    std::vector<uint64_t> slotStamp;
    // The clock when the last sync ended: a slot stamped no later has the layer and trigger flag the sync saw.
    uint64_t syncedAt = 0;
    SlabStore slabs;
    std::vector<int> unbounded;
    std::vector<int> triggerUnbounded;
    // Storage of slabs that emptied, for slabs that fill (the track moves on: slabs ahead fill as those behind
    // empty), so that laying the track allocates nothing once the run is under way. Both indices share it: the
    // triggers' slabs fill where the main ones empty too, and apart either would keep making storage the other has.
    std::vector<SlabList> spareCells;
    size_t cellPeak = 0; // most proxies a slab has held
    int inSlabs = 0;     // proxies held in the slabs
    bool rebasing = false;
    uint32_t mark = 0;

    std::vector<Pair> pairs;
    PairIndex pairIndex;
    std::vector<NewPair> newPairs;
    uint32_t stamp = 0;
    std::unordered_set<PairKey, PairKeyHash> ignored;

    // Colliders whose contacts may have changed since the last pass; the others keep theirs.
    std::vector<int> dirty;
    std::vector<int> reshape; // slots whose shape a sync may rebuild
    bool exhaustive = false;
    bool matrixSeen = false;
    std::array<uint32_t, 32> matrix{}; // the layer collision matrix at the last pass

    std::vector<Event> events;
    bool delivering = false;
    bool shutdown = false;

    // ---- broad phase ----

    static double SlabOf(float z) { return std::floor(static_cast<double>(z) / kCell); }

    int64_t top() const { return storeBase + static_cast<int64_t>(slabs.size()) - 1; }
    const SlabList& Cell(int64_t c, bool triggers = false) const {
        return slabs.list(static_cast<size_t>(c - storeBase), triggers);
    }
    SlabList& MakeCell(int64_t c, bool triggers = false) {
        return slabs.makeList(static_cast<size_t>(c - storeBase), triggers);
    }
    // The first slab a query from z walks; where a pair is placed must agree with it.
    double FirstSlab(float z) const {
        return std::max(std::isnan(z) ? static_cast<double>(base) : SlabOf(z), static_cast<double>(base));
    }

    bool EnsureRange(int64_t c0, int64_t c1) {
        if (slabs.empty()) {
            if (c1 - c0 + 1 > kMaxCells) return false;
            base = storeBase = c0;
            slabs.resize(static_cast<size_t>(c1 - c0 + 1));
            return true;
        }
        int64_t lo = std::min(base, c0), hi = std::max(top(), c1);
        if (hi - lo + 1 > kMaxCells) return false;
        if (lo < storeBase) {
            // Whole pages of room below, so that the pages keep their slabs.
            const int64_t page = static_cast<int64_t>(SlabStore::kPageSlabs);
            const int64_t pages = (storeBase - lo + page - 1) / page;
            slabs.growFront(static_cast<size_t>(pages));
            storeBase -= pages * page;
        }
        base = lo;
        if (hi > top()) slabs.resize(static_cast<size_t>(hi - storeBase + 1));
        return true;
    }

    // Slabs a shape covers; false when it belongs in the unbounded list.
    static bool SlabsOf(const geom::Shape& s, int64_t& c0, int64_t& c1) {
        if (!std::isfinite(s.min.z) || !std::isfinite(s.max.z)) return false;
        double a = SlabOf(s.min.z), b = SlabOf(s.max.z);
        if (b - a + 1 > static_cast<double>(kMaxSpan) || std::fabs(a) > 1e15) return false;
        c0 = static_cast<int64_t>(a);
        c1 = static_cast<int64_t>(b);
        return true;
    }

    void GridInsert(int slot) {
        Proxy& p = proxies[slot];
        int64_t c0, c1;
        bool fits = SlabsOf(p.shape, c0, c1);
        if (fits && !EnsureRange(c0, c1)) {
            // A few colliders far away must not push the whole track out of the slabs: start them afresh here.
            if (inSlabs < 16 && !rebasing) Rebase(c0, c1);
            fits = EnsureRange(c0, c1);
        }
        if (!fits) {
            p.unbounded = true;
            unbounded.push_back(slot);
            if (!broad[slot].solid) TriggersInsert(slot);
            return;
        }
        p.unbounded = false;
        p.c0 = c0;
        p.c1 = c1;
        ++inSlabs;
        for (int64_t c = c0; c <= c1; ++c) {
            SlabPush(MakeCell(c), Entry(slot, c == c0));
            slabs.touch(static_cast<size_t>(c - storeBase));
        }
        if (!broad[slot].solid) TriggersInsert(slot);
        Stamp(slot);
    }

    // An entry into a slab of either index, its storage taken from the spares when it has none.
    void SlabPush(SlabList& cell, int entry) {
        if (cell.capacity() == 0 && !spareCells.empty()) {
            cell = std::move(spareCells.back());
            spareCells.pop_back();
        }
        // Grow straight to the fullest slab seen, so that storage handed round settles at one size.
        if (cell.size() == cell.capacity()) cell.reserve(std::max(cell.size() * 2, std::max<size_t>(cellPeak, 8)));
        cell.push_back(entry);
        cellPeak = std::max(cellPeak, cell.size());
    }

    void SlabErase(SlabList& cell, int entry) {
        EraseValue(cell, entry);
        if (cell.empty() && cell.capacity() > 0) {
            spareCells.push_back(std::move(cell));
            cell = {};
        }
    }

    // A non-solid collider held in the main slabs (or unbounded list) is held in the triggers' too.
    void TriggersInsert(int slot) {
        Proxy& p = proxies[slot];
        if (p.inTriggers || broad[slot].solid) return;
        if (p.unbounded) {
            triggerUnbounded.push_back(slot);
        } else {
            if (p.c1 < p.c0) return;
            for (int64_t c = p.c0; c <= p.c1; ++c)
                SlabPush(MakeCell(c, true), Entry(slot, c == p.c0));
        }
        p.inTriggers = true;
    }

    void TriggersRemove(int slot) {
        Proxy& p = proxies[slot];
        if (!p.inTriggers) return;
        p.inTriggers = false;
        if (p.unbounded) {
            EraseValue(triggerUnbounded, slot);
            return;
        }
        for (int64_t c = p.c0; c <= p.c1; ++c)
            SlabErase(MakeCell(c, true), Entry(slot, c == p.c0));
    }

    // The slot's shape changed (or is about to): it and the slab it starts in take the next stamp.
    void Stamp(int slot) {
        const uint64_t now = ++clock;
        slotStamp[static_cast<size_t>(slot)] = now;
        const Proxy& p = proxies[slot];
        if (p.unbounded || p.c1 < p.c0) return;
        slabs.makeStamp(static_cast<size_t>(p.c0 - storeBase)) = now;
    }

    void Rebase(int64_t c0, int64_t c1) {
        rebasing = true;
        std::vector<int> moved;
        for (int slot : dense)
            if (proxies[slot].collider && !proxies[slot].unbounded && proxies[slot].c1 >= proxies[slot].c0) {
                GridRemove(slot);
                moved.push_back(slot);
            }
        slabs.clear();
        base = storeBase = c0;
        slabs.resize(static_cast<size_t>(c1 - c0 + 1));
        for (int slot : moved)
            GridInsert(slot);
        rebasing = false;
    }

    template <class List> static void EraseValue(List& v, int value) {
        auto it = std::find(v.begin(), v.end(), value);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    }

    void GridRemove(int slot) {
        Proxy& p = proxies[slot];
        if (p.inTriggers) TriggersRemove(slot);
        if (p.unbounded) {
            EraseValue(unbounded, slot);
            return;
        }
        if (p.c1 < p.c0) return;
        for (int64_t c = p.c0; c <= p.c1; ++c) {
            SlabList& cell = MakeCell(c);
            SlabErase(cell, Entry(slot, c == p.c0));
            const size_t i = static_cast<size_t>(c - storeBase);
            slabs.touch(i);
            if (cell.capacity() == 0) slabs.dropLook(i, spareCells);
        }
        p.c1 = p.c0 - 1;
        --inSlabs;
    }

    void GridUpdate(int slot) {
        Proxy& p = proxies[slot];
        int64_t c0, c1;
        bool bounded = SlabsOf(p.shape, c0, c1);
        if ((bounded && !p.unbounded && c0 == p.c0 && c1 == p.c1) || (!bounded && p.unbounded)) {
            Stamp(slot);
            return;
        }
        GridRemove(slot);
        GridInsert(slot);
    }

    uint32_t NextMark() {
        if (++mark == 0) {
            for (auto& b : broad)
                b.mark = 0;
            mark = 1;
        }
        return mark;
    }

    // Visits every registered proxy whose bounds meet the box, once each, in the order of first meeting along the
    // slabs; layers as of the last sync. The first slab walked meets every collider in it; a later one only those
    // that start there (the others were met in an earlier slab, since a collider covers a run of slabs).
    template <class F> void Query(Vector3 mn, Vector3 mx, uint32_t layers, F&& f) {
        QueryIn(false, unbounded, mn, mx, layers, f);
    }

    // Query over one index: the main slabs, or the triggers' alone.
    template <class F>
    void QueryIn(bool triggers, const std::vector<int>& loose, Vector3 mn, Vector3 mx, uint32_t layers, F&& f) {
        auto visit = [&](int slot) {
            const Broad& b = broad[slot];
            if (!(b.layerBit & layers) || !geom::BoundsOverlap(mn, mx, b.min, b.max)) return;
            f(slot, proxies[slot]);
        };
        for (size_t i = 0; i < loose.size(); ++i)
            visit(loose[i]);
        if (slabs.empty()) return;
        double a = FirstSlab(mn.z);
        double b = std::isnan(mx.z) ? static_cast<double>(top()) : SlabOf(mx.z);
        b = std::min(b, static_cast<double>(top()));
        if (!(a <= b)) return;
        const int64_t first = static_cast<int64_t>(a), last = static_cast<int64_t>(b);
        for (int entry : Cell(first, triggers))
            visit(EntrySlot(entry));
        for (int64_t c = first + 1; c <= last; ++c)
            for (int entry : Cell(c, triggers))
                if (Starts(entry)) visit(EntrySlot(entry));
    }

    // Query's walk for a look asked again every frame, over slabs from the one of `from` to the one of `to`: `keep`
    // says which colliders that meet the box are visited, and never keeps a trigger on `skipLayers` unchanged since
    // the last sync. With `skipStill`, a slab beyond z = split in which no collider was stamped after `since` is
    // passed over whole (whatever starts there starts beyond split).
    // The kept lists of slabs the look-ahead walks have left this far behind go back to the spares: the track
    // behind keeps its colliders for long, and their lists would otherwise grow with the distance run. A walk that
    // comes back makes them again, alike.
    // Checked at each sync, against the lowest slab such a walk started from since the last one.
    static constexpr int64_t kLooksBehind = 8;
    static constexpr int64_t kNoLook = std::numeric_limits<int64_t>::max();
    int64_t looksFrom = std::numeric_limits<int64_t>::min(); // no kept list below this slab
    int64_t lowestLook = kNoLook;
    void DropLooksBehind() {
        if (lowestLook == kNoLook) return;
        const int64_t below = lowestLook - kLooksBehind;
        lowestLook = kNoLook;
        if (below <= looksFrom) {
            looksFrom = std::min(looksFrom, below); // a walk came back: its lists go when it moves on again
            return;
        }
        const int64_t from = std::max(looksFrom, storeBase);
        const int64_t to = std::min(below, storeBase + static_cast<int64_t>(slabs.size()));
        for (int64_t k = from; k < to; ++k)
            slabs.dropLook(static_cast<size_t>(k - storeBase), spareCells);
        looksFrom = below;
    }

    template <class Keep, class F>
    void QueryWalk(Vector3 mn, Vector3 mx, float from, float to, float split, uint64_t since, bool skipStill,
                   uint32_t skipLayers, Keep&& keep, F&& f) {
        auto visit = [&](int slot) {
            const Broad& b = broad[slot];
            if (!geom::BoundsOverlap(mn, mx, b.min, b.max) || !keep(slot, b)) return;
            f(slot, proxies[slot]);
        };
        for (size_t i = 0; i < unbounded.size(); ++i)
            visit(unbounded[i]);
        if (slabs.empty()) return;
        double a = FirstSlab(from);
        double b = std::isnan(to) ? static_cast<double>(top()) : SlabOf(to);
        b = std::min(b, static_cast<double>(top()));
        if (!(a <= b)) return;
        const int64_t first = static_cast<int64_t>(a), last = static_cast<int64_t>(b);
        if (skipLayers) lowestLook = std::min(lowestLook, first);
        for (int entry : Cell(first))
            visit(EntrySlot(entry));
        auto keeps = [&](int slot) {
            const Broad& b = broad[slot];
            return b.solid || !(b.layerBit & skipLayers);
        };
        auto walk = [&](const SlabList& cell, uint64_t changedAt, SlabStore::Look& look)
            __attribute__((always_inline)) {
            // No collider that starts here changed since the sync: the triggers on skipLayers are
            // skipped by their layer and flag alone, so the slab's kept list of the rest serves
            // (most of a dense stretch of track is pass volumes and markers).
            if (skipLayers && changedAt <= syncedAt) {
                if (!look.valid || look.skipLayers != skipLayers) [[unlikely]]
                    SlabStore::Remake(look, cell, skipLayers, keeps, spareCells);
                for (int slot : look.slots)
                    visit(slot);
                return;
            }
            for (int entry : cell)
                if (Starts(entry)) visit(EntrySlot(entry));
        };
        // The first slab beyond the split: from there on only the slabs stamped after `since`.
        int64_t beyond = last + 1;
        if (skipStill)
            for (int64_t lo = first + 1; lo < beyond;) {
                const int64_t mid = lo + (beyond - lo) / 2;
                if (static_cast<double>(mid) * kCell > static_cast<double>(split))
                    beyond = mid;
                else
                    lo = mid + 1;
            }
        const auto at = [&](int64_t c) { return static_cast<size_t>(c - storeBase); };
        slabs.each(at(first + 1), at(beyond), 0, walk);
        slabs.each(at(beyond), at(last + 1), since, walk);
    }

    // Transforms that told of a change since the last sync: their colliders' shapes will change, so they count as
    // changed now (where the last sync put them, which is where queries see them).
    void StampNoticed() {
        for (const Transform* t : Transform::noticed())
            for (int slot = t->watchSlot; slot >= 0; slot = watch[slot].nextOnTransform)
                Stamp(slot);
    }

    static bool SamePose(const geom::Pose& a, const geom::Pose& b) {
        return a.position == b.position && a.rotation == b.rotation && a.scale == b.scale;
    }

    void MarkDirty(int slot) {
        int& at = dirtyAt[static_cast<size_t>(slot)];
        if (at >= 0) return;
        at = static_cast<int>(dirty.size());
        dirty.push_back(slot);
    }

    void UnmarkDirty(int slot) {
        int& at = dirtyAt[static_cast<size_t>(slot)];
        if (at < 0) return;
        int last = dirty.back();
        dirty[static_cast<size_t>(at)] = last;
        dirtyAt[static_cast<size_t>(last)] = at;
        dirty.pop_back();
        at = -1;
    }

    // Looks at what the collider's shape and contacts are made from; most colliders stand still. Whatever may
    // change its contacts (placement, parents, shape fields, layer, trigger flag) marks it for the next contact pass.
    // Returns whether the shape may need rebuilding: an unchanged stamp means an unchanged world pose.
    bool Observe(int slot) {
        Watch& w = watch[slot];
        const uint64_t placed = w.transform->placementStamp();
        const int layer = w.object->layer();
        Collider* c = w.collider;
        float fields[8] = {};
        c->ShapeFields(fields);
        bool trigger = c->isTrigger, detects = Detects(*c);
        bool moved = !w.built || placed != w.placed;
        bool reshaped = !std::equal(fields, fields + 8, w.fields);
        if (moved || reshaped || layer != w.layer || trigger != w.trigger || detects != w.detects) {
            w.placed = placed;
            w.layer = layer;
            const uint32_t layerBit = 1u << layer;
            const bool solid = IsSolid(*c);
            if (layerBit != broad[slot].layerBit || solid != broad[slot].solid) {
                const Proxy& p = proxies[slot];
                if (!p.unbounded && p.c1 >= p.c0) slabs.touch(static_cast<size_t>(p.c0 - storeBase));
            }
            broad[slot].layerBit = layerBit;
            if (solid != broad[slot].solid) {
                TriggersRemove(slot);
                broad[slot].solid = solid;
                TriggersInsert(slot);
            }
            w.trigger = trigger;
            w.detects = detects;
            MarkDirty(slot);
        }
        return moved || reshaped;
    }

    // Takes the collider's shape from its transform unless neither the pose nor the fields changed since it was
    // built. Returns whether the shape was rebuilt.
    bool Rebuild(int slot, bool force) {
        Proxy& p = proxies[slot];
        Watch& w = watch[slot];
        geom::Pose pose = geom::WorldPose(w.transform);
        float fields[8] = {};
        w.collider->ShapeFields(fields);
        if (!force && w.built && SamePose(pose, p.pose) && std::equal(fields, fields + 8, w.fields)) return false;
        p.pose = pose;
        std::copy(fields, fields + 8, w.fields);
        w.built = true;
        w.collider->BuildShape(pose, p.shape);
        broad[slot].min = p.shape.min;
        broad[slot].max = p.shape.max;
        MarkDirty(slot);
        return true;
    }

    bool BuildShape(int slot, bool force) {
        if (!Observe(slot) && !force) return false;
        return Rebuild(slot, force);
    }

    // ---- contacts ----

    bool Suppressed() const { return shutdown || (World::exists() && World::current().shuttingDown()); }

    bool PairAllowed(const Collider& a, const Collider& b) const {
        const GameObject* ga = a.gameObject();
        const GameObject* gb = b.gameObject();
        if (ga == gb) return false;
        if (Physics::GetIgnoreLayerCollision(ga->layer(), gb->layer())) return false;
        if (!Detects(a) || !Detects(b)) return false;
        // A controller's own children travel with it; they never touch it.
        if (a.isCharacterController() && InHierarchyOf(b, a)) return false;
        if (b.isCharacterController() && InHierarchyOf(a, b)) return false;
        if (!ignored.empty() && ignored.count(KeyOf(a, b))) return false;
        return true;
    }

    void AdjustContacts(Collider* c, int delta) {
        if (c->proxy_ >= 0) proxies[c->proxy_].contacts += delta;
    }

    // A pair's place in the list of one side's pairs: its index and the side.
    static int PairNode(size_t index, int side) { return static_cast<int>(index) * 2 + side; }
    int& NextOf(int node) { return pairs[static_cast<size_t>(node >> 1)].next[node & 1]; }
    int& PrevOf(int node) { return pairs[static_cast<size_t>(node >> 1)].prev[node & 1]; }
    static int SlotOf(const Pair& pr, int side) { return side ? pr.bSlot : pr.aSlot; }

    void LinkPair(size_t i) {
        for (int side = 0; side < 2; ++side) {
            Pair& pr = pairs[i];
            int& head = firstPair[static_cast<size_t>(SlotOf(pr, side))];
            pr.next[side] = head;
            pr.prev[side] = -1;
            if (head >= 0) PrevOf(head) = PairNode(i, side);
            head = PairNode(i, side);
        }
    }

    void UnlinkPair(size_t i) {
        for (int side = 0; side < 2; ++side) {
            const Pair& pr = pairs[i];
            const int next = pr.next[side], prev = pr.prev[side];
            if (prev >= 0)
                NextOf(prev) = next;
            else
                firstPair[static_cast<size_t>(SlotOf(pr, side))] = next;
            if (next >= 0) PrevOf(next) = prev;
        }
    }

    // The pair now at i came from another index: its neighbours learn the new place.
    void RelinkPair(size_t i) {
        for (int side = 0; side < 2; ++side) {
            const Pair& pr = pairs[i];
            const int node = PairNode(i, side);
            if (pr.prev[side] >= 0)
                NextOf(pr.prev[side]) = node;
            else
                firstPair[static_cast<size_t>(SlotOf(pr, side))] = node;
            if (pr.next[side] >= 0) PrevOf(pr.next[side]) = node;
        }
    }

    void AddPair(const Pair& np) {
        pairIndex.set(np.key, static_cast<int>(pairs.size()));
        pairs.push_back(np);
        LinkPair(pairs.size() - 1);
    }

    void RemovePairAt(size_t i) {
        UnlinkPair(i);
        pairIndex.erase(pairs[i].key);
        AdjustContacts(pairs[i].a, -1);
        AdjustContacts(pairs[i].b, -1);
        if (i + 1 != pairs.size()) {
            pairs[i] = pairs.back();
            RelinkPair(i);
            pairIndex.set(pairs[i].key, static_cast<int>(i));
        }
        pairs.pop_back();
    }

    // Ends the pairs at the indices in ending (ascending, each once) as a walk over every pair would, front to back
    // with the last pair moved into each gap: the same pairs left in the same order, the exits in the same order.
    void EndPairs(bool deliver) {
        size_t front = 0, back = ending.size();
        while (front < back) {
            const size_t i = static_cast<size_t>(ending[front]);
            if (deliver) events.push_back({pairs[i].a, pairs[i].b, false});
            // Another pair to end at the very end moves into the gap and is next.
            const bool lastEnds = back - 1 > front && static_cast<size_t>(ending[back - 1]) == pairs.size() - 1;
            RemovePairAt(i);
            if (lastEnds)
                --back;
            else
                ++front;
        }
        ending.clear();
    }

    // Adds the indices of the slot's pairs to ending: all of them, or those the pass now did not find again.
    void CollectPairs(int slot, bool all, uint32_t now) {
        for (int node = firstPair[static_cast<size_t>(slot)]; node >= 0; node = NextOf(node))
            if (all || pairs[static_cast<size_t>(node >> 1)].stamp != now) ending.push_back(node >> 1);
    }

    bool MatrixChanged() {
        bool changed = !matrixSeen;
        for (int i = 0; i < 32; ++i) {
            uint32_t row = Physics::GetLayerCollisionMask(i);
            changed |= row != matrix[static_cast<size_t>(i)];
            matrix[static_cast<size_t>(i)] = row;
        }
        matrixSeen = true;
        return changed;
    }

    // Where trigger a's query over the slabs first meets b: the order in which the exhaustive pass finds contacts.
    NewPair Placed(const Pair& pair, int aSlot, int bSlot) const {
        const Proxy& a = proxies[aSlot];
        const Proxy& b = proxies[bSlot];
        if (b.unbounded) {
            auto at = std::find(unbounded.begin(), unbounded.end(), bSlot);
            return {pair, a.dense, -1, static_cast<size_t>(at - unbounded.begin())};
        }
        int64_t c = std::max(static_cast<int64_t>(FirstSlab(a.shape.min.z)), b.c0);
        const SlabList& cell = Cell(c);
        auto at = std::find(cell.begin(), cell.end(), Entry(bSlot, c == b.c0));
        return {pair, a.dense, c, static_cast<size_t>(at - cell.begin())};
    }

    // The narrow test of trigger a against b (bounds already known to meet), as the pass from a sees it.
    void TestPair(int aSlot, int bSlot, uint32_t now, bool place) {
        Proxy& p = proxies[aSlot];
        Proxy& q = proxies[bSlot];
        Collider* a = p.collider;
        Collider* b = q.collider;
        if (!PairAllowed(*a, *b) || !geom::Overlap(p.shape, q.shape)) return;
        PairKey k = KeyOf(*a, *b);
        if (int* at = pairIndex.find(k)) {
            pairs[static_cast<size_t>(*at)].stamp = now;
            return;
        }
        Pair np{a, b, k, now, aSlot, bSlot};
        newPairs.push_back(place ? Placed(np, aSlot, bSlot) : NewPair{np, 0, 0, 0});
    }

    // Every trigger against everything its bounds meet.
    void ExhaustivePass(uint32_t now) {
        for (size_t di = 0; di < dense.size(); ++di) {
            int slot = dense[di];
            Proxy& p = proxies[slot];
            Collider* a = p.collider;
            if (IsSolid(*a)) continue;
            uint32_t layers = Physics::GetLayerCollisionMask(a->gameObject()->layer());
            Query(p.shape.min, p.shape.max, layers, [&](int qs, Proxy& q) {
                if (qs == slot) return;
                if (!Leads(*a, *q.collider)) return;
                TestPair(slot, qs, now, false);
            });
        }
    }

    // Only the pairs with a changed collider; a pair of unchanged ones keeps what it had.
    void IncrementalPass(uint32_t now) {
        for (size_t k = 0; k < dirty.size(); ++k) {
            int slot = dirty[k];
            Collider* d = proxies[slot].collider;
            // Two solids never meet (most of what a moving train passes): a solid looks among the triggers only.
            const bool dSolid = broad[slot].solid;
            QueryIn(dSolid, dSolid ? triggerUnbounded : unbounded, proxies[slot].shape.min, proxies[slot].shape.max,
                    Physics::AllLayers, [&](int qs, Proxy& q) {
                        // A pair of two changed colliders is taken from the lower slot.
                        if (qs == slot || (dirtyAt[static_cast<size_t>(qs)] >= 0 && qs < slot)) return;
                        Collider* o = q.collider;
                        const bool dFirst = Leads(*d, *o);
                        if (!dFirst && !Leads(*o, *d)) return;
                        int aSlot = dFirst ? slot : qs, bSlot = dFirst ? qs : slot;
                        uint32_t layers =
                            Physics::GetLayerCollisionMask(proxies[aSlot].collider->gameObject()->layer());
                        if (!(broad[bSlot].layerBit & layers)) return;
                        TestPair(aSlot, bSlot, now, true);
                    });
        }
    }

    void ComputeContacts() {
        uint32_t now = ++stamp;
        newPairs.clear();
        bool full = MatrixChanged() || exhaustive || dirty.size() * 2 > dense.size();
        if (full)
            ExhaustivePass(now);
        else
            IncrementalPass(now);
        // The pairs not found again end: after a full pass any, otherwise only pairs of a changed collider (the
        // others were not looked for), taken from the changed colliders' own lists.
        ending.clear();
        if (full) {
            for (size_t i = 0; i < pairs.size(); ++i)
                if (pairs[i].stamp != now) ending.push_back(static_cast<int>(i));
        } else {
            for (int slot : dirty)
                CollectPairs(slot, false, now);
            std::sort(ending.begin(), ending.end());
            ending.erase(std::unique(ending.begin(), ending.end()), ending.end());
        }
        EndPairs(true);
        if (!full) std::sort(newPairs.begin(), newPairs.end());
        for (const NewPair& n : newPairs) {
            const Pair& np = n.pair;
            AddPair(np);
            AdjustContacts(np.a, 1);
            AdjustContacts(np.b, 1);
            events.push_back({np.a, np.b, true});
        }
        for (int slot : dirty)
            dirtyAt[static_cast<size_t>(slot)] = -1;
        dirty.clear();
    }

    // Ends every contact of c; with deliver, their exits are queued.
    void DropPairsOf(Collider& c, bool deliver) {
        ending.clear();
        CollectPairs(c.proxy_, true, 0);
        std::sort(ending.begin(), ending.end());
        EndPairs(deliver);
    }

    // The components a delivery calls (Flush does not nest, so one list serves).
    std::vector<Component*> sendTo;

    void Send(GameObject* go, Collider& other, bool enter) {
        std::vector<Component*>& comps = sendTo;
        comps.clear();
        for (auto& c : go->components())
            comps.push_back(c.get());
        for (Component* c : comps) {
            if (!c->alive()) continue;
            if (enter)
                World::GuardCall("OnTriggerEnter", c, [&] { c->OnTriggerEnter(other); });
            else
                World::GuardCall("OnTriggerExit", c, [&] { c->OnTriggerExit(other); });
        }
    }

    // Callbacks may enable, disable or destroy colliders; what they cause is queued behind and delivered here too.
    // Colliders disabled or destroyed meanwhile are still in memory until the end of the frame.
    void Flush() {
        if (delivering) return;
        delivering = true;
        for (size_t i = 0; i < events.size(); ++i) {
            Event e = events[i];
            Send(e.a->gameObject(), *e.b, e.enter);
            Send(e.b->gameObject(), *e.a, e.enter);
        }
        events.clear();
        delivering = false;
    }

    void Follow(int slot) {
        Transform* t = const_cast<Transform*>(watch[slot].transform);
        watch[slot].nextOnTransform = t->watchSlot;
        t->watchSlot = slot;
    }

    void Unfollow(int slot) {
        Transform* t = const_cast<Transform*>(watch[slot].transform);
        int* link = &t->watchSlot;
        while (*link >= 0 && *link != slot)
            link = &watch[*link].nextOnTransform;
        if (*link == slot) *link = watch[slot].nextOnTransform;
    }

    void RemoveProxy(Collider& c) {
        int slot = c.proxy_;
        UnmarkDirty(slot);
        Unfollow(slot);
        Proxy& p = proxies[slot];
        GridRemove(slot);
        int last = dense.back();
        dense[static_cast<size_t>(p.dense)] = last;
        proxies[last].dense = p.dense;
        dense.pop_back();
        p = Proxy{};
        broad[slot] = Broad{};
        watch[slot] = Watch{};
        freeSlots.push_back(slot);
        c.proxy_ = -1;
    }

    bool Accepts(const Collider& c, uint32_t mask, bool triggers) const {
        if (!(mask & (1u << c.gameObject()->layer()))) return false;
        return triggers || IsSolid(c);
    }
};

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>()) {
    // Room for the emptied slabs of a long track (they wait there for the slabs laid ahead).
    impl_->spareCells.reserve(512);
    // And for the pairs that end in a busy frame and the slots colliders leave free.
    impl_->ending.reserve(64);
    impl_->freeSlots.reserve(256);
    if (g_physics) Log::Warning("a second physics system replaces the first");
    g_physics = this;
    Physics::ResetSettings();
}

PhysicsSystem::~PhysicsSystem() {
    for (auto& p : impl_->proxies)
        if (p.collider) p.collider->proxy_ = -1;
    for (auto& w : impl_->watch)
        if (w.collider) const_cast<Transform*>(w.transform)->watchSlot = -1;
    if (g_physics == this) g_physics = nullptr;
}

PhysicsSystem* PhysicsSystem::current() {
    return g_physics;
}

void PhysicsSystem::OnShutdown() {
    impl_->shutdown = true;
}

void PhysicsSystem::Register(Collider& c) {
    Impl& m = *impl_;
    if (c.proxy_ >= 0 || m.shutdown) return;
    int slot;
    if (!m.freeSlots.empty()) {
        slot = m.freeSlots.back();
        m.freeSlots.pop_back();
    } else {
        slot = static_cast<int>(m.proxies.size());
        m.proxies.emplace_back();
        m.broad.emplace_back();
        m.watch.emplace_back();
        m.dirtyAt.push_back(-1);
        m.firstPair.push_back(-1);
        m.slotStamp.push_back(0);
    }
    Impl::Proxy& p = m.proxies[slot];
    p = Impl::Proxy{};
    p.collider = &c;
    m.watch[slot] = {&c, c.transform(), c.gameObject()};
    m.Follow(slot);
    m.BuildShape(slot, true);
    p.dense = static_cast<int>(m.dense.size());
    m.dense.push_back(slot);
    c.proxy_ = slot;
    m.GridInsert(slot);
}

void PhysicsSystem::Unregister(Collider& c) {
    Impl& m = *impl_;
    if (c.proxy_ < 0) return;
    bool deliver = !m.Suppressed();
    if (m.proxies[c.proxy_].contacts > 0) m.DropPairsOf(c, deliver);
    m.RemoveProxy(c);
    if (deliver) m.Flush();
}

void PhysicsSystem::Forget(Collider& c) {
    Impl& m = *impl_;
    std::erase_if(m.events, [&](const Impl::Event& e) { return e.a == &c || e.b == &c; });
    if (c.proxy_ >= 0) {
        m.DropPairsOf(c, false);
        m.RemoveProxy(c);
    }
    if (c.hasIgnores_) {
        uint64_t id = c.instanceId();
        std::erase_if(m.ignored, [id](const PairKey& k) { return k.lo == id || k.hi == id; });
    }
}

void PhysicsSystem::Refresh(Collider& c) {
    Impl& m = *impl_;
    if (c.proxy_ < 0) return;
    if (m.BuildShape(c.proxy_, false)) m.GridUpdate(c.proxy_);
}

void PhysicsSystem::SyncTransforms() {
    Impl& m = *impl_;
    m.reshape.clear();
    // Only the transforms that told of a change are read: a change of placement or layer, or the assignment of a
    // shape field of a collider on it. The shapes are then rebuilt in the dense order, which decides the order
    // within the slabs (and so of query results).
    std::vector<Transform*>& noticed = Transform::noticed();
    for (Transform* t : noticed) {
        t->ClearNotice();
        for (int slot = t->watchSlot; slot >= 0; slot = m.watch[slot].nextOnTransform)
            if (m.Observe(slot)) m.reshape.push_back(slot);
    }
    noticed.clear();
    if (!m.reshape.empty()) {
        std::sort(m.reshape.begin(), m.reshape.end(),
                  [&m](int a, int b) { return m.proxies[a].dense < m.proxies[b].dense; });
        for (int slot : m.reshape)
            if (m.Rebuild(slot, false)) m.GridUpdate(slot);
    }
    m.syncedAt = m.clock;
    m.DropLooksBehind();
}

void PhysicsSystem::PhysicsUpdate() {
    Impl& m = *impl_;
    if (m.Suppressed()) return;
    SyncTransforms();
    m.ComputeContacts();
    m.Flush();
}

void PhysicsSystem::SetIgnore(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    PairKey k = KeyOf(a, b);
    if (ignore) {
        impl_->ignored.insert(k);
        a.hasIgnores_ = b.hasIgnores_ = true;
    } else {
        impl_->ignored.erase(k);
    }
    for (Collider* c : {&a, &b})
        if (c->proxy_ >= 0) impl_->MarkDirty(c->proxy_);
}

bool PhysicsSystem::IsIgnored(const Collider& a, const Collider& b) const {
    return !impl_->ignored.empty() && impl_->ignored.count(KeyOf(a, b)) > 0;
}

bool PhysicsSystem::Raycast(Vector3 o, Vector3 d, float maxDistance, uint32_t mask, bool triggers, RaycastHit* hit) {
    Impl& m = *impl_;
    float best = maxDistance;
    Impl::Proxy* bestProxy = nullptr;
    Vector3 bestNormal;
    uint32_t mk = m.NextMark();
    auto test = [&](int slot) {
        Impl::Broad& b = m.broad[slot];
        if (b.mark == mk) return;
        b.mark = mk;
        if (!RayAabb(o, d, best, b.min, b.max)) return;
        Impl::Proxy& p = m.proxies[slot];
        if (!m.Accepts(*p.collider, mask, triggers)) return;
        float t;
        Vector3 n;
        if (geom::RayCast(o, d, best, p.shape, t, n) && (!bestProxy || t < best)) {
            best = t;
            bestProxy = &p;
            bestNormal = n;
        }
    };
    for (size_t i = 0; i < m.unbounded.size(); ++i)
        test(m.unbounded[i]);
    if (!m.slabs.empty()) {
        // Walk the slabs in the ray's direction and stop once they start beyond the best hit.
        double start = Impl::SlabOf(o.z);
        double endZ = std::fabs(d.z) < 1e-12f ? o.z : static_cast<double>(o.z) + static_cast<double>(d.z) * best;
        double end = std::isfinite(endZ) ? Impl::SlabOf(static_cast<float>(endZ)) : (d.z > 0 ? 1e300 : -1e300);
        int step = end >= start ? 1 : -1;
        double lo = static_cast<double>(m.base), hi = static_cast<double>(m.top());
        double first = std::clamp(start, lo, hi), last = std::clamp(end, lo, hi);
        bool outside = (step > 0 && (start > hi || end < lo)) || (step < 0 && (start < lo || end > hi));
        if (!outside) {
            for (int64_t c = static_cast<int64_t>(first);; c += step) {
                if (std::fabs(d.z) >= 1e-12f && static_cast<double>(c) != start) {
                    double face = step > 0 ? static_cast<double>(c) * kCell : static_cast<double>(c + 1) * kCell;
                    if ((face - o.z) / d.z > best) break;
                }
                const Impl::SlabList& cell = m.Cell(c);
                for (size_t i = 0; i < cell.size(); ++i)
                    test(Impl::EntrySlot(cell[i]));
                if (c == static_cast<int64_t>(last)) break;
            }
        }
    }
    if (!bestProxy) return false;
    if (hit) {
        hit->distance = best;
        hit->point = o + d * best;
        hit->normal = bestNormal;
        hit->collider = bestProxy->collider;
        hit->transform = bestProxy->collider->transform();
    }
    return true;
}

void PhysicsSystem::RaycastAll(Vector3 o, Vector3 d, float maxDistance, uint32_t mask, bool triggers,
                               std::vector<RaycastHit>& out) {
    Impl& m = *impl_;
    Vector3 end = o + d * (std::isfinite(maxDistance) ? maxDistance : 1e30f);
    Vector3 mn = Vector3::Min(o, end), mx = Vector3::Max(o, end);
    if (!std::isfinite(maxDistance))
        for (int i = 0; i < 3; ++i) {
            if (d[i] > 0) mx[i] = Mathf::Infinity;
            if (d[i] < 0) mn[i] = -Mathf::Infinity;
        }
    m.Query(mn, mx, Physics::AllLayers, [&](int, Impl::Proxy& p) {
        if (!m.Accepts(*p.collider, mask, triggers)) return;
        float t;
        Vector3 n;
        if (!geom::RayCast(o, d, maxDistance, p.shape, t, n)) return;
        out.push_back({o + d * t, n, t, p.collider, p.collider->transform()});
    });
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
}

bool PhysicsSystem::SphereCast(Vector3 o, float radius, Vector3 d, float maxDistance, uint32_t mask, bool triggers,
                               RaycastHit& hit) {
    Impl& m = *impl_;
    geom::Capsule ball{o, o, std::fabs(radius)};
    float reach = std::isfinite(maxDistance) ? maxDistance : 1e30f;
    Vector3 end = o + d * reach;
    Vector3 r{ball.radius, ball.radius, ball.radius};
    Vector3 mn = Vector3::Min(o, end) - r, mx = Vector3::Max(o, end) + r;
    float best = maxDistance;
    bool found = false;
    m.Query(mn, mx, Physics::AllLayers, [&](int, Impl::Proxy& p) {
        if (!m.Accepts(*p.collider, mask, triggers)) return;
        if (geom::CapsuleContact(ball, p.shape).separation <= 0) return; // overlapping at the start
        float t;
        geom::Contact c;
        if (!geom::Sweep(ball, d, best, 0.0f, p.shape, t, c) || (found && t >= best)) return;
        found = true;
        best = t;
        hit = {c.point, c.normal, t, p.collider, p.collider->transform()};
    });
    return found;
}

bool PhysicsSystem::Overlap(const geom::Shape& s, uint32_t mask, bool triggers, std::vector<Collider*>* out) {
    Impl& m = *impl_;
    bool any = false;
    // An unturned box holds every shape whose bounds it holds: those need no exact test (a wide look-ahead query
    // meets hundreds of them).
    const bool unturned = s.kind == geom::Kind::Box && s.box.axis[0] == Vector3::right() &&
                          s.box.axis[1] == Vector3::up() && s.box.axis[2] == Vector3::forward();
    // The broad entry holds the shape's bounds, so the test reads no further than the query already did.
    auto inside = [&](const Impl::Broad& o) {
        return unturned && o.min.x >= s.min.x && o.min.y >= s.min.y && o.min.z >= s.min.z && o.max.x <= s.max.x &&
               o.max.y <= s.max.y && o.max.z <= s.max.z;
    };
    // Every layer and triggers too: every collider is accepted, without reading it.
    const bool acceptsAll = mask == Physics::AllLayers && triggers;
    m.Query(s.min, s.max, Physics::AllLayers, [&](int slot, Impl::Proxy& p) {
        if ((any && !out) || (!acceptsAll && !m.Accepts(*p.collider, mask, triggers))) return;
        if (!inside(m.broad[static_cast<size_t>(slot)]) && !geom::Overlap(s, p.shape)) return;
        any = true;
        if (out) out->push_back(p.collider);
    });
    return any;
}

uint64_t PhysicsSystem::OverlapAhead(const geom::Shape& s, float split, uint64_t since, std::vector<Collider*>& out,
                                     float farTo, uint32_t skipTriggerLayers, float walkFrom) {
    Impl& m = *impl_;
    m.StampNoticed();
    // As Overlap over every layer, triggers too.
    const bool unturned = s.kind == geom::Kind::Box && s.box.axis[0] == Vector3::right() &&
                          s.box.axis[1] == Vector3::up() && s.box.axis[2] == Vector3::forward();
    auto take = [&](int slot, Impl::Proxy& p) {
        const Collider& c = *p.collider;
        if (skipTriggerLayers && c.isTrigger && (skipTriggerLayers >> c.gameObject()->layer() & 1u)) return;
        const Impl::Broad& o = m.broad[static_cast<size_t>(slot)];
        const bool inside = unturned && o.min.x >= s.min.x && o.min.y >= s.min.y && o.min.z >= s.min.z &&
                            o.max.x <= s.max.x && o.max.y <= s.max.y && o.max.z <= s.max.z;
        if (!inside && !geom::Overlap(s, p.shape)) return;
        out.push_back(p.collider);
    };
    auto changed = [&](int slot) { return m.slotStamp[static_cast<size_t>(slot)] > since; };
    // A trigger on a skipped layer that has not changed since the last sync is one by the sync's copy, which the
    // walk has at hand (most of what the look meets); the rest are read as they are now.
    auto skipped = [&](int slot, const Impl::Broad& b) {
        return !b.solid && (b.layerBit & skipTriggerLayers) && m.slotStamp[static_cast<size_t>(slot)] <= m.syncedAt;
    };
    if (std::isnan(farTo)) {
        m.QueryWalk(
            s.min, s.max, s.min.z, s.max.z, split, since, true, skipTriggerLayers,
            [&](int slot, const Impl::Broad& b) { return (b.min.z <= split || changed(slot)) && !skipped(slot, b); },
            take);
    } else {
        // The walk's first slab meets whatever covers it, so what starts before walkFrom and reaches it is met.
        m.QueryWalk(
            s.min, s.max, std::max(split, walkFrom), std::min(farTo, s.max.z), split, since, false, skipTriggerLayers,
            [&](int slot, const Impl::Broad& b) {
                return b.min.z > split && b.min.z <= farTo && !changed(slot) && !skipped(slot, b);
            },
            take);
    }
    return m.clock;
}

void PhysicsSystem::CollectSolids(const CharacterController& cc, Vector3 mn, Vector3 mx, std::vector<Solid>& out) {
    Impl& m = *impl_;
    int layer = cc.gameObject()->layer();
    m.Query(mn, mx, Physics::AllLayers, [&](int, Impl::Proxy& p) {
        Collider* b = p.collider;
        if (b == &cc || !IsSolid(*b) || !Detects(*b)) return;
        if (b->gameObject() == cc.gameObject() || InHierarchyOf(*b, cc)) return;
        if (Physics::GetIgnoreLayerCollision(layer, b->gameObject()->layer()) || IsIgnored(cc, *b)) return;
        out.push_back({b, &p.shape});
    });
}

size_t PhysicsSystem::colliderCount() const {
    return impl_->dense.size();
}
size_t PhysicsSystem::contactCount() const {
    return impl_->pairs.size();
}

bool PhysicsSystem::InContact(const Collider& a, const Collider& b) const {
    return impl_->pairIndex.contains(KeyOf(a, b));
}

void PhysicsSystem::SetExhaustiveContacts(bool on) {
    impl_->exhaustive = on;
}

} // namespace engine
