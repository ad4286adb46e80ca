/*
 * Answers questions about the device from values set by the program, falling back to the
 * environment for the language and to the file system for disk space. Apart from
 * LanguageFromLocale, which works on its argument alone, the static calls go through get() to the
 * Device system of the engine, so the settings are kept there and not in globals. A set value wins
 * over the fallback, which is worked out afresh on each call and not stored.
 */
#include "engine/platform/device.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/registration.h"

namespace engine {

// The pairs are written out by hand, so a value added to the enum is absent here until its pair is
// added too.
ENGINE_REGISTER_ENUM(
    SystemLanguage, {"Afrikaans", SystemLanguage::Afrikaans}, {"Arabic", SystemLanguage::Arabic},
    {"Basque", SystemLanguage::Basque}, {"Belarusian", SystemLanguage::Belarusian},
    {"Bulgarian", SystemLanguage::Bulgarian}, {"Catalan", SystemLanguage::Catalan}, {"Chinese", SystemLanguage::Chinese},
    {"Czech", SystemLanguage::Czech}, {"Danish", SystemLanguage::Danish}, {"Dutch", SystemLanguage::Dutch},
    {"English", SystemLanguage::English}, {"Estonian", SystemLanguage::Estonian}, {"Faroese", SystemLanguage::Faroese},
    {"Finnish", SystemLanguage::Finnish}, {"French", SystemLanguage::French}, {"German", SystemLanguage::German},
    {"Greek", SystemLanguage::Greek}, {"Hebrew", SystemLanguage::Hebrew}, {"Icelandic", SystemLanguage::Icelandic},
    {"Indonesian", SystemLanguage::Indonesian}, {"Italian", SystemLanguage::Italian},
    {"Japanese", SystemLanguage::Japanese}, {"Korean", SystemLanguage::Korean}, {"Latvian", SystemLanguage::Latvian},
    {"Lithuanian", SystemLanguage::Lithuanian}, {"Norwegian", SystemLanguage::Norwegian},
    {"Polish", SystemLanguage::Polish}, {"Portuguese", SystemLanguage::Portuguese},
    {"Romanian", SystemLanguage::Romanian}, {"Russian", SystemLanguage::Russian},
    {"SerboCroatian", SystemLanguage::SerboCroatian}, {"Slovak", SystemLanguage::Slovak},
    {"Slovenian", SystemLanguage::Slovenian}, {"Spanish", SystemLanguage::Spanish}, {"Swedish", SystemLanguage::Swedish},
    {"Thai", SystemLanguage::Thai}, {"Turkish", SystemLanguage::Turkish}, {"Ukrainian", SystemLanguage::Ukrainian},
    {"Vietnamese", SystemLanguage::Vietnamese}, {"ChineseSimplified", SystemLanguage::ChineseSimplified},
    {"ChineseTraditional", SystemLanguage::ChineseTraditional}, {"Hungarian", SystemLanguage::Hungarian},
    {"Unknown", SystemLanguage::Unknown})

ENGINE_REGISTER_ENUM(NetworkReachability, {"NotReachable", NetworkReachability::NotReachable},
                     {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
                     {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork})

Device& Device::get() { return Engine::get().GetSystem<Device>(); }

SystemLanguage Device::LanguageFromLocale(std::string_view locale) {
  const std::string s(locale);
  // Cuts at the first separator: "de_DE.UTF-8" gives "de". Without one, find_first_of returns npos
  // and the whole text is the language.
  const std::string lang = s.substr(0, s.find_first_of("_.@-"));
  // Takes the two characters after the separator, "TW" for "zh_TW.UTF-8". The size test matters
  // for a bare "nl", where substr would start past the end and throw. For "en.UTF-8" this yields
  // "UT", which does no harm because the region is looked at for Chinese only.
  const std::string region = s.size() > lang.size() + 1 ? s.substr(lang.size() + 1, 2) : std::string();
  struct Entry {
    const char* code;
    SystemLanguage language;
  };
  // Several codes may share a language, as nb, nn and no do for Norwegian. The codes are compared
  // exactly, so upper case does not match. Chinese is left out because its result depends on the
  // region.
  static const Entry table[] = {
      {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
      {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
      {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
      {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
      {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"is", SystemLanguage::Icelandic},
      {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
      {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},    {"lt", SystemLanguage::Lithuanian},
      {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},
      {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
      {"ru", SystemLanguage::Russian},    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian},
      {"bs", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},  {"sl", SystemLanguage::Slovenian},
      {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
      {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
      {"hu", SystemLanguage::Hungarian},
  };
  // A bare "zh" or another region counts as simplified, so SystemLanguage::Chinese is never
  // returned from here.
  if (lang == "zh")
    return (region == "TW" || region == "HK" || region == "MO") ? SystemLanguage::ChineseTraditional
                                                                 : SystemLanguage::ChineseSimplified;
  for (const Entry& e : table)
    if (lang == e.code) return e.language;
  // Also reached by the "C" locale, which names no language.
  return SystemLanguage::Unknown;
}

SystemLanguage Device::language() {
  Device& d = get();
  if (d.language_) return *d.language_;
  // The order is the POSIX precedence for message language. A variable that is set but empty is
  // skipped; the first one with text decides, even if its result is Unknown. English is left for
  // when none of them has text.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return LanguageFromLocale(v);
  return SystemLanguage::English;
}

// The environment cannot be brought back through this call, since it takes no empty value, unlike
// SetFreeDiskMegabytes.
void Device::SetLanguage(SystemLanguage language) { get().language_ = language; }
NetworkReachability Device::reachability() { return get().reachability_; }
void Device::SetReachability(NetworkReachability r) { get().reachability_ = r; }
void Device::SetFreeDiskMegabytes(std::optional<int64_t> mb) { get().freeMb_ = mb; }

int64_t Device::FreeDiskMegabytes() {
  Device& d = get();
  // Tests the optional and not the number, so a set 0 counts as a full disk and does not fall
  // through to the real one.
  if (d.freeMb_) return *d.freeMb_;
  std::filesystem::path where = Paths::dataFolder();
  std::error_code ec;
  if (where.empty()) where = std::filesystem::current_path(ec);
  // The error_code overload reports failure without throwing. It also overwrites ec, so the check
  // below is about this query and not about current_path.
  const auto info = std::filesystem::space(where, ec);
  if (ec) {
    Debug::LogWarning("Free disk space unknown for " + where.string() + ": " + ec.message());
    return 0;
  }
  // available is the space open to an unprivileged process, which can be less than the free space.
  // The division drops a part of a megabyte: 5000000 bytes give 4.
  return int64_t(info.available / (1024 * 1024));
}

}  // namespace engine
