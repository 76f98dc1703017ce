/*
 * Collects reset functions from all over the program and runs them, in the order they were added,
 * whenever an engine creates its systems.
 */
#include "foundation/ApplicationRun.h"

#include "engine/EngineSystem.h"

#include <vector>

namespace {

std::vector<std::function<void()>>& resets() {
    // Built on first use, so static initialisers may register in any order.
    static std::vector<std::function<void()>> r;
    return r;
}

// Made once per engine, before any scene exists.
class ApplicationRunSystem : public engine::EngineSystem {
public:
    ApplicationRunSystem() { ApplicationRun::Reset(); }
};

} // namespace

ENGINE_REGISTER_SYSTEM(ApplicationRunSystem, 50);

void ApplicationRun::OnNewRun(std::function<void()> reset) {
    if (reset) resets().push_back(std::move(reset));
}

void ApplicationRun::Reset() {
    for (auto& r : resets())
        r();
}
