/*
 * Turns the designers' list of chest models into two maps keyed by chest type, one for each place
 * a chest is shown. Awake fills both maps from the described list, and the two getters only read
 * them, so before Awake they return null for every type.
 */
#include "progression/ChestModelFactory.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"

ENGINE_REGISTER_COMPONENT(ChestModelFactory);

void ChestModelFactory::ChestSelection::describe(engine::Fields& f) {
    f("chestType", chestType)("chestPrefabInCell", chestPrefabInCell)("chestPrefabForOpen", chestPrefabForOpen);
}

void ChestModelFactory::describe(engine::Fields& f) {
    f("chestSelections", chestSelections);
}

// Without a world there is nothing to search, so the result is null and callers must check it.
ChestModelFactory* ChestModelFactory::Instance() {
    return engine::World::exists() ? engine::FindObjectOfType<ChestModelFactory>(true) : nullptr;
}

// Clearing first lets a second run start afresh. Entries ahead of a repeated type stay usable,
// while those after it are not added: with Normal, Gold, Normal, Free, the look-up for Free gives
// null.
void ChestModelFactory::Awake() {
    inCell_.clear();
    forOpen_.clear();
    for (const ChestSelection& s : chestSelections) {
        if (inCell_.count(s.chestType)) {
            engine::Log::Error("[ChestModelFactory] the chest type " + std::string(engine::EnumToString(s.chestType)) +
                                   " is listed twice",
                               gameObject());
            return;
        }
        inCell_[s.chestType] = s.chestPrefabInCell;
        forOpen_[s.chestType] = s.chestPrefabForOpen;
    }
}

std::shared_ptr<engine::Template> ChestModelFactory::GetChestInCell(ChestType type) const {
    auto it = inCell_.find(type);
    return it == inCell_.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Template> ChestModelFactory::GetChestForOpen(ChestType type) const {
    auto it = forOpen_.find(type);
    return it == forOpen_.end() ? nullptr : it->second;
}
