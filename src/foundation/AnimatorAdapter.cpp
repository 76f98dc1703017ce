/*
 * Maps play requests by clip name onto layer 0 of the animator. Requests go through
 * GetActualPlayName first, which swaps an unknown name for what is playing, and the result is kept
 * in m_LastRequestedState so that IsPlaying can answer before the animator has moved on. A queued
 * cross-fade is a routine that watches the current cycle and starts the fade near its end; at most
 * one waits, and a new play, cross-fade, queue request or Stop ends it. Clips live in proxies
 * keyed by name, apart from the animator's own states.
 */
#include "foundation/AnimatorAdapter.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

#include <cmath>
#include <memory>
#include <vector>

namespace Framework::AnimationProxy {

namespace {
// The state info a queued transition reads every frame while it waits; given back when it ends, its name texts
// keep their storage for the next one.
class BorrowedInfo {
public:
    // Takes the last kept info, or makes a new one when all are lent out, so several queued
    // transitions can wait at once.
    BorrowedInfo() {
        auto& s = spare();
        if (s.empty()) {
            info_ = std::make_unique<engine::AnimatorStateInfo>();
        } else {
            info_ = std::move(s.back());
            s.pop_back();
        }
    }
    // Runs when the routine ends, by whichever exit, because the object is a local of that
    // routine.
    ~BorrowedInfo() { spare().push_back(std::move(info_)); }
    // One more kept info, for another player's transitions, and room in every kept one for names this long.
    static void Room(bool another, size_t longest) {
        auto& s = spare();
        if (another) {
            s.reserve(s.size() + 1);
            s.push_back(std::make_unique<engine::AnimatorStateInfo>());
        }
        // Only the infos lying in the list are reached; one lent to a waiting transition keeps the
        // room it has.
        for (auto& info : s) {
            info->name.reserve(longest);
            info->layerName.reserve(longest);
        }
    }
    BorrowedInfo(const BorrowedInfo&) = delete;
    BorrowedInfo& operator=(const BorrowedInfo&) = delete;
    engine::AnimatorStateInfo& operator*() { return *info_; }

private:
    static std::vector<std::unique_ptr<engine::AnimatorStateInfo>>& spare() {
        static std::vector<std::unique_ptr<engine::AnimatorStateInfo>> kept;
        return kept;
    }
    std::unique_ptr<engine::AnimatorStateInfo> info_;
};
} // namespace

ENGINE_REGISTER_COMPONENT_AS(AnimatorAdapter, "AnimatorAdapter");

// Without an animator the error is logged once here, and the play methods then return without
// doing anything.
void AnimatorAdapter::Awake() {
    m_Animator = GetComponent<engine::Animator>();
    if (!m_Animator) engine::Log::Error("AnimatorAdapter require an Animator component!", gameObject());
}

AnimationStateProxy& AnimatorAdapter::operator[](const std::string& name) {
    auto it = m_States.find(name);
    // The map holds the proxy by pointer, so the returned reference stays valid while other names
    // are added, until RemoveClip erases this one.
    if (it == m_States.end()) it = m_States.emplace(name, std::make_unique<AnimationStateProxy>(this, name)).first;
    return *it->second;
}

std::vector<AnimationStateProxy*> AnimatorAdapter::GetEnumerator() {
    std::vector<AnimationStateProxy*> out;
    out.reserve(m_States.size());
    for (auto& [name, proxy] : m_States)
        out.push_back(proxy.get());
    return out;
}

void AnimatorAdapter::AddClip(std::shared_ptr<engine::AnimationClip> clip, const std::string& newName) {
    if (!clip) return;
    // The names asked for mid-run are copied into kept storage: room for this one now.
    m_LastRequestedState.reserve(std::max(newName.size(), clip->name.size()));
    clipInfo_.reserve(2);
    // A player adds an info of its own with its first clip only; later clips just widen the names.
    BorrowedInfo::Room(!infoKept_, std::max(newName.size(), clip->name.size()));
    infoKept_ = true;
    AnimationStateProxy& proxy = (*this)[newName];
    // The length is read before the clip is moved into the proxy, which leaves the parameter
    // empty.
    proxy.length = clip->length();
    proxy.clip = std::move(clip);
}

std::shared_ptr<engine::AnimationClip> AnimatorAdapter::GetClip(const std::string& name) {
    auto it = m_States.find(name);
    // An unknown name gives a new clip that is not stored, so two such calls return different
    // objects.
    if (it == m_States.end()) return std::make_shared<engine::AnimationClip>(name);
    return it->second->clip;
}

void AnimatorAdapter::RemoveClip(const std::shared_ptr<engine::AnimationClip>& clip) {
    if (clip) RemoveClip(clip->name);
}

void AnimatorAdapter::RemoveClip(const std::string& name) {
    m_States.erase(name);
}

bool AnimatorAdapter::HasState(std::string_view name) const {
    engine::Animator* a = m_Animator.get();
    return a && !name.empty() && a->HasState(0, name);
}

// Asked for a missing "jump" while "walk" plays on layer 0, this returns "walk". The view points
// into the argument, a clip's name or a literal, so callers copy it if they need it for longer.
std::string_view AnimatorAdapter::GetActualPlayName(std::string_view name) const {
    engine::Animator* a = m_Animator.get();
    if (!a || a->HasState(0, name)) return name;
    a->GetCurrentAnimatorClipInfo(0, clipInfo_);
    for (const engine::AnimatorClipInfo& info : clipInfo_)
        if (info.clip) return info.clip->name;
    return "idle";
}

bool AnimatorAdapter::IsPlaying(std::string_view name) const {
    engine::Animator* a = m_Animator.get();
    if (!a || name.empty()) return false;
    const std::string_view actual = GetActualPlayName(name);
    // The request is compared first because the animator's own state may still be the old one
    // right after Play.
    if (!m_LastRequestedState.empty() && m_LastRequestedState == actual) return true;
    if (a->GetCurrentAnimatorStateInfo(0).IsName(actual)) return true;
    return a->IsInTransition(0) && a->GetNextAnimatorStateInfo(0).IsName(actual);
}

void AnimatorAdapter::endQueued() {
    m_QueueCoroutine.Stop();
    m_QueueCoroutine = {};
}

void AnimatorAdapter::Play(std::string_view name, float normalizedTime) {
    engine::Animator* a = m_Animator.get();
    if (!a) return;
    // A transition still waiting would otherwise fire later and replace the state asked for here.
    endQueued();
    const std::string_view actual = GetActualPlayName(name);
    m_LastRequestedState = actual;
    // The fallback is a clip name or "idle", neither of which has to be a state of the controller,
    // so it is checked again.
    if (a->HasState(0, actual))
        a->Play(actual, 0, normalizedTime);
    else
        engine::Log::Warning("[AnimatorAdapter] Play: State '" + std::string(actual) + "' (from '" + std::string(name) +
                                 "') not found in Animator Controller, skipping.",
                             gameObject());
}

void AnimatorAdapter::CrossFade(std::string_view name, float fadeLength) {
    engine::Animator* a = m_Animator.get();
    if (!a) return;
    endQueued();
    const std::string_view actual = GetActualPlayName(name);
    m_LastRequestedState = actual;
    if (a->HasState(0, actual))
        a->CrossFade(actual, fadeLength, 0);
    else
        engine::Log::Warning("[AnimatorAdapter] CrossFade: State '" + std::string(actual) + "' (from '" +
                                 std::string(name) + "') not found in Animator Controller, skipping.",
                             gameObject());
}

void AnimatorAdapter::CrossFadeQueued(std::string_view name, float fadeLength) {
    // Returns before endQueued, so a request on an inactive object leaves a waiting transition as
    // it is.
    if (!gameObject()->activeInHierarchy()) return;
    endQueued();
    // The name is copied into the routine, since the caller's view may end before the transition
    // starts.
    m_QueueCoroutine = StartRoutine(QueuedTransition(std::string(name), fadeLength));
}

engine::Routine AnimatorAdapter::QueuedTransition(std::string name, float fadeLength) {
    co_await engine::NextFrame{};
    bool first = true;
    float target = 0;
    BorrowedInfo borrowed;
    engine::AnimatorStateInfo& reference = *borrowed; // filled each frame
    for (;;) {
        // Fetched again after each wait, as the animator can be gone by then.
        engine::Animator* a = m_Animator.get();
        if (!a) co_return;
        a->GetCurrentAnimatorStateInfo(0, reference);
        if (a->IsInTransition(0)) {
            // Already heading there: nothing to queue.
            a->GetNextAnimatorClipInfo(0, clipInfo_);
            for (const engine::AnimatorClipInfo& info : clipInfo_)
                if (info.clip && info.clip->name == name) co_return;
            // During a transition the timing follows the state being faded to, not the one being
            // left.
            a->GetNextAnimatorStateInfo(0, reference);
        }
        const float t = reference.normalizedTime;
        if (first) {
            // At a normalized time of 2.3 the target is 3. With a state length of 2 and a
            // fadeLength of 0.5, d is 0.25 and the fade starts once the time reaches 3 - 0.25 -
            // 0.02 = 2.73. The target stays fixed, so passing it on a slow frame still ends the
            // wait.
            target = std::floor(t) + 1; // the end of the present cycle
            first = false;
        }
        const float d = reference.length > 0 ? fadeLength / reference.length : 0.0f;
        // A state that does not loop is also left from 0.98 on, whatever the target.
        if (t >= target - d - 0.02f || (t >= 0.98f && !reference.loop)) break;
        co_await engine::NextFrame{};
    }
    engine::Animator* a = m_Animator.get();
    const std::string_view actual = GetActualPlayName(name);
    // Set only now, so that IsPlaying does not report the queued state as requested while it
    // waits.
    m_LastRequestedState = actual;
    if (fadeLength <= 0)
        a->Play(actual, 0, 0);
    else
        a->CrossFade(actual, fadeLength, 0);
}

void AnimatorAdapter::Stop() {
    engine::Animator* a = m_Animator.get();
    if (!a) return;
    endQueued();
    // The play methods leave the speed alone, so motion comes back through SetSpeed.
    a->speed = 0;
}

void AnimatorAdapter::SetSpeed(std::string_view, float speed) {
    if (engine::Animator* a = m_Animator.get()) a->speed = speed;
}

void AnimatorAdapter::Sample() {
    if (engine::Animator* a = m_Animator.get()) a->Update(0);
}

} // namespace Framework::AnimationProxy
