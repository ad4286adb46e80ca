#include "engine/core/value.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

class ValueTest : public testing::EngineFixture {
 protected:
  // One value of each kind; the strings and containers hold enough to live on the heap.
  std::vector<Value> OneOfEach() {
    SceneObject* lamp = Create("Lamp");
    return {Value(),
            Value(true),
            Value(int64_t(-7)),
            Value(2.5),
            Value("short"),
            Value(std::string(40, 's')),
            Value(Value::Array{1, "two", Value::Array{3.5}}),
            Value(Value::Record{{"a", 1}, {std::string(20, 'k'), Value::Record{{"b", "deep"}}}}),
            Value::FromObject(lamp)};
  }
};

TEST_F(ValueTest, CopiesAndMovesKeepEveryKind) {
  const std::vector<Value> values = OneOfEach();
  for (const Value& source : values) {
    SCOPED_TRACE(source.ToString());
    Value copy(source);
    EXPECT_EQ(copy, source);
    EXPECT_EQ(copy.kind(), source.kind());
    Value moved(std::move(copy));
    EXPECT_EQ(moved, source);
    EXPECT_EQ(copy.kind(), source.kind());  // a value moved from keeps its kind
    // Onto a value of every kind, by copy and by move.
    for (const Value& target : values) {
      Value assigned(target);
      assigned = source;
      EXPECT_EQ(assigned, source);
      Value taken(target);
      Value from(source);
      taken = std::move(from);
      EXPECT_EQ(taken, source);
      EXPECT_EQ(taken.kind(), source.kind());
    }
  }
  EXPECT_EQ(values[8].AsObject()->name(), "Lamp");
}

// MoveInto hands a value of every kind on whole and leaves a null behind; a value of every kind
// can be made an empty string or container in place.
TEST_F(ValueTest, HandingOnAndRemakingKeepEveryKind) {
  const std::vector<Value> values = OneOfEach();
  for (const Value& source : values) {
    SCOPED_TRACE(source.ToString());
    Value from(source);
    Value to;
    from.MoveInto(to);
    EXPECT_EQ(to, source);
    EXPECT_EQ(to.kind(), source.kind());
    EXPECT_TRUE(from.isNull());

    Value text(source);
    text.MakeString() = std::string(30, 't');
    EXPECT_EQ(text, Value(std::string(30, 't')));
    Value array(source);
    array.MakeArray({}).push_back(source);
    EXPECT_EQ(array, Value(Value::Array{source}));
    Value record(source);
    record.MakeRecord({}).emplace_back("k", source);
    EXPECT_EQ(record, Value(Value::Record{{"k", source}}));
  }
}

// A value may take a value held inside it, or itself.
TEST_F(ValueTest, AssigningAPartOfAValueToItKeepsThePart) {
  const Value inner = Value::Record{{"k", std::string(30, 'v')}, {"l", Value::Array{1, 2}}};
  const Value outer = Value::Array{inner, 5};
  {
    Value v = outer;
    v = v.AsArray()[0];
    EXPECT_EQ(v, inner);
  }
  {
    Value v = outer;
    v = std::move(v.AsArray()[0]);
    EXPECT_EQ(v, inner);
  }
  {
    Value v = outer;
    v.AsArray()[0] = std::move(v.AsArray()[0].AsRecord()[1].second);
    EXPECT_EQ(v, (Value::Array{Value::Array{1, 2}, 5}));
  }
  {
    Value v = inner;
    v = std::move(v.AsRecord()[0].second);
    EXPECT_EQ(v, Value(std::string(30, 'v')));
  }
  {
    Value v = outer;
    Value& self = v;
    v = self;
    EXPECT_EQ(v, outer);
  }
}

// Reading a value as another kind throws what std::get throws.
TEST_F(ValueTest, ReadingAnotherKindThrowsAsStdGet) {
  std::string expected;
  try {
    const std::variant<std::monostate, bool> none;
    (void)std::get<bool>(none);
  } catch (const std::bad_variant_access& e) {
    expected = e.what();
  }
  const Value text = "x";
  const Value number = 1;
  const std::vector<std::pair<const char*, void (*)(const Value&, const Value&)>> reads = {
      {"AsBool", [](const Value& t, const Value&) { (void)t.AsBool(); }},
      {"AsInt", [](const Value& t, const Value&) { (void)t.AsInt(); }},
      {"AsFloat", [](const Value& t, const Value&) { (void)t.AsFloat(); }},
      {"AsString", [](const Value&, const Value& n) { (void)n.AsString(); }},
      {"AsArray", [](const Value& t, const Value&) { (void)t.AsArray(); }},
      {"AsRecord", [](const Value& t, const Value&) { (void)t.AsRecord(); }},
      {"AsObject", [](const Value& t, const Value&) { (void)t.AsObject(); }},
  };
  for (const auto& [name, read] : reads) {
    SCOPED_TRACE(name);
    try {
      read(text, number);
      ADD_FAILURE() << "no exception";
    } catch (const std::bad_variant_access& e) {
      EXPECT_EQ(std::string(e.what()), expected);
    }
  }
  EXPECT_DOUBLE_EQ(number.AsFloat(), 1.0);  // integers read as floats
}

// Chunked containers take their blocks from the open chunk while they fit and from the heap
// after; copies are not chunked; each block stays valid until its container lets it go, and one
// on the heap is freed without its container's chunk, which may be gone.
TEST_F(ValueTest, ChunkedContainersLiveOnAfterTheirChunk) {
  using Member = Value::Record::value_type;
  const size_t chunkBytes = sizeof(ValueChunk) + 3 * sizeof(Value) + sizeof(Member) + 2 * sizeof(ValueChunk*);
  ValueChunk* chunk = ValueChunk::Open(chunkBytes);
  ValueChunk* const before = ValueChunk::SetOpen(chunk);
  const std::string longText(40, 't');
  Value::Array three{ValueAllocator<Value>(true)};
  three.reserve(3);
  three.assign({1, longText, Value::Array{2.5}});
  EXPECT_TRUE(chunk->Holds(three.data()));
  Value::Record one{ValueAllocator<Member>(true)};
  one.reserve(1);
  one.emplace_back(std::string(20, 'k'), Value::Record{{"x", longText}});
  EXPECT_TRUE(chunk->Holds(one.data()));
  Value::Array past{ValueAllocator<Value>(true)};  // the chunk is full
  past.assign({longText, 3});
  EXPECT_FALSE(chunk->Holds(past.data()));
  const Value copy(three);
  EXPECT_FALSE(copy.AsArray().get_allocator().chunked());
  Value kept(std::move(one));
  ValueChunk::SetOpen(before);
  chunk->Close();
  std::string scribble(chunkBytes - 1, '\xff');  // takes the chunk's memory once it is freed
  // Grown, the array moves onto the heap and lets its block go.
  three.push_back(longText);
  EXPECT_FALSE(chunk->Holds(three.data()));
  Value moved(std::move(three));
  EXPECT_EQ(kept.Find(std::string(20, 'k'))->Find("x")->AsString(), longText);
  kept = Value();  // the chunk's last block, and with it the chunk
  scribble = std::string(chunkBytes - 1, '\xfe');
  moved.AsArray().push_back(2);  // from heap block to heap block
  moved.AsArray().shrink_to_fit();
  EXPECT_EQ(moved, (Value::Array{1, longText, Value::Array{2.5}, longText, 2}));
  EXPECT_EQ(copy, (Value::Array{1, longText, Value::Array{2.5}}));
  EXPECT_EQ(past, (Value::Array{longText, 3}));
}

}  // namespace
}  // namespace engine
