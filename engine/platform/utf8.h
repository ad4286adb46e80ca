#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The code point starting at `i` and its length in bytes; a malformed byte reads as U+FFFD of
// length 1.
char32_t Decode(std::string_view s, size_t i, size_t* length);
// The length of the well-formed UTF-8 sequence starting at `i` (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF), or 0 when the bytes there are not one.
size_t SequenceLength(std::string_view s, size_t i);
std::u32string ToUtf32(std::string_view s);
void Append(std::string& out, char32_t c);
std::string FromUtf32(std::u32string_view s);

}  // namespace engine::utf8
