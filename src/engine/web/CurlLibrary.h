#pragma once
// libcurl, loaded with the first request: linked in, it and the libraries it needs (TLS, Kerberos, LDAP, ...)
// take about 3 MB of pages and heap in every session, and a session without requests never needs them.

#include <curl/curl.h>

namespace engine {

// The libcurl functions the web code calls, resolved from the loaded library.
struct CurlLibrary {
    CURL* (*easy_init)();
    void (*easy_cleanup)(CURL*);
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    CURLcode (*easy_perform)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    curl_slist* (*slist_append)(curl_slist*, const char*);
    void (*slist_free_all)(curl_slist*);
    CURLM* (*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM*);
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    const char* (*multi_strerror)(CURLMcode);
    time_t (*getdate)(const char*, const time_t*);
};

// Loads and initialises libcurl once; null (with the reason logged once) when it cannot be loaded.
const CurlLibrary* Curl();

// Whether libcurl is in the process (for checking that a session without requests keeps it out).
bool CurlLoaded();

} // namespace engine
