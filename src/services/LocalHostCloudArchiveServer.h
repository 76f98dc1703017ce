#pragma once
// An emulation of a channel's cloud-archive service, kept in the preference store as one JSON text.

#include "services/BaseSdk.h"

#include <map>
#include <string>

namespace Quorvel {

class LocalHostCloudArchive {
public:
    struct DataItem {
        std::string Key;
        int64_t Version = 0;
        std::string Content;
    };
    std::map<std::string, DataItem> Data;

    std::string ToJson() const;
    // Empty or white-space text gives an empty archive; unreadable text too, and then false.
    bool FromJson(const std::string& content);
};

class LocalHostCloudArchiveServer {
public:
    static constexpr const char* kPrefsKey = "QUORVEL_SDK_KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY";
    // Where an unreadable stored archive is kept, so that the next save does not destroy it.
    static constexpr const char* kBackupKey =
        "QUORVEL_SDK_KEY_LOCAL_HOST_CLOUD_ARCHIVE_SERVER_PLAYER_PREFS_KEY_UNREADABLE_BACKUP";

    static LocalHostCloudArchiveServer& Instance();
    static void ResetInstance();

    void StartServer(float autoSyncTime);
    static void CopyData(const LocalHostCloudArchive& from, LocalHostCloudArchive& to) { to.Data = from.Data; }
    void SetData(const std::string& key, int64_t version, const std::string& content);
    void GetData(const std::string& key, ActionOf<const CloudArchiveGetDateResult&> success);
    void GetKeys(ActionOf<const CloudArchiveGetKeysResult&> success);
    void SaveCloudToPlayerPrefs();
    void UploadSync();
    void TryAutoUploadSync();

    LocalHostCloudArchive Cloud, Cache;
    float AutoSyncTime = 30;
    bool IsRunning = false;
    bool Modify = false;
    float CurrentTime = 0;
};

} // namespace Quorvel
