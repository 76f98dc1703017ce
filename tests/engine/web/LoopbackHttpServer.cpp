/*
 * Gives every accepted connection its own thread, where serve reads one request, records it, runs
 * the handler found for its path, writes the answer and closes the socket. acceptLoop starts those
 * threads, and the destructor ends the waits in both through stop_, which they check every few
 * milliseconds. routes_ and last_ are shared between the test's thread and the server's, so they
 * are touched under mutex_. workers_ needs no lock because the destructor walks it only after
 * joining the accept thread.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

int bindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("socket");
    int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; getsockname below reads back which one it chose.
    addr.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        throw std::runtime_error("bind");
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

} // namespace

std::string LoopbackHttpServer::Request::Header(std::string_view name) const {
    // With duplicate headers the first one received wins.
    for (auto& [n, v] : headers)
        if (equalsIgnoreCase(n, name)) return v;
    return {};
}

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = bindLoopback(port_);
    if (::listen(listenFd_, 16) != 0) throw std::runtime_error("listen");
    // Started last, when the socket listens, port_ is set and every member the thread uses has
    // been constructed.
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stop_ = true;
    // The accept thread goes first: once it has ended, nothing can add to workers_ while the loop
    // below walks it.
    if (acceptThread_.joinable()) acceptThread_.join();
    for (auto& w : workers_)
        if (w.joinable()) w.join();
    ::close(listenFd_);
}

int LoopbackHttpServer::UnusedPort() {
    int port = 0;
    int fd = bindLoopback(port);
    ::close(fd); // bound but never listened on: connections are refused
    return port;
}

void LoopbackHttpServer::Route(const std::string& path, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(handler);
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

LoopbackHttpServer::Request LoopbackHttpServer::lastRequest() const {
    std::lock_guard lock(mutex_);
    return last_;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stop_) {
        pollfd p{listenFd_, POLLIN, 0};
        // The 20 ms limit lets an idle server notice stop_; waiting in accept instead would hang
        // the destructor's join.
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept(listenFd_, nullptr, nullptr);
        if (fd < 0) continue;
        workers_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    using Clock = std::chrono::steady_clock;
    // One limit for receiving head and body together, not for each read, so a client that trickles
    // bytes cannot stretch it.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    std::string data;
    auto readMore = [&]() {
        while (!stop_ && Clock::now() < deadline) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[4096];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            data.append(buf, static_cast<size_t>(n));
            return true;
        }
        return false;
    };
    size_t headEnd;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos)
        if (!readMore()) {
            ::close(fd);
            return;
        }

    Request req;
    // A view into data, whose buffer may move when readMore appends, so everything needed from the
    // head is copied out before the body is read.
    std::string_view head(data.data(), headEnd);
    size_t lineEnd = head.find("\r\n");
    std::string_view requestLine = head.substr(0, lineEnd);
    size_t s1 = requestLine.find(' '), s2 = requestLine.find(' ', s1 + 1);
    req.method = std::string(requestLine.substr(0, s1));
    // For "GET /hello HTTP/1.1" s1 is 3 and s2 is 10, which gives the 6 characters "/hello".
    std::string target(requestLine.substr(s1 + 1, s2 - s1 - 1));
    // The query is not part of the route key: "/hello?x=1" finds "/hello".
    req.path = target.substr(0, target.find('?'));
    size_t pos = lineEnd == std::string_view::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t e = head.find("\r\n", pos);
        if (e == std::string_view::npos) e = head.size();
        std::string_view line = head.substr(pos, e - pos);
        size_t colon = line.find(':');
        if (colon != std::string_view::npos)
            req.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
        pos = e + 2;
    }
    size_t length = 0;
    if (std::string cl = req.Header("Content-Length"); !cl.empty()) length = std::stoul(cl);
    // Part of the body may have arrived with the head, so only the rest is awaited.
    while (data.size() < headEnd + 4 + length)
        if (!readMore()) break;
    req.body = data.substr(headEnd + 4, length);

    Handler handler;
    {
        // The handler is copied out and run after the lock is released, so it may itself call
        // Route or lastRequest. Recording the request before answering means a client that has its
        // answer also finds its request in lastRequest.
        std::lock_guard lock(mutex_);
        last_ = req;
        auto it = routes_.find(req.path);
        if (it != routes_.end()) handler = it->second;
    }
    ++requests_;
    Response res;
    if (handler)
        res = handler(req);
    else {
        res.status = 404;
        res.reason = "Not Found";
        res.body = "no route";
    }
    // Slept in 10 ms slices so that a long delay does not hold up the destructor.
    for (int waited = 0; waited < res.delayMs && !stop_; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    std::string out = "HTTP/1.1 " + std::to_string(res.status) + " " + res.reason + "\r\n";
    for (auto& [n, v] : res.headers)
        out += n + ": " + v + "\r\n";
    out += "Content-Length: " + std::to_string(res.body.size()) + "\r\nConnection: close\r\n\r\n" + res.body;
    size_t sent = 0;
    // send may take only part of the buffer, so the loop goes on from what was accepted.
    while (sent < out.size()) {
        ssize_t n = ::send(fd, out.data() + sent, out.size() - sent, MSG_NOSIGNAL); // the client may be gone
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
    }
    ::shutdown(fd, SHUT_WR);
    ::close(fd);
}
