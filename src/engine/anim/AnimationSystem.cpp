#include "engine/anim/AnimationSystem.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/AnimationDriver.h"

#include <algorithm>
#include <vector>

namespace engine {

ENGINE_REGISTER_SYSTEM(AnimationSystem, 300);

namespace {
bool g_poseEvaluation = false;
// Null entries are players that left during a pass; they are dropped once the pass is over.
std::vector<AnimationDriver*> g_players;
int g_passDepth = 0;
bool g_holes = false;

void compact() {
    if (g_passDepth == 0 && g_holes) {
        std::erase(g_players, nullptr);
        g_holes = false;
    }
}
} // namespace

void AnimationSystem::SetPoseEvaluation(bool on) {
    g_poseEvaluation = on;
}
bool AnimationSystem::poseEvaluation() {
    return g_poseEvaluation;
}

size_t AnimationSystem::playerCount() {
    return static_cast<size_t>(std::count_if(g_players.begin(), g_players.end(), [](auto* p) { return p; }));
}

void AnimationSystem::Register(AnimationDriver* d) {
    if (d && std::find(g_players.begin(), g_players.end(), d) == g_players.end()) g_players.push_back(d);
}

void AnimationSystem::Unregister(AnimationDriver* d) {
    auto it = std::find(g_players.begin(), g_players.end(), d);
    if (it == g_players.end()) return;
    *it = nullptr;
    g_holes = true;
    compact();
}

void AnimationSystem::AnimationUpdate() {
    const float scaled = Time::deltaTime();
    const float unscaled = Time::unscaledDeltaTime();
    ++g_passDepth;
    // Players enabled during the pass start next frame.
    const size_t count = g_players.size();
    for (size_t i = 0; i < count; ++i) {
        AnimationDriver* d = g_players[i];
        if (!d || !d->alive() || !d->isActiveAndEnabled()) continue;
        const float dt = d->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled;
        World::GuardCall("AnimationUpdate", d, [&] { d->Advance(dt); });
    }
    --g_passDepth;
    compact();
}

void AnimationSystem::OnShutdown() {
    // Every player has been destroyed by now; nothing of this engine may stay listed for the next one.
    g_players.clear();
    g_holes = false;
}

} // namespace engine
