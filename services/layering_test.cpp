// The outside services sit below the rest of the game: their code includes only the engine and
// itself, and no chain of #include lines between the game's folders leads back into them. The
// shell, the economy and the tutorial reach the services through the services' own headers, and
// the services reach them only through the links they install (shell_link.h, economy_link.h,
// tutorial_link.h). Test code is not part of the house: tests may include any folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::vector<std::string> kGameFolders = {"level", "presentation", "shell", "puzzles",
                                               "economy", "guidance", "services"};

fs::path SourceFolder() { return fs::path(__FILE__).parent_path().parent_path(); }

bool TestCode(const fs::path& file) {
  const std::string name = file.filename().string();
  auto endsWith = [&](const std::string& tail) {
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  return endsWith("_test.cpp") || endsWith("_test_fixture.h") || endsWith("_harness.cpp") || endsWith("_harness.h");
}

// folder -> folder -> the files that include it, over the production code of `folders`.
using Edges = std::map<std::string, std::map<std::string, std::set<std::string>>>;

Edges IncludeEdges(const std::vector<std::string>& folders) {
  static const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
  Edges edges;
  for (const std::string& folder : folders)
    for (const auto& entry : fs::recursive_directory_iterator(SourceFolder() / folder)) {
      const fs::path& file = entry.path();
      const std::string ext = file.extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp" && ext != ".inc") || TestCode(file)) continue;
      std::ifstream in(file);
      std::string line;
      std::smatch m;
      while (std::getline(in, line))
        if (std::regex_search(line, m, include) && m[1] != folder)
          edges[folder][m[1]].insert(fs::relative(file, SourceFolder()).string());
    }
  return edges;
}

// A chain of folders from `from` to `to` along the edges, empty when there is none.
std::vector<std::string> Chain(const Edges& edges, const std::string& from, const std::string& to) {
  std::map<std::string, std::string> cameFrom;
  std::vector<std::string> queue = {from};
  for (size_t i = 0; i < queue.size(); ++i) {
    auto out = edges.find(queue[i]);
    if (out == edges.end()) continue;
    for (const auto& [next, files] : out->second) {
      if (cameFrom.count(next) || next == from) continue;
      cameFrom[next] = queue[i];
      if (next == to) {
        std::vector<std::string> chain = {to};
        for (std::string at = to; at != from;) chain.insert(chain.begin(), at = cameFrom[at]);
        return chain;
      }
      queue.push_back(next);
    }
  }
  return {};
}

std::string Describe(const Edges& edges, const std::vector<std::string>& chain) {
  std::string text;
  for (size_t i = 0; i + 1 < chain.size(); ++i)
    text += chain[i] + " -> " + chain[i + 1] + " (" + *edges.at(chain[i]).at(chain[i + 1]).begin() + ")\n";
  return text;
}

TEST(ServicesLayeringTest, TheServicesIncludeOnlyTheEngineAndThemselves) {
  ASSERT_TRUE(fs::is_directory(SourceFolder() / "services")) << SourceFolder();
  const Edges edges = IncludeEdges(kGameFolders);
  for (const auto& [to, files] : edges.count("services") ? edges.at("services") : std::map<std::string, std::set<std::string>>{})
    EXPECT_EQ(to, "engine") << "services/ includes " << to << "/ in " << *files.begin();
}

TEST(ServicesLayeringTest, NoIncludeChainLeadsFromTheServicesBackIntoThem) {
  const Edges edges = IncludeEdges(kGameFolders);
  for (const std::string& folder : kGameFolders) {
    if (folder == "services") continue;
    const std::vector<std::string> up = Chain(edges, "services", folder);
    const std::vector<std::string> down = Chain(edges, folder, "services");
    EXPECT_TRUE(up.empty() || down.empty()) << "a circle through services/:\n"
                                            << Describe(edges, up) << Describe(edges, down);
  }
  // The shell and the economy do call the services (through the services' headers).
  EXPECT_FALSE(Chain(edges, "shell", "services").empty());
  EXPECT_FALSE(Chain(edges, "economy", "services").empty());
}

TEST(ServicesLayeringTest, TheEngineIncludesNoGameFolder) {
  const Edges edges = IncludeEdges({"engine"});
  for (const std::string& folder : kGameFolders)
    EXPECT_FALSE(edges.count("engine") && edges.at("engine").count(folder))
        << "engine/ includes " << folder << "/ in " << *edges.at("engine").at(folder).begin();
}

// The check itself finds a circle: a made-up pair of folders that include each other.
TEST(ServicesLayeringTest, TheChainSearchFindsACircle) {
  Edges edges;
  edges["services"]["shell"].insert("services/a.cpp");
  edges["shell"]["economy"].insert("shell/b.cpp");
  edges["economy"]["services"].insert("economy/c.cpp");
  EXPECT_EQ(Chain(edges, "services", "economy"), (std::vector<std::string>{"services", "shell", "economy"}));
  EXPECT_EQ(Chain(edges, "economy", "services"), (std::vector<std::string>{"economy", "services"}));
  EXPECT_TRUE(Chain(edges, "economy", "level").empty());
}

}  // namespace
