/*
 * Checks the XML document on one small menu text, on broken markup and on generated deep nesting.
 * The first three tests load the shared text and cover top-level nodes, child order and text, and
 * path queries, including what gets logged. The last two cover refusal: the message must name the
 * place, and the document must be empty afterwards.
 */
#include "engine/data/xml_document.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

using XmlDocumentTest = testing::EngineFixture;

// Holds a declaration, a comment at each level, an entity, a CDATA section and two elements of the
// same name, so that one text serves several tests.
constexpr const char* kTexts = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- texts of the menus -->
<root>
  <play lang="en" id="1">Play &amp; win</play>
  <!-- a note -->
  <quit>Quit <b>now</b><![CDATA[ <at once>]]></quit>
  <play lang="de">Spielen</play>
</root>)";

TEST_F(XmlDocumentTest, TopLevelNodesIncludeTheDeclarationAndComments) {
  XmlDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Load(kTexts, &error)) << error;
  EXPECT_EQ(doc.firstChild().type(), XmlNodeType::Declaration);
  const std::vector<XmlNode> top = doc.root().children();
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[1].type(), XmlNodeType::Comment);
  EXPECT_EQ(top[1].value(), " texts of the menus ");
  // Handles compare by the node they refer to, so two separate lookups of the root are equal.
  EXPECT_EQ(top[2], doc.documentElement());
}

TEST_F(XmlDocumentTest, ChildrenComeInDocumentOrderWithTheirWholeText) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Load(kTexts));
  const XmlNode root = doc.documentElement();
  ASSERT_EQ(root.childCount(), 4);  // whitespace between elements is not a node
  std::vector<std::string> texts;
  for (const XmlNode& n : root.children()) texts.push_back(n.InnerText());
  EXPECT_EQ(texts, (std::vector<std::string>{"Play & win", " a note ", "Quit now <at once>", "Spielen"}));
  EXPECT_EQ(root.child(1).type(), XmlNodeType::Comment);
  // Index 4 is one past the last of the four children.
  EXPECT_FALSE(root.child(4));
  // The text "Quit " is child 0, so b is child 1 and the CDATA section child 2.
  EXPECT_EQ(root.element("quit").child(1).name(), "b");
}

TEST_F(XmlDocumentTest, PathQueriesFindTheFirstMatch) {
  XmlDocument doc;
  ASSERT_TRUE(doc.Load(kTexts));
  const XmlNode play = doc.SelectSingleNode("/root/play");
  ASSERT_TRUE(play);
  EXPECT_EQ(play.attributes().front().second, "en");
  EXPECT_EQ(play.Attribute("id"), "1");
  EXPECT_FALSE(play.HasAttribute("missing"));
  EXPECT_EQ(play.InnerText(), "Play & win");
  EXPECT_EQ(doc.SelectNodes("/root/play").size(), 2u);
  EXPECT_EQ(doc.SelectSingleNode("/root/play[@lang='de']").InnerText(), "Spielen");
  EXPECT_FALSE(doc.SelectSingleNode("/root/missing"));
  // Checked before the malformed query below: a valid query without a match must log nothing.
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_FALSE(doc.SelectSingleNode("/root/[bad"));
  EXPECT_EQ(log.CountContaining("Invalid XML path query", LogLevel::Error), 1);
}

TEST_F(XmlDocumentTest, MalformedDocumentsNameThePlace) {
  XmlDocument doc;
  std::string error;
  EXPECT_FALSE(doc.Load("<root>\n  <a>text</b>\n</root>", &error));
  // rfind from position 0 tests for a prefix. The exact column is left open, as it depends on
  // where the parser stops.
  EXPECT_EQ(error.rfind("line 2, column", 0), 0u) << error;
  EXPECT_FALSE(doc.documentElement());
}

// `depth` elements, each inside the one before, on lines of their own, with a text at the bottom.
std::string Nested(int depth) {
  std::string xml;
  // A line break after each opening tag puts the element of level n on line n, so the expected
  // error line equals the level.
  for (int i = 0; i < depth; ++i) xml += "<e>\n";
  xml += "deep";
  for (int i = 0; i < depth; ++i) xml += "</e>";
  return xml;
}

TEST_F(XmlDocumentTest, ATreeNestedDeeperThanTheJsonReaderAllowsIsRefusedAtItsPlace) {
  XmlDocument doc;
  std::string error;
  // 512 levels is the deepest tree accepted.
  ASSERT_TRUE(doc.Load(Nested(512), &error)) << error;
  // The line breaks between elements are whitespace only and dropped; the innermost one belongs to
  // the text "\ndeep" and stays.
  EXPECT_EQ(doc.documentElement().InnerText(), "\ndeep");
  // Siblings after a deep branch count from their own parent.
  ASSERT_TRUE(doc.Load("<r>" + Nested(511) + Nested(511) + "<x/></r>", &error)) << error;

  // 513 is the first depth refused. 100000 shows that the check itself copes with very deep trees,
  // and gives the same message because the walk stops at the first element over the limit.
  for (const int depth : {513, 100000}) {
    SCOPED_TRACE(depth);
    EXPECT_FALSE(doc.Load(Nested(depth), &error));
    // Column 2, because the reported offset is that of the element's name, after the "<".
    EXPECT_EQ(error, "line 513, column 2: nested deeper than 512 levels");
    EXPECT_FALSE(doc.documentElement());
  }
  const testing::TempFolder folder;
  // Through a file, the same message gets the path in front.
  EXPECT_FALSE(doc.LoadFile(folder.Write("deep.xml", Nested(600)), &error));
  EXPECT_EQ(error, (folder.path() / "deep.xml").string() + ": line 513, column 2: nested deeper than 512 levels");
}

}  // namespace
}  // namespace engine
