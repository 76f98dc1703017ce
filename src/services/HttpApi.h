#pragma once
// Server time and the client's public address, asked of a list of endpoints in turn.

#include "services/BaseSdk.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Quorvel {

class HttpApi {
public:
    struct ServerInfo {
        std::string clientIp;
        int64_t serverTimeMillis = 0;
        int64_t serverTimeSeconds = 0;
    };
    struct MiniServerInfoResult {
        bool succeed = false;
        int32_t code = 0;
        std::string codeMsg;
        ServerInfo data;
    };
    struct AppServerInfoResult {
        int32_t code = 0;
        std::string msg, detail;
        ServerInfo data;
    };

    static constexpr const char* MINI_GAME_SERVER_TIME_PATH = "/api/game_content/server_info";
    static constexpr const char* APP_SERVER_TIME_PATH = "/inner/user/server_info";
    static constexpr const char* OLD_SERVER_TIME_PATH = "/info";

    // The hosts are configuration; the shipped build leaves them empty (an empty entry is not asked).
    struct Endpoints {
        std::string miniGameServer, appServer, oldServer; // base addresses, the paths above are appended
        std::vector<std::string> overseas;                // four home pages, asked for their "Date" header
    };
    static void SetEndpoints(Endpoints e);
    static const Endpoints& endpoints();

    static void GetServerInfo(ActionOf<const ServerInfo&> success, ActionOf<std::string> fail);
    static void GetNTP(ActionOf<int64_t> success, ActionOf<std::string> fail);
    static void GetIp(ActionOf<std::string> success, ActionOf<std::string> fail);

    static bool hasCacheIp();
    static const std::string& ip();
    static void ResetCache();

    enum class Kind { Overseas, MiniGame, App, Old };
    struct Endpoint {
        Kind kind;
        std::string url;
    };
    // One endpoint's answer read into the server info (the client's address is cached); false with the reason
    // when the answer is unusable.
    static bool ReadAnswer(const Endpoint& ep, const HttpGetSuccessResult& r, ServerInfo& info, std::string& why);

private:
    static void TryGetServerInfo(ActionOf<const ServerInfo&> success, ActionOf<std::string> fail,
                                 std::deque<Endpoint> urls, std::string error);
};

} // namespace Quorvel
