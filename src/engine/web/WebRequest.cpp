/*
 * Builds HTTP requests and reads their answers. The setters change a request in place and return
 * it for chaining; Send and SendBlocking copy it into a WebTransfer shared with the returned
 * Handle, so later changes do not reach a request already sent. Send gives the transfer to the
 * running WebSystem, while SendBlocking takes it from Prepare to Complete in the calling thread.
 */
#include "engine/web/WebRequest.h"

#include "engine/Log.h"
#include "engine/web/WebSystem.h"
#include "engine/web/WebTransfer.h"

#include <cmath>

namespace engine {

namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (detail::asciiLower(a[i]) != detail::asciiLower(b[i])) return false;
    return true;
}

// The token characters HTTP allows in a header name.
bool validHeaderName(std::string_view n) {
    if (n.empty()) return false;
    for (unsigned char c : n) {
        // Refuses control characters, the space, DEL and every byte beyond ASCII: "X Id" fails at
        // its space, "X-Id" passes.
        if (c <= 32 || c >= 127) return false;
        if (std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

// A line break would end the header early and start another, and a NUL would cut it short where
// Prepare passes it on as a C string. An empty value is accepted.
bool validHeaderValue(std::string_view v) {
    for (char c : v)
        if (c == '\r' || c == '\n' || c == '\0') return false;
    return true;
}

// Handle returns references, so an empty handle needs a string that outlives the call.
const std::string& emptyString() {
    static const std::string s;
    return s;
}

const std::string& notSent() {
    static const std::string s = "request not sent";
    return s;
}

} // namespace

WebRequest WebRequest::Get(std::string url) {
    WebRequest r;
    r.url_ = std::move(url);
    return r;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
    WebRequest r;
    r.url_ = std::move(url);
    r.method_ = "POST";
    r.body_ = std::move(body);
    // Set like any other header, so a later SetRequestHeader("content-type", ...) replaces it and
    // does not add a second one.
    r.SetRequestHeader("Content-Type", contentType.empty() ? "application/x-www-form-urlencoded" : contentType);
    return r;
}

WebRequest& WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (!validHeaderName(name) || !validHeaderValue(value)) {
        Log::Warning("WebRequest: refused header \"" + name + "\" for " + url_);
        return *this;
    }
    for (auto& h : headers_)
        if (equalsIgnoreCase(h.name, name)) {
            // The header keeps its place and the spelling of its name from the first call; only
            // the value changes.
            h.value = std::move(value);
            return *this;
        }
    headers_.push_back({std::move(name), std::move(value)});
    return *this;
}

std::string WebRequest::GetRequestHeader(std::string_view name) const {
    for (auto& h : headers_)
        if (equalsIgnoreCase(h.name, name)) return h.value;
    return {};
}

WebRequest& WebRequest::SetConnectTimeout(double seconds) {
    // NaN fails the comparison and infinity the second test, so both fall back to the default like
    // 0 does. A call with 0 also undoes an earlier setting: after 5, it restores 15.
    connectTimeout_ = seconds > 0 && std::isfinite(seconds) ? seconds : defaultConnectTimeoutSeconds;
    return *this;
}

WebRequest& WebRequest::SetTimeout(double seconds) {
    timeout_ = seconds > 0 && std::isfinite(seconds) ? seconds : defaultTimeoutSeconds;
    return *this;
}

WebRequest& WebRequest::SetMaxRedirects(int count) {
    maxRedirects_ = count < 0 ? 0 : count;
    return *this;
}

WebRequest& WebRequest::SetMaxResponseBytes(size_t bytes) {
    maxResponseBytes_ = bytes;
    return *this;
}

WebRequest::Handle WebRequest::Send(Callback onDone) const {
    // When the request cannot be started, the callback runs before Send returns, so it must use
    // the handle it is given and not the one the caller is about to store.
    auto t = std::make_shared<WebTransfer>(*this, std::move(onDone));
    if (WebSystem* web = WebSystem::current()) {
        web->Start(t);
    } else {
        Log::Error("WebRequest: no web system running; " + url_ + " not sent");
        t->Fail(WebResult::ConnectionError, "no web system running");
        t->Notify(Handle(t));
    }
    return Handle(t);
}

WebRequest::Handle WebRequest::SendBlocking() const {
    auto t = std::make_shared<WebTransfer>(*this, nullptr);
    // A failed Prepare has already recorded its error through Fail, so the handle is finished
    // either way.
    if (t->Prepare()) t->Complete(Curl()->easy_perform(t->easy()));
    return Handle(t);
}

bool WebRequest::ParseHttpDate(std::string_view text, int64_t& unixSeconds) {
    // curl_getdate needs a terminated string, which a string_view does not promise. On every false
    // return unixSeconds stays as it was.
    const std::string s(text);
    if (s.empty()) return false;
    const CurlLibrary* curl = Curl();
    if (!curl) return false;
    const time_t t = curl->getdate(s.c_str(), nullptr);
    if (t == static_cast<time_t>(-1)) return false;
    unixSeconds = static_cast<int64_t>(t);
    return true;
}

bool WebRequest::Handle::isDone() const {
    // An empty handle counts as done, so a loop waiting on it ends.
    return !t_ || t_->done;
}

WebResult WebRequest::Handle::result() const {
    return t_ ? t_->result : WebResult::ConnectionError;
}

int64_t WebRequest::Handle::responseCode() const {
    return t_ ? t_->responseCode : 0;
}

const std::string& WebRequest::Handle::text() const {
    return t_ ? t_->text : emptyString();
}

const std::string& WebRequest::Handle::error() const {
    return t_ ? t_->error : notSent();
}

std::string WebRequest::Handle::GetResponseHeader(std::string_view name) const {
    if (t_)
        for (auto& h : t_->headers)
            if (equalsIgnoreCase(h.name, name)) return h.value;
    return {};
}

bool WebRequest::Handle::HasResponseHeader(std::string_view name) const {
    if (t_)
        for (auto& h : t_->headers)
            if (equalsIgnoreCase(h.name, name)) return true;
    return false;
}

const std::vector<WebHeader>& WebRequest::Handle::responseHeaders() const {
    static const std::vector<WebHeader> none;
    return t_ ? t_->headers : none;
}

const std::string& WebRequest::Handle::url() const {
    return t_ ? t_->request.url() : emptyString();
}

void WebRequest::Handle::Abort() const {
    if (!t_ || t_->done) return;
    // The web system goes first, because a transfer in flight must leave the multi handle before
    // Fail frees its easy handle. The check after it covers a transfer the system does not hold,
    // or no running system.
    if (WebSystem* web = WebSystem::current()) web->Abort(t_.get());
    if (!t_->done) {
        t_->DropCallback();
        t_->Fail(WebResult::ConnectionError, "aborted");
    }
}

} // namespace engine
