#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The temporary file of an atomic write is the target's path + this suffix.
inline constexpr const char* kTemporarySuffix = ".tmp";

// Replaces `path` with `bytes` so that a crash at any moment leaves either the old file or the
// new one, whole: the bytes go to a temporary file in the same folder, which is flushed to disk,
// renamed over the target, and the folder is flushed too. Creates the folder when missing.
// Whatever stands at the temporary name first (a killed run's file, a link, a folder) is removed,
// and the temporary file is made afresh, never opened through a link.
// Returns false with `error` set when any step fails (the old file is then untouched).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

// Moves `path` (a file, a folder, a link, whatever stands there) beside itself to a new name,
// "<name>.corrupt-<UTC time>" (with "-2", "-3", ... when that is taken). Returns the new path, or
// nullopt with `error` set when it could not be moved.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string* error = nullptr);

// The whole file, or nullopt with `error` set (also for a folder, a FIFO or a device).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace engine
