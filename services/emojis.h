#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The emoji that decorate notification texts, read from the built-in XML table "Emoji/Emoji":
// the root's child n holds value n's UTF-8 bytes as "\xHH" escapes, which a text gets with every
// "\x" written "%" (the host decodes the percent escapes).
class Emojis : public engine::Component {
  ENGINE_TYPE(Emojis, engine::Component)

 public:
  // Stored in authored data by number: never reorder (the list is tools/emoji_names.txt).
  enum class EmojiType : int32_t {
#define EMOJI(name, utf8) name,
#include "services/emoji_types.inc"
#undef EMOJI
  };
  static constexpr int kEmojiCount = 825;
  static constexpr const char* kTableResource = "Emoji/Emoji";

  struct OneEmoji {
    ENGINE_RECORD(OneEmoji)
    EmojiType oneEmoji = EmojiType::grinning_face_with_smiling_eyes;
    // Authoring aids.
    std::string thisLabel;
    bool enableSearch = false;
  };
  // The emoji before and after one notification's text.
  struct Emotikoni {
    ENGINE_RECORD(Emotikoni)
    std::string ime_notifikacije;
    std::vector<OneEmoji> nizEmotikonaPreNotifikacije;
    std::vector<OneEmoji> nizEmotikonaPosleNotifikacije;
  };

  static inline engine::Ref<Emojis> emojisInstance;

  // Entry n: value n's emoji with each byte of its UTF-8 form as one character; the last is
  // empty. Not read.
  std::vector<std::string> pomocniVelikiString;
  // Entry n decorates notification n (titles and bodies).
  std::vector<Emotikoni> notifTitleEmotikoni;
  std::vector<Emotikoni> notifEmotikoni;
  // The table's text as last loaded.
  std::string aset;

  Emojis();
  void Awake() override;
  void OnDestroy() override;

  // The table's entry for `t` (loaded and read again on every call); "" with a log line when the
  // table or its entry is missing.
  std::string VratiEmoji(EmojiType t);
  // Entry n's emoji before or after a body (or title), each followed by nothing, the whole by
  // one blank; "" for an empty list or an entry that does not exist.
  std::string VratiEmotikonePreNotifikacije(int n);
  std::string VratiEmotikonePosleNotifikacije(int n);
  std::string VratiTitleEmotikonePreNotifikacije(int n);
  std::string VratiTitleEmotikonePosleNotifikacije(int n);

  // Each character's low 8 bits taken as one byte, the bytes read as UTF-8.
  static std::string DecodeFromUtf8(std::string_view text);

 private:
  std::string Decoration(const std::vector<Emotikoni>& list, int n, bool before);
};
