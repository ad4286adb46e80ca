/*
 * Supplies emoji text for notifications and converts emoji bytes between two forms. The compiler
 * turns the emoji list into strings that hold one character per byte, which the constructor copies
 * into the lookup list; DecodeFromUtf8 reverses that form. Separately, the decoration methods pick
 * an entry of a configured list and join its emoji, each read by VratiEmoji from an XML table
 * resource. The enum number is the position in that table, so both must keep the same order.
 */
#include "services/emojis.h"

#include <iterator>
#include <optional>
#include <utility>

#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/xml_document.h"
#include "engine/platform/culture.h"
#include "engine/platform/utf8.h"

namespace {

constexpr const char* kEmojiBytes[] = {
#define EMOJI(name, utf8) utf8,
#include "services/emoji_types.inc"
#undef EMOJI
};
// Stops the build when the included list and the header's count differ.
static_assert(std::size(kEmojiBytes) == Emojis::kEmojiCount);

// Each byte of an emoji as the character of that number, in UTF-8, made by the compiler: the
// strings one after another, each ended by '\0' (no byte turns into a zero).
constexpr size_t kEmojiCharactersSize = [] {
  // Counts the output first, since the array size must be a constant: one byte for ASCII, two for
  // the rest, plus the terminator. The fill below has to follow the same rule, or it would miss
  // the array's end.
  size_t n = 0;
  for (const char* bytes : kEmojiBytes) {
    for (const char* c = bytes; *c; ++c) n += static_cast<unsigned char>(*c) < 0x80 ? 1 : 2;
    ++n;
  }
  return n;
}();
constexpr auto kEmojiCharacters = [] {
  engine::PackedStrings<Emojis::kEmojiCount, kEmojiCharactersSize> out{};
  size_t at = 0;
  for (const char* bytes : kEmojiBytes) {
    for (const char* c = bytes; *c; ++c) {
      const auto b = static_cast<unsigned char>(*c);
      if (b < 0x80) {
        out.chars[at++] = char(b);
      } else {
        // A byte from 0x80 up becomes a two-byte sequence: 0xE2 gives 0xC3, 0xA2.
        out.chars[at++] = char(0xC0 | (b >> 6));
        out.chars[at++] = char(0x80 | (b & 0x3F));
      }
    }
    out.chars[at++] = '\0';
  }
  return out;
}();

}  // namespace

Emojis::Emojis() {
  pomocniVelikiString.reserve(kEmojiCount);
  kEmojiCharacters.ForEach([this](size_t i, std::string_view characters) {
    // The last entry is added as an empty string, so the list still has one item for each index.
    pomocniVelikiString.emplace_back(i + 1 < size_t(kEmojiCount) ? characters : std::string_view());
  });
}

void Emojis::Awake() { emojisInstance = this; }

void Emojis::OnDestroy() {
  if (emojisInstance == this) emojisInstance.reset();
}

// Loads and parses the table again at each call, so a long decoration repeats that work for each
// emoji. A missing table, bad XML or a missing entry gives an empty string; the last two are also
// logged.
std::string Emojis::VratiEmoji(EmojiType t) {
  const std::optional<std::string> table = engine::ContentSystem::Get().LoadTextResource(kTableResource);
  if (!table) return {};
  aset = *table;
  engine::XmlDocument document;
  std::string error;
  if (!document.Load(aset, &error)) {
    engine::Debug::LogError(std::string("Emojis: the table ") + kTableResource + " is not XML (" + error + ")");
    return {};
  }
  const engine::XmlNode entry = document.firstChild().child(int(t));
  if (!entry) {
    engine::Debug::LogError(std::string("Emojis: the table ") + kTableResource + " has no entry " +
                            std::to_string(int(t)));
    return {};
  }
  // The table writes bytes as a backslash, an x and two digits; the result is percent-encoded, so
  // \xE2\x9C becomes %E2%9C.
  return engine::Culture::ReplaceAll(entry.InnerText(), "\\x", "%");
}

std::string Emojis::Decoration(const std::vector<Emotikoni>& list, int n, bool before) {
  // Callers may pass an index outside the list: it costs a warning and yields no decoration.
  if (n < 0 || n >= int(list.size())) {
    engine::Debug::LogWarning("Emojis: no decoration " + std::to_string(n) + " of " + std::to_string(list.size()));
    return {};
  }
  const std::vector<OneEmoji>& emoji = before ? list[n].nizEmotikonaPreNotifikacije : list[n].nizEmotikonaPosleNotifikacije;
  // Returns before the space is added, so an entry without emoji changes nothing in the text.
  if (emoji.empty()) return {};
  std::string text;
  for (const OneEmoji& e : emoji) text += VratiEmoji(e.oneEmoji);
  // Two emoji A and B give "AB ", with the space at the end on either side of the notification. An
  // emoji that could not be read adds nothing, but the space remains.
  return text + " ";
}

// These four differ only in the list they read, title or plain, and in the side they ask for.
std::string Emojis::VratiEmotikonePreNotifikacije(int n) { return Decoration(notifEmotikoni, n, true); }
std::string Emojis::VratiEmotikonePosleNotifikacije(int n) { return Decoration(notifEmotikoni, n, false); }
std::string Emojis::VratiTitleEmotikonePreNotifikacije(int n) { return Decoration(notifTitleEmotikoni, n, true); }
std::string Emojis::VratiTitleEmotikonePosleNotifikacije(int n) { return Decoration(notifTitleEmotikoni, n, false); }

std::string Emojis::DecodeFromUtf8(std::string_view text) {
  std::string bytes;
  for (size_t i = 0; i < text.size();) {
    size_t length = 1;
    // Turns each character back into the byte of its number: the pair 0xC3, 0xA2 decodes to U+00E2
    // and gives 0xE2. Characters above U+00FF keep only their low eight bits, so the input should
    // be in the one-character-per-byte form.
    bytes.push_back(char(engine::utf8::Decode(text, i, &length) & 0xFF));
    // Decode reports how many bytes the character took, which moves the index to the next one.
    i += length;
  }
  // Bytes that are no UTF-8 read as U+FFFD.
  return engine::utf8::FromUtf32(engine::utf8::ToUtf32(bytes));
}

// Read at the first lookup of the enum, not at start-up.
static constexpr std::pair<const char*, Emojis::EmojiType> kEmojiTypeNameList[] = {
#define EMOJI(name, utf8) {#name, Emojis::EmojiType::name},
#include "services/emoji_types.inc"
#undef EMOJI
};
// Names and bytes come from the same included list, so a new emoji enters both tables together.
static constexpr auto kEmojiTypeNames = engine::PackEnum<engine::PackedChars(kEmojiTypeNameList)>(kEmojiTypeNameList);
static const engine::DeferredEnumRegistrar emojiTypeRegistrar("Emojis::EmojiType", kEmojiTypeNames);

ENGINE_REGISTER_TYPE(Emojis::OneEmoji) {
  t.Field("oneEmoji", &Emojis::OneEmoji::oneEmoji);
  t.Field("thisLabel", &Emojis::OneEmoji::thisLabel);
  t.Field("enableSearch", &Emojis::OneEmoji::enableSearch);
}

ENGINE_REGISTER_TYPE(Emojis::Emotikoni) {
  t.Field("ime_notifikacije", &Emojis::Emotikoni::ime_notifikacije);
  t.Field("nizEmotikonaPreNotifikacije", &Emojis::Emotikoni::nizEmotikonaPreNotifikacije);
  t.Field("nizEmotikonaPosleNotifikacije", &Emojis::Emotikoni::nizEmotikonaPosleNotifikacije);
}

ENGINE_REGISTER_TYPE(Emojis) {
  t.Field("notifTitleEmotikoni", &Emojis::notifTitleEmotikoni);
  t.Field("notifEmotikoni", &Emojis::notifEmotikoni);
  t.Method("VratiEmotikonePreNotifikacije", &Emojis::VratiEmotikonePreNotifikacije);
  t.Method("VratiEmotikonePosleNotifikacije", &Emojis::VratiEmotikonePosleNotifikacije);
  t.Method("VratiTitleEmotikonePreNotifikacije", &Emojis::VratiTitleEmotikonePreNotifikacije);
  t.Method("VratiTitleEmotikonePosleNotifikacije", &Emojis::VratiTitleEmotikonePosleNotifikacije);
}
