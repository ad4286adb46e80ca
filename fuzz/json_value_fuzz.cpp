// JSON text from outside, read by both of ParseJson's readers. Where the fast reader takes a text,
// the nlohmann reader must take it too and read the same value (the written text tells every kind
// and every float apart), and the value written back must read back the same through the fast
// reader. Where the fast reader gives up, ParseJson answers as the nlohmann reader does.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json_value.h"
#include "fuzz/fuzz_log_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using fuzzing::FuzzLogCheck;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<engine::Value> fast = engine::detail::ReadJsonFast(text);
  std::string fullError;
  const std::optional<engine::Value> full = engine::detail::ReadJsonFull(text, &fullError);
  std::string error;
  const std::optional<engine::Value> read = engine::ParseJson(text, &error);
  if (bool(read) != bool(full) || (!read && error != fullError))
    FuzzLogCheck::Fail("ParseJson does not answer as the nlohmann reader");
  if (!fast) return 0;
  if (!full) FuzzLogCheck::Fail("the fast reader takes a text the nlohmann reader refuses");
  const std::string written = engine::WriteJson(*fast);
  if (written != engine::WriteJson(*full)) FuzzLogCheck::Fail("the two readers read different values");
  if (engine::WriteJson(*read) != written) FuzzLogCheck::Fail("ParseJson reads another value than the readers");
  const std::optional<engine::Value> again = engine::detail::ReadJsonFast(written);
  if (!again || engine::WriteJson(*again) != written) FuzzLogCheck::Fail("the written value does not read back the same");
  return 0;
}
