#pragma once
// The services layer's app configuration: the distribution channel, the version and the build.

#include "engine/Assets.h"
#include "engine/EnumNames.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quorvel {

enum class AppChannel : int32_t {
    Unknown = 0,
    Tolv = 1,
    Google = 2,
    IOSInland = 3,
    IOSOverseas = 4,
    ByteDanceMiniGame = 5,
    Test = 6,
    WeChat = 7,
    ByteDanceMiniGameIOS = 8,
    OppoMini = 9,
    VivoMini = 10,
    OzkGoogle = 11,
    WeChat_ASC = 12,
    Vivo_ASC = 13,
    Oppo_ASC = 14,
    WeChat_QVSDK = 15,
    Vivo_QVSDK = 16,
    Oppo_QVSDK = 17,
    Douyin_QVSDK_Android = 18,
    Douyin_QVSDK_IOS = 19,
    IOS_Zrup_China = 20,
    IOS_Zrup_Sea = 21,
    Android_Light = 22,
    Kuaishou_QVSDK_Android = 23,
    Huawei_QVSDK = 24,
    Bilibili_QVSDK = 25,
    Kuaishou_QVSDK = 26,
    OpenHarmony_Light = 27,
    Google_Log_SDK = 28,
};
ENGINE_ENUM_NAMES(AppChannel, {AppChannel::Unknown, "Unknown"}, {AppChannel::Tolv, "Tolv"},
                  {AppChannel::Google, "Google"}, {AppChannel::IOSInland, "IOSInland"},
                  {AppChannel::IOSOverseas, "IOSOverseas"}, {AppChannel::ByteDanceMiniGame, "ByteDanceMiniGame"},
                  {AppChannel::Test, "Test"}, {AppChannel::WeChat, "WeChat"},
                  {AppChannel::ByteDanceMiniGameIOS, "ByteDanceMiniGameIOS"}, {AppChannel::OppoMini, "OppoMini"},
                  {AppChannel::VivoMini, "VivoMini"}, {AppChannel::OzkGoogle, "OzkGoogle"},
                  {AppChannel::WeChat_ASC, "WeChat_ASC"}, {AppChannel::Vivo_ASC, "Vivo_ASC"},
                  {AppChannel::Oppo_ASC, "Oppo_ASC"}, {AppChannel::WeChat_QVSDK, "WeChat_QVSDK"},
                  {AppChannel::Vivo_QVSDK, "Vivo_QVSDK"}, {AppChannel::Oppo_QVSDK, "Oppo_QVSDK"},
                  {AppChannel::Douyin_QVSDK_Android, "Douyin_QVSDK_Android"},
                  {AppChannel::Douyin_QVSDK_IOS, "Douyin_QVSDK_IOS"}, {AppChannel::IOS_Zrup_China, "IOS_Zrup_China"},
                  {AppChannel::IOS_Zrup_Sea, "IOS_Zrup_Sea"}, {AppChannel::Android_Light, "Android_Light"},
                  {AppChannel::Kuaishou_QVSDK_Android, "Kuaishou_QVSDK_Android"},
                  {AppChannel::Huawei_QVSDK, "Huawei_QVSDK"}, {AppChannel::Bilibili_QVSDK, "Bilibili_QVSDK"},
                  {AppChannel::Kuaishou_QVSDK, "Kuaishou_QVSDK"}, {AppChannel::OpenHarmony_Light, "OpenHarmony_Light"},
                  {AppChannel::Google_Log_SDK, "Google_Log_SDK"})

enum class BuildType : int32_t { Base = 0, Alpha = 1, Beta = 2, RC = 3, Release = 4 };
ENGINE_ENUM_NAMES(BuildType, {BuildType::Base, "Base"}, {BuildType::Alpha, "Alpha"}, {BuildType::Beta, "Beta"},
                  {BuildType::RC, "RC"}, {BuildType::Release, "Release"})

// The designer-edited configuration asset "QuorvelStrellTool_AppConfig". The channels' analytics credentials are
// configuration values, empty by default, and never logged.
class AppConfigAsset : public engine::DataAsset {
public:
    static constexpr const char* kResourcePath = "QuorvelStrellTool_AppConfig";

    AppChannel CHANNEL = AppChannel::Tolv;
    std::string VERSION = "1.0.0";
    BuildType BUILD_TYPE = BuildType::Release;
    std::string BUILD_DATE_TIME = "230830";
    int32_t BYTE_DANCE_ANDROID_CHANNEL_ID = -1;
    int32_t DOUYIN_QVSDK_CHANNEL_ID = -1;
    int32_t KUAISHOU_QVSDK_CHANNEL_ID = -1;
    std::string KUAISHOU_APP_ID;
    bool KUAISHOU_GE_IS_ON = true;
    std::string KUAISHOU_GE_ACCESS_TOKEN;
    int32_t KUAISHOU_GE_VERSION = 1;
    bool BYTE_DANCE_GE_IS_ON = true;
    std::string BYTE_DANCE_GE_ACCESS_TOKEN;
    std::string BYTE_DANCE_GE_AES_KEY;
    int32_t BYTE_DANCE_GE_VERSION = 0;
    int32_t HUAWEI_QVSDK_CHANNEL_ID = -1;
    std::string HUAWEI_QVSDK_VERSION_NAME;
    std::string HUAWEI_APP_ID;
    std::string HUAWEI_KUAIGAME_GE_ACCESS_TOKEN;
    int32_t HUAWEI_KUAIGAME_GE_VERSION = 1;
    bool HUAWEI_KUAIGAME_GE_IS_ON = false;
    int32_t WX_QVSDK_CHANNEL_ID = -1;
    int32_t VIVO_QVSDK_CHANNEL_ID = -1;
    int32_t OPPO_QVSDK_CHANNEL_ID = -1;
    int32_t BILIBILI_QVSDK_CHANNEL_ID = -1;
    std::string BILIBILI_GE_ACCESS_TOKEN;
    int32_t BILIBILI_GE_VERSION = 1;
    bool BILIBILI_GE_IS_ON = false;
    std::string WX_GE_ACCESS_TOKEN;
    int32_t WX_GE_VERSION = 1;
    bool WX_GE_IS_ON = false;

    void describe(engine::Fields& f) override;

    // Loaded from the resources on first use; null when the asset is missing.
    static std::shared_ptr<AppConfigAsset> Instance();
    // Tests: use this configuration (null: load from the resources again).
    static void SetInstance(std::shared_ptr<AppConfigAsset> asset);
};

// Read-only view of the configuration asset; reading without an asset falls back to a fresh asset's defaults.
struct AppConfig {
    static AppChannel CHANNEL();
    static std::string VERSION();
    static BuildType BUILD_TYPE();
    static std::string BUILD_DATE_TIME();
};

} // namespace Quorvel
