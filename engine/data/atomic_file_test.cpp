#include "engine/data/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

// Every byte back, whatever the size against the reader's buffer and the pages it is read into.
TEST(ReadWholeFileTest, GivesBackEveryByteOfFilesOfAnySize) {
  testing::TempFolder folder;
  for (const size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(65536),
                            size_t(65537), size_t(200001)}) {
    SCOPED_TRACE(size);
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i) text[i] = char('a' + i * 7 % 26);
    if (size > 2) text[size / 2] = '\0';  // a zero byte inside is kept too
    const auto path = folder.Write("f" + std::to_string(size), text);
    const std::optional<std::string> read = ReadWholeFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), size);
    EXPECT_TRUE(*read == text);
  }
}

// Files whose size the system does not give (as in /proc) are read to their end all the same.
TEST(ReadWholeFileTest, ReadsFilesOfUnknownSizeToTheirEnd) {
  const std::optional<std::string> maps = ReadWholeFile("/proc/self/smaps");
  ASSERT_TRUE(maps);
  EXPECT_GT(maps->size(), 4096u);
  EXPECT_EQ(maps->find('\0'), std::string::npos);
  EXPECT_EQ(maps->back(), '\n');
}

TEST(ReadWholeFileTest, SaysWhyAFileCannotBeRead) {
  testing::TempFolder folder;
  std::string error;
  EXPECT_FALSE(ReadWholeFile(folder.path() / "missing.json", &error));
  EXPECT_EQ(error.rfind("cannot open ", 0), 0u) << error;
  const auto fifo = folder.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadWholeFile(fifo, &error));
  EXPECT_EQ(error, fifo.string() + " is not a regular file");
}

}  // namespace
}  // namespace engine
