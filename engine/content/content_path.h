#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A file name from the catalog, a content file or the game, resolved inside `folder`: a relative
// path of plain segments ("levels/office_01.json"). Absolute paths, "..", ".", empty segments,
// backslashes and control characters are refused, and so is a name whose real location (after
// symbolic links) leaves the folder. Refusals write one log line naming `what` and return nullopt.
std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& folder, std::string_view name,
                                                   std::string_view what);

// The lexical part of the check alone (no file system, no log): true when `name` is a relative
// path of plain segments.
bool IsPlainRelativePath(std::string_view name);

}  // namespace engine
