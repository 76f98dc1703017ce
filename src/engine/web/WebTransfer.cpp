/*
 * Carries one request through libcurl. Prepare turns it into an easy handle, onBody and onHeader
 * gather the answer as it arrives, and Complete or Fail records the ending and frees the handle;
 * Notify then runs the callback. libcurl holds raw pointers to the object and its error buffer, so
 * the object must stay where it is while easy_ exists.
 */
#include "engine/web/WebTransfer.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace engine {

namespace {
// Rounds up and keeps at least 1, because libcurl does not take 0 as a short timeout but as its
// default or no limit. 1.5 s gives 1500 and 0.0004 s gives 1; 3,000,000 s is cut to 2,000,000,000
// ms, which still fits a 32-bit long.
long toMilliseconds(double seconds) {
    const double ms = std::ceil(seconds * 1000.0);
    return ms > 2.0e9 ? 2000000000L : static_cast<long>(std::max(1.0, ms));
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
} // namespace

WebTransfer::WebTransfer(WebRequest r, WebRequest::Callback onDone)
    : request(std::move(r)), callback_(std::move(onDone)) {}

WebTransfer::~WebTransfer() {
    release();
}

// Complete, Fail and the destructor all end here; the cleared pointers make a repeated call do
// nothing. The easy handle goes first, as it still refers to the header list.
void WebTransfer::release() {
    // Both are only ever made through a loaded libcurl.
    if (easy_) Curl()->easy_cleanup(easy_);
    easy_ = nullptr;
    if (headerList_) Curl()->slist_free_all(headerList_);
    headerList_ = nullptr;
}

size_t WebTransfer::onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<WebTransfer*>(self);
    const size_t n = size * count;
    // Checked before appending, so text never exceeds the cap: with a cap of 100 and 90 bytes
    // stored, a block of 20 is refused and 90 remain. Exactly 100 is accepted. The flag tells
    // Complete why the transfer stopped.
    if (t->text.size() + n > t->request.maxResponseBytes()) {
        t->tooLarge_ = true;
        return 0; // makes libcurl stop with a write error
    }
    t->text.append(data, n);
    return n;
}

size_t WebTransfer::onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<WebTransfer*>(self);
    const size_t n = size * count;
    std::string_view line(data, n);
    if (line.starts_with("HTTP/")) {
        // A new answer (after a redirect or an interim 1xx): only the last one's headers count.
        t->headers.clear();
        t->statusReason_.clear();
        size_t code = line.find(' ');
        // In "HTTP/1.1 404 Not Found" the second space leads to "Not Found". A status line without
        // one leaves the reason empty.
        size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
        if (reason != std::string_view::npos) t->statusReason_ = std::string(trimmed(line.substr(reason + 1)));
        return n;
    }
    std::string_view l = trimmed(line);
    if (l.empty()) return n;
    // Tests the raw line, since trimming has already removed the leading blank from l.
    if ((line.front() == ' ' || line.front() == '\t') && !t->headers.empty()) {
        t->headers.back().value += " ";
        t->headers.back().value += l; // folded continuation of the previous header
        return n;
    }
    // Splits at the first colon, so the colons in a value such as "08:49:37" stay. A line without
    // a name is skipped but still returns n, because any other count makes libcurl end the
    // transfer.
    size_t colon = l.find(':');
    if (colon == std::string_view::npos || colon == 0) return n;
    t->headers.push_back({std::string(trimmed(l.substr(0, colon))), std::string(trimmed(l.substr(colon + 1)))});
    return n;
}

bool WebTransfer::Prepare() {
    const CurlLibrary* curl = Curl();
    if (!curl) {
        Fail(WebResult::ConnectionError, "web library unavailable");
        return false;
    }
    easy_ = curl->easy_init();
    if (!easy_) {
        Fail(WebResult::ConnectionError, "cannot create a request");
        return false;
    }
    CURL* h = easy_;
    curl->easy_setopt(h, CURLOPT_URL, request.url().c_str());
    curl->easy_setopt(h, CURLOPT_PRIVATE, this);
    curl->easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer_);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl->easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // With 0 redirects following is switched off, so a 302 is returned as the answer; left on with
    // a limit of 0, it would end as an error.
    curl->easy_setopt(h, CURLOPT_FOLLOWLOCATION, request.maxRedirects() > 0 ? 1L : 0L);
    curl->easy_setopt(h, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects()));
    curl->easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, toMilliseconds(request.connectTimeout()));
    curl->easy_setopt(h, CURLOPT_TIMEOUT_MS, toMilliseconds(request.timeout()));
    // Stops early when the server announces too large a body; onBody catches sizes that are not
    // announced or that grow in decoding.
    curl->easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxResponseBytes()));
    curl->easy_setopt(h, CURLOPT_ACCEPT_ENCODING, ""); // whatever libcurl can decode; the cap counts decoded bytes
    curl->easy_setopt(h, CURLOPT_USERAGENT, "runner/1.0");
    curl->easy_setopt(h, CURLOPT_WRITEFUNCTION, &WebTransfer::onBody);
    curl->easy_setopt(h, CURLOPT_WRITEDATA, this);
    curl->easy_setopt(h, CURLOPT_HEADERFUNCTION, &WebTransfer::onHeader);
    curl->easy_setopt(h, CURLOPT_HEADERDATA, this);

    if (request.method() == "POST") {
        curl->easy_setopt(h, CURLOPT_POST, 1L);
        // Must come before COPYPOSTFIELDS, which copies this many bytes; without it the body would
        // end at its first NUL.
        curl->easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body().size()));
        curl->easy_setopt(h, CURLOPT_COPYPOSTFIELDS, request.body().c_str());
    } else {
        curl->easy_setopt(h, CURLOPT_HTTPGET, 1L);
    }

    for (const auto& hdr : request.requestHeaders()) {
        // "Name;" is libcurl's way to send a header with an empty value.
        std::string line = hdr.value.empty() ? hdr.name + ";" : hdr.name + ": " + hdr.value;
        headerList_ = curl->slist_append(headerList_, line.c_str());
    }
    headerList_ = curl->slist_append(headerList_, "Expect:"); // no 100-continue round trip for bodies
    // libcurl keeps the pointer and makes no copy, so the list must live as long as the easy
    // handle.
    curl->easy_setopt(h, CURLOPT_HTTPHEADER, headerList_);
    return true;
}

// The easy handle must already be out of any multi handle, because release frees it. The status is
// read before that.
void WebTransfer::Complete(CURLcode code) {
    long status = 0;
    if (easy_) Curl()->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    responseCode = status;
    // Comes before the general error test: a stop by onBody also arrives as an error code and
    // would otherwise be reported as a ConnectionError.
    if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
        result = WebResult::DataProcessingError;
        error = "response larger than " + std::to_string(request.maxResponseBytes()) + " bytes";
    } else if (code != CURLE_OK) {
        result = WebResult::ConnectionError;
        // The buffer holds the message for this very transfer; the general text for the code
        // serves when it is empty.
        error = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(Curl()->easy_strerror(code));
    } else if (status >= 400) {
        result = WebResult::ProtocolError;
        // Gives "HTTP 404 Not Found", or just "HTTP 404" when the server sent no reason.
        error = "HTTP " + std::to_string(status) + (statusReason_.empty() ? "" : " " + statusReason_);
    } else {
        result = WebResult::Success;
        error.clear();
    }
    done = true;
    release();
}

// Works before Prepare has made a handle too. Any body, headers and status already recorded stay,
// so an aborted request can show part of an answer.
void WebTransfer::Fail(WebResult r, std::string e) {
    result = r;
    error = std::move(e);
    done = true;
    release();
}

void WebTransfer::Notify(const WebRequest::Handle& self) {
    // Moved out first, so the callback runs at most once and its captures are freed on return,
    // even if it holds a handle to this same transfer.
    WebRequest::Callback cb = std::move(callback_);
    callback_ = nullptr;
    if (!cb) return;
    // Exceptions end here, so one failing callback does not keep Poll from notifying the others.
    try {
        cb(self);
    } catch (const std::exception& e) {
        Log::Error("Web: callback for " + request.url() + " failed: " + e.what());
    } catch (...) {
        Log::Error("Web: callback for " + request.url() + " failed");
    }
}

} // namespace engine
