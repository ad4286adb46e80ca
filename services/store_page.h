#pragma once

#include <string>
#include <string_view>

// The address of an app's page in the store: the store's host (configuration) with the path
// "/store/apps/details" and the package as the query's "id" value, percent-encoded.
class StorePage {
 public:
  static std::string AppDetailsUrl(std::string_view host, std::string_view package);
  // Every byte but letters, digits and "-._~" as "%HH".
  static std::string Encode(std::string_view text);
};
