/*
 * Asks a queue of endpoints for the server time, one at a time, until one gives a usable answer.
 * The region decides which endpoints enter the queue; each failed request or unreadable answer
 * moves on to the next, and the caller hears of failure only when the queue is empty. Time and
 * address lookups are thin wrappers over this chain. An address found on the way is kept in state
 * shared by the whole process, which lets later address lookups skip the network.
 */
#include "services/HttpApi.h"

#include "engine/web/WebRequest.h"
#include "services/QuorvelSdk.h"
#include "services/XHttpClient.h"

#include <cmath>

namespace Quorvel {

namespace {
struct State {
    HttpApi::Endpoints endpoints;
    bool hasCacheIp = false;
    std::string ip;
};
State& state() {
    static State s;
    return s;
}
void cacheIp(const std::string& ip) {
    // An empty address never replaces a cached one, so while hasCacheIp is true, ip is not empty.
    if (ip.empty()) return;
    state().hasCacheIp = true;
    state().ip = ip;
}
// Reads the "data" member of a server answer; false when it is missing, null or of the wrong shape.
bool readServerInfo(const nlohmann::json& j, HttpApi::ServerInfo& out) {
    if (!j.is_object()) return false;
    auto d = j.find("data");
    if (d == j.end() || !d->is_object()) return false;
    HttpApi::ServerInfo info;
    if (auto v = d->find("clientIp"); v != d->end()) {
        if (!v->is_string()) return false;
        info.clientIp = v->get<std::string>();
    }
    for (auto [name, field] : {std::pair{"serverTimeMillis", &info.serverTimeMillis},
                               std::pair{"serverTimeSeconds", &info.serverTimeSeconds}}) {
        auto v = d->find(name);
        // An absent time stays 0, but one that is present and not an integer rejects the whole
        // answer.
        if (v == d->end()) continue;
        if (!v->is_number_integer()) return false;
        *field = v->get<int64_t>();
    }
    // Assigned only after every field has passed, so a rejected answer leaves out untouched.
    out = info;
    return true;
}
} // namespace

void HttpApi::SetEndpoints(Endpoints e) {
    state().endpoints = std::move(e);
}
const HttpApi::Endpoints& HttpApi::endpoints() {
    return state().endpoints;
}
bool HttpApi::hasCacheIp() {
    return state().hasCacheIp;
}
const std::string& HttpApi::ip() {
    return state().ip;
}
void HttpApi::ResetCache() {
    state().hasCacheIp = false;
    state().ip.clear();
}

void HttpApi::GetServerInfo(ActionOf<const ServerInfo&> success, ActionOf<std::string> fail) {
    QuorvelSdk::Log("[HttpApi] GetServerInfo..");
    const bool sea = CommonTool::IsSeaApp();
    std::deque<Endpoint> urls;
    const Endpoints& e = endpoints();
    if (sea) {
        for (const auto& u : e.overseas)
            if (!u.empty()) urls.push_back({Kind::Overseas, u});
    } else {
        if (!e.miniGameServer.empty()) urls.push_back({Kind::MiniGame, e.miniGameServer + MINI_GAME_SERVER_TIME_PATH});
        if (!e.appServer.empty()) urls.push_back({Kind::App, e.appServer + APP_SERVER_TIME_PATH});
        if (!e.oldServer.empty()) urls.push_back({Kind::Old, e.oldServer + OLD_SERVER_TIME_PATH});
    }
    // This text reaches the caller only when nothing was queued; otherwise the reason of the last
    // failed endpoint takes its place.
    std::string error = urls.empty() ? "no server endpoint configured" : "";
    TryGetServerInfo(std::move(success), std::move(fail), std::move(urls), std::move(error));
}

void HttpApi::TryGetServerInfo(ActionOf<const ServerInfo&> success, ActionOf<std::string> fail,
                               std::deque<Endpoint> urls, std::string error) {
    if (urls.empty()) {
        if (fail) fail(error);
        return;
    }
    // Copied because pop_front destroys the element, and the callbacks need it after this function
    // returns.
    const Endpoint ep = urls.front();
    urls.pop_front();
    // Captures the queue after the pop, so each retry has one endpoint fewer and the chain must
    // end.
    auto next = [success, fail, urls](const std::string& why) { TryGetServerInfo(success, fail, urls, why); };
    QuorvelSdk::Instance().HttpGet(
        ep.url,
        [ep, success, next](const HttpGetSuccessResult& r) {
            QuorvelSdk::Log("TryGetServerInfo code=" + std::to_string(r.StatusCode) + ", data=" + r.Data);
            ServerInfo info;
            std::string why;
            if (!ReadAnswer(ep, r, info, why)) return next(why);
            if (success) success(info);
        },
        [next](const std::string& why) { next(why); }, {}, 60);
}

bool HttpApi::ReadAnswer(const Endpoint& ep, const HttpGetSuccessResult& r, ServerInfo& info, std::string& why) {
    auto fail = [&why](std::string w) {
        why = std::move(w);
        return false;
    };
    switch (ep.kind) {
    case Kind::Overseas: {
        const std::string date = r.GetHeader("Date");
        if (date.empty()) return fail("header no  key:Date");
        int64_t seconds = 0;
        if (!engine::WebRequest::ParseHttpDate(date, seconds)) return fail("header Date unreadable: " + date);
        info.serverTimeSeconds = seconds;
        // The header has whole seconds only, so the milliseconds always end in 000. This kind
        // supplies no client address.
        info.serverTimeMillis = seconds * 1000;
        break;
    }
    case Kind::MiniGame:
    case Kind::App: {
        const bool mini = ep.kind == Kind::MiniGame;
        if (r.Data.empty()) return fail(ep.url + " 域名出错了");
        // With exceptions turned off, bad JSON comes back as a discarded value, tested below.
        nlohmann::json j = nlohmann::json::parse(r.Data, nullptr, false);
        if (j.is_discarded()) return fail(ep.url + " answer is no JSON");
        if (!readServerInfo(j, info))
            return fail(mini ? "MiniServerInfoResult.data为空" : "AppServerInfoResult.data为空");
        cacheIp(info.clientIp);
        break;
    }
    case Kind::Old: {
        if (r.Data.empty()) return fail(ep.url + " 域名出错了");
        const size_t bar = r.Data.find('|');
        double seconds = 0;
        // Expects address, bar, seconds: "x|1700000000.5" gives address x, 1700000000 seconds and
        // 1700000000500 milliseconds. The 1e13 limit keeps the product with 1000 at 1e16, well
        // within int64_t.
        if (bar == std::string::npos || !TryParseDouble(r.Data.substr(bar + 1), seconds) || seconds < 0 ||
            seconds > 1e13)
            return fail(ep.url + " answer unreadable");
        info.clientIp = r.Data.substr(0, bar);
        cacheIp(info.clientIp);
        info.serverTimeSeconds = static_cast<int64_t>(seconds);
        info.serverTimeMillis = static_cast<int64_t>(seconds * 1000);
        break;
    }
    }
    return true;
}

void HttpApi::GetNTP(ActionOf<int64_t> success, ActionOf<std::string> fail) {
    GetServerInfo(
        [success](const ServerInfo& i) {
            if (success) success(i.serverTimeSeconds);
        },
        std::move(fail));
}

void HttpApi::GetIp(ActionOf<std::string> success, ActionOf<std::string> fail) {
    // A cached address is delivered before this function returns, so callers must be ready for
    // success to run inside the call.
    if (hasCacheIp()) {
        if (success) success(ip());
        return;
    }
    // Overseas endpoints yield only a time, so the answer is an empty address, given at once
    // without a request.
    if (CommonTool::IsSeaApp()) {
        if (success) success("");
        return;
    }
    GetServerInfo(
        [success](const ServerInfo& i) {
            // May be empty too, when the answer had no clientIp.
            if (success) success(i.clientIp);
        },
        std::move(fail));
}

} // namespace Quorvel
