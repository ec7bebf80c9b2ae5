/*
 * Turns language files into a table of texts and answers lookups from it. A remote load goes
 * through LoadLangFromLMSAsync, a packaged one through LoadLangFileAsync; both parse with
 * ParseText and end in Install, which swaps the table and publishes the language. The loaders and
 * the parser are static and never touch the table in use, so a load that fails midway changes no
 * text. Parsing depends on the app language held by LanguageService, so that has to be set before
 * a load.
 */
#include "Localize/LocalizationService.h"

#include "Localize/DebugService.h"
#include "Localize/HVLocalizationException.h"
#include "Localize/LanguageService.h"
#include "Localize/LocalizeSettings.h"
#include "Localize/Placeholders.h"

#include "Base/Exceptions/DefaultHVExceptionHandler.h"
#include "Base/Network/ContentDownload.h"

#include "engine/Core/Debug.h"
#include "engine/Text/Unicode.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hv {

namespace {

// Takes every quote from both ends, paired or not: ""b"c"" gives b"c. A value of quotes alone is
// used up by the first loop, hence the second test for empty.
std::string_view StripQuotes(std::string_view value) {
  while (!value.empty() && value.front() == '"') value.remove_prefix(1);
  while (!value.empty() && value.back() == '"') value.remove_suffix(1);
  return value;
}

// Throws the file system's error for a file that exists but cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw std::filesystem::filesystem_error("cannot read language file", path,
                                            std::make_error_code(std::errc::permission_denied));
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    throw std::filesystem::filesystem_error("cannot read language file", path, std::make_error_code(std::errc::io_error));
  }
  return text.str();
}

}  // namespace

/* LOADING */

engine::Task<void> LocalizationService::InitializeAsync() {
  return InitializeAsync(languages_->GetLanguage());
}

engine::Task<void> LocalizationService::InitializeAsync(LanguageType lang) {
  // HVLocalizationException alone is turned into a reported failure. Any other exception ends this
  // task with that error, and the debug pages below are not initialised.
  std::exception_ptr failure;
  try {
    auto load = LoadLocalizedTextFromLMSAsync(lang);
    co_await load;
  } catch (const HVLocalizationException&) {
    failure = std::current_exception();
  }
  if (failure) {
    // The start-up goes on: with the table in use (none on a first start, so texts show
    // their keys), the language published and the failure reported, not raised.
    engine::Debug::LogError("{}; the texts stay as they were{}", engine::ExceptionMessage(failure),
                            localizedText.empty() ? " (their keys, until a language file loads)" : "");
    // The cast gives null when no handler is set or it is of another type; the log line is then
    // the whole report. The qualified call runs DefaultHVExceptionHandler's own version even where
    // a derived handler overrides it.
    if (auto handler = std::dynamic_pointer_cast<DefaultHVExceptionHandler>(HVException::Handler())) {
      handler->DefaultHVExceptionHandler::InternalHandleException(failure, false);
    }
    onLanguageChanged.OnNext(lang);
  }
  if (engine::Debug::isDebugBuild()) debugPages_->Initialize();
}

engine::Task<void> LocalizationService::LoadLocalizedTextFromLMSAsync(LanguageType lang) {
  auto load = LoadLangFromLMSAsync(lang);
  std::optional<Table> table = co_await load;
  // An empty table would turn every text on screen into its key: keep what is shown.
  if (!table) {
    // InitializeAsync catches exactly this type; a different one would make a failed download end
    // the start-up.
    throw HVLocalizationException("The language file \"" + GetLangFileName(lang) + "\" could not be downloaded");
  }
  Install(std::move(*table), lang);
}

engine::Task<void> LocalizationService::LoadLocalizedTextAsync(LanguageType lang) {
  auto load = LoadLangFileAsync(lang);
  std::optional<Table> table = co_await load;
  if (!table) {
    throw HVLocalizationException("No packaged language file for \"" + GetLangFileName(lang) + "\"");
  }
  Install(std::move(*table), lang);
}

void LocalizationService::Install(Table table, LanguageType lang) {
  // The table goes in before the language is published, because a subscriber may look up texts
  // inside OnNext and must find the new ones.
  localizedText = std::move(table);
  onLanguageChanged.OnNext(lang);
}

/* LOOKUP */

std::string LocalizationService::GetLocalizedValue(std::string_view key) const {
  auto it = localizedText.find(key);
  return it != localizedText.end() ? it->second : std::string(key);
}

// Placeholders are filled in a missing key as well, since the key stands in for its text: "Missing
// ${n}" with n = 3 gives "Missing 3".
std::string LocalizationService::GetLocalizedValue(std::string_view key, const engine::FormatParameters& parameters) {
  return ReplacePlaceholders(GetLocalizedValue(key), parameters);
}

std::string LocalizationService::ReplacePlaceholders(std::string_view source,
                                                     const engine::FormatParameters& parameters) {
  if (source.empty() || parameters.empty()) return std::string(source);
  return placeholders::ReplaceDollarBrace(source, [&parameters](std::string_view name) -> std::optional<std::string> {
    auto it = parameters.find(name);
    if (it == parameters.end()) return std::nullopt;
    return it->second.ToText();
  });
}

/* FILES */

std::string LocalizationService::GetLangFileName(LanguageType lang) { return LanguageService::GetLanguageCode(lang); }

std::string LocalizationService::GetDefaultLangFileName() { return GetLangFileName(LanguageType::ENGLISH); }

std::string LocalizationService::GetLangFileDirectoryPath() {
  return (LocalizeSettings::PackagedDataPath() / "lang").string();
}

engine::Task<std::optional<LocalizationService::Table>> LocalizationService::LoadLangFromLMSAsync(LanguageType lang) {
  // Asked twice, one after the other: a second answer makes up for a failed first,
  // and its entries win where both have a key.
  auto firstLoad = LoadLangFromLMSAsyncInternal(lang);
  std::optional<Table> first = co_await firstLoad;
  auto secondLoad = LoadLangFromLMSAsyncInternal(lang);
  std::optional<Table> second = co_await secondLoad;
  if (!first) co_return second;
  if (second) {
    // First {A=1, B=1} and second {A=2} merge to {A=2, B=1}. If the second failed, the first is
    // returned as it is.
    for (auto& [key, value] : *second) (*first)[key] = std::move(value);
  }
  co_return first;
}

engine::Task<std::optional<LocalizationService::Table>> LocalizationService::LoadLangFromLMSAsyncInternal(
    LanguageType lang) {
  // The parts join without a separator because the store address always ends in "/".
  std::string url = LocalizeSettings::LanguageStoreUrl() + "lms/" + GetLangFileName(lang);
  auto download = ContentDownload::TextAsync(std::move(url));
  std::optional<std::string> body = co_await download;
  if (!body) co_return std::nullopt;
  co_return ParseText(*body);
}

engine::Task<std::optional<LocalizationService::Table>> LocalizationService::LoadLangFileAsync(LanguageType lang) {
  const std::string directory = GetLangFileDirectoryPath();
  const std::string path = (std::filesystem::path(directory) / GetLangFileName(lang)).string();
  const std::string defaultPath = (std::filesystem::path(directory) / GetDefaultLangFileName()).string();
  // A data path holding "://" is an address that file calls cannot open, so it is downloaded, in
  // the same order of preference: the language, then English.
  if (path.find("://") != std::string::npos) {
    auto download = ContentDownload::TextAsync(path);
    std::optional<std::string> body = co_await download;
    if (!body) {
      auto fallback = ContentDownload::TextAsync(defaultPath);
      body = co_await fallback;
    }
    if (!body) co_return std::nullopt;
    co_return ParseText(*body);
  }
  // The first candidate that exists ends the search, whatever it holds. For English both are the
  // same path.
  const std::array<std::string, 2> candidates{path, defaultPath};
  for (const auto& candidate : candidates) {
    if (std::filesystem::exists(candidate)) co_return ParseText(ReadWholeFile(candidate));
  }
  co_return std::nullopt;
}

/* PARSING */

LocalizationService::Table LocalizationService::ParseText(std::string_view text) {
  // These views point into the caller's text, which must stay alive until ParseLines has copied
  // keys and values into the table.
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The rest after the last line feed is a line too, so "x\nA=1" needs no closing feed. With one,
  // this adds an empty line, which ParseLines skips.
  lines.push_back(text.substr(start));
  Table table = ParseLines(lines);
  TreatSpecialChars(table);
  return table;
}

LocalizationService::Table LocalizationService::ParseLines(const std::vector<std::string_view>& lines) {
  Table table;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    // Tested before trimming: an indented "//" line is an entry.
    if (line.empty() || line.starts_with("//")) continue;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = engine::Unicode::Trim(line.substr(0, equals));
    // Trimming comes first so that a carriage return or space after the closing quote does not
    // hide it. Spaces inside the quotes survive.
    const std::string_view value = StripQuotes(engine::Unicode::Trim(line.substr(equals + 1)));
    table.insert_or_assign(std::string(key), std::string(value));
  }
  return table;
}

void LocalizationService::TreatSpecialChars(Table& table) {
  const bool nbsp = ShouldReplaceSpaceToNBSP();
  // Values alone are changed; keys keep their ordinary spaces, or lookups for a key such as "a b"
  // would miss.
  for (auto& [key, value] : table) {
    placeholders::ReplaceAll(value, "\\n", "\n");
    if (nbsp) placeholders::ReplaceAll(value, " ", "\u00A0");
  }
}

// Goes by the app language, not by the language of the file being parsed. The parser is static, so
// the service comes from the locator, which must be able to supply it even for a bare ParseText
// call.
bool LocalizationService::ShouldReplaceSpaceToNBSP() {
  switch (ServiceLocator::Get<LanguageService>()->GetLanguage()) {
    case LanguageType::JAPANESE:
    case LanguageType::ZH_HANS:
    case LanguageType::ZH_HANT:
    case LanguageType::KOREAN:
      return true;
    default:
      return false;
  }
}

}  // namespace hv
