// Item gimmick words from the avatar master files: the gravity they name. The input is
// the word list, one word a line.

#include "FuzzCheck.h"

#include "Core/Players/Avatar/Gimmick/ItemGravity.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    words.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  // Never throws, never hands the physics a value that is not a number.
  if (auto gravity = hv::ItemGravity::FromWords(words)) HV_FUZZ_CHECK(std::isfinite(*gravity));
  for (const std::string& word : words) {
    auto value = hv::ItemGravity::ParseValue(word);
    if (!value) continue;
    HV_FUZZ_CHECK(std::isfinite(*value));
    // What reads as a number reads back as the same number from its shortest form.
    char shortest[64];
    std::snprintf(shortest, sizeof shortest, "%.9g", static_cast<double>(*value));
    auto again = hv::ItemGravity::ParseValue(shortest);
    HV_FUZZ_CHECK(again && *again == *value);
  }
  return 0;
}
