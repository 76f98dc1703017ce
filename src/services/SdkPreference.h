#pragma once
// Canned answers for trying the services layer without a channel. Only developer tooling makes one; nothing in
// the game reads it, and on the device there is none.

#include "engine/Assets.h"
#include "services/QuorvelRecords.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quorvel {

class SdkPreference : public engine::DataAsset {
public:
    enum class RequestSubscribeMessageSuccessState { accept = 0, reject = 1, ban = 2 };

    // The shared instance; absent unless the tooling set one.
    static std::shared_ptr<SdkPreference>& Global();

    bool GetVideoFlag = true, GetIntersFlag = true, GetNativeFlag = true, GetBigNativeFlag = true,
         GetTemplateAdFlag = true, GetPatchAdFlag = true, GetNativeIconFlag = true, GetBlockFlag = true,
         GetNavigateBoxBannerFlag = true, VideoWatchSuccess = true;
    bool IsRequestSubscribeMessageSuc = true;
    std::map<std::string, RequestSubscribeMessageSuccessState> RequestSubscribeMessageSuccessParams;
    std::optional<DeviceInfo> deviceInfo;
    std::vector<CrossInfo> CrossInfos{
        {"icon", "Test game", "org.example.testgame", "test_icon.png", "A game for trying the services", 100, false}};
    bool IsEURegion = true, IsSupportPrivacyBtn = true, HasGameCounsel = true, HasMoreGame = true;
    int LocalHostCloudArchiveServerSaveTime = 30;
    int ChannelName = -1;
    std::string CountryIso = "CN";
    std::string SDKUserID = "quorvel_sdk_test_user_id", SdkUID = "quorvel_sdk_test_uid", SDKUserPicUrl;
    bool UseStrellInternetReachability = true;
    NetworkType networkType = NetworkType::UnKnown;
    std::string RemoteConfig; // the text answering the remote configuration; empty for none
    std::string GameJson = R"({"matchVersion":"1.0.0.0","gameChannelCodeNo":"12345","debugFlag":true})";
    bool UseTestArea = false, GetAreaReturn = true, GetSpecialGameSwitchResult = true;
    bool CanRecord = true, ShareRecordResult = true, IsSupportSidebar = true, IsEnterFromSidebar = true,
         NavigateToSidebarResult = true, IsSupportShortcut = true, CreateShortcutReturnSuccess = true,
         HasCustomerService = true, OpenCustomerServiceResult = true, CanShareVideoToRank = true,
         ShareVideoToRankResult = true, RequestVideoRankResult = true, WXShareResult = true, MPushReqItemFlag = true,
         MPushClickItemFlag = true;
    bool UploadShareTaskResult = true, GetShareTaskDetailResult = true, GetWxGameClubDataResult = true,
         GetRankDataResult = true, GetUpLoadRankDataResult = true;
    float UploadShareTaskDelayReturn = 1, GetShareTaskDetailDelayReturn = 1, GetWxGameClubDataResultDelay = 1,
          GetRankDataResultDelay = 1, GetUpLoadRankDataResultDelay = 1;
    std::vector<std::pair<int, int64_t>> GetWxGameClubDataReturnData{
        {1, 1711595137}, {3, 0}, {4, 100}, {5, 30}, {6, 10}, {7, 5}, {8, 20}, {9, 6}, {10, 600}};
    std::vector<RankResponseInfo> GetRankDataReturnData{{"1", "1000", "", ""}, {"2", "1001", "", ""}};
    UpScore GetUpLoadRankDataReturnData{"1", "Level", "1", 1000, "other"};
    std::string ZplApi_UserName;

    void describe(engine::Fields& f) override;

    // A fresh test user: "test_dev_" + the device's identifier + "_" + the UTC time.
    void ZplApiNewTestUser();
    const std::string& GetZplApiUserName();
    // Developer tooling only: on the device they do nothing, and no callback runs.
    void PingCloudArchiveServer() {}
    void ClearCloudArchiveServer() {}
    static void ShowMessage(const std::string&, const std::function<void()>&, const std::function<void()>&) {}
};

} // namespace Quorvel
