#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (ephemeral port) answering canned routes from its own threads, for tests.

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

// Starts listening when made; stops and joins its threads when destroyed. One connection per request.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method, path, body;
        std::vector<std::pair<std::string, std::string>> headers;
        // The value of a header, matched without regard to case; empty when absent.
        std::string Header(std::string_view name) const;
    };
    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        int delayMs = 0; // wait before answering
    };
    using Handler = std::function<Response(const Request&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Unknown paths answer 404.
    void Route(const std::string& path, Handler handler);
    int port() const { return port_; }
    std::string Url(std::string_view path) const;
    int requestCount() const { return requests_; }
    // The last request received.
    Request lastRequest() const;

    // A loopback port that nothing listens on (bound, then closed).
    static int UnusedPort();

private:
    void acceptLoop();
    void serve(int fd);

    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    mutable std::mutex mutex_;
    std::map<std::string, Handler> routes_;
    Request last_;
    std::thread acceptThread_;
    std::vector<std::thread> workers_;
};
