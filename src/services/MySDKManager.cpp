#include "services/MySDKManager.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "foundation/ApplicationRun.h"
#include "foundation/Settings.h"

#include <deque>

namespace {
MySDKManager::VideoChannel& videoChannel() {
    static MySDKManager::VideoChannel channel;
    return channel;
}
float& lastVibration() {
    static float t = -1000;
    return t;
}
} // namespace

engine::Event<const std::string&, const KVItems&>& MySDKManager::OnTracked() {
    static engine::Event<const std::string&, const KVItems&> e;
    return e;
}

engine::Event<const std::string&>& MySDKManager::OnVibrated() {
    static engine::Event<const std::string&> e;
    return e;
}

engine::Event<const std::string&>& MySDKManager::OnNotice() {
    static engine::Event<const std::string&> e;
    return e;
}

void MySDKManager::Track(const std::string& eventName, const KVItems& entries) {
    OnTracked().Raise(eventName, entries);
}

void MySDKManager::TrackGameEvent(const std::string& action, KVItems entries) {
    entries["game_action"] = action;
    Track("Game", entries);
}

void MySDKManager::PhoneVibrate(const std::string& milliseconds) {
    if (!Settings::optionVibration()) return;
    OnVibrated().Raise(milliseconds);
}

void MySDKManager::PhoneVibrateWithCooldown() {
    if (!Settings::optionVibration()) return;
    const float now = engine::Time::unscaledTime();
    if (now - lastVibration() < 0.15f) return;
    lastVibration() = now;
    PhoneVibrate("50");
}

void MySDKManager::SetVideoChannel(VideoChannel channel) {
    videoChannel() = std::move(channel);
}

void MySDKManager::ShowVideo(const std::string& placement, VideoCallback onSuccess, VideoCallback onFailure) {
    auto& channel = videoChannel();
    if (channel && channel(placement, onSuccess, onFailure)) return;
    engine::Log::Info("Ad not ready. Please try later");
    OnNotice().Raise("Ad not ready. Please try later");
    if (onFailure) onFailure();
}

namespace {
struct ErrorListener {
    bool registered = false;
    int subscription = 0;
    std::deque<float> recent; // real times of the errors forwarded in the last 5 seconds
};
ErrorListener& errorListener() {
    static ErrorListener l;
    return l;
}
// Each run of the application registers its listener again.
[[maybe_unused]] const bool kErrorListenerReset = (ApplicationRun::OnNewRun([] {
                                                       errorListener().registered = false;
                                                       errorListener().recent.clear();
                                                   }),
                                                   true);
} // namespace

engine::Event<const std::string&>& MySDKManager::OnErrorReported() {
    static engine::Event<const std::string&> e;
    return e;
}

void MySDKManager::SDKInitialize() {}

void MySDKManager::TrackLoadStart() {
    Track("Load", {{"load_start", "1"}});
}

void MySDKManager::TrackFirstFrame() {
    Track("FirstFrame", {{"frame", "1"}});
}

void MySDKManager::TrackLoadEnd(float seconds) {
    Track("Load", {{"load_end", "1"}, {"load_time", std::to_string(static_cast<int>(seconds * 1000))}});
}

void MySDKManager::RegisterErrorListener() {
    ErrorListener& l = errorListener();
    if (l.registered) return;
    l.registered = true;
    if (engine::Preferences::GetString("JsErr_LastCleanupVersion") != ApplicationVersion)
        engine::Preferences::SetString("JsErr_LastCleanupVersion", ApplicationVersion);
    if (l.subscription) engine::Log::Unsubscribe(l.subscription);
    l.subscription = engine::Log::Subscribe([](const engine::LogEntry& e) {
        if (e.level != engine::LogLevel::Error) return;
        ErrorListener& listener = errorListener();
        const float now = engine::Time::realtimeSinceStartup();
        while (!listener.recent.empty() && now - listener.recent.front() >= 5.0f)
            listener.recent.pop_front();
        if (listener.recent.size() >= 10) return;
        listener.recent.push_back(now);
        OnErrorReported().Raise(e.message);
    });
}

namespace {
bool bannerShown = false;
}

void MySDKManager::ShowBanner() {
    bannerShown = true;
}

void MySDKManager::HideBanner() {
    bannerShown = false;
}

bool MySDKManager::isBannerShown() {
    return bannerShown;
}
