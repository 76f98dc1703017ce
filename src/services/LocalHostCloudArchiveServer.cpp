/*
 * Plays the cloud archive with a map in memory that is written whole, as JSON, into the
 * preferences. StartServer has to come before SetData: each SetData saves all of Cloud, so without
 * the load it would replace the stored archive with just the new entry. Reads are answered from
 * memory, inside the call that asks.
 */
#include "services/LocalHostCloudArchiveServer.h"

#include "engine/Log.h"
#include "engine/Preferences.h"

#include <memory>

namespace Quorvel {

namespace {
// Held by pointer so that ResetInstance can destroy the server and the next Instance builds a
// fresh one. References taken before a reset are dead after it.
std::unique_ptr<LocalHostCloudArchiveServer>& slot() {
    static std::unique_ptr<LocalHostCloudArchiveServer> s;
    return s;
}
bool blank(const std::string& s) {
    return s.find_first_not_of(" \t\r\n") == std::string::npos;
}
} // namespace

std::string LocalHostCloudArchive::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, item] : Data)
        j[k] = {{"Key", item.Key}, {"Version", item.Version}, {"Content", item.Content}};
    // The texts must be valid UTF-8, because dump throws on other bytes.
    return j.dump();
}

bool LocalHostCloudArchive::FromJson(const std::string& content) {
    Data.clear();
    if (blank(content)) return true;
    // With exceptions switched off, a syntax error gives a discarded value. That is no object
    // either, so the next line refuses both cases.
    const nlohmann::json j = nlohmann::json::parse(content, nullptr, false);
    if (!j.is_object()) return false;
    // Entries are gathered aside, so one bad entry leaves Data empty instead of half filled.
    std::map<std::string, DataItem> read;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const nlohmann::json& v = it.value();
        if (!v.is_object()) return false;
        DataItem item;
        auto key = v.find("Key");
        auto version = v.find("Version");
        auto text = v.find("Content");
        // A missing field gets a default, but one of the wrong type refuses the whole archive.
        // {"a":{"Version":3}} reads as key "a", version 3 and empty content; a null is accepted
        // for Content only.
        if (key != v.end() && !key->is_string()) return false;
        if (version != v.end() && !version->is_number_integer()) return false;
        if (text != v.end() && !text->is_string() && !text->is_null()) return false;
        item.Key = key != v.end() ? key->get<std::string>() : it.key();
        item.Version = version != v.end() ? version->get<int64_t>() : 0;
        item.Content = text != v.end() && text->is_string() ? text->get<std::string>() : "";
        read[it.key()] = item;
    }
    Data = std::move(read);
    return true;
}

LocalHostCloudArchiveServer& LocalHostCloudArchiveServer::Instance() {
    if (!slot()) slot() = std::make_unique<LocalHostCloudArchiveServer>();
    return *slot();
}

void LocalHostCloudArchiveServer::ResetInstance() {
    slot().reset();
}

void LocalHostCloudArchiveServer::StartServer(float autoSyncTime) {
    const std::string stored = engine::Preferences::GetString(kPrefsKey);
    if (!Cloud.FromJson(stored)) {
        // Keep what cannot be read rather than let the next save overwrite it; say so once per damaged text.
        if (engine::Preferences::GetString(kBackupKey) != stored) {
            // The backup holds a single text: an archive that is damaged differently later on
            // takes its place.
            engine::Preferences::SetString(kBackupKey, stored);
            engine::Preferences::Save();
            engine::Log::Error(std::string("[LocalHostCloudArchiveServer] stored archive unreadable; kept under ") +
                               kBackupKey + " and starting empty");
        }
    }
    // Cache is a separate copy from the moment of starting; SetData afterwards changes Cloud
    // alone.
    CopyData(Cloud, Cache);
    CurrentTime = 0;
    AutoSyncTime = autoSyncTime <= 0 ? 5 : autoSyncTime;
    IsRunning = true;
    Modify = false;
}

// The version is stored as given and not compared with the old one, so a lower version replaces a
// higher one too.
void LocalHostCloudArchiveServer::SetData(const std::string& key, int64_t version, const std::string& content) {
    Cloud.Data[key] = {key, version, content};
    Modify = false;
    SaveCloudToPlayerPrefs();
}

void LocalHostCloudArchiveServer::GetData(const std::string& key, ActionOf<const CloudArchiveGetDateResult&> success) {
    if (!success) return;
    auto it = Cloud.Data.find(key);
    // An unknown key is no error: it is answered with version 0 and empty content.
    if (it == Cloud.Data.end())
        success(CloudArchiveGetDateResult(key, 0, ""));
    else
        success(CloudArchiveGetDateResult(it->second.Key, it->second.Version, it->second.Content));
}

void LocalHostCloudArchiveServer::GetKeys(ActionOf<const CloudArchiveGetKeysResult&> success) {
    if (!success) return;
    CloudArchiveGetKeysResult r;
    for (const auto& [k, item] : Cloud.Data)
        r.KeyVersion.emplace_back(k, item.Version);
    success(r);
}

void LocalHostCloudArchiveServer::SaveCloudToPlayerPrefs() {
    engine::Preferences::SetString(kPrefsKey, Cloud.ToJson());
    engine::Preferences::Save();
}

void LocalHostCloudArchiveServer::UploadSync() {
    SaveCloudToPlayerPrefs();
    Modify = false;
}

void LocalHostCloudArchiveServer::TryAutoUploadSync() {
    if (Modify) UploadSync();
}

} // namespace Quorvel
