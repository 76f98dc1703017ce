/*
 * Tests the HTTP client and the server-information lookup built on it, against a small server on
 * the loopback address, so nothing leaves the machine. Handlers run on the server's thread, while
 * results reach the callbacks as frames are stepped, so a test starts a request and then steps the
 * engine until a callback sets a flag. Which endpoints are asked, and in what form the answer is
 * read, depends on the build channel and on a static endpoint list that each test fills in.
 */
#include "QuorvelFixture.h"

#include "engine/web/LoopbackHttpServer.h"
#include "services/HttpApi.h"
#include "services/XHttpClient.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace quorveltest;
using Quorvel::HttpApi;
using Quorvel::XHttpClient;
using Response = LoopbackHttpServer::Response;
using Request = LoopbackHttpServer::Request;

namespace {

// The routes are set up for each test. The endpoint list is static and holds addresses of this
// test's server, so TearDown empties it.
class XHttpClientTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        server.Route("/hello", [](const Request& q) {
            Response r;
            // Sending the request header back in the body proves that the client really passed it
            // on.
            r.body = "hello " + q.Header("x-token");
            r.headers = {{"X-Answer-Kind", "greeting"}};
            return r;
        });
        server.Route("/echo", [](const Request& q) {
            Response r;
            r.body = q.body;
            r.headers = {{"X-Seen-Method", q.method}};
            return r;
        });
        server.Route("/missing", [](const Request&) {
            Response r;
            r.status = 404;
            r.reason = "Not Found";
            r.body = "nothing here";
            return r;
        });
        server.Route("/slow", [](const Request&) {
            Response r;
            r.body = "late";
            // Longer than the 1 s time-out of the request that uses this route, so the client has
            // to give up first.
            r.delayMs = 2500;
            return r;
        });
        server.Route("/huge", [](const Request&) {
            Response r;
            // Ten bytes over the client's limit, so the size check must refuse it.
            r.body.assign(XHttpClient::kMaxResponseBytes + 10, 'x');
            return r;
        });
    }
    void TearDown() override {
        HttpApi::SetEndpoints({});
        ServicesTest::TearDown();
    }
    // Runs frames until done() holds, at most `seconds` of wall time.
    bool Until(const std::function<bool()>& done, double seconds = 5) {
        // Uses wall time, because the server answers on its own thread and not by frame count.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            eng->Step();
            // The short sleep gives the server thread time to work between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Asked once more, so a condition met by the last frame still counts as reached.
        return done();
    }
    LoopbackHttpServer server;
};

TEST_F(XHttpClientTest, EachRequestReportsOnceWithTheExactBodyHeadersAndStatus) {
    struct Case {
        const char* name;
        bool post;
        std::string path, body;
        int timeOut;
        bool succeeds;
        std::string data, error;
    };
    // The length of 9 is given because the text holds a zero byte, where a plain C string would
    // end. The bytes also include a two-byte character and a line break, which must come back
    // unchanged.
    const std::string bytes("a\0b\xc3\xa9\r\n{}", 9);
    // Only the slow row sets a time-out, of 1 s. "imed out" matches with either a capital or a
    // small first letter. The oversized row has an empty error text, which is found in any string,
    // so it only asks for some error.
    const Case cases[] = {
        {"get with a header", false, "/hello", "", 0, true, "hello abc", ""},
        {"post keeps its bytes", true, "/echo", bytes, 0, true, bytes, ""},
        {"an error status fails", false, "/missing", "", 0, false, "", "404"},
        {"the time-out fails", false, "/slow", "", 1, false, "", "imed out"},
        {"an oversized body fails", false, "/huge", "", 0, false, "", ""},
    };
    XHttpClient& client = Quorvel::QuorvelSdk::Instance().httpClient();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reports = 0;
        std::string data, error, kind;
        int64_t status = 0;
        const auto fail = [&](std::string e) {
            ++reports;
            error = e;
        };
        if (c.post) {
            client.Post(
                server.Url(c.path), c.body,
                [&](const Quorvel::HttpPostSuccessResult& r) {
                    ++reports;
                    data = r.Data;
                    status = r.StateCode;
                    // The server sent this name with capitals, so the lookup here also depends on
                    // names being compared without case.
                    kind = r.GetHeader("x-seen-method");
                },
                fail, {{"Content-Type", "application/octet-stream"}}, c.timeOut);
        } else {
            client.Get(
                server.Url(c.path),
                [&](const Quorvel::HttpGetSuccessResult& r) {
                    ++reports;
                    data = r.Data;
                    status = r.StatusCode;
                    kind = r.GetHeader("X-ANSWER-KIND"); // names compare without case
                },
                fail, {{"X-Token", "abc"}}, c.timeOut);
        }
        ASSERT_TRUE(Until([&] { return reports > 0; }));
        // Three more frames give a second report the chance to arrive before the count is checked.
        Frames(3);
        EXPECT_EQ(reports, 1);
        if (c.succeeds) {
            EXPECT_EQ(status, 200);
            EXPECT_EQ(data, c.data);
            EXPECT_EQ(kind, c.post ? "POST" : "greeting");
        } else {
            EXPECT_NE(error, "");
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
    // Requests that failed or timed out must be released as well, not only those that succeeded.
    EXPECT_EQ(client.pending(), 0);
}

TEST_F(XHttpClientTest, PlainHttpIsTakenOnlyForTheLoopbackHost) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://time.example.org/info", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://localhost/x", true},
        {"http://[::1]:80/x", true},
        {"http://time.example.org/info", false},
        {"http://127.0.0.1@time.example.org/", false},
        {"http://127.0.0.1.example.org/", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XHttpClient::IsAllowedUrl(c.url), c.allowed) << c.url;
    std::string error;
    // The refusal reaches the callback inside the call, so no frame is stepped before the check.
    // The success callback may be null.
    Quorvel::QuorvelSdk::Instance().httpClient().Get("http://time.example.org/info", nullptr,
                                                     [&](std::string e) { error = e; });
    EXPECT_NE(error.find("refused"), std::string::npos); // at once, nothing sent
}

TEST_F(XHttpClientTest, ServerInformationTriesTheEndpointsInOrderAndReadsEachAnswerForm) {
    UseChannel(Quorvel::AppChannel::WeChat); // not an overseas build
    std::vector<std::string> asked;
    // The path, status and body are copied into the handler because it runs after this helper has
    // returned. The list is captured by reference and has to outlive the requests.
    auto route = [&](const std::string& path, int status, std::string body) {
        server.Route(path, [&asked, path, status, body](const Request&) {
            asked.push_back(path); // the handler thread; read only after the answer arrived
            Response r;
            r.status = status;
            r.body = body;
            return r;
        });
    };
    // Each endpoint leads on to the next: the first fails with status 500, and the second answers
    // 200 but has a number for the address and text for the time. The third is plain text, address
    // and seconds with a bar between them, so 0.75 gives 750 ms and 0 whole seconds.
    route("/mini/api/game_content/server_info", 500, "down");
    route("/app/inner/user/server_info", 200, R"({"code":0,"data":{"clientIp":7,"serverTimeSeconds":"x"}})");
    route("/old/info", 200, "10.1.2.3|0.75");
    // The four fields are the mini-game server, the app server, the old plain-text address and the
    // list used by overseas builds.
    HttpApi::SetEndpoints({server.Url("/mini"), server.Url("/app"), server.Url("/old"), {}});
    bool done = false;
    HttpApi::ServerInfo info;
    HttpApi::GetServerInfo(
        [&](const HttpApi::ServerInfo& i) {
            info = i;
            done = true;
        },
        [&](std::string) { done = true; });
    ASSERT_TRUE(Until([&] { return done; }));
    EXPECT_EQ(asked, (std::vector<std::string>{"/mini/api/game_content/server_info", "/app/inner/user/server_info",
                                               "/old/info"}));
    EXPECT_EQ(info.clientIp, "10.1.2.3");
    EXPECT_EQ(info.serverTimeSeconds, 0);
    EXPECT_EQ(info.serverTimeMillis, 750);

    // The address is cached: asked again, no request goes out.
    std::string ip;
    // The count is taken before the call so that a request made by it would be noticed. The answer
    // comes from the cache with no frame stepped.
    const int before = server.requestCount();
    Quorvel::QuorvelSdk::Instance().GetIp([&](std::string a) { ip = a; }, nullptr);
    EXPECT_EQ(ip, "10.1.2.3");
    EXPECT_EQ(server.requestCount(), before);

    // The mini-game server's JSON answer, read first when it works.
    route("/mini2/api/game_content/server_info", 200,
          R"({"succeed":true,"code":0,"data":{"clientIp":"10.9.9.9","serverTimeMillis":5000,"serverTimeSeconds":5}})");
    // With only the first endpoint set, the lookup must succeed from its JSON and pass on the 5
    // whole seconds, not the 5000 ms.
    HttpApi::SetEndpoints({server.Url("/mini2"), {}, {}, {}});
    done = false;
    int64_t seconds = -1;
    Quorvel::QuorvelSdk::Instance().GetNTP(
        [&](int64_t s) {
            seconds = s;
            done = true;
        },
        [&](std::string) { done = true; });
    ASSERT_TRUE(Until([&] { return done; }));
    EXPECT_EQ(seconds, 5);
}

TEST_F(XHttpClientTest, OverseasBuildsReadTheDateHeaderAndReportTheLastErrorWhenAllFail) {
    UseChannel(Quorvel::AppChannel::OzkGoogle);
    // An answer without a Date header counts as a failure even with a good status, so the next
    // address in the list is tried.
    server.Route("/nodate", [](const Request&) { return Response{}; });
    server.Route("/dated", [](const Request&) {
        Response r;
        // The name is in small letters on purpose, since it must be found in any case. The date is
        // 784111777 s after the start of 1970, and the milliseconds are that times 1000.
        r.headers = {{"date", "Sun, 06 Nov 1994 08:49:37 GMT"}};
        return r;
    });
    HttpApi::SetEndpoints({{}, {}, {}, {server.Url("/nodate"), server.Url("/dated")}});
    bool done = false;
    HttpApi::ServerInfo info;
    HttpApi::GetServerInfo(
        [&](const HttpApi::ServerInfo& i) {
            info = i;
            done = true;
        },
        [&](std::string) { done = true; });
    ASSERT_TRUE(Until([&] { return done; }));
    EXPECT_EQ(info.serverTimeSeconds, 784111777);
    EXPECT_EQ(info.serverTimeMillis, 784111777000);
    EXPECT_EQ(info.clientIp, "");

    // When no address gives a date, the failure callback receives the last error, here the missing
    // header.
    HttpApi::SetEndpoints({{}, {}, {}, {server.Url("/nodate"), server.Url("/nodate")}});
    done = false;
    std::string error;
    HttpApi::GetServerInfo([&](const HttpApi::ServerInfo&) { done = true; },
                           [&](std::string e) {
                               error = e;
                               done = true;
                           });
    ASSERT_TRUE(Until([&] { return done; }));
    EXPECT_EQ(error, "header no  key:Date");

    // No configured endpoint (the shipped build): a failure, at once.
    HttpApi::SetEndpoints({});
    error.clear();
    // With nothing to ask, the failure arrives inside the call, and a null success callback is
    // accepted.
    HttpApi::GetServerInfo(nullptr, [&](std::string e) { error = e; });
    EXPECT_EQ(error, "no server endpoint configured");
    std::string ip = "unset";
    Quorvel::QuorvelSdk::Instance().GetIp([&](std::string a) { ip = a; }, nullptr);
    // The channel is still the overseas one, so the loopback address is given as an ordinary
    // result, even with no endpoint configured.
    EXPECT_EQ(ip, "127.0.0.1"); // overseas builds learn no address
}

} // namespace
