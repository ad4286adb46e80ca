/*
 * Gives the keys their names and finds a key by name. The registration fills an enum table, and
 * KeyCodeFromName searches that same table, so a name can be looked up only if it is listed here.
 * The one exception is the alias for the back key.
 */
#include "engine/input/key_code.h"

#include <cctype>
#include <string>

#include "engine/core/registry.h"

namespace engine {

// A key added to KeyCode needs an entry here too, or scripts can't name it.
ENGINE_REGISTER_ENUM(KeyCode, {"None", KeyCode::None},
                     {"Backspace", KeyCode::Backspace},
                     {"Tab", KeyCode::Tab},
                     {"Return", KeyCode::Return},
                     {"Escape", KeyCode::Escape},
                     {"Space", KeyCode::Space},
                     {"Alpha0", KeyCode::Alpha0},
                     {"Alpha1", KeyCode::Alpha1},
                     {"Alpha2", KeyCode::Alpha2},
                     {"Alpha3", KeyCode::Alpha3},
                     {"Alpha4", KeyCode::Alpha4},
                     {"Alpha5", KeyCode::Alpha5},
                     {"Alpha6", KeyCode::Alpha6},
                     {"Alpha7", KeyCode::Alpha7},
                     {"Alpha8", KeyCode::Alpha8},
                     {"Alpha9", KeyCode::Alpha9},
                     {"A", KeyCode::A},
                     {"B", KeyCode::B},
                     {"C", KeyCode::C},
                     {"D", KeyCode::D},
                     {"E", KeyCode::E},
                     {"F", KeyCode::F},
                     {"G", KeyCode::G},
                     {"H", KeyCode::H},
                     {"I", KeyCode::I},
                     {"J", KeyCode::J},
                     {"K", KeyCode::K},
                     {"L", KeyCode::L},
                     {"M", KeyCode::M},
                     {"N", KeyCode::N},
                     {"O", KeyCode::O},
                     {"P", KeyCode::P},
                     {"Q", KeyCode::Q},
                     {"R", KeyCode::R},
                     {"S", KeyCode::S},
                     {"T", KeyCode::T},
                     {"U", KeyCode::U},
                     {"V", KeyCode::V},
                     {"W", KeyCode::W},
                     {"X", KeyCode::X},
                     {"Y", KeyCode::Y},
                     {"Z", KeyCode::Z},
                     {"UpArrow", KeyCode::UpArrow},
                     {"DownArrow", KeyCode::DownArrow},
                     {"RightArrow", KeyCode::RightArrow},
                     {"LeftArrow", KeyCode::LeftArrow})

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  auto lower = [](std::string_view s) {
    std::string out(s);
    // The cast matters: std::tolower is undefined for negative values, which a plain char can
    // hold.
    for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return out;
  };
  const std::string wanted = lower(name);
  // The alias is not a registered name, so it is tested before the table and works even without
  // one.
  if (wanted == "back") return KeyCode::Escape;
  const EnumInfo* info = EnumOf<KeyCode>();
  if (!info) return std::nullopt;
  // Both sides are lowered, so "ALPHA1" finds Alpha1, while a bare "1" finds nothing. "none"
  // yields KeyCode::None rather than an empty result, and InputSystem ignores that key.
  for (const auto& [n, v] : info->values)
    if (lower(n) == wanted) return KeyCode(v);
  return std::nullopt;
}

}  // namespace engine
