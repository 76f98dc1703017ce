#pragma once
// The engine's live state: every object, scene, component queue and routine, and the frame phases over them.

#include "engine/Blocks.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class World {
public:
    World();
    ~World();
    World(const World&) = delete;

    // The world of the running engine; one at a time.
    static World& current();
    static bool exists();

    GameObject* CreateObject(std::string_view name, Transform* parent, bool active = true);
    void Attach(GameObject* go, std::unique_ptr<Component> c);

    // Brings every component of the subtree in line with its active and enabled state.
    void RefreshHierarchy(GameObject* go);
    void RefreshComponent(Component* c);

    void Destroy(GameObject* go, float delay);
    void Destroy(Component* c, float delay);
    void DestroyImmediate(GameObject* go);
    // Room in the lists by type for `copies` more objects like `made` (with its children): a pool that makes its
    // objects mid-run asks once, so that the ones it adds later do not grow the lists.
    void RoomForCopies(GameObject* made, size_t copies);
    void DestroyImmediate(Component* c);

    RoutineHandle StartRoutine(Behaviour* host, Routine r);
    std::shared_ptr<RoutineState> StartRoutineState(Behaviour* host, std::coroutine_handle<Routine::promise_type> h);
    void StopRoutines(Behaviour* host);
    void StopRoutinesOf(GameObject* go);
    void StopRoutine(const std::shared_ptr<RoutineState>& s);

    // Frame phases, in order.
    void RunStarts();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void ProcessDestroys();

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focus);
    void BroadcastApplicationQuit();
    // Disables and destroys every object (quit has been broadcast first).
    void DestroyAll();

    // Runs a callback under the failure guard; an exception is logged with the object's name.
    static void Guard(const char* what, const Component* c, const std::function<void()>& fn);
    template <class F> static void GuardCall(const char* what, const Component* c, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            logFailure(what, c, e.what());
        } catch (...) {
            logFailure(what, c, "unknown exception");
        }
    }
    static void logFailure(const char* what, const Component* c, const char* msg);

    const std::vector<GameObject*>& objects() const { return objects_; }
    size_t liveObjectCount() const;
    size_t routineCount() const;

    // Scenes
    Scene* activeScene = nullptr;
    Scene* persistentScene = nullptr;
    std::vector<std::unique_ptr<Scene>> scenes;
    Scene* AddScene(const std::string& name);
    void RemoveScene(Scene* s); // destroys its objects
    void MoveToScene(GameObject* root, Scene* s);

    bool shuttingDown() const { return shuttingDown_; }

private:
    friend class GameObject;
    friend struct detail::Search;
    void setHierarchyActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed);
    void markDestroyed(GameObject* go);
    void finishRoutine(const std::shared_ptr<RoutineState>& s);
    void resume(const std::shared_ptr<RoutineState>& s);
    bool ready(const RoutineState& s) const;

    // Components in creation order, each in a slot (null once dropped, until the list is packed), with a bit per
    // slot that is set while its component is due the list's call: alive, enabled and started. Most components
    // are not due (pooled or inactive), so a second level with a bit per word that has a due bit lets the loops
    // skip 4,096 idle slots at a time.
    struct Slots {
        std::vector<Component*> items;
        std::vector<uint64_t> due;
        std::vector<uint64_t> dueWords;
        size_t holes = 0;
        uint32_t add(Component* c);
        void setDue(uint32_t i, bool on);
        void drop(uint32_t i);
        // The first due slot at i or after it, below end; end when none. A word's bit in dueWords is set exactly
        // while the word has a due bit, so the second level is asked once at most. Inline: the update loops ask
        // after every call.
        size_t nextDue(size_t i, size_t end) const {
            if (i >= end) return end;
            size_t w = i >> 6;
            uint64_t bits = due[w] & (~uint64_t(0) << (i & 63));
            while (!bits) {
                size_t s = (w + 1) >> 6;
                if (s >= dueWords.size()) return end;
                uint64_t words = dueWords[s] & (~uint64_t(0) << ((w + 1) & 63));
                while (!words) {
                    if (++s >= dueWords.size()) return end;
                    words = dueWords[s];
                }
                w = (s << 6) + static_cast<size_t>(std::countr_zero(words));
                bits = due[w];
            }
            return std::min(end, (w << 6) + static_cast<size_t>(std::countr_zero(bits)));
        }
        // Closes the holes once they are half the list; k names the component's slot for this list.
        void pack(int k);
    };
    enum : int { AllSlot = 0, UpdateSlot = 1, LateSlot = 2 };
    void syncDue(Component* c);
    void dropSlots(Component* c, bool all);
    // Takes c out of list, whose slot in c is k (nothing when it holds none).
    static void release(Slots& list, Component* c, int k);
    // The call of every due component of list, in slot order; one without its own call leaves the list.
    void runDue(Slots& list, int k, const char* what, void (Component::*call)(), bool Component::*none);
    // Live components by concrete type, for the searches by type (see detail::Search).
    struct TypeList {
        BlockVector<Component*> items; // from the pools while short: a type first made mid-run takes no heap
        size_t holes = 0;
        bool packDue = false;
    };
    void addToTypeList(Component* c);
    void dropFromTypeList(Component* c);
    void packTypeLists();
    void queueDestroy(Object* target, float delay, bool isObject);
    void freeDeadObjects();

    std::vector<std::unique_ptr<GameObject>> owned_; // side by side with objects_
    std::vector<GameObject*> objects_;               // creation order
    Slots behaviours_;
    Slots updaters_;
    Slots lateUpdaters_;
    std::vector<GameObject*> deadObjects_; // destroyed since the last ProcessDestroys
    bool deadComponents_ = false;
    bool finishedRoutines_ = false;
    double earliestPending_ = 0;
    std::vector<Component*> startQueue_;
    struct Pending {
        Object* target;
        Ref<Object> link;
        double time;
        bool isObject;
    };
    std::vector<Pending> pendingDestroys_;
    std::vector<Pending> dueDestroys_; // storage kept for ProcessDestroys
    std::vector<std::unique_ptr<Component>> graveyardComponents_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    uint64_t routineOrder_ = 0;
    uint64_t objectOrder_ = 0;
    uint64_t attachOrder_ = 0;
    std::vector<TypeList> typeLists_;
    // Its entries come from the block pools: a type first made mid-run takes no heap of its own.
    std::unordered_map<std::type_index, uint32_t, std::hash<std::type_index>, std::equal_to<std::type_index>,
                       BlockAllocator<std::pair<const std::type_index, uint32_t>>>
        typeListIds_;
    std::vector<uint32_t> typeListsToPack_;
    bool shuttingDown_ = false;
    // Kept lists of RefreshHierarchy, one pair per nesting level (its callbacks may refresh again).
    struct RefreshScratch {
        std::vector<GameObject*> changed;
        std::vector<Component*> comps;
    };
    std::vector<std::unique_ptr<RefreshScratch>> refreshScratch_;
    size_t refreshDepth_ = 0;
};

} // namespace engine
