#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The code point starting at `i` and its length in bytes; a malformed byte reads as U+FFFD of
// length 1.
char32_t Decode(std::string_view s, size_t i, size_t* length);
std::u32string ToUtf32(std::string_view s);
void Append(std::string& out, char32_t c);
std::string FromUtf32(std::u32string_view s);

}  // namespace engine::utf8
