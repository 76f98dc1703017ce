#pragma once
// The board catalogue: every board design in display order with its unlock rule, price and required level.

#include "engine/Assets.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "foundation/LanguageKey.h"
#include "world/Helmets.h"

#include <map>
#include <memory>
#include <vector>

namespace RailvaneBase::Data {

// One board design, set by the designers.
class HelmetData : public engine::DataAsset {
public:
    Helmets::HelmType Type = Helmets::HelmType::notset;
    LanguageKey Name = LanguageKey::NULL_;
    LanguageKey Description = LanguageKey::NULL_;
    std::string HelmModelName;
    Helmets::UnlockType UnlockType = Helmets::UnlockType::alwaysUnlocked;
    // Coins or keys, by unlock type.
    int Price = 0;
    // Player level required.
    int Level = 0;
    // Riding it pulls coins.
    bool UseMagent = false;
    // Riding it switches on the x10 score booster.
    bool UseMutiplier = false;
    std::string buttonIconSpriteName;
    std::shared_ptr<engine::Template> helmetPrefab;
    // Display rotation and height in the menu.
    engine::Vector3 eulerAngles{};
    float menuYPos = 0;

    void describe(engine::Fields& f) override;
};

// The catalogue data asset: the boards in display order, with a look-up by type.
class HelmetDatabase : public engine::DataAsset {
public:
    std::vector<std::shared_ptr<HelmetData>> Helmets;

    void describe(engine::Fields& f) override;
    // Builds the look-up once; a repeated type keeps the first entry.
    void Initialize();
    HelmetData* GetHelmetData(::Helmets::HelmType type);
    const std::vector<std::shared_ptr<HelmetData>>& GetHelmetOrder() const { return Helmets; }

private:
    std::unique_ptr<std::map<::Helmets::HelmType, HelmetData*>> m_HelmetDict;
};

} // namespace RailvaneBase::Data

// The single access point to the board catalogue.
class HelmetManager {
public:
    static HelmetManager& Instance();

    // Null when absent or when the catalogue did not load.
    RailvaneBase::Data::HelmetData* GetHelmetData(Helmets::HelmType type);
    // The ordered list, null without a catalogue.
    const std::vector<std::shared_ptr<RailvaneBase::Data::HelmetData>>* GetHelmetOrder() const;
    // Position in the display order; -1 when absent.
    int GetHelmetIndex(Helmets::HelmType type) const;
    int GetHelmetCount() const;
    // notset outside the list.
    Helmets::HelmType GetHelmetTypeAt(int index) const;
    // Listed and not hidden until unlocked: shown in the shop.
    bool isHelmActive(Helmets::HelmType type);
    // Always unlocked by its type, or marked unlocked in the profile.
    bool isHelmetUnlocked(Helmets::HelmType type);
    void ChangedDisplayedHelmet(Helmets::HelmType type);
    Helmets::HelmType CurrentlyDisplayedHelmet() const { return currentlyDisplayedHelmet; }
    Helmets::HelmType CurrentlyEquippedHelmet() const;

    Helmets::HelmType currentlyDisplayedHelmet = Helmets::HelmType::notset;
    engine::Event<Helmets::HelmType> OnDisplayedHelmetChange;

    // Replaces the catalogue (tests and tools); null removes it.
    void SetDatabase(std::shared_ptr<RailvaneBase::Data::HelmetDatabase> db);

    std::shared_ptr<RailvaneBase::Data::HelmetDatabase> database;

private:
    HelmetManager();
};
