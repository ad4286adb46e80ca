#include "engine/content/content_path.h"

#include <cerrno>

#include <unistd.h>

#include "engine/core/log.h"

namespace engine {

namespace {

// True when `name`'s segments below `folder` are plain entries or missing, so that its real
// location is the folder's followed by `name`; false when one of them is a symbolic link, or when
// the file system answers otherwise (the full resolution then decides, with its own errors).
bool ResolvesUnchanged(const std::filesystem::path& folder, std::string_view name) {
  std::string at = folder.native();
  if (at.empty() || at.back() != '/') at += '/';
  size_t start = 0;
  for (;;) {
    const size_t slash = name.find('/', start);
    at.append(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    char target[1];
    if (::readlink(at.c_str(), target, sizeof target) >= 0) return false;  // a symbolic link
    if (errno == ENOENT || errno == ENOTDIR) return true;  // the rest does not exist
    if (errno != EINVAL) return false;
    if (slash == std::string_view::npos) return true;
    at += '/';
    start = slash + 1;
  }
}

}  // namespace

bool IsPlainRelativePath(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  for (char c : name)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  size_t start = 0;
  while (start <= name.size()) {
    const size_t slash = name.find('/', start);
    const std::string_view seg = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder, std::string_view name,
                                                   std::string_view what) {
  auto refuse = [&](const char* why) -> std::optional<std::filesystem::path> {
    Debug::LogError("Refused " + std::string(what) + " path \"" + Debug::Excerpt(name) + "\": " + why);
    return std::nullopt;
  };
  if (!IsPlainRelativePath(name)) return refuse("not a plain relative path inside its folder");
  const std::filesystem::path full = folder / std::filesystem::path(std::string(name));
  // The usual case, in a system call per segment of the name instead of resolutions of the whole
  // paths. A relative folder is resolved first, which also finds a working folder that is gone.
  const bool absolute = folder.is_absolute();
  if (absolute && ResolvesUnchanged(folder, name)) return full;
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return refuse("its folder cannot be resolved");
  if (!absolute && ResolvesUnchanged(base, name)) return full;
  const std::filesystem::path real = std::filesystem::weakly_canonical(full, ec);
  if (ec) return refuse("it cannot be resolved");
  // Compare whole segments: "content2" is not inside "content".
  auto b = base.begin(), r = real.begin();
  for (; b != base.end(); ++b, ++r) {
    if (b->empty() && std::next(b) == base.end()) break;  // a trailing separator
    if (r == real.end() || *b != *r) return refuse("it leaves its folder");
  }
  return full;
}

}  // namespace engine
