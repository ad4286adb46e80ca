#include "engine/ui/text_layout.h"

#include <string>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {
namespace {

// Size 10 with the default headless metrics: every glyph is 5 wide, every line 12 high.
TextGenerationSettings Box(float width, float height = 0) {
  TextGenerationSettings s;
  s.fontSize = 10;
  s.generationExtents = {width, height};
  s.verticalOverflow = VerticalWrapMode::Overflow;
  return s;
}

std::vector<int> Starts(std::string_view text, const TextGenerationSettings& s) {
  TextLayout layout;
  layout.Populate(text, s);
  std::vector<int> out;
  for (const TextLine& l : layout.lines()) out.push_back(l.startCharIdx);
  return out;
}

TEST(TextLayoutTest, BreaksLinesAtTheWidthAndReportsFirstCharacters) {
  struct Case {
    const char* text;
    float width;
    std::vector<int> starts;
  } cases[] = {
      {"hello world foo", 60, {0, 12}},       // "hello world " fits 55 wide, "foo" does not
      {"hello world foo", 0, {0}},            // unbounded
      {"hello world foo", 75, {0}},           // exactly the width
      {"abcdefghijklmno", 50, {0, 10}},       // a word longer than the box breaks at the glyph
      {"ab\ncd", 100, {0, 3}},                // line feed
      {"ab\n\ncd", 100, {0, 3, 4}},           // empty line
      {"one two   three", 40, {0, 10}},       // blanks hang at the line's end
      {"<b>aaaa</b> bbbb", 40, {0, 12}},      // markup takes no room
      {"", 50, {0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Starts(c.text, Box(c.width)), c.starts) << c.text << " in " << c.width;
}

TEST(TextLayoutTest, IndicesAreByteOffsetsOfUtf8Text) {
  // Three two-byte letters, a blank, three more: the second line starts at byte 7.
  const std::string text = "\xd8\xa7\xd8\xa8\xd8\xaa \xd8\xab\xd8\xac\xd8\xad";
  EXPECT_EQ(Starts(text, Box(20)), (std::vector<int>{0, 7}));
  // Diacritics take no room.
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("\xd8\xa8\xd9\x8e\xd8\xa8", Box(0)), 10);
}

TEST(TextLayoutTest, PreferredWidthAndHeightAndTruncation) {
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("abc", Box(0)), 15);
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("abc\nabcdef", Box(10)), 30);
  EXPECT_FLOAT_EQ(TextLayout::PreferredWidth("ab  ", Box(0)), 10);
  EXPECT_FLOAT_EQ(TextLayout::PreferredHeight("hello world foo", Box(60)), 24);
  TextGenerationSettings s = Box(60, 20);
  s.verticalOverflow = VerticalWrapMode::Truncate;
  EXPECT_EQ(Starts("hello world foo", s), std::vector<int>{0});
  Font wide("Wide");
  wide.advance = 1;
  s = Box(60);
  s.font = &wide;
  EXPECT_EQ(Starts("abcdefghij", s), (std::vector<int>{0, 6}));
}

class TextComponentTest : public testing::EngineFixture {};

TEST_F(TextComponentTest, LaysOutInItsRectangle) {
  SceneObject* canvas = Create("Canvas");
  canvas->AddComponent<Canvas>();
  auto* text = Create("Label", canvas)->AddComponent<Text>();
  text->fontSize = 10;
  text->rectTransform().SetSizeDelta({60, 100});
  text->text = "hello world foo";
  ASSERT_EQ(text->cachedTextGenerator().lineCount(), 2);
  EXPECT_EQ(text->cachedTextGenerator().lines()[1].startCharIdx, 12);
  EXPECT_FLOAT_EQ(text->preferredWidth(), 75);
  auto font = std::make_unique<Font>("Standard");
  text->font = font.get();
  EXPECT_EQ(text->fontName(), "Standard");
  font.reset();
  EXPECT_EQ(text->fontName(), "");
}

}  // namespace
}  // namespace engine
