/*
 * Walks a record text once with a Scanner, a cursor over the caller's bytes, and keeps only what
 * each of its three functions wants. Each function opens the outermost object at depth 1 and
 * passes a lambda that gets a key and must consume the value behind it, by reading it or through
 * SkipValue. A false from any step passes up through the lambdas and ends the walk. After the
 * object closes, AtEnd must also hold, so anything but blanks behind the last brace refuses the
 * text. The Scanner copies nothing at construction, so the text must outlive it.
 */
#include "Core/Records/Socket/RecordText.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

namespace hv {

namespace {

// A forward-only reader over one JSON text; every step returns false on the first fault.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  void SkipBlanks() {
    while (p_ < end_ && (*p_ == ' ' || *p_ == '\t' || *p_ == '\n' || *p_ == '\r')) ++p_;
  }
  bool AtEnd() {
    SkipBlanks();
    return p_ == end_;
  }
  bool Take(char c) {
    SkipBlanks();
    if (p_ < end_ && *p_ == c) {
      ++p_;
      return true;
    }
    return false;
  }
  // Gives '\0' at the end of the text; SkipValue then falls through to Number, which refuses it.
  char Peek() {
    SkipBlanks();
    return p_ < end_ ? *p_ : '\0';
  }
  // Where the cursor is, past any blanks; and where it is now.
  const char* Here() {
    SkipBlanks();
    return p_;
  }
  // Skips no blanks, so right after String it stands just past the closing quote.
  const char* Cursor() const { return p_; }

  // A string at the cursor; decoded into `out` unless it is null.
  bool String(std::string* out) {
    if (!Take('"')) return false;
    if (out) out->clear();
    for (;;) {
      // Ordinary characters are appended as one stretch. The cast to unsigned char keeps UTF-8
      // bytes from 0x80 up from comparing as negative, and so as control characters, where char is
      // signed.
      const char* run = p_;
      while (p_ < end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20) ++p_;
      if (out) out->append(run, p_);
      if (p_ == end_) return false;
      const char c = *p_++;
      if (c == '"') return true;
      if (c != '\\') return false;  // a control character
      if (p_ == end_) return false;
      const char e = *p_++;
      char plain = 0;
      switch (e) {
        case '"': plain = '"'; break;
        case '\\': plain = '\\'; break;
        case '/': plain = '/'; break;
        case 'b': plain = '\b'; break;
        case 'f': plain = '\f'; break;
        case 'n': plain = '\n'; break;
        case 'r': plain = '\r'; break;
        case 't': plain = '\t'; break;
        case 'u': {
          uint32_t code = 0;
          if (!Hex4(code)) return false;
          if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a lone low surrogate
          if (code >= 0xD800 && code <= 0xDBFF) {
            uint32_t low = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          if (out) AppendUtf8(*out, code);
          // Goes on with the outer loop, past the push_back below, which would add a zero byte.
          continue;
        }
        default:
          return false;
      }
      if (out) out->push_back(plain);
    }
  }

  // A number at the cursor; `integral` tells whether it has no fraction and no exponent.
  bool Number(std::string_view& lexeme, bool& integral) {
    SkipBlanks();
    const char* start = p_;
    if (p_ < end_ && *p_ == '-') ++p_;
    if (p_ == end_) return false;
    // A leading zero ends the integer part. Of "01" only the 0 is taken, and the 1 left over fails
    // the caller's search for a comma or a closing bracket.
    if (*p_ == '0') {
      ++p_;
    } else if (*p_ >= '1' && *p_ <= '9') {
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    } else {
      return false;
    }
    integral = true;
    if (p_ < end_ && *p_ == '.') {
      integral = false;
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
      integral = false;
      ++p_;
      if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ < end_ && IsDigit(*p_)) ++p_;
    }
    lexeme = std::string_view(start, static_cast<std::size_t>(p_ - start));
    return true;
  }

  // Any value at the cursor, skipped; `depth` is the nesting of the value's container.
  bool SkipValue(int depth) {
    // Peek also moves the cursor past blanks, which Word needs because it compares at the cursor
    // as it stands. Depth grows only on entering an object or a list.
    switch (Peek()) {
      case '"':
        return String(nullptr);
      case '{':
        return SkipObject(depth + 1);
      case '[':
        return SkipArray(depth + 1);
      case 't':
        return Word("true");
      case 'f':
        return Word("false");
      case 'n':
        return Word("null");
      default: {
        std::string_view lexeme;
        bool integral = false;
        return Number(lexeme, integral);
      }
    }
  }

  // Walks the members of an object at the cursor, handing each key to `member`, which
  // must consume the value (returning false on a fault).
  template <class Member>
  bool Object(int depth, Member&& member) {
    // Tested before the brace is consumed, so recursion stops at the limit however many brackets
    // follow. With the outermost object at 1, the 33rd level is refused.
    if (depth > kMaxRecordDepth || !Take('{')) return false;
    if (Take('}')) return true;
    std::string key;
    for (;;) {
      // After a comma the loop comes back here and insists on a key, so {"a":1,} is refused. The
      // key buffer is reused for the next member; a callback must not keep the reference.
      if (Peek() != '"' || !String(&key) || !Take(':')) return false;
      if (!member(key)) return false;
      if (Take(',')) continue;
      return Take('}');
    }
  }

  bool SkipObject(int depth) {
    // Passes its own depth on unchanged, since SkipValue adds the one for a nested container.
    return Object(depth, [&](const std::string&) { return SkipValue(depth); });
  }

  template <class Element>
  bool Array(int depth, Element&& element) {
    if (depth > kMaxRecordDepth || !Take('[')) return false;
    if (Take(']')) return true;
    for (;;) {
      if (!element()) return false;
      if (Take(',')) continue;
      return Take(']');
    }
  }

  bool SkipArray(int depth) {
    return Array(depth, [&] { return SkipValue(depth); });
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  bool Word(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  bool Hex4(uint32_t& code) {
    if (end_ - p_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // Spreads the code point over one to four bytes, six bits in each trailing one: 0xE9 gives 0xC0
  // | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
  static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }

  const char* p_;
  const char* end_;
};

// An integer member within [min, max]; false for any other value.
template <class T>
bool ReadInteger(Scanner& s, T& value) {
  std::string_view lexeme;
  bool integral = false;
  // Judged by spelling, not by value: 2.0 and 2e0 are refused although both are whole.
  if (!s.Number(lexeme, integral) || !integral) return false;
  T parsed{};
  // from_chars checks the range of T and takes no minus sign for an unsigned T, so "-1" fails
  // here. `value` is written only on success.
  const auto [ptr, ec] = std::from_chars(lexeme.data(), lexeme.data() + lexeme.size(), parsed);
  if (ec != std::errc() || ptr != lexeme.data() + lexeme.size()) {
    // "-0" for an unsigned field is still zero.
    if constexpr (std::is_unsigned_v<T>) {
      if (lexeme == "-0") {
        value = 0;
        return true;
      }
    }
    return false;
  }
  value = parsed;
  return true;
}

}  // namespace

RecordTextKind SplitRecordText(std::string_view text, std::vector<std::string>& records) {
  records.clear();
  Scanner s(text);
  bool listOfTexts = false;
  const bool ok = s.Object(1, [&](const std::string& key) {
    if (key != "data") return s.SkipValue(1);
    // A later "data" replaces an earlier one.
    records.clear();
    listOfTexts = false;
    if (s.Peek() != '[') return s.SkipValue(1);
    bool allTexts = true;
    const bool read = s.Array(2, [&] {
      if (s.Peek() != '"') {
        // The walk goes on after a non-text element, because a fault further along must still make
        // the text Invalid instead of Record.
        allTexts = false;
        return s.SkipValue(2);
      }
      records.emplace_back();
      return s.String(&records.back());
    });
    // An empty list does not count as a batch, so {"data":[]} is a Record.
    listOfTexts = read && allTexts && !records.empty();
    return read;
  });
  if (!ok || !s.AtEnd()) {
    // Texts may have been collected before the fault was met, as in {"data":["a"]} x.
    records.clear();
    return RecordTextKind::Invalid;
  }
  if (!listOfTexts) {
    records.clear();
    return RecordTextKind::Record;
  }
  return RecordTextKind::Batch;
}

std::optional<std::string> WithoutLongDataString(std::string_view text, std::string_view key, std::size_t maxBytes,
                                                 std::size_t& longest) {
  Scanner s(text);
  // Filled in text order by the forward walk, which lets the copy loop below work from left to
  // right.
  std::vector<std::pair<std::size_t, std::size_t>> cuts;  // offsets of the strings, quotes included
  std::string value;
  longest = 0;
  const bool ok = s.Object(1, [&](const std::string& outer) {
    if (outer != "data" || s.Peek() != '{') return s.SkipValue(1);
    return s.Object(2, [&](const std::string& inner) {
      if (inner != key || s.Peek() != '"') return s.SkipValue(2);
      const char* start = s.Here();
      if (!s.String(&value)) return false;
      if (value.size() > maxBytes) {
        cuts.emplace_back(static_cast<std::size_t>(start - text.data()), static_cast<std::size_t>(s.Cursor() - start));
        longest = std::max(longest, value.size());
      }
      return true;
    });
  });
  // `longest` may already be set when a later fault leads here, so it means something only along
  // with a returned text.
  if (!ok || !s.AtEnd() || cuts.empty()) return std::nullopt;
  std::string cut;
  std::size_t from = 0;
  for (const auto& [at, length] : cuts) {
    // Copies up to the opening quote and puts an empty string in place of the old one. With key
    // msg and a limit of 3, {"data":{"msg":"hello"}} has its cut at offset 15, length 7, and
    // becomes {"data":{"msg":""}} with `longest` 5.
    cut.append(text.substr(from, at - from)).append("\"\"");
    from = at + length;
  }
  cut.append(text.substr(from));
  return cut;
}

std::optional<RecordHeader> ReadRecordHeader(std::string_view text) {
  Scanner s(text);
  RecordHeader header;
  bool hasUa = false;
  const bool ok = s.Object(1, [&](const std::string& key) {
    if (key == "ua") {
      // null reads as a missing member, as in the payload reader
      if (s.Peek() == 'n') {
        // Cleared and not just left alone, so a null after an earlier number makes the member
        // missing again.
        hasUa = false;
        return s.SkipValue(1);
      }
      hasUa = true;
      return ReadInteger(s, header.ua);
    }
    if (key == "uid") {
      if (s.Peek() == 'n') return s.SkipValue(1);
      return ReadInteger(s, header.uid);
    }
    if (key == "time") {
      if (s.Peek() == 'n') return s.SkipValue(1);
      return ReadInteger(s, header.time);
    }
    // The payload is skipped but still checked, so header members may stand behind it, and a "ua"
    // nested inside it is not taken for the header's.
    return s.SkipValue(1);
  });
  if (!ok || !s.AtEnd() || !hasUa) return std::nullopt;
  return header;
}

}  // namespace hv
