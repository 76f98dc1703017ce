/*
 * Lays track ahead of the runner and retires what falls behind, for whichever city is current.
 * Tracks register by city name; Restart or ChangeCity picks one and hands its sub-scene to the
 * piece chooser, trackPieces. LayTracksUpTo then draws pieces until trackPieceZ reaches its
 * target, and for each starts a routine that places the piece at once and switches its contents on
 * over the following frames. activeTrackPieces holds what is laid, laying_ the routines still at
 * work; code that clears the whole track stops those routines before it lets go of the pieces.
 */
#include "world/TrackController.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/render/Shader.h"
#include "foundation/GlobalInit.h"
#include "foundation/Globals.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Randomizer.h"
#include "foundation/RandomizerHold.h"
#include "run/Character.h"
#include "run/Game.h"
#include "ui/SelectorOffset.h"
#include "world/City.h"
#include "world/OnlyOneTheme.h"
#include "world/SpawnUpgrade.h"
#include "world/Track.h"
#include "world/TrackObject.h"
#include "world/WallWalking.h"

#include <algorithm>
#include <memory>
#include <string>

ENGINE_REGISTER_COMPONENT(TrackController);

namespace {

// Kept outside the component, so the name can be set before a controller exists and survives the
// controller's destruction.
std::string& startCityName() {
    static std::string name;
    return name;
}

// An object to switch on, with the sort keys read during the walk. last marks the pickup layer,
// which comes on after the other entries. The Ref is needed because frames pass between listing
// and use.
struct PopulationEntry {
    engine::Ref<engine::GameObject> go;
    float z;
    bool last;
    // Sorting by (last, z, order) keeps equal ones in walk order without stable_sort's buffer.
    int order;
};
// A spawn upgrade set aside by the walk; it makes its choice only after the plain entries are
// switched on.
struct PopulationSpawn {
    engine::Ref<engine::GameObject> go;
    float z;
    engine::Ref<SpawnUpgrade> selector;
    int order;
};

// Lists a laying routine borrows while it runs. Several pieces are laid at once, so each routine takes its own;
// given back, they keep their storage for the next piece.
struct LayingLists {
    // Raw pointers, so the list is filled and used up within a stretch that has no wait in it.
    std::vector<engine::GameObject*> work;
    std::vector<PopulationEntry> entries;
    std::vector<PopulationSpawn> spawns;
    std::vector<engine::Ref<TrackObject>> objects;
};

// Takes a set of lists from the spare stack and gives it back, emptied, on destruction. As a local
// of a routine it goes back when the routine's frame goes, also on an early co_return.
class BorrowedLists {
public:
    // A flight lays several pieces at once; a run start keeps this many sets with room for a large piece, so that
    // laying reaches the heap only for a set or a piece beyond them.
    static void KeepSpares() {
        auto& s = spare();
        s.reserve(SpareSets);
        // Tops up to the full number, so a second controller adds nothing while all sets are at
        // home.
        while (s.size() < SpareSets)
            s.push_back(made());
    }
    BorrowedLists() {
        auto& s = spare();
        if (s.empty()) {
            lists_ = made();
        } else {
            lists_ = std::move(s.back());
            s.pop_back();
        }
    }
    ~BorrowedLists() {
        lists_->work.clear();
        lists_->entries.clear();
        lists_->spawns.clear();
        lists_->objects.clear();
        spare().push_back(std::move(lists_));
    }
    BorrowedLists(const BorrowedLists&) = delete;
    BorrowedLists& operator=(const BorrowedLists&) = delete;
    LayingLists* operator->() { return lists_.get(); }

private:
    static constexpr size_t SpareSets = 12;
    static std::unique_ptr<LayingLists> made() {
        auto lists = std::make_unique<LayingLists>();
        lists->work.reserve(64);
        lists->entries.reserve(64);
        lists->spawns.reserve(8);
        lists->objects.reserve(32);
        return lists;
    }
    static std::vector<std::unique_ptr<LayingLists>>& spare() {
        static std::vector<std::unique_ptr<LayingLists>> lists;
        return lists;
    }
    std::unique_ptr<LayingLists> lists_;
};

const char* pieceTypeName(TrackPieceType t) {
    auto n = engine::EnumToString(t);
    return n.empty() ? "?" : n.data();
}

} // namespace

TrackController::TrackController() {
    activeTrackPieces.reserve(5);
    trackPiecesForDeactivation.reserve(5);
    BorrowedLists::KeepSpares();
}

TrackController::~TrackController() = default;

// One slot shared by Instance, which fills it by a search, Awake, which fills it if it is empty,
// and OnDestroy, which empties it only when it holds this controller.
engine::Ref<TrackController>& TrackController::cached() {
    static engine::Ref<TrackController> ref;
    return ref;
}

TrackController* TrackController::Instance() {
    auto& ref = cached();
    // Outside a running engine (tools, tests, early start-up) no scene object exists.
    if (!engine::World::exists()) return nullptr;
    if (!ref) ref.reset(engine::FindObjectOfType<TrackController>(true));
    return ref.get();
}

void TrackController::SetStartCityName(std::string cityName) {
    startCityName() = std::move(cityName);
}
const std::string& TrackController::StartCityName() {
    return startCityName();
}

void TrackController::describe(engine::Fields& f) {
    f("chestZ", chestZ);
}

void TrackController::Awake() {
    if (!cached()) cached().reset(this);
    laying_.reserve(16);
    activeTrackPieces.reserve(32);
    warned_.Reserve(1024);
    warnKey_.reserve(64);
    warnText_.reserve(256);
    // Tracks that woke before the controller register now.
    for (Track* t : engine::FindObjectsOfType<Track>(true))
        if (t->awakeDone()) AddTrack(t->cityName, t);
}

void TrackController::OnDestroy() {
    StopLaying();
    if (cached().get() == this) cached().reset();
}

// ------------------------------------------------------------------------------------------------- registry

void TrackController::AddTrack(const std::string& city, Track* track) {
    // A name that already gives a track keeps it, so a track registered both by its own Awake and
    // by the controller's is listed once.
    if (!track || FindTrack(city)) return;
    trackDict.emplace_back(city, engine::Ref<Track>(track));
}

void TrackController::RemoveTrack(const std::string& city) {
    auto it = std::find_if(trackDict.begin(), trackDict.end(), [&](const auto& e) { return e.first == city; });
    if (it == trackDict.end()) return;
    // Losing the current track also drops everything drawn from it. With currentTrack empty,
    // LayTracksUpTo returns at once until a city is chosen again.
    if (it->second && it->second == currentTrack) {
        StopLaying();
        currentTrack.reset();
        activeTrackPieces.clear();
        trackPieces.Clear();
    }
    trackDict.erase(it);
}

void TrackController::RemoveTrack(Track* track) {
    for (const auto& [name, t] : trackDict)
        if (t.get() == track) {
            // The overload erases the entry that name refers to, hence the copy. The return
            // straight after matters too, as the erase invalidates this loop's iterators.
            const std::string copy = name;
            RemoveTrack(copy);
            return;
        }
}

Track* TrackController::FindTrack(const std::string& city) const {
    for (const auto& [name, t] : trackDict)
        if (name == city) return t.get();
    return nullptr;
}

Track* TrackController::LaneTrack() {
    if (currentTrack) return currentTrack.get();
    // Before the first run the lanes are those of any loaded track (found once).
    if (!fallbackTrack_) fallbackTrack_.reset(engine::FindObjectOfType<Track>(true));
    return fallbackTrack_.get();
}

int TrackController::NumberOfTracks() {
    Track* t = LaneTrack();
    return t ? t->numberOfTracks : 3;
}

SubScene* TrackController::GetCurrentSubScene() {
    return currentTrack ? currentTrack->CurrentSubScene() : nullptr;
}

City* TrackController::GetCurrentCity() {
    return currentTrack ? currentTrack->GetCity() : nullptr;
}

float TrackController::GetTrackX(int trackIndex) {
    if (Track* t = LaneTrack()) return t->GetTrackX(trackIndex);
    // This and the fallback in GetPosition match three lanes with markers at -20 and 20: index 1
    // gives 20 here, and an x of 20 gives 0 there.
    return 20.0f * static_cast<float>(trackIndex);
}

engine::Vector3 TrackController::GetPosition(float x, float z) {
    if (Track* t = LaneTrack()) return t->GetPosition(x, z);
    return {x - 20.0f, 0, z};
}

// A piece is one object with one position. Laying it again while it is in the list would pull it
// from its present place, so the draws here filter by this test.
bool TrackController::IsLaid(const TrackPiece* piece) const {
    return std::any_of(activeTrackPieces.begin(), activeTrackPieces.end(),
                       [piece](const engine::Ref<TrackPiece>& p) { return p.get() == piece; });
}

void TrackController::WarnOnce(std::string_view key, std::string_view message) {
    // The key, not the message, decides whether something was said before, since laying can meet
    // the same lack frame after frame. A key that holds the city name lets another city warn once
    // more.
    if (!warned_.Insert(key)) return;
    engine::Log::Warning(message, gameObject());
}

// ------------------------------------------------------------------------------------------------- laying

void TrackController::Restart() {
    RandomizerHold::Initialize();
    // Routines stop first, or they would go on switching on objects of pieces that are deactivated
    // below.
    StopLaying();
    // The old track is parked before SetStartCity, which may put another one into currentTrack.
    if (currentTrack) currentTrack->Restart();
    nextChestIndex = 0;
    lastSubsceneZ = 0;
    trackPieceZ = 0;
    lastFlypackSpawnZ = 0;
    willChangeMainMusic = false;
    SetStartCity();
    PlayerInfo& profile = PlayerInfo::Instance();
    forceNextCityOrder = profile.forceNextCityOrder();
    taskSet = profile.amountOfLevel();
    // Comes after SetStartCity, which gives the chooser its sub-scene; ChangeCity and
    // ChangeSubscene keep the same order.
    trackPieces.Initialize(0);
    for (auto& p : activeTrackPieces)
        if (p) p->Deactivate();
    activeTrackPieces.clear();
    // Lets the next piece laid be the tutorial one if the player is still at tutorial step 0.
    firstTrackPiece = true;
}

void TrackController::LayTrackPieces(float characterZ) {
    LayTracksUpTo(characterZ, currentTrack ? currentTrack->aheadDistance : 700.0f, false, false);
}

// Lays pieces until the end of the track reaches characterZ + trackAheadDistance. For a target of
// 1000 with track up to 950, a piece 200 long ends at 1150 and the loop stops, so the overshoot
// stays below one piece. Jetpack and transition modes take their own list in order first; what
// that list cannot supply comes from OrdinaryPiece.
void TrackController::LayTracksUpTo(float characterZ, float trackAheadDistance, bool isJetpack, bool isTransition) {
    if (!currentTrack) return;
    if (!trackPieces.CanDeliver()) {
        WarnOnce("empty:" + currentTrack->cityName,
                 "No track piece can be drawn in " + currentTrack->cityName + "; the track is not laid further.");
        return;
    }
    const float target = characterZ + trackAheadDistance;
    // Retiring comes before drawing, so that pieces freed here can be laid again in this same
    // pass.
    if (trackPieceZ < target) CleanupTrackPieces(characterZ);
    // Place in the jetpack or transition list, kept for the whole call; a new call starts from the
    // front and skips what is still laid.
    int index = 0;
    const auto notLaid = [this](const TrackPiece* p) { return p && !IsLaid(p); };
    while (trackPieceZ < target) {
        TrackPiece* piece = nullptr;
        if (firstTrackPiece && PlayerInfo::Instance().tutorialStep() == 0) {
            firstTrackPiece = false;
            if (trackPieces.CountOf(TrackPieceType::Tutorial) > 0)
                piece = trackPieces.GetPieceBySpecialTrackPieceType(TrackPieceType::Tutorial, notLaid);
            if (!piece)
                WarnOnce("Tutorial:" + currentTrack->cityName,
                         "No Tutorial piece in " + currentTrack->cityName + "; the run starts on normal pieces.");
            else if (!piece->CheckPoints.empty())
                isRunningOnTutorialTrack_ = true;
        } else if (isJetpack || isTransition) {
            piece = NextListPiece(isJetpack ? TrackPieceType::Jetpack : TrackPieceType::Transition, index);
        }
        // Also reached when the tutorial or the special list gave nothing.
        if (!piece) piece = OrdinaryPiece();
        if (!piece) {
            WarnOnce("none:" + currentTrack->cityName, "Every candidate piece of " + currentTrack->cityName +
                                                           " is still laid; the track waits for pieces to retire.");
            break;
        }
        // The loop test relies on the routine adding zSize to trackPieceZ before its first wait.
        LayTrackPiece(piece);
    }
}

// Gives the next free piece of that type in list order, or null after one warning. index moves
// past empty and laid entries as well, so within one call of LayTracksUpTo no entry is looked at
// twice.
TrackPiece* TrackController::NextListPiece(TrackPieceType type, int& index) {
    SubScene::PieceMap* map = trackPieces.TrackPieces();
    const SubScene::PieceList* list = nullptr;
    if (map)
        if (auto it = map->find(type); it != map->end()) list = &it->second;
    // A piece of the list that is still laid (an earlier flight) is passed over.
    while (list && index < static_cast<int>(list->size())) {
        TrackPiece* p = (*list)[static_cast<size_t>(index++)].get();
        if (p && !IsLaid(p)) return p;
    }
    SubScene* sub = trackPieces.CurrentSubScene();
    // -1 stands for no sub-scene in the warning.
    const int order = sub ? sub->order : -1;
    WarnOnceBy(
        [&](std::string& k) {
            k += pieceTypeName(type);
            k += ':';
            k += currentTrack->cityName;
            k += ':';
            Globals::appendInt(k, order);
        },
        [&](std::string& m) {
            m += "Not enough free ";
            m += pieceTypeName(type);
            m += " pieces in sub-scene ";
            Globals::appendInt(m, order);
            m += " of ";
            m += currentTrack->cityName;
            m += "; laying goes on with normal pieces.";
        });
    return nullptr;
}

// Draws the next piece for normal running. A due chest goes before a change of sub-scene, and both
// go before the normal draw. If a forced kind has no free piece the chooser is recalculated for
// normal pieces, and if that fails too the sub-scene's own list is searched. Null means that even
// this found nothing, and the caller then stops laying for now.
TrackPiece* TrackController::OrdinaryPiece() {
    SubScene* sub = currentTrack ? currentTrack->CurrentSubScene() : nullptr;
    if (!sub) return nullptr;
    // Track laid since the last change of sub-scene or city, the length that minLength and
    // maxLength limit.
    const float d = trackPieceZ - lastSubsceneZ;
    // With chestZ 3000 and 8000 and nextChestIndex 0, a trackPieceZ of 3100 forces a chest. The
    // index moves on only when a chest piece is laid, so a chest that could not be placed stays
    // due.
    const bool forcePutChest =
        nextChestIndex < static_cast<int>(chestZ.size()) && trackPieceZ >= chestZ[static_cast<size_t>(nextChestIndex)];
    bool changeEnvEnable = false;
    bool forceChangeEnv = false;
    if (!forcePutChest) {
        // Keeps a change of sub-scene away from the last flypack spawn: with an aheadDistance of
        // 700, at least 770 units must have been laid since.
        const bool gapClear = trackPieceZ - lastFlypackSpawnZ >= 1.1f * currentTrack->aheadDistance;
        // maxLength is tested as well because minLength may have no limit: with -1 and 2000 in the
        // data, a d of 2100 has to enable the change as well as force it.
        changeEnvEnable =
            gapClear && (d > static_cast<float>(sub->minLength) || d > static_cast<float>(sub->maxLength));
        forceChangeEnv = gapClear && d > static_cast<float>(sub->maxLength);
    }
    trackPieces.MoveForward(sub->LastZ, forcePutChest, changeEnvEnable, forceChangeEnv, false, false);
    const auto notLaid = [this](const TrackPiece* p) { return p && !IsLaid(p); };
    // The filter leaves out laid pieces, so a window with candidates can still give null.
    TrackPiece* piece = trackPieces.GetRandomActive(notLaid);
    if (!piece && (forcePutChest || forceChangeEnv)) {
        // A forced kind without a free piece must not stop the track: the normal pieces take over.
        const char* kind = forcePutChest ? "Chest" : "SubsceneTransition";
        WarnOnceBy(
            [&](std::string& k) {
                k += kind;
                k += ':';
                k += currentTrack->cityName;
                k += ':';
                Globals::appendInt(k, sub->order);
            },
            [&](std::string& m) {
                m += "No free ";
                m += kind;
                m += " piece in sub-scene ";
                Globals::appendInt(m, sub->order);
                m += " of ";
                m += currentTrack->cityName;
                m += "; laying goes on with normal pieces.";
            });
        trackPieces.Recalculate(false);
        piece = trackPieces.GetRandomActive(notLaid);
    }
    // The list is sorted by zMinimum, so walking it backwards meets the latest first. With minima
    // 0, 500 and 1500 and a LastZ of 900, 1500 is not admitted yet, 500 is tried next and then 0.
    if (!piece) {
        // Every candidate of the window is still laid: the latest free normal piece already admitted keeps the
        // track going rather than leaving the runner at its end.
        if (SubScene::PieceMap* map = trackPieces.TrackPieces())
            if (auto it = map->find(TrackPieceType::Normal); it != map->end())
                for (auto p = it->second.rbegin(); p != it->second.rend(); ++p)
                    if (notLaid(p->get()) && (*p)->zMinimum <= sub->LastZ) {
                        WarnOnceBy(
                            [&](std::string& k) {
                                k += "window:";
                                k += currentTrack->cityName;
                                k += ':';
                                Globals::appendInt(k, sub->order);
                            },
                            [&](std::string& m) {
                                m += "No free candidate in the window of sub-scene ";
                                Globals::appendInt(m, sub->order);
                                m += " of ";
                                m += currentTrack->cityName;
                                m += "; a free piece of the sub-scene is laid.";
                            });
                        piece = p->get();
                        break;
                    }
    }
    return piece;
}

void TrackController::LayTrackPiece(TrackPiece* piece) {
    // LayTransitionEndPeice passes on a failed draw and relies on this test.
    if (!piece) return;
    // Finished handles are dropped here, on the next laying, so laying_ does not grow through a
    // run.
    std::erase_if(laying_, [](const engine::RoutineHandle& h) { return h.done(); });
    engine::RoutineHandle h = StartRoutine(LayTrackPieceAsync(engine::Ref<TrackPiece>(piece)));
    if (h.running()) laying_.push_back(std::move(h));
}

// Places a piece and brings its contents to life. Everything up to the first co_await happens
// inside the call that starts the routine, and callers count on that: position, trackPieceZ and
// the active list are up to date when LayTrackPiece returns. ref is taken by value so that it
// lives in the routine's frame, and it is tested again after each wait because the piece may be
// gone by then.
engine::Routine TrackController::LayTrackPieceAsync(engine::Ref<TrackPiece> ref) {
    TrackPiece* piece = ref.get();
    if (!piece) co_return;
    piece->transform()->SetPosition({0, 0, trackPieceZ});
    // The start of the piece, kept for the landing event because trackPieceZ moves on in the next
    // line.
    const float z = trackPieceZ;
    trackPieceZ += piece->zSize;
    // Counted before the sub-scene can change below, so a transition piece adds to the length of
    // the sub-scene it leaves.
    if (SubScene* sub = currentTrack ? currentTrack->CurrentSubScene() : nullptr) sub->LastZ += piece->zSize;
    activeTrackPieces.push_back(ref);
    // Must follow the advance of trackPieceZ: for a transition 300 long laid at 5000,
    // ChangeSubscene stores 5300, and the new sub-scene's length starts from the end of the piece.
    if (piece->trackPieceType == TrackPieceType::SubsceneTransition && currentTrack)
        ChangeSubscene(currentTrack->ChangeToNextSubScene(piece->subscene));
    if (piece->trackPieceType == TrackPieceType::Jetpacklanding) OnJetpackLandingLaid.Raise(z);
    if (piece->trackPieceType == TrackPieceType::Chest) ++nextChestIndex;
    piece->RestoreHiddenObstacles();
    // Listeners hear of the piece before its contents have been randomized and switched on.
    OnPieceLaid.Raise(piece);

    co_await PerformRecursiveRandomizer(piece->gameObject(), true);

    if (!ref) co_return;
    piece->SortObjects();
    // The list may change while we wait (a piece deactivated from a handler); walk a copy.
    BorrowedLists lists;
    lists->objects.assign(piece->objects.begin(), piece->objects.end());
    for (const auto& o : lists->objects) {
        if (!ref) co_return;
        if (!o || !o->gameObject()->activeInHierarchy()) continue;
        o->Activate();
        // Spreads the work at one activated object a frame: 20 active objects take 20 frames,
        // while skipped ones cost none.
        co_await engine::NextFrame{};
    }
}

// Works in three steps. A breadth-first walk from parent makes the random choices and lists what
// is to be shown; the listed objects are then switched on, a few per frame; last, the spawn
// upgrades that were set aside choose and their choices come on. With sortSpawnUpgrades false, a
// spawn upgrade is walked like any other object.
engine::Routine TrackController::PerformRecursiveRandomizer(engine::GameObject* parent, bool sortSpawnUpgrades) {
    BorrowedLists lists;
    std::vector<engine::GameObject*>& work = lists->work;
    std::vector<PopulationEntry>& entries = lists->entries;
    std::vector<PopulationSpawn>& spawns = lists->spawns;
    work.push_back(parent);
    // work is queue and result in one and grows inside the loop. Indexing stays valid when
    // push_back moves the storage, where an iterator would not.
    for (size_t head = 0; head < work.size(); ++head) {
        engine::GameObject* go = work[head];
        if (!go || !go->alive()) continue;
        const float z = go->transform()->position().z;
        if (sortSpawnUpgrades)
            if (auto* spawn = go->GetComponent<SpawnUpgrade>()) {
                spawns.push_back({go, z, spawn, static_cast<int>(spawns.size())});
                // Neither the object nor its children enter the walk; the upgrade's own choice at
                // the end decides what appears.
                continue;
            }
        if (auto* offset = go->GetComponent<SelectorOffset>()) offset->ChooseRandomOffset();
        // z is read again because the offset chosen just above may have moved the object.
        entries.push_back({go, go->transform()->position().z, go->layer() == TrackPiece::PickupLayer,
                           static_cast<int>(entries.size())});
        if (auto* randomizer = go->GetComponent<Randomizer>()) {
            // A randomizer gets the queue itself in place of the plain push of all children, so
            // only what it puts there is walked and switched on.
            randomizer->PerformRandomizer(work);
        } else {
            for (engine::Transform* child : go->transform()->children())
                work.push_back(child->gameObject());
        }
    }
    // Nearest first, pickups last: a wall at z 40, a pickup at 10 and a wall at 5 come out as 5,
    // 40 and then the pickup.
    std::sort(entries.begin(), entries.end(), [](const PopulationEntry& a, const PopulationEntry& b) {
        if (a.last != b.last) return !a.last;
        if (a.z != b.z) return a.z < b.z;
        return a.order < b.order;
    });
    for (size_t i = 0; i < entries.size(); ++i) {
        if (engine::GameObject* go = entries[i].go.get()) go->SetActive(true);
        // Four objects a frame: ten entries wait after the fourth and the eighth.
        if ((i + 1) % 4 == 0) co_await engine::NextFrame{};
    }
    if (spawns.empty()) co_return;
    // Upgrades choose from near to far, with walk order settling equal z.
    std::sort(spawns.begin(), spawns.end(), [](const PopulationSpawn& a, const PopulationSpawn& b) {
        return a.z != b.z ? a.z < b.z : a.order < b.order;
    });
    // The pointers in work date from before the waits; they are dropped and the list now collects
    // the upgrades' choices.
    work.clear();
    for (const PopulationSpawn& s : spawns)
        if (s.selector) s.selector->PerformRandomizer(work);
    for (engine::GameObject* go : work)
        if (go && go->alive()) go->SetActive(true);
}

// Retires pieces whose far end lies more than cleanUpDistance behind the runner. At characterZ
// 5000 and a distance of 2000 the limit is 3000: a piece from 2700 to 2900 goes, one from 2700 to
// 3100 stays.
void TrackController::CleanupTrackPieces(float characterZ) {
    if (!currentTrack) return;
    // Collected first and removed afterwards, because the removal below changes the list being
    // walked here.
    trackPiecesForDeactivation.clear();
    const float limit = characterZ - currentTrack->cleanUpDistance;
    for (const auto& p : activeTrackPieces)
        if (!p || p->transform()->position().z + p->zSize < limit) trackPiecesForDeactivation.push_back(p);
    for (const auto& p : trackPiecesForDeactivation) {
        // A tutorial piece only leaves the list and is not deactivated.
        if (p && p->trackPieceType != TrackPieceType::Tutorial) p->Deactivate();
        if (p && p->trackPieceType == TrackPieceType::Tutorial && isRunningOnTutorialTrack_) {
            // Its end volume was never passed; its rules must not outlive the piece.
            isRunningOnTutorialTrack_ = false;
            engine::Log::Warning("The tutorial piece retired before its end; the run goes on by the normal rules.",
                                 gameObject());
        }
        // An empty reference compares as null here, so one of them clears all empty entries.
        std::erase_if(activeTrackPieces, [&](const engine::Ref<TrackPiece>& a) { return a.get() == p.get(); });
    }
    trackPiecesForDeactivation.clear();
}

// Covers the flight with jetpack pieces, adds the landing and returns the distance from the runner
// to the start of the landing. From 1000 with a flyLength of 3000, track that ends at 4120 gives
// 3120.
float TrackController::LayJetpackPieces(float characterZ, float flyLength) {
    LayTracksUpTo(characterZ, flyLength, true, false);
    // Taken before the landing is laid, since laying moves trackPieceZ to the far end of that
    // piece.
    const float z0 = trackPieceZ;
    const auto notLaid = [this](const TrackPiece* p) { return p && !IsLaid(p); };
    TrackPiece* landing = nullptr;
    if (currentTrack && trackPieces.CountOf(TrackPieceType::Jetpacklanding) > 0)
        landing = trackPieces.GetPieceBySpecialTrackPieceType(TrackPieceType::Jetpacklanding, notLaid);
    if (landing) {
        // For this piece type LayTrackPieceAsync raises OnJetpackLandingLaid itself, with the same
        // z.
        LayTrackPiece(landing);
    } else if (currentTrack) {
        SubScene* sub = currentTrack->CurrentSubScene();
        WarnOnce("Jetpacklanding:" + currentTrack->cityName + ":" + std::to_string(sub ? sub->order : -1),
                 "No free Jetpacklanding piece in " + currentTrack->cityName + "; the flight lands on a normal piece.");
        if (TrackPiece* normal = OrdinaryPiece()) {
            LayTrackPiece(normal);
            // The landing still gets its pickups.
            OnJetpackLandingLaid.Raise(z0);
        }
    }
    return z0 - characterZ;
}

void TrackController::LayTransitionPieces(float characterZ) {
    LayTracksUpTo(characterZ, currentTrack ? currentTrack->aheadDistance : 700.0f, false, true);
}

void TrackController::LayTransitionEndPeice() {
    if (trackPieces.CountOf(TrackPieceType::TransitionEnd) == 0) return;
    TrackPiece* piece = trackPieces.GetPieceBySpecialTrackPieceType(
        TrackPieceType::TransitionEnd, [this](const TrackPiece* p) { return p && !IsLaid(p); });
    LayTrackPiece(piece);
}

void TrackController::ChangeBackgroundMusic(float characterZ) {
    // Track is laid well ahead, so the sub-scene changes long before the runner gets there. The
    // music waits until 360 units before the boundary: for a boundary at 5300 it changes at 4940.
    if (!willChangeMainMusic || characterZ < lastSubsceneZ - 360) return;
    willChangeMainMusic = false;
    if (currentTrack) currentTrack->ChangeBackgroundMusic();
}

bool TrackController::AllowFlypack() {
    // Keeps flights away from a coming chest: with the next chest at 3000 the answer is no from a
    // trackPieceZ of 2700 until the chest piece is laid and the index moves on.
    if (nextChestIndex < static_cast<int>(chestZ.size()) &&
        trackPieceZ >= static_cast<float>(chestZ[static_cast<size_t>(nextChestIndex)]) - 300)
        return false;
    return currentTrack && currentTrack->AllowFlypack();
}

void TrackController::LayEmptyPieces(float characterZ, float removeDistance) {
    for (const auto& p : activeTrackPieces)
        if (p) p->DeactivateObstacles(characterZ + removeDistance);
}

void TrackController::StopLaying() {
    // Objects that a routine has already switched on stay on; putting the pieces away is left to
    // the caller.
    for (auto& h : laying_)
        h.Stop();
    laying_.clear();
}

void TrackController::DeactivateTrackPieces() {
    // The list itself is not cleared, so these pieces still count as laid for IsLaid.
    StopLaying();
    for (const auto& p : activeTrackPieces)
        if (p) p->Deactivate();
}

void TrackController::Update() {
    // Wall walking moves the runner forward without laying; the track must keep up with it.
    Game* game = Game::Instance();
    if (!game || !game->characterState || !game->wallWalking) return;
    // The cast brings both pointers to the same base type, so the comparison is between like
    // addresses.
    if (game->characterState.get() != static_cast<CharacterState*>(game->wallWalking.get())) return;
    if (Character* character = game->character.get()) {
        ChangeBackgroundMusic(character->rolePosZ);
        LayTrackPieces(character->rolePosZ);
    }
}

// ------------------------------------------------------------------------------------------------- checkpoints

float TrackController::GetLastCheckPoint(float characterZ) {
    // A return never goes back to track that is no longer laid: the runner would glide onto nothing.
    float firstLaidZ = characterZ;
    // Starting from characterZ keeps the bound at or behind the runner, even with nothing laid.
    for (const auto& piece : activeTrackPieces)
        if (piece) firstLaidZ = std::min(firstLaidZ, piece->transform()->position().z);
    // With a checkpoint at 400 and the first laid piece starting at 600, the runner goes back to
    // 600. Off the tutorial the answer is characterZ itself, which means no way back.
    if (isRunningOnTutorialTrack_)
        for (const auto& piece : activeTrackPieces)
            if (piece && piece->trackPieceType == TrackPieceType::Tutorial)
                return std::max(piece->GetLastCheckPoint(characterZ), firstLaidZ);
    engine::Log::Info("No checkpoints in track", gameObject());
    return characterZ;
}

std::optional<TrackPiece::TrackCheckPoint> TrackController::GetNextCheckPoint(float characterZ) {
    // Pieces are listed in the order they were laid, so the first one with an answer is the
    // nearest.
    for (const auto& piece : activeTrackPieces) {
        if (!piece || piece->CheckPoints.empty()) continue;
        if (auto point = piece->GetNextCheckPoint(characterZ)) return point;
    }
    return std::nullopt;
}

void TrackController::SetCharacterPosition(Character* character) {
    if (!character) return;
    // Places the runner beyond the end of the laid track: for a trackPieceZ of 180, at 430. The
    // transform is set from the same numbers, so that both agree.
    character->rolePosZ = trackPieceZ + 250;
    character->transform()->SetPosition(GetPosition(character->rolePosX, character->rolePosZ));
}

// ------------------------------------------------------------------------------------------------- cities

void TrackController::ApplyCity(Track* track) {
    // A track without city data leaves the global _Distort as it was but still applies its theme.
    City* city = track ? track->GetCity() : nullptr;
    if (city) engine::Shader::SetGlobalVector("_Distort", city->distort);
    // Every city scene is loaded at once; the current city's theme is the one that shows.
    if (track)
        for (OnlyOneTheme* theme : engine::FindObjectsOfType<OnlyOneTheme>(true))
            if (theme->gameObject()->scene() == track->gameObject()->scene()) theme->Apply();
}

// Sources in falling priority: the debug city, the requested start city, the city reached by
// level, and the city of order 0. A name that finds no track falls through to the next source.
Track* TrackController::StartTrack() {
    Track* start = nullptr;
    // Debug loading starts in its one city.
    if (GlobalInit* init = GlobalInit::Instance(); init && init->debug) start = FindTrack(init->cityScenename);
    if (!start && !StartCityName().empty()) {
        start = FindTrack(StartCityName());
        if (!start) WarnOnce("start:" + StartCityName(), "No city " + StartCityName() + " to start in.");
    }
    // Runs start in the city the player has reached, so the other cities come by playing.
    for (int order : {CurrentCityOrder(), 0}) {
        // The test of start makes the first match win and turns both passes into nothing once a
        // city is found.
        for (const auto& [name, t] : trackDict)
            if (!start && t && t->GetCity() && t->GetCity()->order == order) start = t.get();
    }
    return start;
}

int TrackController::CurrentCityOrder() const {
    // The city unlocked last at the player's level; cities unlocked together give the lowest order.
    const int level = PlayerInfo::Instance().amountOfLevel();
    const City* best = nullptr;
    // With unlock levels 0, 3, 3 and 8 for orders 0 to 3, level 5 gives order 1: 8 is still
    // locked, 3 beats 0, and the tie goes to the lower order. A negative unlock level takes a city
    // out of the choice.
    for (const auto& [name, t] : trackDict) {
        const City* c = t ? t->GetCity() : nullptr;
        if (!c || c->lockedTaskSet < 0 || c->lockedTaskSet > level) continue;
        if (!best || c->lockedTaskSet > best->lockedTaskSet ||
            (c->lockedTaskSet == best->lockedTaskSet && c->order < best->order))
            best = c;
    }
    return best ? best->order : 0;
}

void TrackController::SetStartCity() {
    Track* start = StartTrack();
    if (!start) {
        const bool anyCity = std::any_of(trackDict.begin(), trackDict.end(),
                                         [](const auto& e) { return e.second && e.second->GetCity(); });
        if (anyCity)
            engine::Log::Error("The Cities's orders do not have 0!!!", gameObject());
        else
            WarnOnce("nocity", "No city is loaded; the track is not laid.");
        // currentTrack keeps whatever it held before.
        return;
    }
    currentTrack = start;
    ApplyCity(start);
    trackPieces.SetTrackPieces(start->GetSubSceneByName(0));
    willChangeMainMusic = false;
    start->ChangeBackgroundMusic();
}

void TrackController::ChangeToNextCity(bool isContinue) {
    for (const auto& [name, t] : trackDict)
        if (t && t->GetCity() && t->GetCity()->order == nextTrackOrder) {
            ChangeCity(t.get(), isContinue);
            return;
        }
    engine::Log::Error(std::to_string(nextTrackOrder) + " has not exit!!!", gameObject());
}

// Moves the run to another city. With isContinue the new track follows the old after a gap of 180:
// a trackPieceZ of 6000 becomes 6180, with lastSubsceneZ at 6000. Otherwise laying starts afresh
// at 180 and the track object moves to its city's position. Both ways all laid pieces are put
// away.
void TrackController::ChangeCity(Track* track, bool isContinue) {
    if (!track) return;
    RandomizerHold::Initialize();
    if (currentTrack) currentTrack->Restart();
    currentTrack = track;
    ApplyCity(track);
    PlayerInfo& profile = PlayerInfo::Instance();
    // A forced next city holds for one change; once it is reached the wish is cleared in the
    // profile and here.
    if (profile.forceNextCityOrder() == nextTrackOrder) {
        profile.SetForceNextCityOrder(0);
        forceNextCityOrder = 0;
    }
    if (isContinue) {
        lastSubsceneZ = trackPieceZ;
        trackPieceZ += 180;
    } else {
        lastSubsceneZ = 180;
        trackPieceZ = 180;
        track->SetTrackPosition();
    }
    // Stopped before the pieces are deactivated, for the same reason as in Restart.
    StopLaying();
    for (const auto& p : activeTrackPieces)
        if (p) p->Deactivate();
    activeTrackPieces.clear();
    trackPieces.SetTrackPieces(track->GetSubSceneByName(0));
    trackPieces.Initialize(0);
    track->ChangeBackgroundMusic();
}

void TrackController::ChangeSubscene(int subId) {
    lastSubsceneZ = trackPieceZ;
    if (currentTrack) trackPieces.SetTrackPieces(currentTrack->GetSubSceneByName(subId));
    trackPieces.Initialize(0);
    // Only noted here; ChangeBackgroundMusic plays the new music when the runner comes near.
    willChangeMainMusic = true;
}

City* TrackController::GetCity(int order) {
    for (const auto& [name, t] : trackDict)
        if (t && t->GetCity() && t->GetCity()->order == order) return t->GetCity();
    return nullptr;
}

// Order of the city that unlocks exactly at this task set, or -1 when none does.
int TrackController::CurrentTaskSetChange(int set) const {
    for (const auto& [name, t] : trackDict)
        if (t && t->GetCity() && t->GetCity()->lockedTaskSet == set) return t->GetCity()->order;
    return -1;
}

// Finds the city with the lowest unlock level above set. For levels 0, 3 and 8, a set of 3 gives
// the city of 8.
City* TrackController::NextTaskSetWithUnlockCity(int set) const {
    City* best = nullptr;
    for (const auto& [name, t] : trackDict) {
        City* c = t ? t->GetCity() : nullptr;
        if (c && c->lockedTaskSet > set && (!best || c->lockedTaskSet < best->lockedTaskSet)) best = c;
    }
    if (best) return best;
    // Nothing is left to unlock, so the city with the highest level stands in: with 0, 3 and 8, a
    // set of 8 gives 8 again. Null is left for the case of no city at all.
    for (const auto& [name, t] : trackDict) {
        City* c = t ? t->GetCity() : nullptr;
        if (c && (!best || c->lockedTaskSet > best->lockedTaskSet)) best = c;
    }
    return best;
}

// Finds the city with the highest unlock level not above set: with 0, 3 and 8, a set of 5 gives 3.
// Equal levels keep the city registered first, unlike CurrentCityOrder, which compares orders.
// Null when nothing is unlocked.
City* TrackController::LastTaskSetWithUnlockCity(int set) const {
    City* best = nullptr;
    for (const auto& [name, t] : trackDict) {
        City* c = t ? t->GetCity() : nullptr;
        if (!c || c->lockedTaskSet < 0 || c->lockedTaskSet > set) continue;
        if (!best || c->lockedTaskSet > best->lockedTaskSet) best = c;
    }
    return best;
}
