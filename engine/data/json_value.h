#pragma once

// JSON text <-> engine::Value. Objects keep their keys in document order (a repeated key keeps
// its first place and takes the last value); integers stay integers, numbers with a fraction or an
// exponent are floats. Well-formed documents are read by a fast reader of our own; any other text
// (and with it every error) by nlohmann-json, which decides what is accepted.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/value.h"

namespace engine {

// Arrays and objects nested deeper than this are refused (the XML reader keeps the same limit).
inline constexpr size_t kMaxNestingDepth = 512;

// The parsed value, or nullopt with `error` set to a one-line reason ("parse error at line 3,
// column 1: ..."). Documents nested deeper than kMaxNestingDepth levels are refused. An escape
// of a lone surrogate ("\udc00"), which no UTF-8 text can hold, reads as U+FFFD.
std::optional<Value> ParseJson(std::string_view text, std::string* error = nullptr);
// As ParseJson. In a long document (see detail::kChunkedText) read by the fast reader, the
// containers of each member whose key is one of `apart`, and all containers inside them, are
// made in memory of their own: a reader of the document that keeps those members longer than
// the rest lets the memory of the rest go as it drops it.
std::optional<Value> ParseJson(std::string_view text, std::string* error, std::span<const std::string_view> apart);

namespace detail {
// The two readers behind ParseJson, apart for tests. ReadJsonFast reads the documents it is sure
// of (well-formed, valid UTF-8, numbers that convert exactly, nested within the limit) and gives
// nullopt on anything else (`apart` as ParseJson's); ReadJsonFull reads any text with
// nlohmann-json and reports its errors. Where the fast reader gives a value, the full one gives
// the same value.
std::optional<Value> ReadJsonFast(std::string_view text, std::span<const std::string_view> apart = {});
// Documents this long are read with their containers in chunks (see ValueChunk). Shorter ones
// keep them on the heap, where the blocks that each entry's build lets go serve the next entry's
// objects (a chunk stays until its last block goes: more fresh pages).
inline constexpr size_t kChunkedText = size_t(1) << 20;
std::optional<Value> ReadJsonFull(std::string_view text, std::string* error);
}  // namespace detail

// JSON text of a value: compact when `indent` < 0, else pretty with that many spaces per level.
// Floats are written in the shortest form that reads back to the same float (with a ".0" when
// whole); infinities and NaN, which JSON cannot hold, are written as null. Object links are
// written as null. Strings that are not valid UTF-8 have the bad bytes replaced by U+FFFD.
std::string WriteJson(const Value& value, int indent = -1);

// Appends `s` as a JSON string, quoted and escaped as WriteJson writes it.
void AppendJsonString(std::string& out, std::string_view s);

// The text form of one float as WriteJson writes it ("0.1", "2.0", "1e-07").
std::string FormatJsonFloat(double f);

}  // namespace engine
