/*
 * Backs a data asset of preset service answers with a shared slot, a field list and a test user
 * name. Tooling places an instance in Global(), and describe exposes its simple settings by name.
 * The user name is made on first request and then reused until ZplApiNewTestUser replaces it.
 */
#include "services/SdkPreference.h"

#include "engine/Clock.h"
#include "engine/Fields.h"
#include "engine/Registry.h"
#include "services/ServicesClock.h"

ENGINE_REGISTER_DATA_AS(Quorvel::SdkPreference, "SdkPreference");

namespace Quorvel {

// Returns the slot itself by reference, so assigning to the result installs or clears the shared
// instance. It starts out null, and callers have to test it before use.
std::shared_ptr<SdkPreference>& SdkPreference::Global() {
    static std::shared_ptr<SdkPreference> global;
    return global;
}

// Covers the flags, numbers and texts. The subscribe message states, deviceInfo, CrossInfos and
// the three ReturnData members are not listed, so they keep what the header or other code gives
// them.
void SdkPreference::describe(engine::Fields& f) {
    f("GetVideoFlag", GetVideoFlag)("GetIntersFlag", GetIntersFlag)("GetNativeFlag", GetNativeFlag);
    f("GetBigNativeFlag", GetBigNativeFlag)("GetTemplateAdFlag", GetTemplateAdFlag)("GetPatchAdFlag", GetPatchAdFlag);
    f("GetNativeIconFlag", GetNativeIconFlag)("GetBlockFlag", GetBlockFlag);
    f("GetNavigateBoxBannerFlag", GetNavigateBoxBannerFlag)("VideoWatchSuccess", VideoWatchSuccess);
    f("IsRequestSubscribeMessageSuc", IsRequestSubscribeMessageSuc);
    f("IsEURegion", IsEURegion)("IsSupportPrivacyBtn", IsSupportPrivacyBtn)("HasGameCounsel", HasGameCounsel);
    f("HasMoreGame", HasMoreGame)("LocalHostCloudArchiveServerSaveTime", LocalHostCloudArchiveServerSaveTime);
    f("ChannelName", ChannelName)("CountryIso", CountryIso)("SDKUserID", SDKUserID)("SdkUID", SdkUID);
    f("SDKUserPicUrl", SDKUserPicUrl)("UseStrellInternetReachability", UseStrellInternetReachability);
    // The key "NetworkType" differs from the member networkType, whose type already has that name.
    f("NetworkType", networkType)("RemoteConfig", RemoteConfig)("GameJson", GameJson)("UseTestArea", UseTestArea);
    f("GetAreaReturn", GetAreaReturn)("GetSpecialGameSwitchResult", GetSpecialGameSwitchResult);
    f("CanRecord", CanRecord)("ShareRecordResult", ShareRecordResult)("IsSupportSidebar", IsSupportSidebar);
    f("IsEnterFromSidebar", IsEnterFromSidebar)("NavigateToSidebarResult", NavigateToSidebarResult);
    f("IsSupportShortcut", IsSupportShortcut)("CreateShortcutReturnSuccess", CreateShortcutReturnSuccess);
    f("HasCustomerService", HasCustomerService)("OpenCustomerServiceResult", OpenCustomerServiceResult);
    f("CanShareVideoToRank", CanShareVideoToRank)("ShareVideoToRankResult", ShareVideoToRankResult);
    f("RequestVideoRankResult", RequestVideoRankResult)("WXShareResult", WXShareResult);
    f("MPushReqItemFlag", MPushReqItemFlag)("MPushClickItemFlag", MPushClickItemFlag);
    f("UploadShareTaskResult", UploadShareTaskResult)("GetShareTaskDetailResult", GetShareTaskDetailResult);
    f("GetWxGameClubDataResult", GetWxGameClubDataResult)("GetRankDataResult", GetRankDataResult);
    f("GetUpLoadRankDataResult", GetUpLoadRankDataResult)("UploadShareTaskDelayReturn", UploadShareTaskDelayReturn);
    f("GetShareTaskDetailDelayReturn", GetShareTaskDetailDelayReturn);
    f("GetWxGameClubDataResultDelay", GetWxGameClubDataResultDelay)("GetRankDataResultDelay", GetRankDataResultDelay);
    f("GetUpLoadRankDataResultDelay", GetUpLoadRankDataResultDelay)("ZplApi_UserName", ZplApi_UserName);
}

void SdkPreference::ZplApiNewTestUser() {
    // Each call overwrites the previous name. The device identifier separates devices, and the
    // time separates names made on one device at different moments.
    ZplApi_UserName = "test_dev_" + ServicesClock::DeviceUniqueIdentifier() + "_" +
                      engine::Clock::UtcNow().ToString("yyyyMMddHHmmssss");
}

const std::string& SdkPreference::GetZplApiUserName() {
    // A name already filled in, for instance through the described field, is kept. The returned
    // reference points at the member, so a later ZplApiNewTestUser changes the text seen through
    // it.
    if (ZplApi_UserName.empty()) ZplApiNewTestUser();
    return ZplApi_UserName;
}

} // namespace Quorvel
