/*
 * Builds the link to an app's store page, escaping the package name so that it stays one query
 * value.
 */
#include "services/store_page.h"

#include <cstdio>

std::string StorePage::Encode(std::string_view text) {
  std::string out;
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out.push_back(char(c));
      continue;
    }
    // Room for three characters and the terminating null: a space becomes "%20".
    char escaped[4];
    std::snprintf(escaped, sizeof escaped, "%%%02X", c);
    out += escaped;
  }
  return out;
}

std::string StorePage::AppDetailsUrl(std::string_view host, std::string_view package) {
  std::string url(host);
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url + "/store/apps/details?id=" + Encode(package);
}
