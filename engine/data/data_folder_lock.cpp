/*
 * Guards a data folder with a non-blocking flock on a file inside it, and clears half-written
 * saves out of that folder. The open descriptor in fd_ is the whole state: the lock lasts while it
 * stays open, and -1 means none is held. The cleanup is static and checks no lock, so callers must
 * acquire first.
 */
#include "engine/data/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "engine/data/atomic_file.h"

namespace engine {

DataFolderLock::~DataFolderLock() { Release(); }

bool DataFolderLock::Acquire(const std::filesystem::path& folder, std::string* error) {
  // A lock already held is given up first, even if taking the new one then fails.
  Release();
  const std::filesystem::path file = folder / kFileName;
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Saved before close, which may overwrite errno.
    const int why = errno;
    ::close(fd);
    if (error)
      *error = why == EWOULDBLOCK ? "another copy of the game is using the data folder " + folder.string()
                                  : "cannot lock the data folder " + folder.string() + ": " + std::strerror(why);
    return false;
  }
  fd_ = fd;
  return true;
}

void DataFolderLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // drops the lock
  fd_ = -1;
}

int DataFolderLock::RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  int removed = 0;
  auto consider = [&](const fs::directory_entry& e) {
    std::error_code ec;
    const std::string name = e.path().filename().string();
    // The name must be longer than the suffix, so a file called just ".tmp" stays.
    if (name.size() <= std::strlen(kTemporarySuffix) || !name.ends_with(kTemporarySuffix)) return;
    // Files, and links planted at a temporary name (the link goes, never what it points to);
    // folders are not ours.
    if (!e.is_symlink(ec) && !e.is_regular_file(ec)) return;
    if (fs::remove(e.path(), ec)) ++removed;
  };
  std::error_code ec;
  // Top level only; a missing folder sets ec, which ends the loop at once.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) consider(*it);
  const fs::path cache = folder / ContentSystem::kCacheFolder;
  // symlink_status does not follow links, so a cache folder that is itself a link is not walked.
  if (fs::is_directory(fs::symlink_status(cache, ec)))
    for (fs::recursive_directory_iterator it(cache, ec), end; !ec && it != end; it.increment(ec)) consider(*it);
  // One line, however many a killed run left.
  if (removed > 0)
    Debug::Log("Removed " + std::to_string(removed) + (removed == 1 ? " temporary file" : " temporary files") +
               " left behind by an earlier run in " + folder.string());
  return removed;
}

}  // namespace engine
