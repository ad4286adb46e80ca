// The anchor of the game's cold start (bench/startup_bench): a program linked against the same
// shared libraries as the game, that reads and parses the files the game reads before its first
// frame (JSON with nlohmann-json, XML with pugixml), given as its arguments, and exits.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>

int main(int argc, char** argv) {
  size_t parsed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string path = argv[i];
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;  // a file the game would not find either (a save not made yet)
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".xml") == 0) {
      pugi::xml_document doc;
      parsed += doc.load_buffer(text.data(), text.size()) ? 1 : 0;
    } else {
      parsed += nlohmann::json::parse(text, nullptr, false).is_discarded() ? 0 : 1;
    }
  }
  return parsed > 0 ? 0 : 1;
}
