#pragma once
// The services layer's own HTTP access: GET and POST over the engine's web service, each reporting once.

#include "services/BaseSdk.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Quorvel {

struct HttpGetSuccessResult {
    HttpGetSuccessResult(std::string data, std::map<std::string, std::string> header, int64_t statusCode)
        : Data(std::move(data)), Header(std::move(header)), StatusCode(statusCode) {}
    std::string Data;
    // Names as received; look values up with GetHeader (names compare without case).
    std::map<std::string, std::string> Header;
    int64_t StatusCode = 0;
    std::string GetHeader(const std::string& name) const;
};

struct HttpPostSuccessResult {
    HttpPostSuccessResult(std::string data, std::map<std::string, std::string> header, int64_t stateCode)
        : Data(std::move(data)), Header(std::move(header)), StateCode(stateCode) {}
    std::string Data;
    std::map<std::string, std::string> Header;
    int64_t StateCode = 0;
    std::string GetHeader(const std::string& name) const;
};

// Answers from servers are untrusted: bodies are capped, certificates are checked, and plain http is refused
// except for the loopback host.
class XHttpClient {
public:
    static constexpr size_t kMaxResponseBytes = 1u << 20;

    static std::shared_ptr<XHttpClient> CreateInstance();

    // timeOut in seconds; 0 or less keeps the engine's default.
    void Get(const std::string& url, ActionOf<const HttpGetSuccessResult&> success, ActionOf<std::string> fail,
             const HttpHeader& header = {}, int timeOut = 0);
    void Post(const std::string& url, const std::string& postData, ActionOf<const HttpPostSuccessResult&> success,
              ActionOf<std::string> fail, const HttpHeader& header = {}, int timeOut = 0);

    // https anywhere, http only to 127.0.0.1, ::1 or localhost.
    static bool IsAllowedUrl(const std::string& url);
    int pending() const { return *pending_; }

private:
    std::shared_ptr<int> pending_ = std::make_shared<int>(0);
};

} // namespace Quorvel
