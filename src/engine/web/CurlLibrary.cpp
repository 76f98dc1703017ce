/*
 * Loads libcurl at run time and hands out a table of its functions. Curl runs load once and keeps
 * the answer, a failure included, so later callers get the same table or the same null. The table
 * is handed out only when every listed symbol was found, so a caller has to test the table pointer
 * and not its entries.
 */
#include "engine/web/CurlLibrary.h"

#include "engine/Log.h"

#include <dlfcn.h>

#include <mutex>
#include <string>

namespace engine {

namespace {
constexpr const char* kLibrary = "libcurl.so.4";

// Gathers the absent names in one list, so that a single log line can show them all, as in
// "curl_easy_init, curl_getdate". dlsym knows no types: the cast takes its type from fn, whose
// declaration must match the library's function.
template <class F> bool resolve(void* lib, const char* name, F& fn, std::string& missing) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
    if (!fn) missing += std::string(missing.empty() ? "" : ", ") + name;
    return fn != nullptr;
}

const CurlLibrary* load() {
    // RTLD_NOW binds every symbol here, so a broken library fails at this call and not in the
    // middle of a request.
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        Log::Error(std::string("Web: cannot load ") + kLibrary + ": " + (why ? why : "unknown error"));
        return nullptr;
    }
    static CurlLibrary api{};
    std::string missing;
    CURLcode (*globalInit)(long) = nullptr;
    resolve(lib, "curl_global_init", globalInit, missing);
    resolve(lib, "curl_easy_init", api.easy_init, missing);
    resolve(lib, "curl_easy_cleanup", api.easy_cleanup, missing);
    resolve(lib, "curl_easy_setopt", api.easy_setopt, missing);
    resolve(lib, "curl_easy_getinfo", api.easy_getinfo, missing);
    resolve(lib, "curl_easy_perform", api.easy_perform, missing);
    resolve(lib, "curl_easy_strerror", api.easy_strerror, missing);
    resolve(lib, "curl_slist_append", api.slist_append, missing);
    resolve(lib, "curl_slist_free_all", api.slist_free_all, missing);
    resolve(lib, "curl_multi_init", api.multi_init, missing);
    resolve(lib, "curl_multi_cleanup", api.multi_cleanup, missing);
    resolve(lib, "curl_multi_add_handle", api.multi_add_handle, missing);
    resolve(lib, "curl_multi_remove_handle", api.multi_remove_handle, missing);
    resolve(lib, "curl_multi_perform", api.multi_perform, missing);
    resolve(lib, "curl_multi_info_read", api.multi_info_read, missing);
    resolve(lib, "curl_multi_strerror", api.multi_strerror, missing);
    resolve(lib, "curl_getdate", api.getdate, missing);
    if (!missing.empty()) {
        Log::Error(std::string("Web: ") + kLibrary + " lacks " + missing);
        return nullptr;
    }
    // Kept for the process: handles may be cleaned up as late as static destruction.
    if (globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) Log::Error("Web: libcurl failed to initialise");
    return &api;
}
} // namespace

const CurlLibrary* Curl() {
    static std::once_flag once;
    static const CurlLibrary* api = nullptr;
    std::call_once(once, [] { api = load(); });
    return api;
}

bool CurlLoaded() {
    // RTLD_NOLOAD gives a handle only if the library is already loaded, but that handle adds a
    // reference, which dlclose returns.
    void* lib = dlopen(kLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (lib) dlclose(lib);
    return lib != nullptr;
}

} // namespace engine
