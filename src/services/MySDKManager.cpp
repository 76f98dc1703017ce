#include "services/MySDKManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "foundation/Settings.h"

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
