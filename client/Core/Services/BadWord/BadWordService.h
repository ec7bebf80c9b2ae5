#pragma once
// BadWordService: the app's bad-word facility — a word list loaded as content data
// and a replace-all that masks the bad words of a text, in a simple (whole words)
// or a full (anywhere in the text) check.

#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <string>
#include <string_view>
#include <vector>

namespace hv {

class BadWordService : public Service<BadWordService> {
 public:
  // The address of the shipped word list (content "text/badwords/words.txt").
  static constexpr std::string_view WordListAddress = "Text/BadWords";
  static constexpr char32_t ReplacementCharacter = U'*';

  // One word a line; blank lines and lines starting with '#' are skipped.
  static std::vector<std::string> ParseWordList(std::string_view text);
  // Loads and parses the list at `address` through the asset registry.
  static engine::Task<std::vector<std::string>> LoadWordListAsync(std::string address, engine::CancellationToken ct);

  void SetWords(std::vector<std::string> words);
  const std::vector<std::u32string>& words() const { return words_; }
  bool simpleCheck() const { return simpleCheck_; }
  void SetSimpleCheck(bool on) { simpleCheck_ = on; }
  // Every bad word, matched without regard to case, masked character by character.
  std::string ReplaceAll(std::string_view text) const;

 private:
  std::vector<std::u32string> words_;  // lower case
  bool simpleCheck_ = false;
};

}  // namespace hv
