#include "engine/data/json_value.h"

#include <array>
#include <charconv>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/utf8.h"

namespace engine {

namespace {

// Records up to this size find a repeated key by scanning; larger ones keep an index.
constexpr size_t kScanLimit = 16;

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

std::optional<Value> ParseJson(std::string_view text, std::string* error) {
  ValueBuilder b;
  const std::optional<std::string> mended = WithoutLoneSurrogates(text);
  const bool ok = nlohmann::json::sax_parse(mended ? std::string_view(*mended) : text, &b);
  if (!ok || !b.root) {
    if (error) *error = b.error.empty() ? "not a JSON document" : b.error;
    return std::nullopt;
  }
  return std::move(b.root);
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
