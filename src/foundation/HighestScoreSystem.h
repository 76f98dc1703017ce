#pragma once
// The ladder of scores to beat during a run: computer opponents' top runs, weakest chased first.

#include "engine/Component.h"
#include "engine/Object.h"
#include "foundation/TopRun.h"

#include <optional>
#include <string>
#include <vector>

// Scene component kept across scene loads; one is stored as the instance.
class HighestScoreSystem : public engine::Behaviour {
public:
    // Best first: position 0 is the strongest opponent.
    std::vector<TopRun> topRuns_AI;
    // The next target leads the current score by at least this much.
    int minimumInterval = 100;
    std::optional<std::vector<std::string>> topRunList;
    int rankId = 0;

    // The stored system, else the first one among the loaded objects.
    static HighestScoreSystem* Instance();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    // Starts the chase at the weakest run; none for an empty ladder.
    std::optional<TopRun> Init();
    // The next run to beat at the given score, skipping those within minimumInterval; none when the ladder is done.
    std::optional<TopRun> Next(int currentScore);
    // Settles which opponent a new personal best of `score` beat last.
    void End(int score);
    void Request() { Clear(); }
    void Clear();
    void Add(const std::string& userId);

    const std::optional<TopRun>& lastBeatenTopRun() const { return lastBeatenTopRun_; }
    void SetLastBeatenTopRun(std::optional<TopRun> run) { lastBeatenTopRun_ = std::move(run); }
    bool isAI() const { return isAI_; }

private:
    const TopRun* RunAt(int index) const;

    std::optional<TopRun> lastBeatenTopRun_;
    bool isAI_ = false;
};
