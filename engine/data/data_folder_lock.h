#pragma once

// One running copy of the game per data folder. The copy that starts first holds an exclusive
// lock on "escape-room.lock" in the folder (flock: the system drops it when the process ends,
// however it ends); a second copy on the same folder fails to take it and stops.
//
//   DataFolderLock lock;
//   if (!lock.Acquire(folder, &error)) { report error; exit }
//   DataFolderLock::RemoveStaleTemporaryFiles(folder);

#include <filesystem>
#include <string>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* kFileName = "escape-room.lock";

  DataFolderLock() = default;
  ~DataFolderLock();
  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;

  // Takes the lock of `folder`, at once or not at all. False with `error` set (naming the folder)
  // when another copy holds it or the lock file cannot be opened.
  bool Acquire(const std::filesystem::path& folder, std::string* error);
  void Release();
  bool held() const { return fd_ >= 0; }

  // Removes the temporary files that a run killed in the middle of an atomic write left behind:
  // files (and links) ending in ".tmp" in the folder and anywhere under its download cache, with
  // one log line giving their number. Only the holder of the lock may call it (no other copy is
  // writing). Returns how many were removed.
  static int RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

 private:
  int fd_ = -1;
};

}  // namespace engine
