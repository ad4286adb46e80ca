/*
 * Parses XML text with pugixml and gives out small node handles for walking the tree, reading text
 * and attributes and running path queries. Loading parses first, then measures the nesting, and
 * keeps the tree only if both pass; on either failure the document is emptied. The depth limit
 * protects the recursive text gathering that later runs on the tree. Lookups that find nothing
 * yield null nodes or empty strings, and query errors are logged, not thrown to the caller.
 */
#include "engine/data/xml_document.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/data/atomic_file.h"
#include "engine/data/json_value.h"

namespace engine {

namespace {

// pugixml's default drops declarations, comments, document types and processing instructions, so
// each is switched on here; without the flags they would be missing from child lists and counts.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_doctype | pugi::parse_pi;

// Recurses once per element level, relying on the depth limit Load enforces. Comments and
// instructions are skipped, so "Quit <b>now</b><!-- x -->" adds "Quit now".
void AppendText(const pugi::xml_node& n, std::string& out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
      out += c.value();
    else if (c.type() == pugi::node_element)
      AppendText(c, out);
  }
}

// The first element nested deeper than `limit` levels (the root element is level 1), or a null
// node. Walks the tree without recursion: the tree may be as deep as the text is long.
pugi::xml_node TooDeep(const pugi::xml_node& top, size_t limit) {
  // Counts the elements open at the current position, so every step down must be matched by one
  // decrement on the way back.
  size_t depth = 0;
  for (pugi::xml_node n = top.first_child(); n;) {
    // The type test comes first so that text and comment nodes never raise the depth.
    if (n.type() == pugi::node_element && ++depth > limit) return n;
    if (n.type() == pugi::node_element && n.first_child()) {
      n = n.first_child();
      continue;
    }
    // An element without children is left at once, since the climb below only accounts for
    // parents.
    if (n.type() == pugi::node_element) --depth;
    // Climbs until some ancestor has a next sibling. In <r><a>t</a><b/></r>, the text t sits at
    // depth 2; climbing to a makes it 1, and b then raises it to 2 again. Reaching `top` means the
    // whole tree was visited.
    while (!n.next_sibling()) {
      n = n.parent();
      if (!n || n == top) return {};
      --depth;  // leaving an element
    }
    n = n.next_sibling();
  }
  return {};
}

// "line 3, column 7" of a byte offset into the text.
std::string TextPlace(std::string_view text, ptrdiff_t offset) {
  size_t line = 1, column = 1;
  for (ptrdiff_t i = 0; i < offset && size_t(i) < text.size(); ++i) {
    if (text[size_t(i)] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The xpath_query constructor throws on bad syntax; this turns the exception into a log entry and
// an empty optional that callers test.
std::optional<pugi::xpath_query> Compile(std::string_view xpath) {
  try {
    // pugixml needs a terminated string, which a string_view does not promise, hence the copy here
    // and in the name lookups below.
    return pugi::xpath_query(std::string(xpath).c_str());
  } catch (const pugi::xpath_exception& e) {
    Debug::LogError("Invalid XML path query \"" + std::string(xpath) + "\": " + e.what());
    return std::nullopt;
  }
}

}  // namespace

XmlNodeType XmlNode::type() const {
  switch (node_.type()) {
    case pugi::node_null: return XmlNodeType::None;
    case pugi::node_document: return XmlNodeType::Document;
    case pugi::node_element: return XmlNodeType::Element;
    case pugi::node_pcdata: return XmlNodeType::Text;
    case pugi::node_cdata: return XmlNodeType::CData;
    case pugi::node_comment: return XmlNodeType::Comment;
    case pugi::node_declaration: return XmlNodeType::Declaration;
    case pugi::node_pi: return XmlNodeType::ProcessingInstruction;
    case pugi::node_doctype: return XmlNodeType::DocumentType;
  }
  return XmlNodeType::None;
}

// Only elements and the document gather text from below. Other nodes return their own value, which
// for a null node is empty.
std::string XmlNode::InnerText() const {
  if (node_.type() != pugi::node_element && node_.type() != pugi::node_document) return node_.value();
  std::string out;
  AppendText(node_, out);
  return out;
}

std::vector<XmlNode> XmlNode::children() const {
  std::vector<XmlNode> out;
  for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) out.emplace_back(c);
  return out;
}

int XmlNode::childCount() const {
  int n = 0;
  for (pugi::xml_node c = node_.first_child(); c; c = c.next_sibling()) ++n;
  return n;
}

// Walks the sibling list from the start, so the cost grows with the index; to visit all children,
// children() is cheaper. The loop stops at a null node, which makes an index past the end return
// null.
XmlNode XmlNode::child(int index) const {
  if (index < 0) return {};
  pugi::xml_node c = node_.first_child();
  for (int i = 0; c && i < index; ++i) c = c.next_sibling();
  return XmlNode(c);
}

XmlNode XmlNode::element(std::string_view name) const { return XmlNode(node_.child(std::string(name).c_str())); }

bool XmlNode::HasAttribute(std::string_view name) const { return bool(node_.attribute(std::string(name).c_str())); }

// A missing attribute and an empty one both read as ""; HasAttribute tells them apart.
std::string XmlNode::Attribute(std::string_view name) const {
  return node_.attribute(std::string(name).c_str()).value();
}

std::vector<std::pair<std::string, std::string>> XmlNode::attributes() const {
  std::vector<std::pair<std::string, std::string>> out;
  for (pugi::xml_attribute a = node_.first_attribute(); a; a = a.next_attribute()) out.emplace_back(a.name(), a.value());
  return out;
}

XmlNode XmlNode::SelectSingleNode(std::string_view xpath) const {
  // A null node returns before the query is compiled, so even a malformed query logs nothing here.
  if (!node_) return {};
  auto q = Compile(xpath);
  if (!q) return {};
  try {
    // A query that compiles can still throw here, for example count(/root/play), which yields a
    // number and not nodes. One that selects an attribute gives a null node.
    return XmlNode(node_.select_node(*q).node());
  } catch (const pugi::xpath_exception& e) {
    Debug::LogError("XML path query \"" + std::string(xpath) + "\" failed: " + e.what());
    return {};
  }
}

std::vector<XmlNode> XmlNode::SelectNodes(std::string_view xpath) const {
  std::vector<XmlNode> out;
  if (!node_) return out;
  auto q = Compile(xpath);
  if (!q) return out;
  try {
    // Attribute matches carry no node and are left out, so the result can be shorter than the set
    // the query selected.
    for (const pugi::xpath_node& x : node_.select_nodes(*q))
      if (x.node()) out.emplace_back(x.node());
  } catch (const pugi::xpath_exception& e) {
    Debug::LogError("XML path query \"" + std::string(xpath) + "\" failed: " + e.what());
  }
  return out;
}

// Parsing replaces the old tree, so handles taken before the call are invalid afterwards, whatever
// the result. pugixml copies the text, which need not outlive the call. `error` is left untouched
// on success.
bool XmlDocument::Load(std::string_view text, std::string* error) {
  const pugi::xml_parse_result r = doc_.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_auto);
  if (r) {
    // Walks over the tree (the text of an element, its copy) recurse per level: a deeper tree
    // is refused, as the JSON reader refuses one.
    const pugi::xml_node deep = TooDeep(doc_, kMaxNestingDepth);
    if (!deep) return true;
    if (error) *error = TextPlace(text, deep.offset_debug()) + ": nested deeper than " + std::to_string(kMaxNestingDepth) + " levels";
  } else if (error) {
    *error = TextPlace(text, r.offset) + ": " + r.description();
  }
  // Reached by both failures. It must follow the message above, because `deep` points into the
  // tree freed here.
  doc_.reset();
  return false;
}

// A file that can't be read leaves the current content in place, while one that fails to parse
// empties the document through Load.
bool XmlDocument::LoadFile(const std::filesystem::path& path, std::string* error) {
  std::optional<std::string> text = ReadWholeFile(path, error);
  if (!text) return false;
  // Collected separately so that the path can be put in front of the place in the text.
  std::string parseError;
  if (Load(*text, &parseError)) return true;
  if (error) *error = path.string() + ": " + parseError;
  return false;
}

}  // namespace engine
