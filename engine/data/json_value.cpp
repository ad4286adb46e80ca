#include "engine/data/json_value.h"

#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <forward_list>
#include <iterator>
#include <memory>
#include <span>
#include <tuple>
#include <utility>
#include <nlohmann/json.hpp>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <unordered_map>
#include <vector>

#include "engine/core/large_alloc.h"
#include "engine/core/log.h"
#include "engine/platform/utf8.h"

namespace engine {

namespace {

// Records up to this size find a repeated key by scanning; larger ones keep an index.
constexpr size_t kScanLimit = 16;

// The value of the four hex digits at `i`, or -1.
int Hex4(std::string_view text, size_t i) {
  if (i + 4 > text.size()) return -1;
  int v = 0;
  for (size_t k = i; k < i + 4; ++k) {
    const char c = text[k];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

// Builds a Value straight from the parser's events (no intermediate document). The members of
// each open array or object wait in one scratch list and move into a vector of their exact size
// when it closes, so no container grows by doubling. Strings are copied out of the parser's
// buffer rather than moved, so the buffer keeps its capacity for the next token.
class ValueBuilder {
 public:
  using json = nlohmann::json;

  std::optional<Value> root;
  std::string error;

  bool null() { return Add(nullptr); }
  bool boolean(bool b) { return Add(b); }
  bool number_integer(json::number_integer_t i) { return Add(int64_t(i)); }
  bool number_unsigned(json::number_unsigned_t u) {
    if (u <= uint64_t(INT64_MAX)) return Add(int64_t(u));
    return Add(double(u));
  }
  bool number_float(json::number_float_t f, const std::string&) { return Add(double(f)); }
  bool string(std::string& s) { return Add(std::string(s)); }
  bool binary(json::binary_t&) {
    error = "binary values are not supported";
    return false;
  }
  bool start_object(std::size_t) { return Open(true); }
  bool key(std::string& k) {
    key_ = k;
    return true;
  }
  bool end_object() {
    Level& top = stack_.back();
    Value::Record rec;
    rec.reserve(items_.size() - top.start);
    for (size_t i = top.start; i < items_.size(); ++i) rec.emplace_back(std::move(items_[i]));
    return Close(Value(std::move(rec)));
  }
  bool start_array(std::size_t) { return Open(false); }
  bool end_array() {
    Level& top = stack_.back();
    Value::Array a;
    a.reserve(items_.size() - top.start);
    for (size_t i = top.start; i < items_.size(); ++i) a.emplace_back(std::move(items_[i].second));
    return Close(Value(std::move(a)));
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) {
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." without the tag.
    if (!what.empty() && what[0] == '[')
      if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    // "syntax error while parsing object key - " says nothing the rest does not.
    if (const size_t p = what.find("syntax error while parsing "); p != std::string::npos)
      if (const size_t dash = what.find(" - ", p); dash != std::string::npos) what.erase(p, dash + 3 - p);
    // The parser quotes the bad token (or number) whole, which may be megabytes long: its start
    // is enough.
    constexpr size_t kTokenShown = 32;
    for (const std::string_view quote : {"last read: '", "number overflow parsing '"})
      if (const size_t p = what.find(quote); p != std::string::npos) {
        what = what.substr(0, p + quote.size()) +
               Debug::Excerpt(std::string_view(what).substr(p + quote.size()), kTokenShown);
        break;
      }
    error = what;
    return false;
  }

 private:
  static constexpr size_t kRoot = SIZE_MAX;

  // An open array or object: its members are items_[start..], and it goes to items_[slot] of the
  // level around it (a place made when it opened), or to the root.
  struct Level {
    bool record;
    size_t slot;
    size_t start;
    std::unique_ptr<std::unordered_map<std::string, size_t>> index;  // key -> member, big records only
  };

  bool Open(bool record) {
    if (stack_.size() >= kMaxNestingDepth) {
      error = "nested deeper than " + std::to_string(kMaxNestingDepth) + " levels";
      return false;
    }
    const size_t slot = stack_.empty() ? kRoot : Slot();
    stack_.push_back({record, slot, items_.size(), nullptr});
    return true;
  }

  bool Close(Value&& v) {
    const size_t slot = stack_.back().slot;
    items_.resize(stack_.back().start);
    stack_.pop_back();
    if (slot == kRoot)
      root.emplace(std::move(v));
    else
      items_[slot].second = std::move(v);
    return true;
  }

  template <class T>
  bool Add(T&& x) {
    if (stack_.empty())
      root.emplace(std::forward<T>(x));
    else
      items_[Slot()].second = Value(std::forward<T>(x));
    return true;
  }

  // The place of the next member of the open level: a new one at the end, or, for a key the
  // object already holds, that key's first place (the last value wins).
  size_t Slot() {
    Level& top = stack_.back();
    if (top.record) {
      if (const size_t* at = FindKey(top)) return top.start + *at;
      if (top.index) top.index->emplace(key_, items_.size() - top.start);
      items_.emplace_back(key_, Value());
    } else {
      items_.emplace_back();
    }
    return items_.size() - 1;
  }

  const size_t* FindKey(Level& level) {
    const size_t count = items_.size() - level.start;
    if (!level.index && count < kScanLimit) {
      for (size_t i = 0; i < count; ++i)
        if (items_[level.start + i].first == key_) {
          found_ = i;
          return &found_;
        }
      return nullptr;
    }
    if (!level.index) {
      level.index = std::make_unique<std::unordered_map<std::string, size_t>>();
      for (size_t i = 0; i < count; ++i) level.index->emplace(items_[level.start + i].first, i);
    }
    auto it = level.index->find(key_);
    return it == level.index->end() ? nullptr : &it->second;
  }

  std::vector<Level> stack_;
  std::vector<std::pair<std::string, Value>> items_;  // members of the open levels, outermost first
  std::string key_;
  size_t found_ = 0;
};


// Reads the documents it is sure of straight into a Value, much faster than the SAX path: JSON
// in valid UTF-8 (an optional BOM first) whose numbers convert exactly, nested no deeper than
// kMaxNestingDepth. On anything else (a syntax error above all) it gives up, and the nlohmann
// path reads the text again, so what is accepted, every value and every error message are the
// nlohmann path's. Records keep the builder's order (a repeated key keeps its first place and
// takes the last value). The members of open containers wait in a scratch list and move into
// containers of their exact size when they close; each value is made in its place (a `put`
// callback), not made and then moved, and a string without escapes is made only in its closed
// container.
class FastReader {
  using KeyIndex = std::unordered_map<std::string_view, size_t>;  // key -> place in members_

 public:
  explicit FastReader(std::string_view text, std::span<const std::string_view> apart = {})
      : begin_(reinterpret_cast<uintptr_t>(text.data())),
        p_(text.data()),
        end_(text.data() + text.size()),
        chunks_(text.size() >= detail::kChunkedText),
        apartKeys_(chunks_.used() ? apart : std::span<const std::string_view>()) {
    for (const std::string_view k : apartKeys_) apartLengths_ |= LengthBit(k);
  }

  std::optional<Value> Read() {
    if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
    SkipSpace();
    if (!ReadValue(0, items_.Push())) return std::nullopt;
    SkipSpace();
    if (p_ != end_) return std::nullopt;
    std::optional<Value> out(std::in_place);
    items_[0].MoveInto(*out);
    return out;
  }

 private:
  static constexpr size_t kNew = SIZE_MAX;
  // Lists of numbers up to this long are read without the scratch list.
  static constexpr size_t kShortList = 4;

  // A member of an open record in its scratch list: its key, and its value or, when text.data()
  // is set, the text of its string value (made only in the closed record).
  struct Pending {
    explicit Pending(std::string_view k) : key(k) {}

    std::string_view key;
    std::string_view text;
    Value value;
  };
  // Moves `from` into the raw `to`, leaving it null.
  static void Hand(Value& from, Value* to) { from.MoveInto(*new (to) Value()); }
  static void Hand(Pending& from, Pending* to) {
    new (to) Pending(from.key);
    to->text = from.text;
    from.value.MoveInto(to->value);
  }

  // A scratch list: members are pushed as they are read and filled in place; a closed container
  // takes its members' values (leaving them null) and drops them.
  template <class T>
  class Scratch {
   public:
    Scratch() = default;
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
      std::destroy_n(begin_, size_);
      detail::FreeListBlock<alignof(T)>(begin_, capacity_ * sizeof(T));
    }
    size_t size() const { return size_; }
    T& operator[](size_t i) { return begin_[i]; }
    T* at(size_t i) { return begin_ + i; }
    T* end() { return begin_ + size_; }
    template <class... A>
    [[gnu::always_inline]] size_t Push(A&&... a) {
      if (size_ == capacity_) [[unlikely]]
        Grow();
      new (begin_ + size_) T(std::forward<A>(a)...);
      return size_++;
    }
    // Drops the members from `start`, whose values are null: they hold nothing to end.
    void DropTo(size_t start) { size_ = start; }

   private:
    [[gnu::noinline]] void Grow() {
      const size_t capacity = size_ ? detail::LargeRoom(2 * size_ * sizeof(T)) / sizeof(T) : 64;
      T* const fresh = static_cast<T*>(detail::AllocateListBlock<alignof(T)>(capacity * sizeof(T)));
      for (size_t i = 0; i < size_; ++i) Hand(begin_[i], fresh + i);
      std::destroy_n(begin_, size_);
      detail::FreeListBlock<alignof(T)>(begin_, capacity_ * sizeof(T));
      begin_ = fresh;
      capacity_ = capacity;
    }

    T* begin_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
  };

  // Where a value is made: items_[slot], or members_[slot & ~kMember] when kMember is set.
  static constexpr size_t kMember = size_t(1) << (sizeof(size_t) * 8 - 1);
  Value& At(size_t slot) { return slot & kMember ? members_[slot & ~kMember].value : items_[slot]; }
  // Makes the value in `slot`, which is null.
  template <class X>
  void Hold(size_t slot, X&& x) {
    new (&At(slot)) Value(std::forward<X>(x));
  }
  // A malloc block of 64 KiB.
  static constexpr size_t kChunkBytes = (size_t(64) << 10) - 16;

  // The chunks that the containers of a long document are made in, one after another in each of
  // two runs (the containers kept apart, and the rest): the open chunk of the run of the container
  // made last is the thread's open chunk while the reader reads.
  class Chunks {
   public:
    explicit Chunks(bool use) : use_(use) {}
    Chunks(const Chunks&) = delete;
    Chunks& operator=(const Chunks&) = delete;
    ~Chunks() {
      if (opened_ == 0) return;
      ValueChunk::SetOpen(before_);
      for (ValueChunk* chunk : current_)
        if (chunk) chunk->Close();
    }
    bool used() const { return use_; }
    // Whether a container's block of `bytes` goes in the open chunk of its run (`apart`: the run
    // of the containers kept apart), which it makes the thread's open chunk; else it goes on the
    // heap (a short document, a big block).
    bool For(size_t bytes, bool apart) {
      if (!use_ || bytes > kChunkBytes / 8) return false;
      ValueChunk*& current = current_[apart];
      if (current && current->Fits(bytes)) {
        if (open_ != apart) {
          ValueChunk::SetOpen(current);
          open_ = apart;
        }
        return true;
      }
      // A long document's chunks past the first 2 MiB are huge ones.
      ValueChunk* const next = ++opened_ > kPlainChunks ? ValueChunk::OpenHuge() : ValueChunk::Open(kChunkBytes);
      ValueChunk* const was = ValueChunk::SetOpen(next);
      if (opened_ == 1) before_ = was;
      if (current) current->Close();
      current = next;
      open_ = apart;
      return true;
    }

   private:
    static constexpr size_t kPlainChunks = ValueChunk::kHugeBytes / (kChunkBytes + 16);
    bool use_;
    bool open_ = false;  // the run whose chunk is the thread's open one
    size_t opened_ = 0;
    std::array<ValueChunk*, 2> current_{};  // the open chunk of each run: the rest, the apart
    ValueChunk* before_ = nullptr;  // the thread's open chunk before the reader's first
  };

  static constexpr std::array<bool, 256> kSpace = [] {
    std::array<bool, 256> t{};
    for (const char c : {' ', '\t', '\n', '\r'}) t[size_t(c)] = true;
    return t;
  }();
  // String bytes taken as they are: printable ASCII and DEL but the quote and the backslash.
  static constexpr std::array<bool, 256> kStringPlain = [] {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[size_t(c)] = c != '"' && c != '\\';
    return t;
  }();

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  // A bit for the length of `s` (modulo 64): two strings whose bits differ differ.
  static uint64_t LengthBit(std::string_view s) { return uint64_t(1) << (s.size() % 64); }
  // Whether a number may start at p_.
  bool NumberNext() const { return p_ != end_ && (IsDigit(*p_) || *p_ == '-'); }

  [[gnu::always_inline]] void SkipSpace() {
    const char* p = p_;
    if (p != end_ && uint8_t(*p) > ' ') return;  // most tokens follow the last at once
    if (end_ - p >= 2 && *p == ' ' && uint8_t(p[1]) > ' ') {  // or a single space (", ", ": ")
      p_ = p + 1;
      return;
    }
    while (p != end_ && kSpace[uint8_t(*p)]) ++p;
    p_ = p;
  }

  // The first byte at or after `p` that is not kStringPlain, or `end`. Sixteen bytes at a time
  // where SSE2 is, then eight: a byte's high bit is set in `flags` when the byte is a quote or a
  // backslash (it xors to zero and wraps), below 0x20 (it wraps), or 0x80 and above (the terms'
  // other high bits come from such bytes too). A borrow only flags bytes above a flagged one, so
  // the lowest flag marks the first byte that is not plain.
  [[gnu::always_inline]] static const char* SkipPlain(const char* p, const char* end) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: a signed byte below 0x20 is a control byte or one of 0x80 and above.
    while (end - p >= 16) {
      const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i quote = _mm_cmpeq_epi8(w, _mm_set1_epi8('"'));
      const __m128i backslash = _mm_cmpeq_epi8(w, _mm_set1_epi8('\\'));
      const __m128i bad = _mm_or_si128(_mm_or_si128(quote, backslash), _mm_cmplt_epi8(w, _mm_set1_epi8(0x20)));
      if (const auto flags = unsigned(_mm_movemask_epi8(bad))) return p + std::countr_zero(flags);
      p += 16;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
      constexpr uint64_t kOnes = 0x0101010101010101ull;
      constexpr uint64_t kHigh = 0x8080808080808080ull;
      while (end - p >= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        const uint64_t quote = w ^ (kOnes * '"');
        const uint64_t backslash = w ^ (kOnes * '\\');
        const uint64_t flags = ((quote - kOnes) | (backslash - kOnes) | (w - kOnes * 0x20) | w) & kHigh;
        if (flags) return p + (std::countr_zero(flags) >> 3);
        p += 8;
      }
    }
    while (p != end && kStringPlain[uint8_t(*p)]) ++p;
    return p;
  }

  // At the first byte of a value (spaces skipped); `depth` containers are open. Makes the value
  // in `slot`, whose value is null. Inline in the container readers, which are calls of
  // their own: one call a container, none a string or number.
  [[gnu::always_inline]] bool ReadValue(size_t depth, size_t slot) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        if (Apart(slot)) [[unlikely]]
          return ReadApart(slot, depth);
        return ReadRecord(slot, depth);
      case '[':
        if (Apart(slot)) [[unlikely]]
          return ReadApart(slot, depth);
        return ReadArray(slot, depth);
      case '"': {
        std::string_view s;
        if (!ReadString(s, decoded_)) return false;
        if (s.data() != decoded_.data() && (slot & kMember))
          members_[slot & ~kMember].text = s;
        else
          Hold(slot, s);
        return true;
      }
      case 't':
        if (!Word("true")) return false;
        Hold(slot, true);
        return true;
      case 'f':
        if (!Word("false")) return false;
        Hold(slot, false);
        return true;
      case 'n': return Word("null");
      default: return ReadNumber([&](auto x) { Hold(slot, x); });
    }
  }

  bool Word(std::string_view word) {
    if (size_t(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // At a container's opening bracket: steps past it, and past the closing one too when the
  // container is empty.
  enum class Start { TooDeep, Empty, Members };
  Start Open(char close, size_t depth) {
    if (depth >= kMaxNestingDepth) return Start::TooDeep;
    ++p_;
    SkipSpace();
    if (p_ != end_ && *p_ == close) {
      ++p_;
      return Start::Empty;
    }
    return Start::Members;
  }

  // Whether `c` and one space follow, then a byte that is no space (", " and ": " in most
  // documents): steps past the two.
  [[gnu::always_inline]] bool IsThenSpace(char c) {
    const char* p = p_;
    if (end_ - p < 3) return false;
    // The two bytes compared as one word.
    constexpr bool kLittle = std::endian::native == std::endian::little;
    const auto want = uint16_t(kLittle ? uint8_t(c) | ' ' << 8 : uint8_t(c) << 8 | ' ');
    uint16_t two;
    std::memcpy(&two, p, 2);
    if (two != want || uint8_t(p[2]) <= ' ') return false;
    p_ = p + 2;
    return true;
  }

  // After a member: steps past the comma and the space after it, or past the closing bracket.
  enum class After { Bad, Next, Closed };
  [[gnu::always_inline]] After Separator(char close) {
    if (IsThenSpace(',')) return After::Next;
    SkipSpace();
    if (p_ == end_) return After::Bad;
    const char c = *p_++;
    if (c == close) return After::Closed;
    if (c != ',') return After::Bad;
    SkipSpace();
    return After::Next;
  }

  // Reads the array into `slot`.
  [[gnu::noinline]] bool ReadArray(size_t slot, size_t depth) {
    if (const Start s = Open(']', depth); s != Start::Members) {
      if (s == Start::Empty) Hold(slot, Value::Array());
      return s == Start::Empty;
    }
    const size_t start = items_.size();
    // A short list of numbers ([x, y, z] above all) waits in a buffer of its own; a longer one,
    // or one that goes on with another kind, moves to the scratch list.
    if (NumberNext()) {
      std::array<Value, kShortList> near;
      size_t n = 0;
      for (;;) {
        if (!ReadNumber([&](auto x) { new (&near[n]) Value(x); })) return false;
        ++n;
        const After after = Separator(']');
        if (after == After::Bad) return false;
        if (after == After::Closed) {
          CloseArray(slot, near.data(), near.data() + n);
          return true;
        }
        if (n == kShortList || !NumberNext()) break;
      }
      for (size_t i = 0; i < n; ++i) near[i].MoveInto(items_[items_.Push()]);
    }
    for (;;) {
      if (!ReadValue(depth + 1, items_.Push())) return false;
      const After after = Separator(']');
      if (after == After::Bad) return false;
      if (after == After::Closed) break;
    }
    CloseArray(slot, items_.at(start), items_.end());
    items_.DropTo(start);
    return true;
  }

  static constexpr size_t kInline = 15;  // std::string's own buffer, in every library in use
  // Whether `text` fits that buffer and that many bytes can be read there: from the document. Such
  // a string is made by a copy at a fixed length (no call).
  bool Inline(std::string_view text) const {
    const auto at = reinterpret_cast<uintptr_t>(text.data());
    return text.size() <= kInline && at >= begin_ && at + kInline <= reinterpret_cast<uintptr_t>(end_);
  }
  // Makes the empty `s` the string `text`.
  void Fill(std::string& s, std::string_view text) const {
    if (Inline(text)) {
      std::destroy_at(&s);
      new (&s) std::string(text.data(), kInline);
      s.resize(text.size());
    } else {
      s = std::string(text);  // at its exact size
    }
  }

  // Adds a member to `record` with the key `key` and a null value.
  Value::Record::value_type& AddKey(Value::Record& record, std::string_view key) const {
    if (Inline(key)) {
      auto& m = record.emplace_back(std::piecewise_construct, std::forward_as_tuple(key.data(), kInline), std::tuple<>());
      m.first.resize(key.size());
      return m;
    }
    return record.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::tuple<>());
  }

  // Makes `slot` the array of the values [first, last), leaving them null.
  // Flattened: the container's allocation and each item's making are inline.
  [[gnu::flatten]] void CloseArray(size_t slot, Value* first, Value* last) {
    const auto count = size_t(last - first);
    Value::Array& out = At(slot).MakeArray(ValueAllocator<Value>(chunks_.For(count * sizeof(Value), apart_)));
    out.reserve(count);
    for (Value* it = first; it != last; ++it) it->MoveInto(out.emplace_back());
  }

  // Reads the record into `slot`.
  [[gnu::noinline]] bool ReadRecord(size_t slot, size_t depth) {
    if (const Start s = Open('}', depth); s != Start::Members) {
      if (s == Start::Empty) Hold(slot, Value::Record());
      return s == Start::Empty;
    }
    const size_t start = members_.size();
    std::unique_ptr<KeyIndex> index;  // big records only
    uint64_t lengths = 0;  // the LengthBit of each key so far
    for (;;) {
      if (p_ == end_ || *p_ != '"') return false;
      std::string_view key;
      if (!ReadString(key, decodedKey_)) return false;
      // The members keep their keys as views until the record closes: of the text, or of a
      // decoded copy that stays where it is.
      if (key.data() == decodedKey_.data()) key = decodedKeys_.emplace_front(key);
      if (!IsThenSpace(':')) {
        SkipSpace();
        if (p_ == end_ || *p_ != ':') return false;
        ++p_;
        SkipSpace();
      }
      // A repeated key keeps its place and takes the new value. A small record holds none of a
      // length it has no key of.
      const uint64_t length = LengthBit(key);
      size_t at = kNew;
      if ((lengths & length) || members_.size() - start >= kScanLimit) at = Held(start, key, index);
      lengths |= length;
      if (at != kNew) {
        members_[at].text = {};
        members_[at].value = nullptr;
      } else {
        at = members_.Push(key);
        if (index) index->emplace(key, at);
      }
      if (!ReadValue(depth + 1, at | kMember)) return false;
      const After after = Separator('}');
      if (after == After::Bad) return false;
      if (after == After::Closed) break;
    }
    CloseRecord(slot, start);
    return true;
  }

  // As CloseArray, for a record.
  [[gnu::flatten]] void CloseRecord(size_t slot, size_t start) {
    const size_t count = members_.size() - start;
    using Member = Value::Record::value_type;
    Value::Record& out = At(slot).MakeRecord(ValueAllocator<Member>(chunks_.For(count * sizeof(Member), apart_)));
    out.reserve(count);
    for (Pending* it = members_.at(start); it != members_.end(); ++it) {
      Member& m = AddKey(out, it->key);
      if (it->text.data())
        Fill(m.second.MakeString(), it->text);
      else
        it->value.MoveInto(m.second);
    }
    members_.DropTo(start);
  }

  // Whether the container to be made in `slot` starts the containers kept apart: it is a member
  // under one of apartKeys_, outside any kept apart.
  [[gnu::always_inline]] bool Apart(size_t slot) {
    if (!apartLengths_ || apart_ || !(slot & kMember)) return false;
    const std::string_view key = members_[slot & ~kMember].key;
    if (!(apartLengths_ & LengthBit(key))) return false;
    for (const std::string_view k : apartKeys_)
      if (k == key) return true;
    return false;
  }
  // Reads the container into `slot` with it and all inside it in the apart run.
  [[gnu::noinline]] bool ReadApart(size_t slot, size_t depth) {
    apart_ = true;
    const bool read = *p_ == '{' ? ReadRecord(slot, depth) : ReadArray(slot, depth);
    apart_ = false;
    return read;
  }

  // The place in members_ of the open record's (members from `start`) member `key`, or kNew.
  size_t Held(size_t start, std::string_view key, std::unique_ptr<KeyIndex>& index) {
    const size_t end = members_.size();
    if (!index && end - start < kScanLimit) {
      for (size_t i = start; i < end; ++i)
        if (members_[i].key == key) return i;
      return kNew;
    }
    if (!index) {
      index = std::make_unique<KeyIndex>();
      for (size_t i = start; i < end; ++i) index->emplace(members_[i].key, i);
    }
    const auto it = index->find(key);
    return it == index->end() ? kNew : it->second;
  }

  // The four hex digits at p_ + `offset`, or -1.
  int HexAt(size_t offset) const { return Hex4(std::string_view(p_, size_t(end_ - p_)), offset); }

  // At the opening quote; leaves p_ past the closing one. `out` is the string: its bytes in the
  // text when it holds no escapes, else `decoded`, which holds it.
  [[gnu::always_inline]] bool ReadString(std::string_view& out, std::string& decoded) {
    const char* p = SkipPlain(p_ + 1, end_);
    if (p != end_ && *p == '"') [[likely]] {  // no escapes, no control bytes, no UTF-8
      out = std::string_view(p_ + 1, size_t(p - p_ - 1));
      p_ = p + 1;
      return true;
    }
    return ReadStringRest(out, decoded, p);
  }

  // ReadString from `p`, the first byte that is not plain ASCII.
  [[gnu::noinline]] bool ReadStringRest(std::string_view& out, std::string& decoded, const char* p) {
    const char* run = p_ + 1;  // bytes taken as they are, appended in one go
    bool escapes = false;
    for (;;) {
      if (p == end_) return false;
      const auto c = uint8_t(*p);
      if (c == '"') {
        if (escapes) {
          decoded.append(run, size_t(p - run));
          out = decoded;
        } else {
          out = std::string_view(run, size_t(p - run));
        }
        p_ = p + 1;
        return true;
      }
      if (c == '\\') {
        if (!escapes) {
          decoded.clear();
          escapes = true;
        }
        decoded.append(run, size_t(p - run));
        p_ = p;
        if (!ReadEscape(decoded)) return false;
        run = p_;
        p = SkipPlain(p_, end_);
        continue;
      }
      if (c < 0x20) return false;
      const size_t n = utf8::SequenceLength(std::string_view(p, size_t(end_ - p)), 0);
      if (n == 0) return false;
      p = SkipPlain(p + n, end_);
    }
  }

  // At a backslash: appends the character it stands for. An escape of a lone surrogate reads as
  // U+FFFD, as the nlohmann path reads it.
  bool ReadEscape(std::string& out) {
    if (end_ - p_ < 2) return false;
    const char e = p_[1];
    p_ += 2;
    switch (e) {
      case '"': out += '"'; return true;
      case '\\': out += '\\'; return true;
      case '/': out += '/'; return true;
      case 'b': out += '\b'; return true;
      case 'f': out += '\f'; return true;
      case 'n': out += '\n'; return true;
      case 'r': out += '\r'; return true;
      case 't': out += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    const int unit = HexAt(0);
    if (unit < 0) return false;
    p_ += 4;
    char32_t code = char32_t(unit);
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      code = 0xFFFD;
      if (unit <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
        const int low = HexAt(2);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          code = 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(low) - 0xDC00);
          p_ += 6;
        }
      }
    }
    utf8::Append(out, code);
    return true;
  }

  // Integers stay integers (those past the 64-bit range, and positive ones past INT64_MAX, read
  // as floats), as the nlohmann path reads them; floats convert exactly, or the reader gives up.
  template <class Put>
  [[gnu::always_inline]] bool ReadNumber(Put&& put) {
    const char* p = p_;
    // A lone digit, the most common number, before a byte that ends it.
    if (end_ - p >= 2 && IsDigit(p[0]) && !IsDigit(p[1]) && p[1] != '.' && (p[1] | 0x20) != 'e') {
      p_ = p + 1;
      put(int64_t(p[0] - '0'));
      return true;
    }
    const char* start = p;
    const bool negative = *p == '-';
    if (negative) ++p;
    if (p == end_ || !IsDigit(*p)) return false;
    uint64_t magnitude = 0;
    if (*p == '0') {
      ++p;
    } else {
      while (p != end_ && IsDigit(*p)) magnitude = magnitude * 10 + uint64_t(*p++ - '0');
    }
    const char* digitsEnd = p;
    const size_t intDigits = size_t(digitsEnd - start) - (negative ? 1 : 0);
    size_t fractionDigits = 0;
    bool integer = true;
    if (p != end_ && *p == '.') {
      ++p;
      if (p == end_ || !IsDigit(*p)) return false;
      const char* fraction = p;
      // Up to 18 digits in all cannot overflow: the fast float path below uses the sum.
      while (p != end_ && IsDigit(*p)) {
        if (intDigits + size_t(p - fraction) < 18) magnitude = magnitude * 10 + uint64_t(*p - '0');
        ++p;
      }
      fractionDigits = size_t(p - fraction);
      integer = false;
    }
    const bool exponent = p != end_ && (*p == 'e' || *p == 'E');
    if (exponent) {
      ++p;
      if (p != end_ && (*p == '+' || *p == '-')) ++p;
      if (p == end_ || !IsDigit(*p)) return false;
      while (p != end_ && IsDigit(*p)) ++p;
      integer = false;
    }
    p_ = p;
    if (integer) {
      // Up to 18 digits cannot overflow the sum above; longer ones convert again.
      if (intDigits <= 18) {
        put(negative ? -int64_t(magnitude) : int64_t(magnitude));
        return true;
      }
      if (negative) {
        int64_t i = 0;
        if (std::from_chars(start, p, i).ec == std::errc()) {
          put(i);
          return true;
        }
      } else {
        uint64_t u = 0;
        if (std::from_chars(start, p, u).ec == std::errc()) {
          if (u <= uint64_t(INT64_MAX))
            put(int64_t(u));
          else
            put(double(u));
          return true;
        }
      }
    }
    // A decimal of at most 15 digits and no exponent is its digits, exact as a double, over a
    // power of ten that is exact too: the one division rounds it right.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (FLT_EVAL_METHOD == 0 && !exponent && intDigits + fractionDigits <= 15) {
      const double f = double(magnitude) / kPowersOfTen[fractionDigits];
      put(negative ? -f : f);
      return true;
    }
    double f = 0;
    const auto r = std::from_chars(start, p, f);
    if (r.ec != std::errc() || r.ptr != p) return false;
    put(f);
    return true;
  }

  uintptr_t begin_;  // the document's first byte
  const char* p_;
  const char* end_;
  Chunks chunks_;
  std::span<const std::string_view> apartKeys_;  // the keys of the members kept apart (a long document's only)
  uint64_t apartLengths_ = 0;                    // the LengthBit of each of them
  bool apart_ = false;                          // whether the value being read is kept apart
  std::string decoded_;  // a string value with escapes
  // The members of the open containers, outermost first: of the arrays (and the root), and of
  // the records, their keys still views (made strings once, in the closed record).
  Scratch<Value> items_;
  Scratch<Pending> members_;
  std::string decodedKey_;                      // a key with escapes, as read
  std::forward_list<std::string> decodedKeys_;  // the keys with escapes that members_ views
};

}  // namespace

// Bytes written as they are: printable ASCII but the quote and the backslash.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> t{};
  for (int c = 0x20; c < 0x80; ++c) t[size_t(c)] = c != '"' && c != '\\';
  return t;
}();

void AppendJsonString(std::string& out, std::string_view s) {
  static const char* hex = "0123456789abcdef";
  const size_t start = out.size();
  out += '"';
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  const auto* run = p;  // bytes copied as they are, appended in one go
  auto flush = [&] { out.append(reinterpret_cast<const char*>(run), size_t(p - run)); };
  while (p < end) {
    const unsigned char c = *p;
    if (kPlain[c]) {
      ++p;
      continue;
    }
    if (c >= 0x80) {
      const size_t n = utf8::SequenceLength(s, size_t(p - reinterpret_cast<const unsigned char*>(s.data())));
      if (n == 0) {
        // Not UTF-8: nlohmann's escaping, with the bad bytes replaced rather than refused.
        out.resize(start);
        out += nlohmann::json(std::string(s)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
      }
      p += n;
      continue;
    }
    flush();
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    run = ++p;
  }
  flush();
  out += '"';
}

namespace {

void NewLine(std::string& out, int indent, int depth) {
  if (indent < 0) return;
  out += '\n';
  out.append(size_t(indent * depth), ' ');
}

void Append(std::string& out, const Value& v, int indent, int depth) {
  switch (v.kind()) {
    case Value::Kind::Null:
    case Value::Kind::Object: out += "null"; break;
    case Value::Kind::Bool: out += v.AsBool() ? "true" : "false"; break;
    case Value::Kind::Int: {
      char buf[24];
      auto r = std::to_chars(buf, buf + sizeof buf, v.AsInt());
      out.append(buf, r.ptr);
      break;
    }
    case Value::Kind::Float: out += FormatJsonFloat(v.AsFloat()); break;
    case Value::Kind::String: AppendJsonString(out, v.AsString()); break;
    case Value::Kind::Array: {
      const auto& a = v.AsArray();
      out += '[';
      for (size_t i = 0; i < a.size(); ++i) {
        if (i) out += ',';
        NewLine(out, indent, depth + 1);
        Append(out, a[i], indent, depth + 1);
      }
      if (!a.empty()) NewLine(out, indent, depth);
      out += ']';
      break;
    }
    case Value::Kind::Record: {
      const auto& r = v.AsRecord();
      out += '{';
      for (size_t i = 0; i < r.size(); ++i) {
        if (i) out += ',';
        NewLine(out, indent, depth + 1);
        AppendJsonString(out, r[i].first);
        out += indent < 0 ? ":" : ": ";
        Append(out, r[i].second, indent, depth + 1);
      }
      if (!r.empty()) NewLine(out, indent, depth);
      out += '}';
      break;
    }
  }
}

}  // namespace

namespace {


// The text with each escape of a lone surrogate (a low half, or a high half not followed by a
// low one) written as "\ufffd", which is as long, so the places of later errors stay right;
// nullopt when it holds none. The reader refuses a lone surrogate, and with it the whole file.
std::optional<std::string> WithoutLoneSurrogates(std::string_view text) {
  if (text.find("\\u") == std::string_view::npos) return std::nullopt;
  std::optional<std::string> out;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') inString = !inString;
    if (!inString || c != '\\') continue;
    if (i + 1 < text.size() && text[i + 1] != 'u') {
      ++i;  // another escape: its character is not a quote or a backslash of its own
      continue;
    }
    const int unit = Hex4(text, i + 2);
    if (unit < 0xD800 || unit > 0xDFFF) continue;
    if (unit <= 0xDBFF && i + 7 < text.size() && text[i + 6] == '\\' && text[i + 7] == 'u') {
      const int low = Hex4(text, i + 8);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 11;  // a whole pair
        continue;
      }
    }
    if (!out) out.emplace(text);
    out->replace(i + 2, 4, "fffd");
    i += 5;
  }
  return out;
}

}  // namespace

namespace detail {

std::optional<Value> ReadJsonFast(std::string_view text, std::span<const std::string_view> apart) {
  return FastReader(text, apart).Read();
}

std::optional<Value> ReadJsonFull(std::string_view text, std::string* error) {
  ValueBuilder b;
  const std::optional<std::string> mended = WithoutLoneSurrogates(text);
  const bool ok = nlohmann::json::sax_parse(mended ? std::string_view(*mended) : text, &b);
  if (!ok || !b.root) {
    if (error) *error = b.error.empty() ? "not a JSON document" : b.error;
    return std::nullopt;
  }
  return std::move(b.root);
}

}  // namespace detail

std::optional<Value> ParseJson(std::string_view text, std::string* error) { return ParseJson(text, error, {}); }

std::optional<Value> ParseJson(std::string_view text, std::string* error, std::span<const std::string_view> apart) {
  if (std::optional<Value> v = detail::ReadJsonFast(text, apart)) return v;
  return detail::ReadJsonFull(text, error);
}

std::string WriteJson(const Value& value, int indent) {
  std::string out;
  Append(out, value, indent, 0);
  return out;
}

std::string FormatJsonFloat(double f) {
  if (!std::isfinite(f)) return "null";
  char buf[40];
  std::to_chars_result r;
  const float asFloat = float(f);
  if (double(asFloat) == f)
    r = std::to_chars(buf, buf + sizeof buf, asFloat);
  else
    r = std::to_chars(buf, buf + sizeof buf, f);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return s;
}

}  // namespace engine
