#include "services/AppConfig.h"

#include "engine/Fields.h"
#include "engine/Log.h"
#include "engine/Registry.h"

namespace Quorvel {

ENGINE_REGISTER_DATA_AS(AppConfigAsset, "AppConfigAsset");

void AppConfigAsset::describe(engine::Fields& f) {
    f("CHANNEL", CHANNEL)("VERSION", VERSION)("BUILD_TYPE", BUILD_TYPE)("BUILD_DATE_TIME", BUILD_DATE_TIME)(
        "BYTE_DANCE_ANDROID_CHANNEL_ID", BYTE_DANCE_ANDROID_CHANNEL_ID)(
        "DOUYIN_QVSDK_CHANNEL_ID", DOUYIN_QVSDK_CHANNEL_ID)("KUAISHOU_QVSDK_CHANNEL_ID", KUAISHOU_QVSDK_CHANNEL_ID)(
        "KUAISHOU_APP_ID", KUAISHOU_APP_ID)("KUAISHOU_GE_IS_ON", KUAISHOU_GE_IS_ON)(
        "KUAISHOU_GE_ACCESS_TOKEN", KUAISHOU_GE_ACCESS_TOKEN)("KUAISHOU_GE_VERSION", KUAISHOU_GE_VERSION)(
        "BYTE_DANCE_GE_IS_ON", BYTE_DANCE_GE_IS_ON)("BYTE_DANCE_GE_ACCESS_TOKEN", BYTE_DANCE_GE_ACCESS_TOKEN)(
        "BYTE_DANCE_GE_AES_KEY", BYTE_DANCE_GE_AES_KEY)("BYTE_DANCE_GE_VERSION", BYTE_DANCE_GE_VERSION)(
        "HUAWEI_QVSDK_CHANNEL_ID", HUAWEI_QVSDK_CHANNEL_ID)("HUAWEI_QVSDK_VERSION_NAME", HUAWEI_QVSDK_VERSION_NAME)(
        "HUAWEI_APP_ID", HUAWEI_APP_ID)("HUAWEI_KUAIGAME_GE_ACCESS_TOKEN", HUAWEI_KUAIGAME_GE_ACCESS_TOKEN)(
        "HUAWEI_KUAIGAME_GE_VERSION", HUAWEI_KUAIGAME_GE_VERSION)("HUAWEI_KUAIGAME_GE_IS_ON", HUAWEI_KUAIGAME_GE_IS_ON)(
        "WX_QVSDK_CHANNEL_ID", WX_QVSDK_CHANNEL_ID)("VIVO_QVSDK_CHANNEL_ID", VIVO_QVSDK_CHANNEL_ID)(
        "OPPO_QVSDK_CHANNEL_ID", OPPO_QVSDK_CHANNEL_ID)("BILIBILI_QVSDK_CHANNEL_ID", BILIBILI_QVSDK_CHANNEL_ID)(
        "BILIBILI_GE_ACCESS_TOKEN",
        BILIBILI_GE_ACCESS_TOKEN)("BILIBILI_GE_VERSION", BILIBILI_GE_VERSION)("BILIBILI_GE_IS_ON", BILIBILI_GE_IS_ON)(
        "WX_GE_ACCESS_TOKEN", WX_GE_ACCESS_TOKEN)("WX_GE_VERSION", WX_GE_VERSION)("WX_GE_IS_ON", WX_GE_IS_ON);
}

namespace {
std::shared_ptr<AppConfigAsset>& slot() {
    static std::shared_ptr<AppConfigAsset> s;
    return s;
}
bool& overridden() {
    static bool o = false;
    return o;
}
} // namespace

std::shared_ptr<AppConfigAsset> AppConfigAsset::Instance() {
    if (!overridden() && !slot()) slot() = engine::Assets::Load<AppConfigAsset>(kResourcePath);
    return slot();
}

void AppConfigAsset::SetInstance(std::shared_ptr<AppConfigAsset> asset) {
    overridden() = asset != nullptr;
    slot() = std::move(asset);
}

namespace {
// A missing asset would leave every reader without a channel; a fresh asset's values stand in, once logged.
const AppConfigAsset& config() {
    if (auto a = AppConfigAsset::Instance()) return *a;
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::Log::Warning(std::string("[QuorvelSdk] missing configuration asset ") + AppConfigAsset::kResourcePath +
                             ", using the desktop build's channel");
    }
    static AppConfigAsset* defaults = [] {
        auto* a = new AppConfigAsset();
        a->CHANNEL = AppChannel::OzkGoogle; // the channel this build carries
        return a;
    }();
    return *defaults;
}
} // namespace

AppChannel AppConfig::CHANNEL() {
    return config().CHANNEL;
}
std::string AppConfig::VERSION() {
    return config().VERSION;
}
BuildType AppConfig::BUILD_TYPE() {
    return config().BUILD_TYPE;
}
std::string AppConfig::BUILD_DATE_TIME() {
    return config().BUILD_DATE_TIME;
}

} // namespace Quorvel
