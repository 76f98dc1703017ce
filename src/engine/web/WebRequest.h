#pragma once
// HTTP requests polled on the main thread: describe one with WebRequest, Send it, poll or await its callback.

#include "engine/EnumNames.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class WebTransfer;

// How a request ended.
enum class WebResult {
    InProgress,
    Success,
    // No answer: refused, unreachable, name not found, certificate rejected, timed out, aborted, too many redirects.
    ConnectionError,
    // The server answered with an error status (400 and above); the body and headers are still there.
    ProtocolError,
    // The answer could not be taken in (larger than the request's cap).
    DataProcessingError,
};
ENGINE_ENUM_NAMES(WebResult, {WebResult::InProgress, "InProgress"}, {WebResult::Success, "Success"},
                  {WebResult::ConnectionError, "ConnectionError"}, {WebResult::ProtocolError, "ProtocolError"},
                  {WebResult::DataProcessingError, "DataProcessingError"})

// One HTTP header line, as sent or received.
struct WebHeader {
    std::string name;
    std::string value;
};

// What to send: method, address, headers, body and limits. Certificates are always checked; only http and
// https addresses are followed, redirects included.
class WebRequest {
public:
    class Handle;
    // Runs once on the main thread, in the input phase of the frame the request ends in.
    using Callback = std::function<void(const Handle&)>;

    static constexpr double defaultConnectTimeoutSeconds = 15;
    static constexpr double defaultTimeoutSeconds = 60;
    static constexpr int defaultMaxRedirects = 5;
    static constexpr size_t defaultMaxResponseBytes = 16u << 20;

    static WebRequest Get(std::string url);
    // An empty content type sends "application/x-www-form-urlencoded".
    static WebRequest Post(std::string url, std::string body, std::string contentType = {});

    // Replaces a header of the same name (compared without regard to case). A name or value that could break
    // the request (empty name, separators, line breaks) is refused with a warning.
    WebRequest& SetRequestHeader(std::string name, std::string value);
    // Seconds; 0 or less keeps the default.
    WebRequest& SetConnectTimeout(double seconds);
    WebRequest& SetTimeout(double seconds);
    // 0 follows no redirect (the 3xx answer is the result).
    WebRequest& SetMaxRedirects(int count);
    WebRequest& SetMaxResponseBytes(size_t bytes);

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    const std::string& body() const { return body_; }
    const std::vector<WebHeader>& requestHeaders() const { return headers_; }
    // The request's value, or empty.
    std::string GetRequestHeader(std::string_view name) const;
    double connectTimeout() const { return connectTimeout_; }
    double timeout() const { return timeout_; }
    int maxRedirects() const { return maxRedirects_; }
    size_t maxResponseBytes() const { return maxResponseBytes_; }

    // Starts the request on the web system, which advances it every frame. Without a running engine the request
    // fails at once (and the callback runs inside Send).
    Handle Send(Callback onDone = {}) const;
    // Runs the request to its end before returning; for tools only, never for the game.
    Handle SendBlocking() const;

    // An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT" and the older forms) as whole seconds since 1970 UTC.
    static bool ParseHttpDate(std::string_view text, int64_t& unixSeconds);

private:
    std::string url_, method_ = "GET", body_;
    std::vector<WebHeader> headers_;
    double connectTimeout_ = defaultConnectTimeoutSeconds;
    double timeout_ = defaultTimeoutSeconds;
    int maxRedirects_ = defaultMaxRedirects;
    size_t maxResponseBytes_ = defaultMaxResponseBytes;
};

// A sent request: poll it, read its answer, or abort it. Copies share the same request. An empty handle reads
// as a finished request that failed.
class WebRequest::Handle {
public:
    Handle() = default;
    explicit Handle(std::shared_ptr<WebTransfer> t) : t_(std::move(t)) {}

    bool valid() const { return t_ != nullptr; }
    bool isDone() const;
    WebResult result() const;
    bool succeeded() const { return result() == WebResult::Success; }
    // The HTTP status of the last answer (after redirects); 0 when none came.
    int64_t responseCode() const;
    // The body of the answer (also for error statuses).
    const std::string& text() const;
    // Why the request failed; empty on success.
    const std::string& error() const;
    // The header of the final answer, matched without regard to case; empty when absent.
    std::string GetResponseHeader(std::string_view name) const;
    bool HasResponseHeader(std::string_view name) const;
    // Every header of the final answer, in the order received.
    const std::vector<WebHeader>& responseHeaders() const;
    const std::string& url() const;
    // Stops a request in flight: it ends as a ConnectionError ("aborted") and its callback is not called.
    void Abort() const;

private:
    std::shared_ptr<WebTransfer> t_;
};

} // namespace engine
