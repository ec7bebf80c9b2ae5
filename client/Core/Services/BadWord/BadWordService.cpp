/*
 * Parses a word list, keeps its words as lower-case code points and masks their occurrences in a
 * text. Loading only returns the parsed words; they take effect when the caller hands them to
 * SetWords. Matching runs on a lower-case copy while the stars go into the original, so both must
 * keep the same length.
 */
#include "Core/Services/BadWord/BadWordService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Text/Unicode.h"

#include <unicode/uchar.h>

#include <memory>

namespace hv {

namespace {

// Maps one code point to one code point, so an index in the result names the same character in the
// input.
std::u32string Lower(std::u32string_view text) {
  std::u32string out(text);
  for (auto& c : out) c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  return out;
}

bool IsWordCharacter(char32_t c) { return engine::Unicode::IsLetter(c) || engine::Unicode::IsDigit(c); }

}  // namespace

std::vector<std::string> BadWordService::ParseWordList(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  // The last line needs no line break: "a" ends with end at 1 and start at 2, past the size.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = engine::Unicode::Trim(text.substr(start, end - start));
    if (!line.empty() && line.front() != '#') out.emplace_back(line);
    start = end + 1;
  }
  return out;
}

engine::Task<std::vector<std::string>> BadWordService::LoadWordListAsync(std::string address,
                                                                         engine::CancellationToken ct) {
  auto& assets = engine::AssetRegistry::Instance();
  auto load = assets.LoadAsync<std::string>(address, ct);
  std::shared_ptr<std::string> text = co_await load;
  std::vector<std::string> words = ParseWordList(*text);
  assets.Release(text);
  co_return words;
}

void BadWordService::SetWords(std::vector<std::string> words) {
  words_.clear();
  for (const auto& w : words) {
    std::u32string lower = Lower(engine::Unicode::ToCodePoints(w));
    if (!lower.empty()) words_.push_back(std::move(lower));
  }
}

std::string BadWordService::ReplaceAll(std::string_view text) const {
  std::u32string points = engine::Unicode::ToCodePoints(text);
  const std::u32string lower = Lower(points);
  bool changed = false;
  for (const auto& word : words_) {
    // Searches the copy that is never masked, so overlapping matches are all found: "aa" in "aaa"
    // matches at 0 and 1 and masks three characters.
    for (size_t at = lower.find(word); at != std::u32string::npos; at = lower.find(word, at + 1)) {
      const size_t end = at + word.size();
      if (simpleCheck_) {
        const bool startsWord = at == 0 || !IsWordCharacter(lower[at - 1]);
        const bool endsWord = end == lower.size() || !IsWordCharacter(lower[end]);
        if (!startsWord || !endsWord) continue;
      }
      for (size_t i = at; i < end; ++i) points[i] = ReplacementCharacter;
      changed = true;
    }
  }
  return changed ? engine::Unicode::FromCodePoints(points) : std::string(text);
}

}  // namespace hv
