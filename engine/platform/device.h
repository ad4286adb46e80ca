#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/core/engine.h"

namespace engine {

// The device's language.
enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
  Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Icelandic, Indonesian, Italian, Japanese,
  Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak,
  Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional,
  Hungarian, Unknown
};

// How the device reaches the network.
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// Facts about the device that tests set: language, network reachability and free disk space.
// On the desktop the language comes from the LANG setting, the network counts as a local
// network, and the free space is that of the data folder's disk.
class Device : public System {
 public:
  static Device& get();

  static SystemLanguage language();
  static void SetLanguage(SystemLanguage language);
  static NetworkReachability reachability();
  static void SetReachability(NetworkReachability r);
  // Free space in whole megabytes (MiB) where the game keeps its data; 0 when it cannot be read
  // (logged).
  static int64_t FreeDiskMegabytes();
  // A fixed answer for tests; nullopt goes back to the disk.
  static void SetFreeDiskMegabytes(std::optional<int64_t> mb);

  // The language of a locale name such as "de_DE.UTF-8" or "zh_TW".
  static SystemLanguage LanguageFromLocale(std::string_view locale);

 private:
  std::optional<SystemLanguage> language_;
  NetworkReachability reachability_ = NetworkReachability::ReachableViaLocalAreaNetwork;
  std::optional<int64_t> freeMb_;
};

}  // namespace engine
