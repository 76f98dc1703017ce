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
#include <mutex>
#include <random>

namespace Quorvel {

namespace {
std::unique_ptr<DesktopServicesLibrary>& slot() {
    static std::unique_ptr<DesktopServicesLibrary> s;
    return s;
}
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] { DesktopServicesLibrary::ResetInstance(); }), true);

std::string arg(JavaArgs args, size_t i) {
    std::string out;
    if (i < args.size()) AppendJavaText(out, args[i]);
    return out;
}
// The text of an argument without a copy when it is text; else its text form in scratch.
std::string_view argView(JavaArgs args, size_t i, std::string& scratch) {
    if (i < args.size())
        if (auto* v = std::get_if<std::string_view>(&args[i])) return *v;
    scratch.clear();
    if (i < args.size()) AppendJavaText(scratch, args[i]);
    return scratch;
}
int64_t intArg(JavaArgs args, size_t i) {
    if (i >= args.size()) return 0;
    if (auto* v = std::get_if<int32_t>(&args[i])) return *v;
    if (auto* v = std::get_if<int64_t>(&args[i])) return *v;
    int64_t out = 0;
    TryParseInt64(arg(args, i), out);
    return out;
}

// The tracking file: one line per payload, starting over once it passes its cap. The frame only copies a line
// into a kept batch; the batch is written by a task in the writer's queue (at once without background writes),
// so a Flush, also the one at quit, leaves every line in the file.
class TrackingFile {
public:
    TrackingFile() {
        pending_.reserve(4096);
        writing_.reserve(4096);
    }
    void Append(std::string_view line) {
        engine::Files::UserDataPathInto(path_);
        if (!path_.empty() && path_.back() != '/') path_ += '/';
        path_ += DesktopServicesLibrary::kTrackingFile;
        bool schedule = false;
        for (;;) {
            std::unique_lock lock(mutex_);
            if (!pending_.empty() && pendingPath_ != path_) {
                // The data folder changed under a queued batch: that batch goes to its own folder first.
                lock.unlock();
                engine::Files::Flush();
                continue;
            }
            pendingPath_.assign(path_);
            pending_.append(line);
            pending_ += '\n';
            schedule = !scheduled_;
            scheduled_ = true;
            break;
        }
        if (schedule) engine::Files::RunInOrder([this] { Write(); });
    }

private:
    void Write() {
        {
            std::lock_guard lock(mutex_);
            writing_.swap(pending_);
            writingPath_.swap(pendingPath_);
            scheduled_ = false;
        }
        const auto cap = static_cast<int64_t>(DesktopServicesLibrary::kMaxTrackingFileBytes);
        const auto size = engine::Files::FileSize(writingPath_);
        if (!size) engine::Files::CreateDirectories(writingPath_.substr(0, writingPath_.rfind('/')));
        int64_t written = size.value_or(0);
        bool exists = size.has_value();
        std::ofstream out;
        std::string_view rest = writing_;
        while (!rest.empty()) {
            const size_t end = rest.find('\n');
            const std::string_view line = rest.substr(0, end + 1);
            rest.remove_prefix(line.size());
            const bool restart = exists && written > cap;
            if (restart || !out.is_open()) {
                out.close();
                out.clear();
                out.open(writingPath_, restart ? std::ios::trunc : std::ios::app);
                if (restart) written = 0;
            }
            if (!out) continue;
            out.write(line.data(), static_cast<std::streamsize>(line.size()));
            written += static_cast<int64_t>(line.size());
            exists = true;
        }
        writing_.clear();
    }

    std::mutex mutex_;
    std::string path_;                  // frame thread only
    std::string pending_, pendingPath_; // under mutex_
    std::string writing_, writingPath_; // the writer's
    bool scheduled_ = false;
};
// Never destroyed: a queued batch may still be written while the program ends.
TrackingFile& trackingFile() {
    static TrackingFile* file = new TrackingFile();
    return *file;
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

RecordLog::RecordLog(size_t maxRecords, size_t reserveBytes) : max_(maxRecords) {
    text_.reserve(reserveBytes);
    // Dropped records are compacted away once they reach half the limit, so this never grows; the text grows
    // only while the records kept outgrow what was set aside.
    starts_.reserve(maxRecords + maxRecords / 2 + 1);
}

std::string& RecordLog::Begin() {
    if (size() >= max_) ++dropped_;
    if (dropped_ > 0 && dropped_ >= max_ / 2) {
        const size_t from = dropped_ < starts_.size() ? starts_[dropped_] : text_.size();
        text_.erase(0, from);
        starts_.erase(starts_.begin(), starts_.begin() + static_cast<std::ptrdiff_t>(dropped_));
        for (size_t& s : starts_)
            s -= from;
        dropped_ = 0;
    }
    starts_.push_back(text_.size());
    return text_;
}

std::string_view RecordLog::operator[](size_t i) const {
    const size_t k = dropped_ + i;
    const size_t end = k + 1 < starts_.size() ? starts_[k + 1] : text_.size();
    return std::string_view(text_).substr(starts_[k], end - starts_[k]);
}

std::vector<std::string> RecordLog::ToVector() const {
    std::vector<std::string> out;
    out.reserve(size());
    for (size_t i = 0; i < size(); ++i)
        out.emplace_back((*this)[i]);
    return out;
}

void RecordLog::Clear() {
    text_.clear();
    starts_.clear();
    dropped_ = 0;
}

DesktopServicesLibrary::DesktopServicesLibrary() {
    guiHandler_ = widgets::GUI::AddOnGUI([this] { OnGUI(); });
}

DesktopServicesLibrary::~DesktopServicesLibrary() {
    widgets::GUI::RemoveOnGUI(guiHandler_);
}

int DesktopServicesLibrary::CountCalls(std::string_view method) const {
    int n = 0;
    for (size_t i = 0; i < calls_.size(); ++i) {
        const std::string_view c = calls_[i];
        n += c.size() > method.size() && c.substr(0, method.size()) == method && c[method.size()] == '(';
    }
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

JavaValue DesktopServicesLibrary::Call(Object target, std::string_view method, JavaArgs args, bool) {
    if (method == "getInstance") return {};
    std::string& record = calls_.Begin();
    record += method;
    record += '(';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) record += ", ";
        if (method == "saveSnapshot")
            record += "<snapshot>";
        else
            AppendJavaText(record, args[i]);
    }
    record += ')';
    if (script_.javaErrors.find(method) != script_.javaErrors.end())
        throw JavaException("java.lang.IllegalStateException: " + std::string(method));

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
        std::string& line = tracking_.Begin();
        const size_t from = line.size();
        if (method == "track")
            line += argView(args, 0, scratch_);
        else
            line += nlohmann::json{{"userSet", nlohmann::json::parse(arg(args, 0), nullptr, false)}}.dump();
        trackingFile().Append(std::string_view(line).substr(from));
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
