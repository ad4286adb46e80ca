#pragma once

// XML documents with node-level access and path queries, on pugixml. Declarations, comments,
// processing instructions and the document type are nodes like elements and text; text that is
// only whitespace is not a node. Entities are decoded. Nodes are handles into their document and
// are valid while it lives.
//
//   XmlDocument doc;
//   if (!doc.Load(text)) return;
//   for (XmlNode n : doc.documentElement().children()) lines.push_back(n.InnerText());
//   XmlNode hello = doc.SelectSingleNode("/root/hello");

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace engine {

enum class XmlNodeType { None, Document, Element, Text, CData, Comment, Declaration, ProcessingInstruction, DocumentType };

class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(pugi::xml_node n) : node_(n) {}

  explicit operator bool() const { return bool(node_); }
  bool operator==(const XmlNode& o) const { return node_ == o.node_; }
  XmlNodeType type() const;

  // Element, declaration and instruction names; empty for the others.
  std::string name() const { return node_.name(); }
  // Text of a text, CDATA, comment, instruction or document-type node; empty for elements.
  std::string value() const { return node_.value(); }
  // The whole text content: an element's (or the document's) text and CDATA descendants joined
  // in document order; the own text of every other node.
  std::string InnerText() const;

  XmlNode parent() const { return XmlNode(node_.parent()); }
  // Child nodes of every type, in document order.
  std::vector<XmlNode> children() const;
  int childCount() const;
  // The child at `index` in document order, or a null node.
  XmlNode child(int index) const;
  XmlNode firstChild() const { return XmlNode(node_.first_child()); }
  // The first child element of that name, or a null node.
  XmlNode element(std::string_view name) const;

  bool HasAttribute(std::string_view name) const;
  // The attribute's value, empty when missing.
  std::string Attribute(std::string_view name) const;
  // Attributes as (name, value) in document order.
  std::vector<std::pair<std::string, std::string>> attributes() const;

  // The first node the path query selects, or a null node (an invalid query is logged).
  XmlNode SelectSingleNode(std::string_view xpath) const;
  std::vector<XmlNode> SelectNodes(std::string_view xpath) const;

  const pugi::xml_node& raw() const { return node_; }

 private:
  pugi::xml_node node_;
};

class XmlDocument {
 public:
  XmlDocument() = default;
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  // Replaces the content. False with `error` set ("line 3, column 7: ...") on malformed XML.
  bool Load(std::string_view text, std::string* error = nullptr);
  bool LoadFile(const std::filesystem::path& path, std::string* error = nullptr);

  // The document node (its children are the top-level nodes, declaration included).
  XmlNode root() const { return XmlNode(doc_); }
  // The first top-level node of any type.
  XmlNode firstChild() const { return root().firstChild(); }
  // The root element.
  XmlNode documentElement() const { return XmlNode(doc_.document_element()); }

  XmlNode SelectSingleNode(std::string_view xpath) const { return root().SelectSingleNode(xpath); }
  std::vector<XmlNode> SelectNodes(std::string_view xpath) const { return root().SelectNodes(xpath); }

 private:
  pugi::xml_document doc_;
};

}  // namespace engine
