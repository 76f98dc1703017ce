#pragma once
// The trial schedule: one locked character, outfit or board offered at a time for some days, to try after a
// video, to buy, or to win through trial runs; and the trial being played.

#include "engine/Assets.h"
#include "engine/Clock.h"
#include "world/Helmets.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class TrialType { Character = 0, Helmet = 1 };

ENGINE_ENUM_NAMES(TrialType, {TrialType::Character, "Character"}, {TrialType::Helmet, "Helmet"})

// One trial offer, set by the designers.
class TrialInfo {
public:
    TrialType type = TrialType::Character;
    std::string characterType;
    // 0 for the character itself, else the outfit won.
    int characterThemeId = 0;
    Helmets::HelmType helmetType = Helmets::HelmType::normal;
    // How many days the offer lasts.
    int days = 0;
    // Trial levels to win it.
    int aim = 0;
    // Progress per trial level: coins for a board trial, seconds for a character trial.
    int taskAim = 0;
    // The trial button's sprite.
    std::string icon;
    // Clips the menu model plays for the offer.
    std::string idel;
    std::string alert;

    void describe(engine::Fields& f);
};

// The single trial manager; its designer fields come from the data asset "Data/TrialManager".
class TrialManager : public engine::DataAsset {
public:
    static constexpr int NUMBER_OF_TRIALS = 3;

    // Loaded on first use; a missing asset gives a schedule without offers (logged).
    static TrialManager& Instance();
    // Tests and tools: replaces the schedule (null: an empty one).
    static void SetInstance(std::shared_ptr<TrialManager> manager);

    void describe(engine::Fields& f) override;
    // Drops orders that name no offer and offers that last no day, with a warning each.
    void OnLoaded() override;

    // At start-up: the calendar start, a new schedule's reset, then Check.
    void Init();
    // When the menu comes up: undoes a selection left over from a trial that was not won.
    void OnEnable();

    void Check();
    void Next();
    bool CheckTrialValidly() const;
    bool CheckTrialValidly(const std::optional<TrialInfo>& info) const;
    // The current offer when it lasts and is valid, else none.
    std::optional<TrialInfo> SelectValidlyTrialInfo() const;
    bool IsCurrentCharacterTrial(const std::string& characterType, int themeId) const;
    bool HasTrialCharacter(const std::string& characterType) const;
    bool IsCurrentHelmetTrial(Helmets::HelmType type) const;
    bool HasHelmetTrial(Helmets::HelmType type) const;
    void Begin();
    void End();
    bool IsInTest() const { return IsTestChar || IsTestHelm; }
    // No trial played since the game started, and an offer exists.
    bool CheckOnMainScreen() const;
    // The offer's index in infos for the profile's trial index; -1 when the index is outside the order.
    int CurrentTrialIndex() const;
    // The end of the current offer (UTC).
    engine::DateTime OfferEnd() const;
    bool OfferLasts() const;

    // Designer fields.
    std::vector<TrialInfo> infos;
    std::vector<int> orders{0, 1, 2};
    int year = 2024;
    int month = 1;
    int day = 1;
    bool isContinue = true;

    engine::DateTime begainDateTime;
    std::optional<TrialInfo> currentTrialInfo;
    bool IsTestChar = false;
    bool IsTestHelm = false;
    bool preUseTryRole = false;
    bool nothingElse = false;
    std::string preCharacter;
    int preCharacterSkin = 0;
    Helmets::HelmType preHelmet = Helmets::HelmType::normal;
    // The offer being tried: a prize won in that run stays selected when the trial ends.
    std::optional<TrialInfo> triedTrialInfo;

private:
    bool owns(const TrialInfo& info) const;
    void endTrials();
    const TrialInfo* pick();
};
