/*
 * Fetches the remote configuration once per run and keeps the result in the static firebaseData.
 * GetFireBase starts a fetch, OnConfig parses the answer, and HandleFirebaseFailure retries or
 * gives up. firebaseNum steers this: 0 before any failure, 1 while retrying, 2 once settled by
 * success or by giving up, after which answers and retries are ignored. ShouldCheckNetwork reads
 * the configuration at any stage, defaults included.
 */
#include "services/TrackPoint.h"

#include "engine/Clock.h"
#include "engine/Log.h"
#include "foundation/ApplicationRun.h"
#include "foundation/PlayerInfo.h"
#include "services/QuorvelSdk.h"

#include <nlohmann/json.hpp>

std::shared_ptr<NewFireBase> TrackPoint::firebaseData = std::make_shared<NewFireBase>();

namespace {
std::unique_ptr<TrackPoint>& slot() {
    static std::unique_ptr<TrackPoint> s;
    return s;
}
[[maybe_unused]] const bool kReset = (ApplicationRun::OnNewRun([] { TrackPoint::ResetInstance(); }), true);
} // namespace

TrackPoint& TrackPoint::Instance() {
    if (!slot()) slot() = std::make_unique<TrackPoint>();
    return *slot();
}

void TrackPoint::ResetInstance() {
    if (slot()) slot()->generation_++;
    slot().reset();
    // The configuration is static and would otherwise carry over into the next run.
    firebaseData = std::make_shared<NewFireBase>();
}

bool TrackPoint::Parse(const std::string& data, NewFireBase& out) {
    const nlohmann::json j = nlohmann::json::parse(data, nullptr, false);
    if (!j.is_object()) return false;
    // Works on a copy, so a bad field leaves out untouched even when earlier fields were good.
    // Keys absent from the answer keep the values out came in with.
    NewFireBase r = out;
    for (auto [name, field] : {std::pair{"inter_delay", &r.inter_delay}, std::pair{"button_delay", &r.button_delay},
                               std::pair{"show_ad", &r.show_ad}}) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        // A fraction such as 1.5 or a number in quotes rejects the whole answer, not just this
        // field.
        if (!it->is_number_integer()) return false;
        const int64_t v = it->get<int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) return false;
        *field = static_cast<int>(v);
    }
    if (auto it = j.find("is_network"); it != j.end()) {
        if (!it->is_string()) return false;
        r.is_network = it->get<std::string>();
    }
    out = r;
    return true;
}

void TrackPoint::GetFireBase() {
    if (firebaseNum == 2) return;
    // One fetch at a time: the repetition waits for the answer (or the time-out) of the one in flight.
    if (fetching_) return;
    fetching_ = true;
    TrackPoint* self = this;
    const int gen = generation_;
    Quorvel::QuorvelSdk::Instance().RequestRemoteConfig(
        [self, gen](const std::string& data) {
            // The address is compared first, so self is read only while slot() holds it.
            if (slot().get() != self || self->generation_ != gen) return; // a later run's manager
            // Cleared before OnConfig, because a first failure calls GetFireBase again, which
            // would return at once if this were still set.
            self->fetching_ = false;
            self->OnConfig(data);
        },
        kFetchTimeOut);
}

void TrackPoint::OnConfig(const std::string& data) {
    if (firebaseNum == 2) return;
    if (data.empty()) {
        HandleFirebaseFailure();
        return;
    }
    NewFireBase parsed = firebaseData ? *firebaseData : NewFireBase();
    if (!Parse(data, parsed)) {
        engine::Log::Error("云控JSON解析异常: the answer is no configuration object");
        HandleFirebaseFailure();
        return;
    }
    // A new object replaces the old one, so a pointer copied earlier keeps its old values.
    firebaseData = std::make_shared<NewFireBase>(parsed);
    engine::Log::Info("获取云控成功");
    Quorvel::KVItems props{{"load_remote_config", int32_t(1)},
                           {"inter_delay", int32_t(parsed.inter_delay)},
                           {"button_delay", int32_t(parsed.button_delay)},
                           {"show_ad", int32_t(parsed.show_ad)},
                           {"is_network", parsed.is_network}};
    Quorvel::QuorvelSdk::Instance().TrackUserProperty(props);
    firebaseNum = 2;
    retrying_ = false;
}

void TrackPoint::scheduleRetry() {
    TrackPoint* self = this;
    const int gen = generation_;
    Quorvel::QuorvelSdk::Instance().WaitUnscaled(kRetrySeconds, [self, gen] {
        if (slot().get() != self || self->generation_ != gen || !self->retrying_ || self->firebaseNum == 2) return;
        self->GetFireBase();
        // Plans the next round until the configuration is settled; a round that meets a fetch in
        // flight starts none.
        self->scheduleRetry();
    });
}

void TrackPoint::HandleFirebaseFailure() {
    notGetFirebase++;
    engine::Log::Info("获取云控失败: " + std::to_string(notGetFirebase));
    // The first failure fetches again at once and starts the timed retries. The second brings
    // notGetFirebase to 2, so the block below reports load_remote_config as 0 and ends the
    // retries.
    if (firebaseNum == 0) {
        firebaseNum = 1;
        retrying_ = true;
        GetFireBase();
        scheduleRetry();
    }
    if (notGetFirebase >= 2 && firebaseNum != 2) {
        engine::Log::Info("获取云控失败上报: load_remote_config为0" + std::to_string(notGetFirebase));
        Quorvel::QuorvelSdk::Instance().TrackUserProperty(Quorvel::KVItems{{"load_remote_config", int32_t(0)}});
        firebaseNum = 2;
        retrying_ = false;
    }
}

bool TrackPoint::ShouldCheckNetwork() {
    if (!firebaseData) return true;
    // The rule reads "flag;days". Flag 0 turns the check off; a missing separator or an unreadable
    // part falls back towards checking, with 1 and 2 as defaults.
    const std::string rule = firebaseData->is_network.empty() ? "1;2" : firebaseData->is_network;
    const size_t semi = rule.find(';');
    if (semi == std::string::npos) return true;
    int64_t flag = 1, days = 2;
    if (!Quorvel::TryParseInt64(rule.substr(0, semi), flag)) flag = 1;
    if (!Quorvel::TryParseInt64(rule.substr(semi + 1), days)) days = 2;
    if (flag == 0) return false;
    if (!PlayerInfo::HasInstance()) return true;
    const engine::DateTime installed = PlayerInfo::Instance().firstInstallDate();
    if (installed.ticks == 0) return true;
    const int64_t elapsed =
        (engine::Clock::UtcNow().Date().ticks - installed.Date().ticks) / engine::TimeSpan::TicksPerDay;
    // Whole UTC dates are compared and the install day counts as day 1. With "1;2" the install day
    // gives 0 + 1 = 1, so no check; the next date gives 2 and the check starts, even if only
    // minutes have passed.
    return elapsed + 1 >= days;
}
