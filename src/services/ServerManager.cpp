#include "services/ServerManager.h"

#include <stdexcept>

namespace Network {

namespace {
std::unique_ptr<ServerManager>& instance() {
    static std::unique_ptr<ServerManager> s;
    return s;
}
bool& creationFails() {
    static bool fail = false;
    return fail;
}
} // namespace

ServerManager& ServerManager::Instance() {
    auto& s = instance();
    if (!s) {
        if (creationFails()) throw std::runtime_error("The ranking service could not be created");
        s = std::make_unique<ServerManager>();
    }
    return *s;
}

void ServerManager::SetCreationFailsForTest(bool fail) {
    creationFails() = fail;
    if (fail) instance().reset();
}

void ServerManager::ResetInstance() {
    instance().reset();
}

void ServerManager::RequestUserInformation(PlatFormType, const std::string& userId) {
    auto& data = serverDatas[userId];
    if (!data) data = std::make_unique<ServerData>(userId);
    currentServerData = data.get();
}

void ServerManager::UploadPlayerLevel(const std::string& value) {
    if (currentServerData && !value.empty()) currentServerData->playerLevel = value;
}

void ServerManager::UploadScore(int score) {
    if (!currentServerData || score <= currentServerData->score_week) return;
    currentServerData->score_week = score;
    onScoreChange.Raise();
}

void ServerManager::UploadScoreGlobal(int score) {
    if (!currentServerData || score <= currentServerData->score_global) return;
    currentServerData->score_global = score;
    onScoreChange.Raise();
}

std::shared_ptr<TopRunInfo> ServerManager::GetTopRunInfo(const TopRun* topRun) {
    return topRun ? GetTopRunInfo(topRun->userId) : nullptr;
}

std::shared_ptr<TopRunInfo> ServerManager::GetTopRunInfo(const std::string& userId) {
    if (userId.empty()) return std::make_shared<TopRunInfo>();
    auto& info = allTopRunDatas[userId];
    if (!info) info = std::make_shared<TopRunInfo>();
    return info;
}

} // namespace Network
