// An XML text from outside, read and walked as the text systems walk their files: every node's
// type, name, value and attributes, the text of the root element and of each of its children,
// and the path queries the game asks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/xml_document.h"
#include "fuzz/fuzz_log_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzLogCheck check;
  engine::XmlDocument doc;
  std::string error;
  if (!doc.Load(std::string_view(reinterpret_cast<const char*>(data), size), &error)) {
    check.Line(error);
    return 0;
  }
  std::vector<engine::XmlNode> pending{doc.root()};  // no recursion: the tree may be deep
  while (!pending.empty()) {
    const engine::XmlNode node = pending.back();
    pending.pop_back();
    if (node.type() == engine::XmlNodeType::None || (node.type() == engine::XmlNodeType::Element && node.name().empty()))
      fuzzing::FuzzLogCheck::Fail("a node of the tree is null, or an element without a name");
    node.value();
    node.attributes();
    for (engine::XmlNode child = node.firstChild(); child; child = engine::XmlNode(child.raw().next_sibling()))
      pending.push_back(child);
  }
  const engine::XmlNode root = doc.documentElement();
  root.InnerText();
  for (const engine::XmlNode& child : root.children()) {
    child.InnerText();
    child.Attribute("id");
  }
  doc.SelectNodes("/root/*");
  doc.SelectSingleNode("/root/line[@id='1']");
  return 0;
}
