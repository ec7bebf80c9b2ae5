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

// True when arrays and objects in `text` nest deeper than `limit` levels (the outermost
// counts as one); brackets inside strings do not count. Does not check the syntax.
bool JsonTooDeep(std::string_view text, std::size_t limit = kMaxJsonDepth);

// True when an object anywhere in `text` names a key twice, the keys compared as the
// parser reads them (after unescaping, so "uid" and "\u0075id" are one key). A parser
// keeps one of the two and drops the other silently, so a check of the parsed tree sees
// a different record than a reader that keeps the first. False for malformed text (the
// parser will say so); call it on text JsonTooDeep has passed.
bool JsonHasRepeatedKeys(std::string_view text);

// Parses outside JSON without exceptions: discarded when malformed or too deep.
template <class J>
J ParseBoundedJson(std::string_view text) {
  if (JsonTooDeep(text)) return J(J::value_t::discarded);
  return J::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace hv::devserver
