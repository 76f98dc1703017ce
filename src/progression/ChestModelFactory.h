#pragma once
// The chest models per chest type: one for the shop cell and one for the opening scene, set by the designers.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "progression/ChestsData.h"

#include <map>
#include <memory>
#include <vector>

class ChestModelFactory : public engine::Behaviour {
public:
    struct ChestSelection {
        ChestType chestType = ChestType::Normal;
        std::shared_ptr<engine::Template> chestPrefabInCell;
        std::shared_ptr<engine::Template> chestPrefabForOpen;

        void describe(engine::Fields& f);
    };

    // The factory found in the scene on first use.
    static ChestModelFactory* Instance();

    void describe(engine::Fields& f) override;
    // Builds the look-ups; a chest type listed twice is an error and stops there.
    void Awake() override;

    std::shared_ptr<engine::Template> GetChestInCell(ChestType type) const;
    std::shared_ptr<engine::Template> GetChestForOpen(ChestType type) const;

    std::vector<ChestSelection> chestSelections;

private:
    std::map<ChestType, std::shared_ptr<engine::Template>> inCell_, forOpen_;
};
