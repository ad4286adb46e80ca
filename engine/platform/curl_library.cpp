/*
 * Opens libcurl at run time and fills a table of function pointers from it. The first call to
 * get() or error() builds the one Loaded object, which opens, binds and initialises in that order;
 * later calls read the stored outcome, so a failure is not retried.
 */
#include "engine/platform/curl_library.h"

#include <dlfcn.h>

#include "engine/core/log.h"

#ifndef ENGINE_CURL_LIBRARY
// A build may define the macro itself to open another file.
#define ENGINE_CURL_LIBRARY "libcurl.so.4"
#endif

namespace engine {
namespace {

struct Loaded {
  CurlLibrary library;
  bool ok = false;
  std::string error;

  Loaded() {
    // RTLD_NOW brings unresolved symbols to light here rather than in the middle of a transfer;
    // RTLD_LOCAL keeps the library's symbols out of other libraries' lookups.
    void* handle = dlopen(ENGINE_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      const char* why = dlerror();
      Fail(why ? why : "cannot be opened");
      return;
    }
    // Kept open for the rest of the process (transfers may outlive any one transport).
    bool all = true;
    auto bind = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
      if (!fn) {
        all = false;
        // Binding goes on after a miss, but the first missing name is the one reported.
        if (error.empty()) error = std::string("lacks ") + name;
      }
    };
    CurlLibrary& l = library;
    bind(l.global_init, "curl_global_init");
    bind(l.easy_init, "curl_easy_init");
    bind(l.easy_setopt, "curl_easy_setopt");
    bind(l.easy_getinfo, "curl_easy_getinfo");
    bind(l.easy_cleanup, "curl_easy_cleanup");
    bind(l.easy_strerror, "curl_easy_strerror");
    bind(l.multi_init, "curl_multi_init");
    bind(l.multi_add_handle, "curl_multi_add_handle");
    bind(l.multi_remove_handle, "curl_multi_remove_handle");
    bind(l.multi_perform, "curl_multi_perform");
    bind(l.multi_info_read, "curl_multi_info_read");
    bind(l.multi_cleanup, "curl_multi_cleanup");
    if (!all) {
      Fail(error);
      return;
    }
    if (l.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      Fail("does not start");
      return;
    }
    ok = true;
  }

  void Fail(const std::string& why) {
    // `why` may refer to `error` itself; the new text is complete before it is assigned.
    error = std::string(ENGINE_CURL_LIBRARY) + ": " + why;
    Debug::LogError("Web requests are unavailable: " + error);
  }
};

const Loaded& Instance() {
  static const Loaded loaded;  // thread-safe, once
  return loaded;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
  const Loaded& l = Instance();
  return l.ok ? &l.library : nullptr;
}

// Empty when the library loaded. Asking for it also triggers the load.
const std::string& CurlLibrary::error() { return Instance().error; }

}  // namespace engine
