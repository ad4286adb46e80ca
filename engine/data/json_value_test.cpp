#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/huge_blocks.h"
#include "engine/core/large_alloc.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"
#include "engine/data/json_value.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

enum class Currency { Coins = 0, Hints = 1, Skips = 2 };
ENGINE_REGISTER_ENUM(Currency, {"Coins", Currency::Coins}, {"Hints", Currency::Hints}, {"Skips", Currency::Skips})

struct OneReward {
  ENGINE_RECORD(OneReward)
  Currency currency = Currency::Coins;
  int amount = 1;
};
ENGINE_REGISTER_TYPE(OneReward) {
  t.Field("currency", &OneReward::currency);
  t.Field("amount", &OneReward::amount);
}

struct Wallet {
  ENGINE_RECORD(Wallet)
  int coinsBalance = 100;
  int hintsBalance = 1;
  bool adsAreRemoved = false;
  float multiplier = 1.5f;
  std::vector<std::string> levelNames;
  std::vector<OneReward> rewards;
};
ENGINE_REGISTER_TYPE(Wallet) {
  t.Field("coinsBalance", &Wallet::coinsBalance);
  t.Field("hintsBalance", &Wallet::hintsBalance);
  t.Field("adsAreRemoved", &Wallet::adsAreRemoved);
  t.Field("multiplier", &Wallet::multiplier);
  t.Field("levelNames", &Wallet::levelNames);
  t.Field("rewards", &Wallet::rewards);
}

class Achievement : public Asset {
  ENGINE_TYPE(Achievement, Asset)

 public:
  std::string id = "first";
  int progress = 0;
  bool reported = false;
};
ENGINE_REGISTER_TYPE(Achievement) {
  t.Field("id", &Achievement::id);
  t.Field("progress", &Achievement::progress);
  t.Field("reported", &Achievement::reported);
}

using JsonValueTest = testing::EngineFixture;

TEST_F(JsonValueTest, ParsesKindsAndKeepsKeyOrder) {
  std::string error;
  auto v = ParseJson(R"({"b":1,"a":2.5,"s":"x\"y","n":null,"t":true,"l":[1,[2]],"b":3,"big":18446744073709551615})",
                     &error);
  ASSERT_TRUE(v) << error;
  const auto& r = v->AsRecord();
  ASSERT_EQ(r.size(), 7u);
  EXPECT_EQ(r[0].first, "b");  // a repeated key keeps its place and takes the last value
  EXPECT_EQ(r[0].second.kind(), Value::Kind::Int);
  EXPECT_EQ(r[0].second.AsInt(), 3);
  EXPECT_EQ(r[1].second.kind(), Value::Kind::Float);
  EXPECT_EQ(v->Find("s")->AsString(), "x\"y");
  EXPECT_TRUE(v->Find("n")->isNull());
  EXPECT_EQ(v->Find("l")->AsArray()[1].AsArray()[0].AsInt(), 2);
  EXPECT_EQ(v->Find("big")->kind(), Value::Kind::Float);
  EXPECT_EQ(WriteJson(*v), R"({"b":3,"a":2.5,"s":"x\"y","n":null,"t":true,"l":[1,[2]],"big":1.8446744e+19})");
}

TEST_F(JsonValueTest, RepeatedKeysInLargeRecordsTakeTheLastValue) {
  std::string text = "{";
  for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text += "\"k3\":99}";
  auto v = ParseJson(text);
  ASSERT_TRUE(v);
  EXPECT_EQ(v->AsRecord().size(), 40u);
  EXPECT_EQ(v->Find("k3")->AsInt(), 99);
  EXPECT_EQ(v->AsRecord()[3].first, "k3");
}

// Nested containers close into the place their key or index took when they opened.
TEST_F(JsonValueTest, NestedValuesLandInTheirPlaces) {
  std::string big = "{";
  for (int i = 0; i < 20; ++i) big += "\"k" + std::to_string(i) + "\":[" + std::to_string(i) + "],";
  big += "\"k2\":{\"x\":[{\"y\":1,\"y\":{}}]},\"k19\":\"last\"}";
  std::string bigOut = "{";
  for (int i = 0; i < 20; ++i)
    bigOut += "\"k" + std::to_string(i) + "\":" +
              (i == 2 ? std::string("{\"x\":[{\"y\":{}}]}") : i == 19 ? std::string("\"last\"") : "[" + std::to_string(i) + "]") +
              (i < 19 ? "," : "}");
  const std::string longText(40, 'w');
  const std::pair<std::string, std::string> cases[] = {
      {"[]", "[]"},
      {"{}", "{}"},
      {"[[],{},[[]],{\"a\":{}}]", "[[],{},[[]],{\"a\":{}}]"},
      {R"({"a":[1,{"b":[2,3]}],"c":{"d":{"e":[]}},"f":4})", R"({"a":[1,{"b":[2,3]}],"c":{"d":{"e":[]}},"f":4})"},
      // A repeated key keeps its first place whether its values are containers or not.
      {R"({"a":{"x":1},"b":2,"a":[3,{"y":4}]})", R"({"a":[3,{"y":4}],"b":2})"},
      {R"({"a":[1],"a":5,"c":{"a":6,"a":{}}})", R"({"a":5,"c":{"a":{}}})"},
      {R"([{"k":1,"k":2},{"k":3}])", R"([{"k":2},{"k":3}])"},
      {big, bigOut},
      // Long strings and keys, one after another, each whole.
      {"{\"" + longText + "1\":\"" + longText + "a\",\"" + longText + "2\":[\"" + longText + "b\",\"c\"]}",
       "{\"" + longText + "1\":\"" + longText + "a\",\"" + longText + "2\":[\"" + longText + "b\",\"c\"]}"},
  };
  for (const auto& [text, written] : cases) {
    std::string error;
    auto v = ParseJson(text, &error);
    ASSERT_TRUE(v) << text << ": " << error;
    EXPECT_EQ(WriteJson(*v), written);
  }
}

TEST_F(JsonValueTest, ErrorsAreOneLineWithThePlace) {
  struct Case {
    std::string text;
    std::string fragment;
  };
  const Case cases[] = {
      {"{\"a\":\n[1,2", "line 2, column 5"},
      {"", "unexpected end of input"},
      {"{\"a\" 1}", "line 1, column 6"},
      {std::string(600, '[') + std::string(600, ']'), "nested deeper than 512 levels"},
      // The bad token or number is quoted by its start only.
      {"[\"" + std::string(5000, 'x') + "\\u00\"]", " bytes)"},
      {"[1" + std::string(5000, '0') + "]", "number overflow parsing '1000"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ParseJson(c.text, &error));
    EXPECT_NE(error.find(c.fragment), std::string::npos) << error;
    EXPECT_LT(error.size(), 160u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_NE(error.rfind("[json.exception", 0), 0u) << error;
  }
}

// ParseJson reads most documents with a fast reader of its own and the rest with nlohmann-json;
// both must read a text alike. Each case says whether the fast reader must take it, may decline
// it (the full reader then reads it), or must decline it (the text is refused, with the full
// reader's error).
TEST_F(JsonValueTest, TheFastReaderReadsAsTheFullReader) {
  enum Take { Fast, Either, Refused };
  struct Case {
    std::string text;
    Take take;
  };
  const std::string deep512 = std::string(512, '[') + std::string(512, ']');
  const std::string deep513 = std::string(513, '[') + std::string(513, ']');
  const std::string deepRecords = [] {
    std::string t;
    for (int i = 0; i < 511; ++i) t += "{\"a\":";
    t += "[]";
    for (int i = 0; i < 511; ++i) t += "}";
    return t;
  }();
  std::string bigRecord = "{";
  for (int i = 0; i < 30; ++i) bigRecord += "\"k" + std::to_string(i) + "\":{\"n\":" + std::to_string(i) + "},";
  bigRecord += "\"k7\":[7],\"k29\":{},\"k30\":null}";
  // Keys with escapes in a record large enough to be indexed, one repeated, each over a record
  // whose own keys have escapes too.
  std::string escapedKeys = "{";
  for (int i = 0; i < 30; ++i)
    escapedKeys += "\"\\u00e9" + std::to_string(i) + "\":{\"\\t" + std::to_string(i) + "\":" + std::to_string(i) + "},";
  escapedKeys += "\"\\u00e93\":[3],\"\\u00e929\":{\"\\n\":1,\"\\n\":2},\"plain\":null}";
  // Strings and keys of every length around std::string's own buffer (15 bytes), the last few
  // ending less than that before the document's end.
  const std::string lengths = [] {
    auto text = [](int n) { return '"' + std::string(size_t(n), char('a' + n)) + '"'; };
    std::string t = "[";
    for (int n = 0; n <= 17; ++n) t += text(n) + ",";
    t += "{";
    for (int n = 0; n <= 17; ++n) t += text(n) + ":" + text(17 - n) + (n < 17 ? "," : "},");
    for (int n = 0; n <= 3; ++n) t += text(n) + (n < 3 ? "," : "]");
    return t;
  }();
  // More members open at once than the scratch lists first hold: array items (strings, records,
  // arrays) and record members.
  std::string manyOpen = "{\"all\":[";
  for (int i = 0; i < 100; ++i) {
    const std::string n = std::to_string(i);
    manyOpen += "\"s" + n + "\",{\"k" + n + "\":\"v" + n + "\",\"e\":\"\\t" + n + "\"},[" + n + ",\"a" + n + "\"],";
  }
  manyOpen += "\"end\"],\"many\":{";
  for (int i = 0; i < 100; ++i) manyOpen += "\"m" + std::to_string(i) + "\":\"x" + std::to_string(i) + "\",";
  manyOpen += "\"last\":[\"x\"]}}";
  // So many members open at once that the scratch lists grow past the heap's blocks.
  std::string longLists = "{\"items\":[";
  for (int i = 0; i < 30000; ++i) {
    const std::string n = std::to_string(i);
    longLists += (i % 3 == 0 ? "\"s" + n + "\"" : i % 3 == 1 ? "{\"k\":\"v" + n + "\"}" : n) + ",";
  }
  longLists += "\"end\"],\"members\":{";
  for (int i = 0; i < 16000; ++i) longLists += "\"m" + std::to_string(i) + "\":\"x" + std::to_string(i) + "\",";
  longLists += "\"last\":[\"x\"]}}";
  const Case cases[] = {
      // Kinds, spaces, a BOM, empty containers and keys.
      {R"({"a":1,"b":[true,false,null],"c":"x","d":{}})", Fast},
      {" \t\r\n{ \"a\" :\n[ 1 ,\t2 ] , \"\" : { } }\r\n ", Fast},
      {"\xEF\xBB\xBF[1]", Fast},
      {"{\"a\": 1, \"b\":  [1,  2, \n3, \t4], \"c\": \t\"x\" , \"d\" :  {}, \"e\": \r[]}", Fast},
      {"[1, ", Refused},
      {"{\"a\": ", Refused},
      {"[[],{},[{}],{\"\":[]}]", Fast},
      {"\"top\"", Fast},
      {"7", Fast},
      {"null", Fast},
      // Repeated keys keep their first place and take the last value, containers or not.
      {R"({"a":{"x":1},"b":2,"a":[3,{"y":4,"y":[]}],"c":{"a":6,"a":{}}})", Fast},
      {R"({"a":"x","b":"y","a":1,"b":{"c":"z"},"c":[2],"c":"w","d":"\n","d":"v"})", Fast},
      {R"({"k":1,"key":2,"kk":3,"k":4,"kk":{},"keys":5,"key":[6]})", Fast},
      {"{\"" + std::string(70, 'a') + "\":1,\"" + std::string(6, 'a') + "\":2,\"" + std::string(70, 'a') + "\":3}", Fast},
      {bigRecord, Fast},
      {escapedKeys, Fast},
      {lengths, Fast},
      {manyOpen, Fast},
      {longLists, Fast},
      // Escapes and UTF-8, at the edges of each sequence length.
      {R"(["\"\\\/\b\f\n\r\t", "\u0041\u00e9\u20AC\uFFFF", "a\u0000b", "\u007f\u0080\u07ff\u0800"])", Fast},
      {R"(["\ud83d\ude00", "\uD83D\uDE00", "\udbff\udfff", "\ud800\udc00"])", Fast},
      {R"(["\udc00", "a\ud800b", "\ud800\ud800", "\ud800\u0041", "\\udc00", "\"\udc00", "\ud800"])", Fast},
      {R"({"\udfff":1,"\ud800\udc00":2})", Fast},
      // Escaped keys over escaped values, nested and repeated: each string whole and its own.
      {R"({"k\u00e9":"v\n","n":{"\t":"\u0041","a\"":["\\",{"\/":"\b"}]},"k\u00e9":"x\"y","":"\u00e9"})", Fast},
      {"[\"\x7f\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"]", Fast},
      {"\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"", Fast},
      // Integers, the limits of the 64-bit kinds, and floats.
      {"[0,-0,1,-1,123456789012345678,-123456789012345678,1234567890123456789,-1234567890123456789]", Fast},
      {"[9223372036854775807,9223372036854775808,18446744073709551615,18446744073709551616]", Fast},
      {"[-9223372036854775808,-9223372036854775809,99999999999999999999999,-99999999999999999999999]", Fast},
      {"[0.0,-0.0,0.1,-1.5e-3,1e5,1E+5,1e-5,2.5E-3,1e0,-0e0,1.0e+308,1.7976931348623157e308]", Fast},
      {"[2.2250738585072011e-308,2.2250738585072014e-308,9007199254740993.0,9007199254740993e0]", Fast},
      {"[0.1000000000000000055511151231257827021181583404541015625,1.00000000000000011102230246251565404236316680908203125]",
       Fast},
      {"[123456789012345678901234567890e-10,0.30000000000000004,5e-300]", Fast},
      {"1" + std::string(300, '0'), Fast},
      {"[4.9e-324,1e-400,-1e-400,2.4703282292062327e-324]", Either},
      // Decimals of up to 15 digits and no exponent, and just past that.
      {"[443.7,-0.5,0.1,0.3,2.675,1.005,-0.000123,123456.789012345,999999999999999.9,0.999999999999999]", Fast},
      {"[12345678.90123456,0.0000000000000001,9007199254740.993,4503599627370497.5,-0.0,0.00]", Fast},
      // One digit, then what ends it or goes on with it.
      {"[0,1 ,2\n,3]", Fast},
      {R"({"a":4,"b":[5],"c":{"d":6},"e":7})", Fast},
      {"[10,9.5,1.5,2e3,3E-1,4.0e1,0.25,8e+0]", Fast},
      {"[1-2]", Refused},
      {"[1x]", Refused},
      {"[1e]", Refused},
      {"[1.]", Refused},
      {"[09]", Refused},
      // Lists of numbers, short and long, and ones that go on with another kind.
      {"[[1],[1,2],[1,2,3],[1,2,3,4],[1,2,3,4,5],[-1.5,2e1,0.25],[ 1 , 2 ],[-0,-0.0]]", Fast},
      {R"([[1,"a"],[1,2,[3]],[1,2,3,{"a":4}],[1,2,3,4,null],[1,2,3,4,5,6,7,8,9,"b"],{"c":[true,1],"d":[1,false]}])", Fast},
      {"[[1,2,", Refused},
      {"[[1,2,x]]", Refused},
      {"[[1,2,3,4,5,x]]", Refused},
      // Nesting up to the limit, and one past it.
      {deep512, Fast},
      {deepRecords, Fast},
      {deep513, Refused},
      {std::string(600, '[') + std::string(600, ']'), Refused},
      // Not JSON, or not as nlohmann reads it.
      {"", Refused},
      {" \n ", Refused},
      {"[1,]", Refused},
      {R"({"a":1,})", Refused},
      {"[1 2]", Refused},
      {"{1:2}", Refused},
      {R"({"a" 1})", Refused},
      {R"({"a":1 "b":2})", Refused},
      {"01", Refused},
      {"[-01]", Refused},
      {"1.", Refused},
      {".5", Refused},
      {"-", Refused},
      {"+1", Refused},
      {"1e", Refused},
      {"1e+", Refused},
      {"[1.e5]", Refused},
      {"tru", Refused},
      {"truex", Refused},
      {"nul", Refused},
      {"NaN", Refused},
      {"[Infinity]", Refused},
      {"[1]x", Refused},
      {"[1] [2]", Refused},
      {"/* note */ 1", Refused},
      {"[1] // note", Refused},
      // nlohmann stops reading at a NUL byte: the full reader takes what stands before one.
      {std::string("[1]\0", 4), Either},
      {std::string("[1]\0x", 5), Either},
      {std::string("[1,\0]", 5), Refused},
      {"\xEF\xBB\xBF", Refused},
      {"\xEF\xBB[1]", Refused},
      {" \xEF\xBB\xBF[1]", Refused},
      {"\"abc", Refused},
      {"[\"a\tb\"]", Refused},
      {"\"\x01\"", Refused},
      {"\"\\x\"", Refused},
      {"\"\\u12\"", Refused},
      {"\"\\u12G4\"", Refused},
      {"[\"\\ud800\\u12\"]", Refused},
      {"[\"\\\"]", Refused},
      {"\"\xC0\x80\"", Refused},          // an overlong form
      {"\"\xC1\xBF\"", Refused},
      {"\"\xE0\x9F\xBF\"", Refused},
      {"\"\xED\xA0\x80\"", Refused},      // a surrogate in UTF-8
      {"\"\xF0\x8F\xBF\xBF\"", Refused},
      {"\"\xF4\x90\x80\x80\"", Refused},  // past U+10FFFF
      {"\"\xF5\x80\x80\x80\"", Refused},
      {"\"\x80\"", Refused},
      {"\"\xE2\x82\"", Refused},          // cut short
      {"\"\xE2\x82", Refused},
      {"[1e400]", Refused},
      {"[-1e400]", Refused},
      {"[1" + std::string(400, '0') + "]", Refused},
      {"{\"a\":[1,{\"b\":2]}", Refused},
  };
  // Each kind of byte a string cannot take as it is, at each place of the string's first 40
  // bytes: escapes and UTF-8 are read, a control byte refuses the text.
  std::vector<Case> all(std::begin(cases), std::end(cases));
  std::string placed = "[";
  for (size_t at = 0; at < 40; ++at)
    for (const char* odd : {"\\\"", "\\n", "\xC3\xA9", "\xF0\x9F\x98\x80", "\x7f"})
      placed += '"' + std::string(at, 'a') + odd + std::string(40 - at, 'b') + "\",";
  all.push_back({placed + "\"end\"]", Fast});
  for (size_t at = 0; at < 40; ++at) all.push_back({'"' + std::string(at, 'a') + "\x01" + std::string(40 - at, 'b') + '"', Refused});
  const size_t mappedBefore = detail::LargeBytesMapped();
  for (const Case& c : all) {
    SCOPED_TRACE(Debug::Excerpt(c.text, 60));
    std::string fullError;
    const std::optional<Value> full = detail::ReadJsonFull(c.text, &fullError);
    const std::optional<Value> fast = detail::ReadJsonFast(c.text);
    std::string error;
    const std::optional<Value> read = ParseJson(c.text, &error);
    if (c.take == Refused) {
      EXPECT_FALSE(full);
      EXPECT_FALSE(fast);
      EXPECT_FALSE(read);
      EXPECT_EQ(error, fullError);
      continue;
    }
    ASSERT_TRUE(full) << fullError;
    if (c.take == Fast) {
      EXPECT_TRUE(fast);
    }
    ASSERT_TRUE(read) << error;
    // The written text tells integers from floats, -0.0 from 0.0 and every float from another.
    if (fast) {
      EXPECT_EQ(WriteJson(*fast), WriteJson(*full));
    }
    EXPECT_EQ(WriteJson(*read), WriteJson(*full));
  }
  EXPECT_EQ(detail::LargeBytesMapped(), mappedBefore);  // the readers' long scratch lists were returned
}

// A long document of 6000 objects, each with two components and their field records.
std::string LongDocument(const std::string& tag) {
  std::string t = "[";
  for (int i = 0; i < 6000; ++i)
    t += std::string(i ? "," : "") + R"({"name":")" + tag + std::to_string(i) + R"(","position":[)" +
         std::to_string(i) + R"(,0.5,0],"components":[{"type":"SpriteRenderer","fields":{"sprite":{"ref":"door"},)" +
         R"("sortingLayerName":")" + tag + R"("}},{"type":"BoxCollider2D","fields":{"size":[1,1]}}]})";
  return t + "]";
}

// A long document is read into chunks (its first 2 MiB plain ones, the rest huge ones): the
// parts taken out of either, copied, moved or grown after, stay whole once it is gone and its
// memory holds another document.
TEST_F(JsonValueTest, PartsOfALongDocumentOutliveIt) {
  const auto document = LongDocument;
  const size_t mappedBefore = detail::LargeBytesMapped();
  const std::string text = document("first");
  ASSERT_GE(text.size(), detail::kChunkedText);
  std::optional<Value> doc = detail::ReadJsonFast(text);
  ASSERT_TRUE(doc);
  std::string error;
  const std::optional<Value> full = detail::ReadJsonFull(text, &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(WriteJson(*doc), WriteJson(*full));
  auto& entries = doc->AsArray();
  struct Parts {
    size_t at;
    Value copied, moved, fields, added;
    Value::Array grown;
    std::string grownText;
  };
  std::vector<Parts> parts;
  for (const size_t at : {size_t(0), size_t(5000)}) {  // in a plain chunk, in a huge one
    Parts& p = parts.emplace_back();
    p.at = at;
    p.copied = entries[at + 10];
    p.moved = std::move(entries[at + 20]);
    p.fields = std::move(*entries[at + 30].Find("components")->AsArray()[0].Find("fields"));
    p.grown = std::move(entries[at + 40].Find("position")->AsArray());
    p.grownText = "[" + std::to_string(at + 40) + ",0.5,0";
    for (int i = 0; i < 50; ++i) {  // onto the heap, and from heap block to heap block
      p.grown.push_back(i);
      p.grown.shrink_to_fit();
      p.grownText += "," + std::to_string(i);
    }
    for (int i = 0; i < 30000; ++i) {  // into blocks that are mappings of their own
      p.grown.push_back(i);
      p.grownText += "," + std::to_string(i);
    }
    entries[at + 50].AsRecord().emplace_back("added", Value::Array{1});
    p.added = std::move(entries[at + 50]);
  }
  doc.reset();
  const std::optional<Value> other = detail::ReadJsonFast(document("other"));
  ASSERT_TRUE(other);
  const auto& was = full->AsArray();
  for (const Parts& p : parts) {
    SCOPED_TRACE(p.at);
    EXPECT_EQ(p.copied, was[p.at + 10]);
    EXPECT_EQ(p.moved, was[p.at + 20]);
    EXPECT_EQ(WriteJson(p.fields), R"({"sprite":{"ref":"door"},"sortingLayerName":"first"})");
    EXPECT_EQ(WriteJson(Value(p.grown)), p.grownText + "]");
    Value expected = was[p.at + 50];
    expected.Set("added", Value::Array{1});
    EXPECT_EQ(p.added, expected);
  }
  EXPECT_EQ(other->AsArray()[5010].Find("name")->AsString(), "other5010");
  parts.clear();
  EXPECT_EQ(detail::LargeBytesMapped(), mappedBefore);
}

// The members of a long document read apart are the same values, and hold none of the memory
// of the rest: with them taken out and kept, dropping the rest gives its huge chunks back.
TEST_F(JsonValueTest, MembersReadApartKeepNoneOfTheRestAlive) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "huge blocks go straight back under the address sanitizer";
#endif
  const std::string text = LongDocument("apart");
  constexpr std::array<std::string_view, 1> kApart{"fields"};
  std::optional<Value> doc = detail::ReadJsonFast(text, kApart);
  ASSERT_TRUE(doc);
  std::string error;
  const std::optional<Value> full = detail::ReadJsonFull(text, &error);
  ASSERT_TRUE(full) << error;
  EXPECT_EQ(*doc, *full);
  std::optional<Value> plain = detail::ReadJsonFast(text);  // the same document, nothing apart
  ASSERT_TRUE(plain);
  EXPECT_EQ(*plain, *full);

  // Each object's two field records taken out, the rest dropped: huge chunks go back only where
  // the field records were apart.
  const auto dropAllButFields = [](std::optional<Value>& d) {
    std::vector<Value> fields;
    for (Value& entry : d->AsArray())
      for (Value& component : entry.Find("components")->AsArray()) fields.push_back(std::move(*component.Find("fields")));
    const size_t keptBefore = detail::KeptHugeBlocks();
    d.reset();
    return std::pair(detail::KeptHugeBlocks() - keptBefore, std::move(fields));
  };
  auto [plainGiven, plainFields] = dropAllButFields(plain);
  EXPECT_EQ(plainGiven, 0u);
  auto [apartGiven, apartFields] = dropAllButFields(doc);
  EXPECT_GT(apartGiven, 0u);
  ASSERT_EQ(apartFields.size(), 12000u);
  for (size_t i = 0; i < apartFields.size(); i += 997) {
    SCOPED_TRACE(i);
    EXPECT_EQ(apartFields[i], *full->AsArray()[i / 2].Find("components")->AsArray()[i % 2].Find("fields"));
    EXPECT_EQ(apartFields[i], plainFields[i]);
  }
}

// Decimals of every length and point place read to the same float (bit for bit) as the full
// reader reads them.
TEST_F(JsonValueTest, DecimalsReadAsTheFullReader) {
  uint64_t state = 0x9E3779B97F4A7C15ull;  // xorshift, seeded
  auto next = [&] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  std::string text = "[";
  for (int i = 0; i < 20000; ++i) {
    const int digits = 1 + int(next() % 18);
    const int point = 1 + int(next() % size_t(digits));  // digits before the point
    std::string n = next() % 2 ? "-" : "";
    for (int d = 0; d < digits; ++d) {
      if (d == point) n += '.';
      n += char('0' + (d == 0 && point > 1 ? 1 + next() % 9 : next() % 10));
    }
    if (point == digits) n += ".0";
    text += (i ? "," : "") + n;
  }
  text += "]";
  const std::optional<Value> fast = detail::ReadJsonFast(text);
  std::string error;
  const std::optional<Value> full = detail::ReadJsonFull(text, &error);
  ASSERT_TRUE(fast);
  ASSERT_TRUE(full) << error;
  const auto& a = fast->AsArray();
  const auto& b = full->AsArray();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].kind(), Value::Kind::Float);
    ASSERT_EQ(std::bit_cast<uint64_t>(a[i].AsFloat()), std::bit_cast<uint64_t>(b[i].AsFloat()))
        << "item " << i << ": " << FormatJsonFloat(b[i].AsFloat());
  }
}

TEST_F(JsonValueTest, FloatsUseTheShortestFormThatReadsBack) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {double(0.1f), "0.1"}, {2.0, "2.0"}, {0.1, "0.1"}, {1.0 / 3, "0.3333333333333333"}, {double(1e-7f), "1e-07"},
      {-0.0, "-0.0"},        {std::numeric_limits<double>::infinity(), "null"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatJsonFloat(c.value), c.text) << c.value;
  for (float f : {0.1f, 3.14159f, 1e-7f, 123456.79f, -2.5e30f}) {
    auto back = ParseJson(FormatJsonFloat(f));
    ASSERT_TRUE(back);
    EXPECT_EQ(float(back->AsFloat()), f);
    EXPECT_EQ(back->kind(), Value::Kind::Float);
  }
}

TEST_F(JsonValueTest, StringsAreEscapedAndBadUtf8Replaced) {
  EXPECT_EQ(WriteJson(Value("tab\there\n\x01 é")), "\"tab\\there\\n\\u0001 é\"");
  EXPECT_EQ(WriteJson(Value(std::string("a\xff" "b"))), "\"a\xEF\xBF\xBD" "b\"");
  EXPECT_TRUE(ParseJson(WriteJson(Value(std::string("a\xff" "b")))));
}

TEST_F(JsonValueTest, ALoneSurrogateEscapeReadsAsTheReplacementCharacter) {
  const std::string fffd = "\xEF\xBF\xBD";
  struct Case {
    std::string json;
    std::string read;
  };
  const Case cases[] = {
      {R"("\udc00")", fffd},                                      // a low half alone
      {R"("a\ud800b")", "a" + fffd + "b"},                        // a high half without its low one
      {R"("\ud800\ud800")", fffd + fffd},
      {R"("\ud800\u0041")", fffd + "A"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},             // a whole pair stays itself
      {R"("\\udc00")", "\\udc00"},                              // an escaped backslash, then text
      {R"("\"\udc00")", "\"" + fffd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::string error;
    const std::optional<Value> v = ParseJson(c.json, &error);
    ASSERT_TRUE(v) << error;
    EXPECT_EQ(v->AsString(), c.read);
  }
  // Keys too; the places of later errors are unchanged.
  const std::optional<Value> keyed = ParseJson(R"({"\udfff":1})");
  ASSERT_TRUE(keyed);
  EXPECT_EQ(keyed->AsRecord().front().first, fffd);
  std::string error;
  EXPECT_FALSE(ParseJson("[\"\\udc00\",\n x]", &error));
  EXPECT_NE(error.find("line 2, column 2"), std::string::npos) << error;
}

TEST_F(JsonValueTest, PrettyOutputIndents) {
  Value v(Value::Record{{"a", Value::Array{Value(1), Value(2)}}, {"b", Value(Value::Record{})}});
  EXPECT_EQ(WriteJson(v, 2), "{\n  \"a\": [\n    1,\n    2\n  ],\n  \"b\": {}\n}");
}

TEST_F(JsonValueTest, RecordsAreCompactInDeclaredOrder) {
  Wallet w;
  w.levelNames = {"Office_01", "Office_02"};
  w.rewards = {{Currency::Hints, 2}};
  EXPECT_EQ(JsonRecords::ToJson(w),
            R"({"coinsBalance":100,"hintsBalance":1,"adsAreRemoved":false,"multiplier":1.5,)"
            R"("levelNames":["Office_01","Office_02"],"rewards":[{"currency":1,"amount":2}]})");
  const Wallet back = JsonRecords::FromJson<Wallet>(JsonRecords::ToJson(w, true));
  EXPECT_EQ(back.levelNames, w.levelNames);
  ASSERT_EQ(back.rewards.size(), 1u);
  EXPECT_EQ(back.rewards[0].currency, Currency::Hints);
}

TEST_F(JsonValueTest, ReadingKeepsWhatTheJsonLeavesOut) {
  Wallet w;
  w.hintsBalance = 7;
  ASSERT_TRUE(JsonRecords::FromJsonOverwrite(R"({"coinsBalance":250,"unknownKey":[1,2],"rewards":[{"amount":5}]})", w));
  EXPECT_EQ(w.coinsBalance, 250);
  EXPECT_EQ(w.hintsBalance, 7);        // kept: not named
  EXPECT_FLOAT_EQ(w.multiplier, 1.5f);  // code default
  ASSERT_EQ(w.rewards.size(), 1u);
  EXPECT_EQ(w.rewards[0].currency, Currency::Coins);  // default inside a nested record
  EXPECT_EQ(w.rewards[0].amount, 5);

  const Wallet fresh = JsonRecords::FromJson<Wallet>(R"({"hintsBalance":3})");
  EXPECT_EQ(fresh.coinsBalance, 100);
  EXPECT_EQ(fresh.hintsBalance, 3);
}

TEST_F(JsonValueTest, BadJsonLeavesTheTargetAsItWas) {
  const char* bad[] = {R"({"coinsBalance":250,"hintsBalance":"many"})", R"({"coinsBalance":25)", "[1,2]"};
  for (const char* text : bad) {
    Wallet w;
    w.coinsBalance = 5;
    log.Clear();
    EXPECT_FALSE(JsonRecords::FromJsonOverwrite(text, w)) << text;
    EXPECT_EQ(w.coinsBalance, 5) << text;
    EXPECT_EQ(log.CountContaining("JSON of Wallet not read", LogLevel::Error), 1) << text;
  }
}

TEST_F(JsonValueTest, DataAssetsReadAndWriteInPlace) {
  Achievement a;
  a.progress = 40;
  EXPECT_EQ(JsonRecords::ToJson(a), R"({"id":"first","progress":40,"reported":false})");
  ASSERT_TRUE(JsonRecords::FromJsonOverwrite(R"({"reported":true})", a));
  EXPECT_TRUE(a.reported);
  EXPECT_EQ(a.progress, 40);
  // A failure half-way restores the fields already set.
  EXPECT_FALSE(JsonRecords::FromJsonOverwrite(R"({"progress":90,"reported":"no"})", a));
  EXPECT_EQ(a.progress, 40);
}

}  // namespace
}  // namespace engine
