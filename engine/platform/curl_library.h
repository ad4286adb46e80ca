#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

// libcurl, opened on first use rather than linked: a launch that makes no web request never
// loads it nor the TLS and authentication libraries behind it. The calls are the ones the web
// transport makes, by the library's own names.
struct CurlLibrary {
  CURLcode (*global_init)(long flags) = nullptr;
  CURL* (*easy_init)() = nullptr;
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easy_cleanup)(CURL*) = nullptr;
  const char* (*easy_strerror)(CURLcode) = nullptr;
  CURLM* (*multi_init)() = nullptr;
  CURLMcode (*multi_add_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*) = nullptr;
  CURLMcode (*multi_perform)(CURLM*, int*) = nullptr;
  CURLMsg* (*multi_info_read)(CURLM*, int*) = nullptr;
  CURLMcode (*multi_cleanup)(CURLM*) = nullptr;

  // The library, opened and initialised once per process; null (logged once, with the reason
  // kept in error()) when it cannot be opened or lacks a call.
  static const CurlLibrary* get();
  static const std::string& error();
};

}  // namespace engine
