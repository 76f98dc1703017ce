#pragma once
// The in-run counters; here the score boosters that the profile's score multiplier reads.

// The run's statistics, one instance made on first use.
class GameStats {
public:
    static GameStats& Instance();

    bool scoreBooster5Activated() const { return _scoreBooster5Activated; }
    bool scoreBooster10Activated() const { return _scoreBooster10Activated; }
    // Store, then always let the profile announce the new multiplier.
    void SetScoreBooster5Activated(bool on);
    void SetScoreBooster10Activated(bool on);

private:
    bool _scoreBooster5Activated = false;
    bool _scoreBooster10Activated = false;
};
