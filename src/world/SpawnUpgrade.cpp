/*
 * Passes each spawn point on to the shared SpawnUpgradeManager, which reads the five object
 * references off the component it is given and decides for all points of the run.
 */
#include "world/SpawnUpgrade.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "world/SpawnUpgradeManager.h"

ENGINE_REGISTER_COMPONENT(SpawnUpgrade);

void SpawnUpgrade::describe(engine::Fields& f) {
    f("doubleScoreMultiplier", doubleScoreMultiplier)("flypackPickup", flypackPickup)("superShoes", superShoes);
    f("magnetBooster", magnetBooster)("gem", gem);
}

void SpawnUpgrade::PerformRandomizer(std::vector<engine::GameObject*>& objects) {
    SpawnUpgradeManager::Instance().PerformSelection(this, objects);
}
