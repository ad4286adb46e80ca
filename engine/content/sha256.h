#pragma once

#include <string>
#include <string_view>

namespace engine {

// The SHA-256 digest of `bytes` as 64 lower-case hex digits (checks downloaded content).
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine
