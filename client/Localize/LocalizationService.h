#pragma once
// LocalizationService: the one source of user-visible texts. It holds the text table
// of the app language, loads it from the remote language store ("lms/" + language
// code under LocalizeSettings::LanguageStoreUrl()), answers lookups with ${name}
// parameters filled in, and publishes each installed language on a replayed stream.
//
//   auto* localization = hv::ServiceLocator::Get<hv::LocalizationService>();
//   co_await localization->InitializeAsync();                   // the app language's table
//   localization->GetLocalizedValue("K-E7IE", {{"gem", 1500}});   // "1500 gems"
//   localization->OnLanguageChanged().Subscribe([](hv::LanguageType) { Refresh(); });
//
// ILocalizationService is bound to it (BindLocalizeServices), so framework code reaches
// it through the interface. A load keeps the old table until the new one is complete
// and replaces it in one step; a load that gets no file at all keeps the old table,
// publishes nothing and raises HVLocalizationException. Main thread only.

#include "Localize/ILocalizationService.h"
#include "Localize/LanguageService.h"
#include "Localize/LanguageType.h"

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

namespace localize {
class DebugService;
}  // namespace localize

class LocalizationService : public Service<LocalizationService>, public ILocalizationService {
 public:
  using Table = std::map<std::string, std::string, std::less<>>;

  // The debug pages come deferred: they take this service, in development builds only.
  using Dependencies = engine::Deps<AppService<LanguageService>, DeferredAppService<localize::DebugService>>;
  LocalizationService(LanguageService* languages, DeferredAppService<localize::DebugService> debugPages)
      : languages_(languages), debugPages_(debugPages) {}

  /* LOADING */
  // InitializeAsync(LanguageService::GetLanguage()).
  engine::Task<void> InitializeAsync();
  // The remote table of `lang`; in development builds the first completed one also
  // adds the localisation debug pages. A download that fails does not end it: the
  // table in use stays, `lang` is published and the failure is logged and reported to
  // the exception handler (LoadLocalizedTextFromLMSAsync raises it instead).
  engine::Task<void> InitializeAsync(LanguageType lang);
  engine::Task<void> Initialize() { return InitializeAsync(); }
  engine::Task<void> Initialize(LanguageType lang) { return InitializeAsync(lang); }
  // Downloads, installs and publishes `lang`'s table (each file is asked for twice).
  engine::Task<void> LoadLocalizedTextFromLMSAsync(LanguageType lang);
  engine::Task<void> LoadLocalizedTextFromLMS(LanguageType lang) { return LoadLocalizedTextFromLMSAsync(lang); }
  // The same from the packaged "lang" folder, falling back to "en".
  engine::Task<void> LoadLocalizedTextAsync(LanguageType lang);
  engine::Task<void> LoadLocalizedText(LanguageType lang) { return LoadLocalizedTextAsync(lang); }

  /* LOOKUP */
  // The key's text, or the key itself when the table has none.
  std::string GetLocalizedValue(std::string_view key) const;
  std::string GetLocalizedValue(std::string_view key, const engine::FormatParameters& parameters) override;
  // Fills each ${name} whose name is in the map, in one pass; unknown names stay as
  // written, absent values give the empty text.
  static std::string ReplacePlaceholders(std::string_view source, const engine::FormatParameters& parameters);
  static bool IsValidText(std::string_view text) { return !text.empty(); }
  // Every installed language, replayed to each new subscriber from the first.
  engine::Observable<LanguageType> OnLanguageChanged() const { return onLanguageChanged.AsObservable(); }
  const Table& LocalizedText() const { return localizedText; }

  /* FILES */
  static std::string GetLangFileName(LanguageType lang);
  static std::string GetDefaultLangFileName();
  static std::string GetLangFileDirectoryPath();
  // Both remote requests merged, the second's entries winning; none when both failed.
  static engine::Task<std::optional<Table>> LoadLangFromLMSAsync(LanguageType lang);
  // One GET of the remote file; none for a failed transfer.
  static engine::Task<std::optional<Table>> LoadLangFromLMSAsyncInternal(LanguageType lang);
  // The packaged file of `lang`, else of "en"; none when neither could be had. A file
  // that exists but cannot be read raises.
  static engine::Task<std::optional<Table>> LoadLangFileAsync(LanguageType lang);
  static engine::Task<std::optional<Table>> LoadLangFile(LanguageType lang) { return LoadLangFileAsync(lang); }

  /* PARSING */
  // Splits at line feeds, then ParseLines and TreatSpecialChars.
  static Table ParseText(std::string_view text);
  // The first line is never an entry; "//" lines, empty lines and lines without "="
  // are skipped; key and value are trimmed, the value also stripped of quotes at its ends.
  static Table ParseLines(const std::vector<std::string_view>& lines);
  // "\n" escapes become line feeds; spaces become no-break spaces for CJK app languages.
  static void TreatSpecialChars(Table& table);
  static bool ShouldReplaceSpaceToNBSP();

 private:
  void Install(Table table, LanguageType lang);

  LanguageService* languages_;
  DeferredAppService<localize::DebugService> debugPages_;
  Table localizedText;
  engine::ReplaySubject<LanguageType> onLanguageChanged;
};

}  // namespace hv
