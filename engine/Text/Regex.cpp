/*
 * Compiles a pattern once with PCRE2 and runs it against UTF-8 text. The compiled code and its
 * group names sit behind a shared pointer to const, so copies of a Regex share them, while each
 * search or replacement creates its own match data. Matches loops over Match, whereas Replace
 * leaves the searching to pcre2_substitute. Bad patterns and failed replacements surface as format
 * errors, failures of a plain match as runtime errors.
 */
#include "engine/Text/Regex.h"

// Has to come before pcre2.h, which uses it to map generic names such as pcre2_match to the 8-bit
// library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "engine/Text/TextError.h"

namespace engine {

// Owns the PCRE2 code and frees it when the last Regex sharing it goes. Keep it behind the shared
// pointer: a copied struct would free the same code twice. Each name is stored with its group
// number.
struct Regex::Compiled {
  pcre2_code* code = nullptr;
  std::vector<std::pair<std::string, size_t>> names;
  ~Compiled() { pcre2_code_free(code); }
};

namespace {

// PCRE2 returns the message length, or a negative value for a code it doesn't know, in which case
// the bare number is reported.
std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  const int n = pcre2_get_error_message(code, buffer, sizeof buffer);
  return n < 0 ? "PCRE2 error " + std::to_string(code) : std::string(reinterpret_cast<char*>(buffer), static_cast<size_t>(n));
}

struct MatchDataFree {
  void operator()(pcre2_match_data* d) const { pcre2_match_data_free(d); }
};
using MatchData = std::unique_ptr<pcre2_match_data, MatchDataFree>;

// The static object lets the Group lookups return a reference even when there is no such group,
// and that reference doesn't depend on any match.
const RegexGroup& FailedGroup() {
  static const RegexGroup failed;
  return failed;
}

// Runs one match; false when there is none, an exception for real errors.
bool RunMatch(const pcre2_code* code, pcre2_match_data* data, std::string_view text, size_t start, uint32_t options,
              const std::string& pattern) {
  // Offsets in and out are bytes. Under PCRE2_UTF the subject is checked first, so malformed UTF-8
  // comes back as a negative code other than NOMATCH and throws. The null match context means
  // PCRE2's default limits apply.
  const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, options, data, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  if (rc < 0) text_internal::ThrowRuntimeError("regular expression \"" + pattern + "\": " + ErrorText(rc));
  return true;
}

}  // namespace

// A failed match has no groups at all, so even number 0 ends up at the failed group.
const RegexGroup& RegexMatch::Group(size_t number) const {
  return number < groups_.size() ? groups_[number] : FailedGroup();
}

// Turns the name into a number by a linear scan, then shares the bounds check of the numbered
// lookup.
const RegexGroup& RegexMatch::Group(std::string_view name) const {
  for (const auto& [n, number] : names_) {
    if (n == name) return Group(number);
  }
  return FailedGroup();
}

Regex::Regex(std::string_view pattern, RegexOptions options) : pattern_(pattern) {
  // Without PCRE2_UTF, '.' would match a single byte and could split a character.
  uint32_t flags = PCRE2_UTF | PCRE2_UCP;
  if (HasOption(options, RegexOptions::IgnoreCase)) flags |= PCRE2_CASELESS;
  if (HasOption(options, RegexOptions::Multiline)) flags |= PCRE2_MULTILINE;
  if (HasOption(options, RegexOptions::Singleline)) flags |= PCRE2_DOTALL;
  // Held by a smart pointer so that the context is also freed when a bad pattern throws below.
  std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
      pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
  // CR and LF both end a line, so '.' crosses neither half of "\r\n".
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern_.data()), pattern_.size(), flags, &error,
                                   &offset, context.get());
  if (code == nullptr) {
    text_internal::ThrowFormatError("bad regular expression \"" + pattern_ + "\" at offset " + std::to_string(offset) +
                                    ": " + ErrorText(error));
  }
  auto compiled = std::make_shared<Compiled>();
  // From here the destructor frees the code, even if storing the names below throws.
  compiled->code = code;
  pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // optional speed-up; interpreted matching when unavailable

  uint32_t count = 0, entrySize = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code, PCRE2_INFO_NAMECOUNT, &count);
  pcre2_pattern_info(code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
  pcre2_pattern_info(code, PCRE2_INFO_NAMETABLE, &table);
  // Each table entry is entrySize bytes: the group number in two bytes, high byte first, then the
  // zero-terminated name. Bytes 0x01 0x02 would give 256 + 2 = 258.
  for (uint32_t i = 0; i < count; ++i) {
    PCRE2_SPTR entry = table + i * entrySize;
    const size_t number = (static_cast<size_t>(entry[0]) << 8) | entry[1];
    compiled->names.emplace_back(std::string(reinterpret_cast<const char*>(entry + 2)), number);
  }
  compiled_ = std::move(compiled);
}

bool Regex::IsMatch(std::string_view text) const {
  MatchData data(pcre2_match_data_create_from_pattern(compiled_->code, nullptr));
  return RunMatch(compiled_->code, data.get(), text, 0, 0, pattern_);
}

RegexMatch Regex::Match(std::string_view text, size_t start) const {
  RegexMatch match;
  // PCRE2 treats an offset past the end as an error, while here it just means no match. start ==
  // text.size() goes on, since an empty match can still be found there.
  if (start > text.size()) return match;
  MatchData data(pcre2_match_data_create_from_pattern(compiled_->code, nullptr));
  // The whole text is passed along with the offset, so lookbehinds and '^' still see what precedes
  // start.
  if (!RunMatch(compiled_->code, data.get(), text, start, 0, pattern_)) return match;
  const uint32_t pairs = pcre2_get_ovector_count(data.get());
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  uint32_t captureCount = 0;
  pcre2_pattern_info(compiled_->code, PCRE2_INFO_CAPTURECOUNT, &captureCount);
  for (uint32_t i = 0; i <= captureCount && i < pairs; ++i) {
    // Offsets come in pairs, start and end: "gem=1500" found at byte 4 gives (4, 12). An unset
    // group still gets an entry, or the later groups would shift to wrong numbers.
    const PCRE2_SIZE from = ovector[2 * i], to = ovector[2 * i + 1];
    if (from == PCRE2_UNSET || to < from) match.groups_.emplace_back();
    else match.groups_.emplace_back(std::string(text.substr(from, to - from)), from);
  }
  // Copied so that lookups by name work after the Regex is gone.
  match.names_ = compiled_->names;
  return match;
}

std::vector<RegexMatch> Regex::Matches(std::string_view text) const {
  std::vector<RegexMatch> out;
  size_t start = 0;
  // '<=' gives the position after the last byte a try, where a pattern such as a* still matches
  // the empty text.
  while (start <= text.size()) {
    RegexMatch m = Match(text, start);
    if (!m.Success()) break;
    // Read before m is moved into the result. An empty match leaves next at its own position, so
    // without the extra step below the loop would find it forever.
    size_t next = m.Index() + m.Length();
    if (m.Length() == 0) {
      if (next >= text.size()) {
        out.push_back(std::move(m));
        break;
      }
      // Stopping between the bytes of a character would give PCRE2 an invalid start offset.
      ++next;  // step over one whole UTF-8 character
      while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
    }
    out.push_back(std::move(m));
    start = next;
  }
  return out;
}

// Makes at most two passes: the first with a guessed buffer, the second with the exact size PCRE2
// reports. For 10,000 times 'a' replaced by "bb", the guess is 10,000 + 2 + 32 = 10,034, too small
// for 20,000 characters. When nothing matches, the result is the unchanged text.
std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
  MatchData data(pcre2_match_data_create_from_pattern(compiled_->code, nullptr));
  // OVERFLOW_LENGTH makes a call that runs out of room carry on counting, which the retry depends
  // on. UNSET_EMPTY turns a group that took no part into empty text instead of an error.
  const uint32_t options = PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_UNSET_EMPTY | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  std::string out(text.size() + replacement.size() + 32, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Goes in as the capacity and comes back as the length written, without the terminating zero,
    // so it is set again for each attempt.
    PCRE2_SIZE length = out.size();
    const int rc = pcre2_substitute(compiled_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, options,
                                    data.get(), nullptr, reinterpret_cast<PCRE2_SPTR>(replacement.data()),
                                    replacement.size(), reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (rc == PCRE2_ERROR_NOMEMORY) {
      out.assign(length, '\0');  // length now holds the size needed
      continue;
    }
    if (rc < 0) {
      text_internal::ThrowFormatError("replacing with \"" + std::string(replacement) + "\" for \"" + pattern_ +
                                      "\": " + ErrorText(rc));
    }
    out.resize(length);
    return out;
  }
  text_internal::ThrowRuntimeError("regular expression replacement did not fit");
}

}  // namespace engine
