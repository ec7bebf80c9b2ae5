#pragma once
// localize::DebugService: the localisation pages of the debug menu in development
// builds: "Change Languages" stores a language and reloads the text table at once,
// "Change Locale" stores a region. Added once, after the first completed load.
//
//   hv::ServiceLocator::Get<hv::localize::DebugService>()->Initialize();  // idempotent
//
// Main thread only.

#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"
#include "Localize/LocalizationService.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

namespace hv::localize {

class DebugService : public Service<DebugService> {
 public:
  static constexpr const char* ChangeLanguagesMenuName = "Change Languages";
  static constexpr const char* ChangeLocaleMenuName = "Change Locale";

  using Dependencies = engine::Deps<AppService<LanguageService>, AppService<LocaleService>,
                                    AppService<LocalizationService>, AppService<DebugMenuService>>;
  DebugService(LanguageService* languages, LocaleService* locales, LocalizationService* texts, DebugMenuService* menu)
      : languages_(languages), locales_(locales), texts_(texts), menu_(menu) {}

  // Adds both pages the first time; later calls do nothing.
  void Initialize();
  bool IsInitialized() const { return isInitialized; }
  void AddChangeLanguagesDebugMenu();
  void AddChangeLocaleDebugMenu();
  // The stored language's table from the language store, installed and published.
  static engine::Task<void> ReloadLocalizedTextAsync(LanguageService* languages, LocalizationService* texts);

 private:
  LanguageService* languages_;
  LocaleService* locales_;
  LocalizationService* texts_;
  DebugMenuService* menu_;
  bool isInitialized = false;
};

}  // namespace hv::localize
