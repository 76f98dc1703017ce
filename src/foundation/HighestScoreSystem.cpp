/*
 * Walks a list of opponents' runs from the weakest, at the end, towards the strongest, at position
 * 0. Init puts rankId on the last entry, and Next and End only move it down, so a new run needs
 * Init again. The run beaten last is remembered along the way. One stored instance serves all
 * callers.
 */
#include "foundation/HighestScoreSystem.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "foundation/Utils.h"

ENGINE_REGISTER_COMPONENT(HighestScoreSystem);

// One opponent run in the scene's ladder: {"userId": "...", "highestScore": 300, "rank": 4}.
template <> struct engine::FieldCodec<TopRun> {
    static void Read(const nlohmann::json& j, TopRun& v, FieldContext& c) {
        if (!j.is_object()) {
            c.Error("expected an object");
            return;
        }
        Fields f(j, c);
        f("userId", v.userId)("highestScore", v.highestScore)("rank", v.rank);
        // A misspelt key is reported instead of silently leaving a default value.
        for (auto& k : f.unknownKeys())
            c.Error("unknown field \"" + k + "\"");
    }
    static nlohmann::json Write(const TopRun& v, FieldContext&) {
        return {{"userId", v.userId}, {"highestScore", v.highestScore}, {"rank", v.rank}};
    }
};

namespace {
engine::Ref<HighestScoreSystem>& stored() {
    static engine::Ref<HighestScoreSystem> instance;
    return instance;
}
} // namespace

HighestScoreSystem* HighestScoreSystem::Instance() {
    if (!stored()) stored() = Utils::FindObject<HighestScoreSystem>();
    return stored().get();
}

void HighestScoreSystem::describe(engine::Fields& f) {
    f("topRuns_AI", topRuns_AI)("minimumInterval", minimumInterval);
}

void HighestScoreSystem::Awake() {
    // The first system to wake stays the stored one; a later duplicate doesn't replace it.
    if (!stored()) stored() = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    lastBeatenTopRun_.reset();
}

void HighestScoreSystem::OnDestroy() {
    // Only the stored system clears the reference, so destroying a duplicate leaves it intact.
    if (stored().get() == this) stored() = nullptr;
}

const TopRun* HighestScoreSystem::RunAt(int index) const {
    if (index < 0 || index >= static_cast<int>(topRuns_AI.size())) return nullptr;
    return &topRuns_AI[static_cast<size_t>(index)];
}

std::optional<TopRun> HighestScoreSystem::Init() {
    isAI_ = true;
    if (topRuns_AI.empty()) return std::nullopt;
    rankId = static_cast<int>(topRuns_AI.size()) - 1;
    return topRuns_AI.back();
}

std::optional<TopRun> HighestScoreSystem::Next(int currentScore) {
    const TopRun* run = nullptr;
    // With runs 1000, 500, 350 and 300, rankId on 300 and a score of 310, 350 is skipped because
    // it is below 310 + 100, and 500 is returned. Entries below the score itself are also recorded
    // as beaten.
    do {
        --rankId;
        run = RunAt(rankId);
        if (!run) return std::nullopt;
        if (run->highestScore < currentScore) lastBeatenTopRun_ = *run;
    } while (run->highestScore < currentScore + minimumInterval);
    return *run;
}

void HighestScoreSystem::End(int score) {
    if (!lastBeatenTopRun_) return;
    TopRun run = *lastBeatenTopRun_;
    // With runs 1000, 500 and 300, and both the record and rankId on 300, a score of 600 moves the
    // record to 500 and stops at 1000.
    while (run.highestScore < score) {
        lastBeatenTopRun_ = run;
        --rankId;
        const TopRun* next = RunAt(rankId);
        if (!next) return;
        run = *next;
    }
}

void HighestScoreSystem::Clear() {
    if (!topRunList)
        topRunList.emplace();
    else
        topRunList->clear();
}

void HighestScoreSystem::Add(const std::string& userId) {
    if (userId.empty()) return;
    // Adding before Clear starts the list instead of failing.
    if (!topRunList) topRunList.emplace();
    topRunList->push_back(userId);
}
