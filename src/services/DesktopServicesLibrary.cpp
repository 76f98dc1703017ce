#include "services/DesktopServicesLibrary.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "foundation/ApplicationRun.h"
#include "services/QuorvelRecords.h"
#include "services/ServicesClock.h"
#include "widgets/GUI.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <memory>
#include <random>

namespace Quorvel {

namespace {
std::unique_ptr<DesktopServicesLibrary>& slot() {
    static std::unique_ptr<DesktopServicesLibrary> s;
    return s;
}
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] { DesktopServicesLibrary::ResetInstance(); }), true);

std::string arg(const std::vector<JavaValue>& args, size_t i) {
    return i < args.size() ? JavaValueText(args[i]) : "";
}
int64_t intArg(const std::vector<JavaValue>& args, size_t i) {
    if (i >= args.size()) return 0;
    if (auto* v = std::get_if<int32_t>(&args[i])) return *v;
    if (auto* v = std::get_if<int64_t>(&args[i])) return *v;
    int64_t out = 0;
    TryParseInt64(JavaValueText(args[i]), out);
    return out;
}
// One line per payload; the file starts over once it passes its cap.
void appendTracking(const std::string& line) {
    const std::string path = engine::Files::UserDataFile(DesktopServicesLibrary::kTrackingFile);
    const auto size = engine::Files::FileSize(path);
    const bool restart = size && *size > static_cast<int64_t>(DesktopServicesLibrary::kMaxTrackingFileBytes);
    if (!size) engine::Files::CreateDirectories(engine::Files::UserDataPath());
    std::ofstream out(path, restart ? std::ios::trunc : std::ios::app);
    if (out) out << line << '\n';
}
std::string randomToken() {
    std::random_device rd;
    return "tok-" + std::to_string(rd()) + std::to_string(rd());
}
} // namespace

DesktopServicesLibrary& DesktopServicesLibrary::Instance() {
    if (!slot()) slot().reset(new DesktopServicesLibrary());
    return *slot();
}

bool DesktopServicesLibrary::HasInstance() {
    return slot() != nullptr;
}

void DesktopServicesLibrary::ResetInstance() {
    slot().reset();
}

DesktopServicesLibrary::DesktopServicesLibrary() {
    guiHandler_ = widgets::GUI::AddOnGUI([this] { OnGUI(); });
}

DesktopServicesLibrary::~DesktopServicesLibrary() {
    widgets::GUI::RemoveOnGUI(guiHandler_);
}

int DesktopServicesLibrary::CountCalls(const std::string& method) const {
    int n = 0;
    for (const auto& c : calls_)
        n += c.rfind(method + "(", 0) == 0;
    return n;
}

void DesktopServicesLibrary::load() {
    if (loaded_) return;
    loaded_ = true;
    std::string text;
    if (!engine::Files::ReadAll(engine::Files::UserDataFile(kDataFile), text)) return;
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        engine::Log::Warning("[DesktopServices] unreadable data file, starting afresh");
        return;
    }
    if (auto u = j.find("userId"); u != j.end() && u->is_string()) userId_ = u->get<std::string>();
    if (auto s = j.find("snapshot"); s != j.end() && s->is_string()) {
        snapshot_ = s->get<std::string>();
        hasSnapshot_ = true;
    }
    if (auto g = j.find("gamesSignedIn"); g != j.end() && g->is_boolean()) gamesSignedIn_ = g->get<bool>();
    if (auto sc = j.find("scores"); sc != j.end() && sc->is_object())
        for (auto it = sc->begin(); it != sc->end(); ++it)
            if (it.value().is_number_integer()) scores_.emplace_back(it.key(), it.value().get<int64_t>());
}

void DesktopServicesLibrary::save() {
    nlohmann::json j = {{"userId", userId_}, {"gamesSignedIn", gamesSignedIn_}};
    if (hasSnapshot_) j["snapshot"] = snapshot_;
    nlohmann::json scores = nlohmann::json::object();
    for (const auto& [id, s] : scores_)
        scores[id] = s;
    j["scores"] = scores;
    engine::Files::CreateDirectories(engine::Files::UserDataPath());
    if (!engine::Files::WriteAtomic(engine::Files::UserDataFile(kDataFile), j.dump(2)))
        engine::Log::Warning("[DesktopServices] could not write its data file");
}

std::string DesktopServicesLibrary::stableUserId() {
    load();
    if (userId_.empty()) {
        userId_ = "local-" + ServicesClock::DeviceUniqueIdentifier().substr(0, 12);
        save();
    }
    return userId_;
}

void DesktopServicesLibrary::post(const std::string& method, const std::string& text) {
    JavaMessages::Post(kReceiver, method, text);
}

void DesktopServicesLibrary::postAd(const std::string& type, const std::string& event, const std::string& scene) {
    post("OnAdResult", nlohmann::json{{"adType", type}, {"eventType", event}, {"adId", scene}}.dump());
}

std::string DesktopServicesLibrary::snapshotAnswer(const std::string& type, int code, const std::string& data) {
    return nlohmann::json{{"type", type}, {"code", std::to_string(code)}, {"data", data}}.dump();
}

void DesktopServicesLibrary::startAd(const std::string& type, const std::string& scene, AdScript how, float seconds) {
    if (how == AdScript::NoAnswer) return;
    if (how == AdScript::FailToShow || open_) {
        postAd(type, "onAdFailed", scene);
        return;
    }
    open_ = OpenAd{type, scene, now_, now_ + (how == AdScript::CloseEarly ? script_.closeEarlyAfter : seconds), false};
    openScript_ = how;
    postAd(type, "onAdShow", scene);
}

void DesktopServicesLibrary::finishAd(bool closedByPlayer) {
    if (!open_) return;
    OpenAd ad = *open_;
    open_.reset();
    const bool pays = !closedByPlayer && openScript_ != AdScript::CloseEarly && ad.type == "reward";
    if (pays) {
        postAd(ad.type, "onAdReward", ad.scene);
        if (openScript_ == AdScript::RewardTwice) postAd(ad.type, "onAdReward", ad.scene);
    }
    postAd(ad.type, "onAdClose", ad.scene);
}

void DesktopServicesLibrary::CloseAdvert() {
    if (!open_) return;
    finishAd(open_->secondsLeft(now_) > 0);
}

void DesktopServicesLibrary::SimulateLeaveAndReturn() {
    post("OnInOutResult", "in");
}

void DesktopServicesLibrary::Tick(double unscaledSeconds) {
    now_ += unscaledSeconds;
    if (open_ && now_ >= open_->endsAt) finishAd(false);
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (it->at <= now_) {
            post(it->method, it->text);
            it = delayed_.erase(it);
        } else {
            ++it;
        }
    }
}

JavaValue DesktopServicesLibrary::Call(Object target, const std::string& method, const std::vector<JavaValue>& args,
                                       bool) {
    if (method == "getInstance") return {};
    std::string record = method + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) record += ", ";
        record += method == "saveSnapshot" ? "<snapshot>" : JavaValueText(args[i]);
    }
    calls_.push_back(record + ")");
    if (calls_.size() > kMaxRecords) calls_.erase(calls_.begin());
    if (script_.javaErrors.count(method)) throw JavaException("java.lang.IllegalStateException: " + method);

    if (target == Object::AdBridge) {
        if (method == "isRewardFlag") return script_.videoReady && !open_;
        if (method == "isIntersFlag") return script_.intersReady && !open_;
        if (method == "isRewardIntersFlag" || method == "isTemplateFlag" || method == "isNativeFlag" ||
            method == "getPatchFlag")
            return false;
        if (method == "showRewardAd")
            startAd("reward", arg(args, 0), script_.video, script_.videoSeconds);
        else if (method == "showInterstitialAd")
            startAd("inters", arg(args, 0), script_.interstitial, script_.interstitialSeconds);
        else if (method == "showRewardInterstitialAd")
            postAd("rewardInters", "onAdFailed", arg(args, 0));
        return {};
    }

    // The activity.
    if (method == "login") {
        if (script_.loginNoAnswer) return {};
        if (script_.loginFails) {
            post("OnLoginSuc", "");
            return {};
        }
        post("OnLoginSuc",
             nlohmann::json{
                 {"userId", stableUserId()}, {"username", "Player"}, {"token", randomToken()}, {"userpic", ""}}
                 .dump());
        return {};
    }
    if (method == "reqRemoteConfig") {
        if (!script_.remoteConfigNoAnswer) {
            if (script_.remoteConfigDelay > 0)
                delayed_.push_back({now_ + script_.remoteConfigDelay, "OnRemoteResult", script_.remoteConfig});
            else
                post("OnRemoteResult", script_.remoteConfig);
        }
        return {};
    }
    if (method == "track" || method == "trackUserSet") {
        const std::string line =
            method == "track" ? arg(args, 0)
                              : nlohmann::json{{"userSet", nlohmann::json::parse(arg(args, 0), nullptr, false)}}.dump();
        tracking_.push_back(line);
        if (tracking_.size() > kMaxRecords) tracking_.erase(tracking_.begin());
        appendTracking(line);
        return {};
    }
    if (method == "loginGooglePlayGame" || method == "isAuthenticatedGooglePlayGame") {
        load();
        const bool login = method == "loginGooglePlayGame";
        if (login) {
            gamesSignedIn_ = true;
            save();
        }
        const std::string player =
            nlohmann::json{{"player_id", stableUserId()}, {"player_name", "Player"}, {"player_icon", ""}}.dump();
        if (login)
            post("OnSnapshotResult", snapshotAnswer("login", 2001, player));
        else if (gamesSignedIn_)
            post("OnSnapshotResult", snapshotAnswer("auth", 8006, player));
        else
            post("OnSnapshotResult", snapshotAnswer("auth", 1009, "not signed in"));
        return {};
    }
    if (method == "loadSnapshot") {
        load();
        if (hasSnapshot_)
            post("OnSnapshotResult", snapshotAnswer("load", 8000, snapshot_));
        else
            post("OnSnapshotResult", snapshotAnswer("load", 1003, "no snapshot"));
        return {};
    }
    if (method == "saveSnapshot") {
        load();
        snapshot_ = arg(args, 0);
        hasSnapshot_ = true;
        save();
        post("OnSnapshotResult", snapshotAnswer("save", 8001, ""));
        return {};
    }
    if (method == "submitScore") {
        load();
        int64_t score = 0;
        if (!TryParseInt64(arg(args, 1), score)) return {};
        const std::string id = arg(args, 0);
        bool found = false;
        for (auto& [k, best] : scores_)
            if (k == id) {
                found = true;
                best = std::max(best, score);
            }
        if (!found) scores_.emplace_back(id, score);
        save();
        return {};
    }
    if (method == "loadCurrentPlayerLeaderboardScore" || method == "loadTopScores") {
        load();
        const std::string id = arg(args, 0);
        const bool top = method == "loadTopScores";
        std::optional<int64_t> best;
        for (const auto& [k, s] : scores_)
            if (k == id) best = s;
        nlohmann::json info = nullptr;
        if (best)
            info = {{"rank", "1"},
                    {"rawScore", std::to_string(*best)},
                    {"timestampMillis", "0"},
                    {"displayRank", "1"},
                    {"displayScore", std::to_string(*best)},
                    {"scoreHolderDisplayName", "Player"},
                    {"scoreHolderIconImageUrl", ""}};
        nlohmann::json data = {{"code", top ? 8005 : 8004},
                               {"leaderboardId", id},
                               {"span", intArg(args, 1)},
                               {"leaderboardCollection", intArg(args, 2)},
                               {"failMsg", ""}};
        if (top)
            data["infos"] = best ? nlohmann::json::array({info}) : nlohmann::json::array();
        else if (best)
            data["info"] = info;
        post("OnSnapshotResult", snapshotAnswer(top ? "topScores" : "score", top ? 8005 : 8004, data.dump()));
        return {};
    }
    if (method == "requestAssetDelivery") {
        // Packs "delivered" on the desktop are folders under desktop_packs/ in the data folder.
        post("OnPadResult",
             nlohmann::json{{"code", "4"}, {"data", "{packName=" + arg(args, 0) + ", status=4}"}}.dump());
        return {};
    }
    if (method == "getAssetPath") {
        const std::string name = arg(args, 0);
        const std::string dir = engine::Files::UserDataFile("desktop_packs/" + name);
        if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos ||
            !engine::Files::IsDirectory(dir))
            return std::string();
        return dir;
    }
    if (method == "getNetworkType") return std::string("WIFI");
    if (method == "isEURegion" || method == "isPushPermission") return false;
    if (method == "getUpdateInfo" || method == "getRewardMessage") return std::string();
    if (method == "getCrossList") return std::string("[]");
    if (method == "getDeviceInfo")
        return nlohmann::json{{"gaid", ServicesClock::DeviceUniqueIdentifier()}, {"gameVersion", "1.0.0"}}.dump();
    return {}; // vibration, review, store, settings, banners: taken and recorded
}

void DesktopServicesLibrary::OnGUI() {
    if (!open_) return;
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    const int previous = widgets::GUI::depth;
    widgets::GUI::depth = 100;
    widgets::GUIStyle panel;
    panel.background = engine::Color(0.08f, 0.1f, 0.18f, 0.97f);
    widgets::GUI::Box(engine::Rect(0, 0, W, H), {}, panel);
    widgets::GUI::BlockInput(engine::Rect(0, 0, W, H));

    widgets::GUIStyle title;
    title.fontSize = 40;
    title.alignment = widgets::GUIAnchor::MiddleCenter;
    widgets::GUI::Label(engine::Rect(0, H * 0.3f, W, 60), open_->type == "reward" ? "Sponsored video" : "Advert",
                        title);
    const int left = static_cast<int>(std::ceil(open_->secondsLeft(now_)));
    widgets::GUIStyle count = title;
    count.fontSize = 28;
    const std::string text = open_->type == "reward" ? "Reward in " + std::to_string(left) + " s"
                                                     : "Closes in " + std::to_string(left) + " s";
    widgets::GUI::Label(engine::Rect(0, H * 0.45f, W, 50), text, count);
    if (open_->type == "reward" && left > 0) {
        widgets::GUIStyle hint = count;
        hint.fontSize = 18;
        hint.textColor = engine::Color(0.8f, 0.8f, 0.85f);
        widgets::GUI::Label(engine::Rect(0, H * 0.45f + 50, W, 40), "Closing now gives no reward", hint);
    }
    widgets::GUIStyle close = widgets::GUIStyle::Button();
    close.fontSize = 22;
    if (widgets::GUI::Button(engine::Rect(W - 130, 20, 110, 50), "Close", close)) CloseAdvert();
    widgets::GUI::depth = previous;
}

} // namespace Quorvel
