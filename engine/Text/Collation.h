#pragma once
// Collation: language-neutral ordering of texts (ICU's root collation, tertiary
// strength), for sorted lists the user sees. Byte order is not what a reader
// expects ("a" < "A" < "b" < "é" here; by bytes "A" < "a" < "b" < "é").
//
//   std::sort(names.begin(), names.end(),
//             [](auto& a, auto& b) { return engine::Collation::Compare(a, b) < 0; });
//   std::string key = engine::Collation::SortKey(name);  // compare keys bytewise
//
// Sort keys compare, as plain byte strings, exactly as Compare does; use them to
// sort many texts or to keep an index. Thread-safe: each thread has its own collator.

#include <string>
#include <string_view>

namespace engine {

class Collation {
 public:
  // -1, 0 or 1. Texts are UTF-8; ill-formed bytes compare as U+FFFD.
  static int Compare(std::string_view a, std::string_view b);
  static std::string SortKey(std::string_view text);
};

}  // namespace engine
