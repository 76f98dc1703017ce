/*
 * Loads the board catalogue and answers questions about it, joining the designers' data with the
 * profile's unlock marks. The database keeps an ordered list, which gives positions, and a map
 * built from it, which gives look-ups by type. The manager passes requests on and has a neutral
 * answer for a catalogue that did not load: null, -1, 0, notset or false.
 */
#include "world/HelmetManager.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"

namespace RailvaneBase::Data {

ENGINE_REGISTER_DATA_AS(HelmetData, "HelmetData");
ENGINE_REGISTER_DATA_AS(HelmetDatabase, "HelmetDatabase");

void HelmetData::describe(engine::Fields& f) {
    f("Type", Type)("Name", Name)("Description", Description)("HelmModelName", HelmModelName)("UnlockType", UnlockType)(
        "Price", Price)("Level", Level)("UseMagent", UseMagent)("UseMutiplier", UseMutiplier)(
        "buttonIconSpriteName", buttonIconSpriteName)("helmetPrefab", helmetPrefab)("eulerAngles",
                                                                                    eulerAngles)("menuYPos", menuYPos);
}

void HelmetDatabase::describe(engine::Fields& f) {
    f("Helmets", Helmets);
    // The map holds raw pointers to the list's entries, so newly read data makes it stale; the
    // next look-up rebuilds it.
    if (f.reading()) m_HelmetDict.reset();
}

void HelmetDatabase::Initialize() {
    if (m_HelmetDict) return;
    // The leading :: is needed because the member Helmets hides the outer name here.
    m_HelmetDict = std::make_unique<std::map<::Helmets::HelmType, HelmetData*>>();
    for (const auto& h : Helmets) {
        if (!h) continue;
        // emplace does not overwrite, so the first entry wins. The duplicate is logged but stays
        // in the display list.
        if (!m_HelmetDict->emplace(h->Type, h.get()).second)
            engine::Log::Error("[HelmetDatabase] Duplicate HelmetType found: " +
                               std::string(engine::EnumToString(h->Type)));
    }
}

HelmetData* HelmetDatabase::GetHelmetData(::Helmets::HelmType type) {
    Initialize();
    auto it = m_HelmetDict->find(type);
    return it == m_HelmetDict->end() ? nullptr : it->second;
}

} // namespace RailvaneBase::Data

using RailvaneBase::Data::HelmetData;
using RailvaneBase::Data::HelmetDatabase;

HelmetManager& HelmetManager::Instance() {
    static HelmetManager instance;
    return instance;
}

HelmetManager::HelmetManager() {
    database = engine::Assets::Load<HelmetDatabase>("Data/HelmetDatabase");
    if (database)
        database->Initialize();
    else
        engine::Log::Error("Failed to load HelmetDatabase from Resources/Data/HelmetDatabase!");
}

void HelmetManager::SetDatabase(std::shared_ptr<HelmetDatabase> db) {
    // Builds the map at once, so duplicates are reported on replacing and not at the first
    // look-up.
    if (db) db->Initialize();
    database = std::move(db);
}

HelmetData* HelmetManager::GetHelmetData(Helmets::HelmType type) {
    return database ? database->GetHelmetData(type) : nullptr;
}

const std::vector<std::shared_ptr<HelmetData>>* HelmetManager::GetHelmetOrder() const {
    return database ? &database->GetHelmetOrder() : nullptr;
}

int HelmetManager::GetHelmetIndex(Helmets::HelmType type) const {
    if (!database) return -1;
    const auto& list = database->GetHelmetOrder();
    // Empty entries are skipped but keep their position: in a list of A, empty, B the index of B
    // is 2 and the count is 3.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->Type == type) return static_cast<int>(i);
    return -1;
}

int HelmetManager::GetHelmetCount() const {
    return database ? static_cast<int>(database->GetHelmetOrder().size()) : 0;
}

Helmets::HelmType HelmetManager::GetHelmetTypeAt(int index) const {
    if (!database || index < 0 || index >= GetHelmetCount()) return Helmets::HelmType::notset;
    const auto& entry = database->GetHelmetOrder()[static_cast<size_t>(index)];
    // An empty entry inside the range gives notset, just like an index outside it.
    return entry ? entry->Type : Helmets::HelmType::notset;
}

bool HelmetManager::isHelmActive(Helmets::HelmType type) {
    const HelmetData* data = GetHelmetData(type);
    return data && data->UnlockType != Helmets::UnlockType::hiddenUntillUnlocked;
}

void HelmetManager::ChangedDisplayedHelmet(Helmets::HelmType type) {
    // Stored before the event, so listeners that ask the manager get the new type.
    currentlyDisplayedHelmet = type;
    OnDisplayedHelmetChange.Raise(type);
}

Helmets::HelmType HelmetManager::CurrentlyEquippedHelmet() const {
    return PlayerInfo::Instance().currentHelmet();
}

bool HelmetManager::isHelmetUnlocked(Helmets::HelmType type) {
    const HelmetData* data = GetHelmetData(type);
    // A type the catalogue lacks is locked, whatever the profile says.
    if (!data) return false;
    if (data->UnlockType == Helmets::UnlockType::alwaysUnlocked) return true;
    const auto& status = PlayerInfo::Instance().helmetUnlockStatus();
    auto it = status.find(type);
    // A type without a mark in the profile counts as locked.
    return it != status.end() && it->second;
}
