#pragma once
// BoundedJson: the nesting limit on JSON that comes from outside (request bodies, room
// frames and the records inside them). nlohmann's parser does not recurse, but copying,
// writing and comparing a tree do, once per level, so a text of a hundred kilobytes
// nested a hundred thousand deep overflows the stack of whoever touches the tree. The
// depth is measured on the text, before any tree exists.
//
//   if (JsonTooDeep(body)) return {400, FailureBody("nested too deeply")};
//   auto frame = ParseBoundedJson<nlohmann::ordered_json>(text);  // discarded if too deep
//
// The client nests its messages a dozen levels at most; kMaxJsonDepth leaves ample room.

#include <cstddef>
#include <string_view>

namespace hv::devserver {

inline constexpr std::size_t kMaxJsonDepth = 64;
// Values in one room frame or record. Parsing costs time per value, and on the single
// network thread a 400,000-element array of one sender held every other connection;
// the client's largest record holds a few hundred.
inline constexpr std::size_t kMaxRoomJsonElements = 16384;

// True when arrays and objects in `text` nest deeper than `limit` levels (the outermost
// counts as one); brackets inside strings do not count. Does not check the syntax.
bool JsonTooDeep(std::string_view text, std::size_t limit = kMaxJsonDepth);

// True when `text` holds more than `limit` values (arrays, objects and scalars, keys
// not counted), counted on the text as separators and openers outside strings, so an
// upper bound that is cheap to take before any parse.
bool JsonTooManyElements(std::string_view text, std::size_t limit);

// True when an object anywhere in `text` names a key twice, the keys compared as the
// parser reads them (after unescaping, so "uid" and "\u0075id" are one key). A parser
// keeps one of the two and drops the other silently, so a check of the parsed tree sees
// a different record than a reader that keeps the first. False for malformed text (the
// parser will say so); call it on text JsonTooDeep has passed.
bool JsonHasRepeatedKeys(std::string_view text);

// Parses outside JSON without exceptions: discarded when malformed, too deep or
// holding more than `maxElements` values.
template <class J>
J ParseBoundedJson(std::string_view text, std::size_t maxElements = static_cast<std::size_t>(-1)) {
  if (JsonTooDeep(text) || JsonTooManyElements(text, maxElements)) return J(J::value_t::discarded);
  return J::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace hv::devserver
