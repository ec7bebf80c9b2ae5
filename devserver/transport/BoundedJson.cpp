/*
 * Scans JSON text for three properties without building a tree. The depth and element checks walk
 * the bytes once, tracking just whether they are inside a string, and return at the first excess.
 * The repeated-key check runs the real parser with a handler that stores keys alone, since keys
 * must be unescaped before they can be compared.
 */
#include "devserver/transport/BoundedJson.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace hv::devserver {

namespace {

// Reads the text without building it: one set of keys per open object.
class RepeatedKeyFinder : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool found = false;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override {
    keys_.emplace_back();
    return true;
  }
  bool key(string_t& key) override {
    // The innermost open object is at the back; arrays push nothing, as a key arrives only
    // directly inside an object.
    if (keys_.back().insert(key).second) return true;
    found = true;
    return false;  // stops the read
  }
  bool end_object() override {
    keys_.pop_back();
    return true;
  }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  // Returning false ends the read without an exception, `found` still false.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  std::vector<std::set<std::string>> keys_;
};

}  // namespace

bool JsonHasRepeatedKeys(std::string_view text) {
  RepeatedKeyFinder finder;
  nlohmann::json::sax_parse(text, &finder);
  return finder.found;
}

bool JsonTooDeep(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        // A backslash as the last byte moves `i` past the end, which the loop condition catches.
        ++i;  // the escaped character cannot end the string
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        // With a limit of 64 the 64th opener passes and the 65th returns, the rest unread.
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        // A stray closer makes the text malformed; the parser will say so.
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

bool JsonTooManyElements(std::string_view text, std::size_t limit) {
  if (limit == static_cast<std::size_t>(-1) || text.size() <= limit) return false;  // each value takes a byte
  // Starts at one for the outermost value. "[0,0]" gives 1 + 1 opener + 1 comma = 3, the array and
  // its two zeros; "[]" gives 2 for a single value, hence an upper bound.
  std::size_t count = 1;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if ((c == ',' || c == '[' || c == '{') && ++count > limit) {
      return true;
    }
  }
  return false;
}

}  // namespace hv::devserver
