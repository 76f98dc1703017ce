#pragma once
// The ranking boards' entry point: the current player's ranking values and the display data of ranked players.

#include "engine/Event.h"
#include "foundation/TopRun.h"
#include "foundation/TopRunInfo.h"

#include <map>
#include <memory>
#include <string>

namespace Network {

enum class PlatFormType { guest = 0, facebook = 1, twitter = 2, google = 3 };

// One user's ranking values.
class ServerData {
public:
    explicit ServerData(std::string id) : userId(std::move(id)) {}

    std::string userId;
    std::string playerLevel;
    // Best weekly and all-time scores uploaded; a lower upload keeps the best.
    int score_week = 0;
    int score_global = 0;
};

// The single ranking-service facade.
class ServerManager {
public:
    // Raises std::runtime_error when the service cannot be created.
    static ServerManager& Instance();

    // Makes the user's values current, creating them on the first request.
    void RequestUserInformation(PlatFormType platForm, const std::string& userId);

    // Each is dropped while no current player record exists.
    void UploadPlayerLevel(const std::string& value);
    void UploadScore(int score);
    void UploadScoreGlobal(int score);

    // The display record of a ranked user: none for none, a fresh unstored one for an empty id.
    std::shared_ptr<TopRunInfo> GetTopRunInfo(const TopRun* topRun);
    std::shared_ptr<TopRunInfo> GetTopRunInfo(const std::string& userId);

    ServerData* currentServerData = nullptr;
    engine::Event<> onScoreChange;

    // Tests: the next creation fails (and the instance is dropped), as when the service is unavailable.
    static void SetCreationFailsForTest(bool fail);
    // Tests: forget the instance.
    static void ResetInstance();

private:
    std::map<std::string, std::unique_ptr<ServerData>> serverDatas;
    std::map<std::string, std::shared_ptr<TopRunInfo>> allTopRunDatas;
};

} // namespace Network
