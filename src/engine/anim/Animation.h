#pragma once
// The clip-list animation component: clips by name, played, cross-faded in seconds, blended and queued, with
// per-state speed, time, weight and layer.

#include "engine/anim/AnimationDriver.h"
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Which states a play or cross-fade stops or fades out: those of the target's layer, or all.
enum class PlayMode { StopSameLayer, StopAll };
ENGINE_ENUM_NAMES(PlayMode, {PlayMode::StopSameLayer, "StopSameLayer"}, {PlayMode::StopAll, "StopAll"})
// A queued clip starts once the others have completed, or at once.
enum class QueueMode { CompleteOthers, PlayNow };
ENGINE_ENUM_NAMES(QueueMode, {QueueMode::CompleteOthers, "CompleteOthers"}, {QueueMode::PlayNow, "PlayNow"})
// Kept for data; the component always animates.
enum class AnimationCullingType { AlwaysAnimate, BasedOnRenderers };
ENGINE_ENUM_NAMES(AnimationCullingType, {AnimationCullingType::AlwaysAnimate, "AlwaysAnimate"},
                  {AnimationCullingType::BasedOnRenderers, "BasedOnRenderers"})

// Plays a list of clips by name with fades in seconds, a queue and per-state settings; changes apply at once.
class Animation : public AnimationDriver {
public:
    // ---- designer fields ----
    std::shared_ptr<AnimationClip> clip;               // the default clip, played by Play() and automatically
    std::vector<std::shared_ptr<AnimationClip>> clips; // states made when first used, named after their clips
    bool playAutomatically = true;                     // plays the default clip when enabled and idle
    AnimationCullingType cullingType = AnimationCullingType::AlwaysAnimate;

    WrapMode wrapMode() const { return wrapMode_; }
    // Also sets the wrap mode of every state.
    void SetWrapMode(WrapMode m);

    void describe(Fields& f) override;
    void OnEnable() override;

    // ---- clips ----
    // Adds a state for the clip under the name (the clip's own when empty); a name in use gets the new clip.
    void AddClip(std::shared_ptr<AnimationClip> clip, std::string newName = {});
    void RemoveClip(std::string_view name);
    // Removes every state that plays the clip.
    void RemoveClip(const std::shared_ptr<AnimationClip>& clip);
    std::shared_ptr<AnimationClip> GetClip(std::string_view name);
    int GetClipCount();
    // Null when there is no such state.
    AnimationState* GetState(std::string_view name);
    // A missing name logs a warning and gives a scratch state whose changes go nowhere.
    AnimationState& operator[](std::string_view name);
    const std::vector<std::unique_ptr<AnimationState>>& states();

    // ---- playback (takes effect at once) ----
    // Plays at full weight, stopping the others (of its layer or all); a state already playing is not rewound.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
    // Fades the state in and the others out over fadeLength seconds, linearly.
    void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    // Moves only this state's weight to targetWeight over fadeLength seconds.
    void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    // CompleteOthers: plays the clip (from its start) once every other playing clip of the layer (or of all
    // layers for StopAll) has ended; clips that never end (looping, clamped) hold the queue. PlayNow: at once.
    AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                               PlayMode mode = PlayMode::StopSameLayer);
    // The same as a cross-fade that starts fadeLength seconds before the others end.
    AnimationState* CrossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                    QueueMode queue = QueueMode::CompleteOthers,
                                    PlayMode mode = PlayMode::StopSameLayer);
    // Stops and rewinds every state and forgets the queue.
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    bool IsPlaying(std::string_view name);
    bool isPlaying();
    // Writes the pose of the current times now (when pose evaluation is on).
    void Sample();

protected:
    void Step(float deltaTime) override;
    void EvaluatePose() override;
    void PrepareEvent(FiredEvent& f) override;

private:
    struct Queued {
        std::string name;
        bool crossFade = false;
        float fade = 0;
        PlayMode mode = PlayMode::StopSameLayer;
    };

    void ensureBuilt();
    AnimationState* find(std::string_view name);
    AnimationState* findOrWarn(std::string_view name, const char* what);
    void stopState(AnimationState& s);
    void startFade(AnimationState& s, float target, float length, bool stopWhenDone);
    void playInternal(AnimationState& target, PlayMode mode);
    void crossFadeInternal(AnimationState& target, float fade, PlayMode mode);
    void cancelQueue(const AnimationState& target, PlayMode mode);
    bool othersComplete(const AnimationState& target, const Queued& q);
    void processQueue();
    bool affects(const AnimationState& s, const AnimationState& target, PlayMode mode) const {
        return &s != &target && (mode == PlayMode::StopAll || s.layer == target.layer);
    }

    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<std::unique_ptr<AnimationState>> states_;
    // Queued plays in order, on storage kept from one to the next (a queue of a deque's blocks and fresh names
    // would reach the heap at every landing).
    class QueuedList {
    public:
        bool empty() const { return count_ == 0; }
        Queued& front() { return items_.front(); }
        void push_back(std::string_view name, bool crossFade, float fade, PlayMode mode) {
            if (count_ == items_.size()) {
                // The name is copied before the list grows (it may be one of the queued names).
                items_.push_back(Queued{std::string(name), crossFade, fade, mode});
                ++count_;
                return;
            }
            Queued& q = items_[count_++];
            q.name.assign(name);
            q.crossFade = crossFade;
            q.fade = fade;
            q.mode = mode;
        }
        void pop_front() {
            std::rotate(items_.begin(), items_.begin() + 1, items_.begin() + static_cast<std::ptrdiff_t>(count_));
            --count_;
        }
        // Drops the entries pred holds for, keeping the order of the others.
        template <class P> void erase_if(P pred) {
            size_t kept = 0;
            for (size_t i = 0; i < count_; ++i)
                if (!pred(items_[i])) {
                    if (kept != i) std::swap(items_[kept], items_[i]);
                    ++kept;
                }
            count_ = kept;
        }
        void clear() { count_ = 0; }
        // Storage for n queued plays of names up to `longest` long, so that the first ones mid-run need none.
        void Room(size_t n, size_t longest) {
            if (items_.size() < n) items_.resize(n);
            for (Queued& q : items_)
                q.name.reserve(longest);
        }

    private:
        std::vector<Queued> items_;
        size_t count_ = 0;
    };
    QueuedList queue_;
    AnimationState scratch_;
    bool built_ = false;
};

} // namespace engine
