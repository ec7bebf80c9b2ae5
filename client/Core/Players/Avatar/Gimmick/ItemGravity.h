#pragma once
// ItemGravity: what an item's gimmick words (master data from the content server) say
// about the world's gravity: the first word that names one decides ("moon-gravity":
// 1.62; a word holding "gravity:" whose text from its ninth character on reads as a
// number: that number); none when no word does.
//
//   std::optional<float> g = hv::ItemGravity::FromWords({"sparkle", "gravity:3.5"});   // 3.5
//
// Plain functions of their arguments; any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class ItemGravity {
 public:
  ItemGravity() = delete;

  static constexpr std::string_view Keyword_MoonGravity = "moon-gravity";
  static constexpr std::string_view Keyword_Gravity = "gravity:";
  static constexpr float MoonGravity = 1.62f;

  static std::optional<float> FromWords(const std::vector<std::string>& words);
  // Invariant decimal text (decimal point, optional sign and exponent, white space
  // around); none for anything else, and for a value that is not finite.
  static std::optional<float> ParseValue(std::string_view text);
};

}  // namespace hv
