#pragma once
// One request in flight: the libcurl handle, the buffers it fills and the outcome.

#include "engine/web/WebRequest.h"

#include "engine/web/CurlLibrary.h"

#include <string>
#include <vector>

namespace engine {

// Owned through shared pointers by the web system while running and by every handle to it.
class WebTransfer {
public:
    WebTransfer(WebRequest request, WebRequest::Callback onDone);
    ~WebTransfer();
    WebTransfer(const WebTransfer&) = delete;
    WebTransfer& operator=(const WebTransfer&) = delete;

    // Makes the libcurl handle; false when that fails (the transfer is then finished with the error).
    bool Prepare();
    CURL* easy() const { return easy_; }
    // Takes the outcome from libcurl and frees the handle (already removed from any multi handle).
    void Complete(CURLcode code);
    void Fail(WebResult result, std::string error);
    // Calls the callback once, under a failure guard, and drops it.
    void Notify(const WebRequest::Handle& self);
    void DropCallback() { callback_ = nullptr; }

    const WebRequest request;
    bool done = false;
    WebResult result = WebResult::InProgress;
    int64_t responseCode = 0;
    std::string text, error;
    std::vector<WebHeader> headers;

private:
    static size_t onBody(char* data, size_t size, size_t count, void* self);
    static size_t onHeader(char* data, size_t size, size_t count, void* self);
    void release();

    WebRequest::Callback callback_;
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    std::string statusReason_;
    bool tooLarge_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

} // namespace engine
