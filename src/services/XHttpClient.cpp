/*
 * Sends GET and POST requests and turns each outcome into a call of the success or the fail
 * listener. The address is judged first, and a refused one fails inside the call, before a request
 * is built. An accepted one raises a shared count of open requests, which the completion handler
 * lowers before it calls a listener. On success the body, headers and status are packed into a
 * result object whose header lookup ignores case.
 */
#include "services/XHttpClient.h"

#include "engine/web/WebRequest.h"

#include <algorithm>
#include <cctype>

namespace Quorvel {

namespace {
bool equalNoCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter since tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}
std::string lookup(const std::map<std::string, std::string>& h, const std::string& name) {
    // The map is sorted by exact spelling, so a search without case has to walk it. A missing
    // header and one with an empty value both give "".
    for (const auto& [k, v] : h)
        if (equalNoCase(k, name)) return v;
    return "";
}
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
std::map<std::string, std::string> headersOf(const engine::WebRequest::Handle& h) {
    std::map<std::string, std::string> out;
    // When a header arrives twice in the same spelling, the later value replaces the earlier one.
    for (const auto& wh : h.responseHeaders())
        out[wh.name] = wh.value;
    return out;
}
// The request's error text: the transport's reason, or the status line for an error status.
std::string errorOf(const engine::WebRequest::Handle& h) {
    if (!h.error().empty()) return h.error();
    return "HTTP/1.1 " + std::to_string(h.responseCode());
}
} // namespace

std::string HttpGetSuccessResult::GetHeader(const std::string& name) const {
    return lookup(Header, name);
}
std::string HttpPostSuccessResult::GetHeader(const std::string& name) const {
    return lookup(Header, name);
}

std::shared_ptr<XHttpClient> XHttpClient::CreateInstance() {
    return std::make_shared<XHttpClient>();
}

bool XHttpClient::IsAllowedUrl(const std::string& url) {
    // Scheme and host ignore case, so a lowered copy is judged; the request itself uses the
    // address as given.
    const std::string u = lower(url);
    if (u.rfind("https://", 0) == 0) return true;
    if (u.rfind("http://", 0) != 0) return false;
    std::string rest = u.substr(7);
    const size_t end = rest.find_first_of("/?#");
    std::string authority = rest.substr(0, end);
    if (authority.find('@') != std::string::npos) return false; // no user part that could hide the host
    std::string host;
    // An IPv6 host stands in brackets, as its own colons would be mistaken for the port:
    // "[::1]:80" gives "::1".
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return false;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    // Whole names are compared, so "localhost.example.com" is refused.
    return host == "127.0.0.1" || host == "localhost" || host == "::1";
}

void XHttpClient::Get(const std::string& url, ActionOf<const HttpGetSuccessResult&> success, ActionOf<std::string> fail,
                      const HttpHeader& header, int timeOut) {
    if (!IsAllowedUrl(url)) {
        if (fail) fail("refused: only https, or http to the loopback host");
        return;
    }
    engine::WebRequest r = engine::WebRequest::Get(url);
    for (const auto& [k, v] : header)
        r.SetRequestHeader(k, v);
    if (timeOut > 0) r.SetTimeout(timeOut);
    r.SetMaxResponseBytes(kMaxResponseBytes);
    // Raised before Send, so the count cannot drop below zero if the handler runs within that
    // call.
    ++*pending_;
    // The handler holds the shared count and not this, so the client may be destroyed while a
    // request is open.
    r.Send([pending = pending_, success, fail](const engine::WebRequest::Handle& h) {
        --*pending;
        if (!h.succeeded()) {
            if (fail) fail(errorOf(h));
            return;
        }
        if (success) success(HttpGetSuccessResult(h.text(), headersOf(h), h.responseCode()));
    });
}

void XHttpClient::Post(const std::string& url, const std::string& postData,
                       ActionOf<const HttpPostSuccessResult&> success, ActionOf<std::string> fail,
                       const HttpHeader& header, int timeOut) {
    if (!IsAllowedUrl(url)) {
        if (fail) fail("refused: only https, or http to the loopback host");
        return;
    }
    engine::WebRequest r = engine::WebRequest::Post(url, postData);
    if (timeOut > 0) r.SetTimeout(timeOut);
    for (const auto& [k, v] : header)
        r.SetRequestHeader(k, v);
    r.SetMaxResponseBytes(kMaxResponseBytes);
    ++*pending_;
    r.Send([pending = pending_, success, fail](const engine::WebRequest::Handle& h) {
        // Lowered first, so a listener that reads pending() no longer counts its own request.
        --*pending;
        if (!h.succeeded()) {
            if (fail) fail(errorOf(h));
            return;
        }
        if (success) success(HttpPostSuccessResult(h.text(), headersOf(h), h.responseCode()));
    });
}

} // namespace Quorvel
