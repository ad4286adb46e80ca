#include "engine/data/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "engine/core/block_pool.h"

namespace engine {

namespace {

constexpr size_t kLongText = size_t(4) << 20;

bool Failed(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + std::strerror(errno);
  return false;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "cannot create " + folder.string() + ": " + ec.message();
    return false;
  }
  const std::filesystem::path temp = path.string() + kTemporarySuffix;
  // A link planted at the temporary name would have the save written through it.
  std::filesystem::remove_all(temp, ec);  // removes a link itself, never what it points to
  if (ec) {
    if (error) *error = "cannot remove " + temp.string() + ": " + ec.message();
    return false;
  }
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return Failed(error, "cannot open " + temp.string());
  if (!WriteAll(fd, bytes) || ::fsync(fd) != 0) {
    Failed(error, "cannot write " + temp.string());
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    Failed(error, "cannot close " + temp.string());
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Failed(error, "cannot rename " + temp.string());
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself lives in the folder: flush it so the new name survives a power cut.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return Failed(error, "cannot open " + folder.string());
  const bool synced = ::fsync(dir) == 0;
  ::close(dir);
  if (!synced) return Failed(error, "cannot flush " + folder.string());
  return true;
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path, std::string* error) {
  char stamp[32];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const std::string base = path.string() + ".corrupt-" + stamp;
  std::filesystem::path aside = base;
  std::error_code ec;
  for (int i = 2; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++i)
    aside = base + "-" + std::to_string(i);
  std::filesystem::rename(path, aside, ec);
  if (!ec) return aside;
  if (error) *error = ec.message();
  return std::nullopt;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::string* error) {
  // Without O_NONBLOCK a FIFO would wait here for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Failed(error, "cannot open " + path.string());
    return std::nullopt;
  }
  std::string out;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (error) *error = path.string() + " is not a regular file";
    ::close(fd);
    return std::nullopt;
  }
  // Read in place: room for the size given and one byte more, so that a file that keeps its size
  // ends at the next read; the room doubles while the file goes on (files of unknown size, as in
  // /proc, give 0).
  const size_t room = st.st_size > 0 ? size_t(st.st_size) + 1 : 4096;
  out.reserve(room);
  // A long file's text in huge pages: a few faults instead of one a page.
  if (out.capacity() >= kLongText) detail::AdviseHugePages(out.data(), out.capacity());
  out.resize(room);
  size_t got = 0;
  while (true) {
    if (got == out.size()) out.resize(out.size() * 2);
    const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      Failed(error, "cannot read " + path.string());
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  out.resize(got);
  ::close(fd);
  return out;
}

}  // namespace engine
