#pragma once
// The player's lifetime counters, saved inside the profile as "Name=value;Name=value".

#include "engine/EnumNames.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

enum class Stat {
    NotSet = 0,
    Diamond = 1,
    Goldbar = 2,
    GoldChainClock = 3,
    GoldChainDollar = 4,
    GoldSkull = 5,
    Headphones = 6,
    LpBlack = 7,
    TapeBlack = 8,
    CoinsFriends = 9,
    AllCoinsJetpack = 10,
    OwnCharacters = 11,
    TaskSetCompleted = 12,
    TaskCompleted = 13,
    TopRunRank1 = 14,
    TopRunRank2 = 15,
    TopRunRank3 = 16,
    TopRunRank4 = 17,
    TopRunRank5 = 18,
    TopRunRank6 = 19,
    TopRunRank7 = 20,
    TopRunRank8 = 21,
    TopRunRank9 = 22,
    TopRunRank10 = 23,
    TopRunRank5orBetter = 24,
    PickupPowerup = 25,
    PokeFriend = 26,
    KeysCollected = 27,
    TopRunRank0 = 28,
    ChestesOpened = 29,
    TopRunFriendsBeaten = 30,
    WordyWeekendChallengesCompleted = 31,
};

ENGINE_ENUM_NAMES(Stat, {Stat::NotSet, "NotSet"}, {Stat::Diamond, "Diamond"}, {Stat::Goldbar, "Goldbar"},
                  {Stat::GoldChainClock, "GoldChainClock"}, {Stat::GoldChainDollar, "GoldChainDollar"},
                  {Stat::GoldSkull, "GoldSkull"}, {Stat::Headphones, "Headphones"}, {Stat::LpBlack, "LpBlack"},
                  {Stat::TapeBlack, "TapeBlack"}, {Stat::CoinsFriends, "CoinsFriends"},
                  {Stat::AllCoinsJetpack, "AllCoinsJetpack"}, {Stat::OwnCharacters, "OwnCharacters"},
                  {Stat::TaskSetCompleted, "TaskSetCompleted"}, {Stat::TaskCompleted, "TaskCompleted"},
                  {Stat::TopRunRank1, "TopRunRank1"}, {Stat::TopRunRank2, "TopRunRank2"},
                  {Stat::TopRunRank3, "TopRunRank3"}, {Stat::TopRunRank4, "TopRunRank4"},
                  {Stat::TopRunRank5, "TopRunRank5"}, {Stat::TopRunRank6, "TopRunRank6"},
                  {Stat::TopRunRank7, "TopRunRank7"}, {Stat::TopRunRank8, "TopRunRank8"},
                  {Stat::TopRunRank9, "TopRunRank9"}, {Stat::TopRunRank10, "TopRunRank10"},
                  {Stat::TopRunRank5orBetter, "TopRunRank5orBetter"}, {Stat::PickupPowerup, "PickupPowerup"},
                  {Stat::PokeFriend, "PokeFriend"}, {Stat::KeysCollected, "KeysCollected"},
                  {Stat::TopRunRank0, "TopRunRank0"}, {Stat::ChestesOpened, "ChestesOpened"},
                  {Stat::TopRunFriendsBeaten, "TopRunFriendsBeaten"},
                  {Stat::WordyWeekendChallengesCompleted, "WordyWeekendChallengesCompleted"})

enum class TempStat {
    CurrentCoinsJetpack = 0,
    CurrentTaskSetOneRun = 1,
    CurrentTimeActiveSnickers = 2,
    CurrentScoreNoCoins = 3
};

ENGINE_ENUM_NAMES(TempStat, {TempStat::CurrentCoinsJetpack, "CurrentCoinsJetpack"},
                  {TempStat::CurrentTaskSetOneRun, "CurrentTaskSetOneRun"},
                  {TempStat::CurrentTimeActiveSnickers, "CurrentTimeActiveSnickers"},
                  {TempStat::CurrentScoreNoCoins, "CurrentScoreNoCoins"})

// Lifetime counters with a change callback list per counter.
class Statistics {
public:
    using StatChangedDelegate = std::function<void(Stat, int)>;
    using TempStatChangedDelegate = std::function<void(TempStat, int)>;
    // Identifies a registered handler for removal (std::function cannot be compared).
    using HandlerId = uint64_t;

    // Writes through the indexer: a different value is stored, marks dirty and calls the stat's handlers.
    class StatRef {
    public:
        StatRef(Statistics& s, Stat stat) : s_(s), stat_(stat) {}
        operator int() const { return s_.Get(stat_); }
        StatRef& operator=(int value) {
            s_.Set(stat_, value);
            return *this;
        }
        StatRef& operator=(const StatRef& o) { return *this = static_cast<int>(o); }

    private:
        Statistics& s_;
        Stat stat_;
    };
    class TempStatRef {
    public:
        TempStatRef(Statistics& s, TempStat stat) : s_(s), stat_(stat) {}
        operator int() const { return s_.Get(stat_); }
        TempStatRef& operator=(int value) {
            s_.Set(stat_, value);
            return *this;
        }
        TempStatRef& operator=(const TempStatRef& o) { return *this = static_cast<int>(o); }

    private:
        Statistics& s_;
        TempStat stat_;
    };

    Statistics();

    StatRef operator[](Stat stat) { return StatRef(*this, stat); }
    int operator[](Stat stat) const { return Get(stat); }
    // By member name, ignoring letter case; a name that is no member raises std::invalid_argument.
    StatRef operator[](std::string_view name);
    TempStatRef operator[](TempStat stat) { return TempStatRef(*this, stat); }

    int Get(Stat stat) const;
    void Set(Stat stat, int value);
    int Get(TempStat stat) const;
    void Set(TempStat stat, int value);

    HandlerId AddStatChangedHandler(Stat stat, StatChangedDelegate handler);
    void RemoveStatChangedHandler(Stat stat, HandlerId handler);
    bool AnyListenerForStat(Stat stat) const;
    HandlerId AddTempStatChangedHandler(TempStat stat, TempStatChangedDelegate handler);
    void RemoveTempStatChangedHandler(TempStat stat, HandlerId handler);

    // Every counter to 0 / to src's, through the indexer.
    void Clear();
    void Copy(const Statistics& src);

    // "Name=value" for each non-zero counter in member order, joined by ";".
    std::string ToString() const;
    // The same appended to out (whose storage the caller keeps).
    void AppendTo(std::string& out) const;
    // Unknown names are logged and skipped; an item without "=" or with a value that is no integer raises
    // FormatError. The result is not dirty.
    static Statistics Parse(std::string_view text);

    // A counter changed since this object was made; never cleared.
    bool dirty = false;

    static constexpr size_t StatCount = 32;
    static constexpr size_t TempStatCount = 4;

private:
    template <class D> struct Handler {
        HandlerId id;
        D fn;
    };
    std::vector<int> _values;
    std::vector<int> _tempStatValues;
    std::vector<std::vector<Handler<StatChangedDelegate>>> _statChangedHandlers;
    std::vector<std::vector<Handler<TempStatChangedDelegate>>> _tempStatChangedHandlers;
    HandlerId nextHandlerId_ = 0;
};
