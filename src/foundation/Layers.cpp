/*
 * Registers the game's layer names during static initialisation, then resolves names to indices
 * into one heap-allocated table. Instance builds that table on first use through Init, which asks
 * FindLayer for each name. Registration has to come before Init, since a name not yet in the
 * engine table resolves to -1 and stays so until Init runs again.
 */
#include "foundation/Layers.h"

#include "engine/LayerMask.h"
#include "engine/Log.h"

#include <string>

namespace {

// The game's layer slots in the engine table (0, 1, 2, 4 and 5 are the engine's own).
struct ProjectLayer {
    int index;
    const char* name;
};
// Being constexpr, the array is ready before kRegistered reads it during static initialisation.
constexpr ProjectLayer kProjectLayers[] = {
    {8, "HitBounceOnly"}, {9, "KeepOnHelmet"}, {10, "3DGUI"},           {11, "CELEBRATION"},
    {12, "2DGUI"},        {13, "Character"},   {14, "LoadScreenLayer"},
};

// Templates name layers, so the names must exist before the first template loads.
[[maybe_unused]] const bool kRegistered = (Layers::RegisterProjectLayers(), true);

} // namespace

void Layers::RegisterProjectLayers() {
    for (const ProjectLayer& l : kProjectLayers)
        engine::LayerMask::SetLayerName(l.index, l.name);
}

std::unique_ptr<Layers>& Layers::instance() {
    static std::unique_ptr<Layers> table;
    return table;
}

int Layers::FindLayer(std::string_view name) {
    const int layer = engine::LayerMask::NameToLayer(name);
    if (layer == -1) engine::Log::Error("Could not find layer '" + std::string(name) + "'.");
    return layer;
}

// Replaces the whole table, so a reference taken from Instance earlier must not be used after this
// call.
void Layers::Init() {
    auto table = std::make_unique<Layers>();
    table->Default = FindLayer("Default");
    table->HitBounceOnly = FindLayer("HitBounceOnly");
    table->KeepOnHelmet = FindLayer("KeepOnHelmet");
    table->_3DGUI = FindLayer("3DGUI");
    table->CELEBRATION = FindLayer("CELEBRATION");
    table->_2DGUI = FindLayer("2DGUI");
    table->Character = FindLayer("Character");
    table->LoadScreenLayer = FindLayer("LoadScreenLayer");
    instance() = std::move(table);
}

Layers& Layers::Instance() {
    if (!instance()) Init();
    return *instance();
}
