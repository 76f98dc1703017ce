/*
 * Runs WebRequest against a real loopback server and checks what the caller sees: result, status
 * code, text, headers, error and number of callbacks. The fixture registers the routes and owns an
 * Engine; requests sent with Send advance only while frames are stepped, which finish does until
 * the handle is done or time runs out. The server answers from its own threads meanwhile, and
 * lastRequest shows what really went over the wire. Tests outside the fixture cover sending
 * without an engine, loading the library on first use and parsing dates.
 */
#include "LoopbackHttpServer.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/web/CurlLibrary.h"
#include "engine/web/WebRequest.h"
#include "engine/web/WebSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace engine;

namespace {

using Response = LoopbackHttpServer::Response;
using Request = LoopbackHttpServer::Request;

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Route("/hello", [](const Request&) {
            Response r;
            r.body = "hello there";
            r.headers = {{"X-Custom-Header", "Value"}, {"Date", "Sun, 06 Nov 1994 08:49:37 GMT"}};
            return r;
        });
        // Reflects the request: the body comes back as the body, the method and content type as
        // headers, so a test can check what was sent from the response alone.
        server.Route("/echo", [](const Request& q) {
            Response r;
            r.body = q.body;
            r.headers = {{"X-Seen-Method", q.method}, {"X-Seen-Type", q.Header("Content-Type")}};
            return r;
        });
        // Answers after 3 seconds, longer than any test here means to wait; timeout, abort and
        // shutdown must end the request first.
        server.Route("/slow", [](const Request&) {
            Response r;
            r.body = "late";
            r.delayMs = 3000;
            return r;
        });
        server.Route("/missing", [](const Request&) {
            Response r;
            r.status = 404;
            r.reason = "Not Found";
            r.body = "nothing here";
            return r;
        });
        server.Route("/redirect", [](const Request&) {
            Response r;
            r.status = 302;
            r.reason = "Found";
            r.headers = {{"Location", "/hello"}, {"X-Hop", "1"}};
            return r;
        });
        // Points at itself, so following it can end only at the client's redirect limit.
        server.Route("/loop", [](const Request&) {
            Response r;
            r.status = 302;
            r.reason = "Found";
            r.headers = {{"Location", "/loop"}};
            return r;
        });
        server.Route("/big", [](const Request&) {
            Response r;
            r.body.assign(10000, 'x');
            return r;
        });
    }

    // Runs frames until the request ends, at most `seconds` of wall time.
    bool finish(const WebRequest::Handle& h, double seconds = 5) {
        // Wall time rather than a frame count, since the answer comes from another thread at its
        // own pace. The short sleep in the loop leaves that thread room to run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!h.isDone() && std::chrono::steady_clock::now() < end) {
            eng.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return h.isDone();
    }

    // Declared before eng so that it is destroyed after it: the engine is gone before the server
    // stops and joins its threads.
    LoopbackHttpServer server;
    Engine eng;
};

TEST_F(WebRequestTest, GetReadsBodyStatusAndHeadersWithoutRegardToCase) {
    int calls = 0;
    WebRequest::Handle seen;
    auto h = WebRequest::Get(server.Url("/hello")).SetRequestHeader("X-Token", "abc").Send([&](const auto& r) {
        ++calls;
        seen = r;
    });
    // No frame has run yet, so Send must return with the request still open and the callback not
    // called.
    EXPECT_FALSE(h.isDone());
    EXPECT_EQ(h.result(), WebResult::InProgress);
    ASSERT_TRUE(finish(h));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seen.isDone());
    EXPECT_EQ(h.result(), WebResult::Success);
    EXPECT_TRUE(h.succeeded());
    EXPECT_EQ(h.responseCode(), 200);
    EXPECT_EQ(h.text(), "hello there");
    EXPECT_EQ(h.error(), "");
    for (const char* name : {"X-Custom-Header", "x-custom-header", "X-CUSTOM-HEADER"}) {
        EXPECT_EQ(h.GetResponseHeader(name), "Value") << name;
        EXPECT_TRUE(h.HasResponseHeader(name));
    }
    EXPECT_EQ(h.GetResponseHeader("X-Absent"), "");
    EXPECT_FALSE(h.HasResponseHeader("X-Absent"));
    int64_t seconds = 0;
    // The lower-case name also checks the lookup; the date is the one the route sends, 784111777
    // seconds after the epoch.
    ASSERT_TRUE(WebRequest::ParseHttpDate(h.GetResponseHeader("date"), seconds));
    EXPECT_EQ(seconds, 784111777);
    EXPECT_EQ(server.lastRequest().Header("x-token"), "abc");
    EXPECT_EQ(server.lastRequest().method, "GET");

    // Further frames must neither report the request again nor keep it in the system's active
    // list.
    eng.Run(3);
    EXPECT_EQ(calls, 1); // reported once
    EXPECT_EQ(eng.GetSystem<WebSystem>()->activeCount(), 0u);
}

TEST_F(WebRequestTest, PostSendsTheBodyAsGiven) {
    // expectType stands apart from contentType because the type the server sees may differ from
    // the argument given.
    struct Case {
        std::string body, contentType, expectType;
    };
    // The binary case passes its length, 8, because a std::string built from the bare literal
    // would stop at the zero byte after 3 characters. The 200000 byte case cannot arrive in one of
    // the server's 4096 byte reads, so both sides must handle a body in pieces.
    const std::vector<Case> cases = {
        {R"({"score": 12})", "application/json", "application/json"},
        {"a=1&b=two", "", "application/x-www-form-urlencoded"},
        {std::string("bin\0ary\xff", 8), "application/octet-stream", "application/octet-stream"},
        {"", "text/plain", "text/plain"},
        {std::string(200000, 'z'), "text/plain", "text/plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contentType + " " + std::to_string(c.body.size()));
        auto h = WebRequest::Post(server.Url("/echo"), c.body, c.contentType).Send();
        ASSERT_TRUE(finish(h));
        EXPECT_EQ(h.result(), WebResult::Success) << h.error();
        EXPECT_EQ(h.text(), c.body);
        EXPECT_EQ(h.GetResponseHeader("X-Seen-Method"), "POST");
        EXPECT_EQ(h.GetResponseHeader("X-Seen-Type"), c.expectType);
    }
}

TEST_F(WebRequestTest, FailuresAreNeverReportedAsSuccess) {
    // code is the last HTTP status received, or 0 when no answer came at all.
    struct Case {
        const char* name;
        WebRequest request;
        WebResult result;
        int64_t code;
        const char* errorPart;
    };
    // A status can accompany a failure: the oversized body fails with 200 because the head arrived
    // in order, and the redirect loop ends with the 302 of its last hop. Only the plain error
    // status counts as a ProtocolError.
    const std::vector<Case> cases = {
        {"refused", WebRequest::Get("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/"),
         WebResult::ConnectionError, 0, ""},
        {"timeout", WebRequest::Get(server.Url("/slow")).SetTimeout(0.3), WebResult::ConnectionError, 0, "timed out"},
        {"error status", WebRequest::Get(server.Url("/missing")), WebResult::ProtocolError, 404, "HTTP 404 Not Found"},
        {"too large", WebRequest::Get(server.Url("/big")).SetMaxResponseBytes(1000), WebResult::DataProcessingError,
         200, "larger than 1000"},
        {"redirect loop", WebRequest::Get(server.Url("/loop")), WebResult::ConnectionError, 302, "redirect"},
        {"local file", WebRequest::Get("file:///etc/hostname"), WebResult::ConnectionError, 0, ""},
        {"malformed address", WebRequest::Get("http://"), WebResult::ConnectionError, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        const auto started = std::chrono::steady_clock::now();
        // The callback must run for failures too, exactly once, just as it does for a success.
        auto h = c.request.Send([&](const auto&) { ++calls; });
        ASSERT_TRUE(finish(h));
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(h.result(), c.result);
        EXPECT_FALSE(h.succeeded());
        EXPECT_EQ(h.responseCode(), c.code);
        EXPECT_FALSE(h.error().empty());
        EXPECT_NE(h.error().find(c.errorPart), std::string::npos) << h.error();
        // Lies between the 0.3 second timeout and the 3 second delay of /slow, so a timeout that
        // was ignored would show here; finish alone would wait up to 5 seconds and let it pass.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    }
    // An error status keeps its body for the caller.
    auto h = WebRequest::Get(server.Url("/missing")).Send();
    ASSERT_TRUE(finish(h));
    EXPECT_EQ(h.text(), "nothing here");
}

TEST_F(WebRequestTest, RedirectsAreFollowedAndTheLastAnswerCounts) {
    auto h = WebRequest::Get(server.Url("/redirect")).Send();
    ASSERT_TRUE(finish(h));
    EXPECT_EQ(h.result(), WebResult::Success);
    EXPECT_EQ(h.responseCode(), 200);
    EXPECT_EQ(h.text(), "hello there");
    EXPECT_EQ(h.GetResponseHeader("X-Custom-Header"), "Value");
    // X-Hop belongs to the first answer; finding it here would mean the headers of both hops were
    // mixed.
    EXPECT_FALSE(h.HasResponseHeader("X-Hop"));

    // With no redirects allowed the 302 itself is the final answer, and its Location stays
    // readable.
    auto stay = WebRequest::Get(server.Url("/redirect")).SetMaxRedirects(0).Send();
    ASSERT_TRUE(finish(stay));
    EXPECT_EQ(stay.responseCode(), 302);
    EXPECT_EQ(stay.GetResponseHeader("location"), "/hello");
}

TEST_F(WebRequestTest, HeadersThatCouldBreakTheRequestAreRefused) {
    // The console is silenced around the refused headers and restored afterwards, because the
    // setting outlives this test.
    Log::SetConsole(false);
    WebRequest r = WebRequest::Get(server.Url("/echo"));
    // The line break in the X-Split value would start a header line of its own on the wire. The
    // last call differs from the first only in case, so it must replace that value rather than add
    // a second header.
    r.SetRequestHeader("X-Ok", "fine")
        .SetRequestHeader("X-Split", "a\r\nX-Evil: 1")
        .SetRequestHeader("Bad Name", "x")
        .SetRequestHeader("", "x")
        .SetRequestHeader("x-ok", "replaced");
    Log::SetConsole(true);
    // One entry is left of five calls: three were refused and two share a name.
    ASSERT_EQ(r.requestHeaders().size(), 1u);
    EXPECT_EQ(r.GetRequestHeader("X-OK"), "replaced");
    auto h = r.Send();
    ASSERT_TRUE(finish(h));
    // A copy taken after the answer came, so it holds what the server parsed, not what the client
    // believes it sent.
    Request seen = server.lastRequest();
    EXPECT_EQ(seen.Header("X-Ok"), "replaced");
    EXPECT_EQ(seen.Header("X-Evil"), "");
    EXPECT_EQ(seen.Header("X-Split"), "");
}

TEST_F(WebRequestTest, AbortedAndShutDownRequestsEndWithoutCallback) {
    int calls = 0;
    auto h = WebRequest::Get(server.Url("/slow")).Send([&](const auto&) { ++calls; });
    // A few frames let the request get under way, so Abort has a running transfer to end.
    eng.Run(3);
    h.Abort();
    // Abort takes effect at once, with no further frame needed.
    EXPECT_TRUE(h.isDone());
    EXPECT_EQ(h.result(), WebResult::ConnectionError);
    EXPECT_EQ(h.error(), "aborted");
    EXPECT_EQ(eng.GetSystem<WebSystem>()->activeCount(), 0u);

    // A callback may start the next request.
    WebRequest::Handle second;
    // second is assigned while the first request is still reporting, so the system must cope with
    // a new request being added at that moment.
    auto first = WebRequest::Get(server.Url("/hello")).Send([&](const auto&) {
        second = WebRequest::Get(server.Url("/echo")).Send([&](const auto&) { ++calls; });
    });
    ASSERT_TRUE(finish(first));
    ASSERT_TRUE(second.valid());
    ASSERT_TRUE(finish(second));
    // The one call comes from the second request; the aborted one shares the counter and would
    // have made it 2.
    EXPECT_EQ(calls, 1);

    auto pending = WebRequest::Get(server.Url("/slow")).Send([&](const auto&) { ++calls; });
    eng.Step();
    // Shutdown must finish the pending handle itself, since no frame will follow to do it, and
    // must leave the counter at 1.
    eng.Shutdown();
    EXPECT_TRUE(pending.isDone());
    EXPECT_EQ(pending.result(), WebResult::ConnectionError);
    EXPECT_EQ(calls, 1);
}

TEST_F(WebRequestTest, ACallbackThatThrowsIsLoggedAndSurvived) {
    Log::SetConsole(false);
    // The count runs across the whole process, so only the difference from here on is meaningful.
    const int errors = Log::ErrorCount();
    auto h = WebRequest::Get(server.Url("/hello")).Send([](const auto&) { throw std::runtime_error("boom"); });
    ASSERT_TRUE(finish(h));
    eng.Step();
    EXPECT_EQ(Log::ErrorCount(), errors + 1);
    Log::SetConsole(true);
    // The exception belongs to the callback, not to the transfer, so the result stays a success.
    EXPECT_TRUE(h.succeeded());
}

TEST(WebRequestNoEngineTest, SendFailsAtOnceAndBlockingWorks) {
    LoopbackHttpServer server;
    server.Route("/hi", [](const Request&) {
        Response r;
        r.body = "hi";
        return r;
    });
    Log::SetConsole(false);
    int calls = 0;
    // Without an engine no frame would ever complete the request, so Send fails it and calls back
    // before returning.
    auto h = WebRequest::Get(server.Url("/hi")).Send([&](const auto& r) {
        ++calls;
        EXPECT_TRUE(r.isDone());
    });
    Log::SetConsole(true);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.isDone());
    EXPECT_EQ(h.result(), WebResult::ConnectionError);

    // SendBlocking needs no frames, so the same address that just failed now succeeds.
    auto b = WebRequest::Get(server.Url("/hi")).SendBlocking();
    EXPECT_TRUE(b.succeeded());
    EXPECT_EQ(b.text(), "hi");

    // An empty handle counts as done, so a loop waiting on isDone ends instead of spinning
    // forever; valid tells it apart from a finished request.
    WebRequest::Handle empty;
    EXPECT_FALSE(empty.valid());
    EXPECT_TRUE(empty.isDone());
    EXPECT_FALSE(empty.succeeded());
    EXPECT_FALSE(empty.error().empty());
}

// In a process of its own (earlier tests load the library): frames without requests leave libcurl out, the first
// request brings it in and works.
TEST(WebLibraryTest, LoadedWithTheFirstRequest) {
    // This style starts the test binary afresh for the child instead of only forking, so libraries
    // loaded by earlier tests are not inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit code names the step that failed: 2 means libcurl was loaded at the start, 3 after
    // ten frames without a request, 4 that the request failed or brought the wrong text, 5 that
    // the library was still not loaded afterwards. _exit skips destructors, so the child ends
    // without joining the server's threads.
    EXPECT_EXIT(
        {
            if (CurlLoaded()) _exit(2);
            LoopbackHttpServer server;
            server.Route("/hi", [](const Request&) {
                Response r;
                r.body = "hi";
                return r;
            });
            Engine eng;
            eng.Run(10);
            if (CurlLoaded()) _exit(3);
            auto h = WebRequest::Get(server.Url("/hi")).Send(nullptr);
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!h.isDone() && std::chrono::steady_clock::now() < end) {
                eng.Step();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!h.succeeded() || h.text() != "hi") _exit(4);
            _exit(CurlLoaded() ? 0 : 5);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(WebRequestDateTest, ParsesHttpDates) {
    struct Case {
        const char* text;
        bool ok;
        int64_t seconds;
    };
    // The first three rows write the same instant in the three HTTP date forms, one with a
    // two-digit year, where 94 means 1994.
    const std::vector<Case> cases = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", true, 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", true, 784111777},
        {"Sun Nov  6 08:49:37 1994", true, 784111777},
        {"Thu, 01 Jan 1970 00:00:00 GMT", true, 0},
        {"Wed, 01 Jan 2025 12:00:00 GMT", true, 1735732800},
        {"", false, 0},
        {"not a date", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at -1 so that the epoch row, which expects 0, fails if the parser reports success
        // without writing a value.
        int64_t s = -1;
        EXPECT_EQ(WebRequest::ParseHttpDate(c.text, s), c.ok);
        if (c.ok) {
            EXPECT_EQ(s, c.seconds);
        }
    }
}

} // namespace
