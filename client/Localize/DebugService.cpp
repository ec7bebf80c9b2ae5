#include "Localize/DebugService.h"

#include "Localize/LanguageService.h"
#include "Localize/LocaleService.h"
#include "Localize/LocalizationService.h"

#include "Base/DebugMenu/DebugMenuService.h"

namespace hv::localize {

void DebugService::Initialize() {
  if (isInitialized) return;
  isInitialized = true;
  AddChangeLanguagesDebugMenu();
  AddChangeLocaleDebugMenu();
}

void DebugService::AddChangeLanguagesDebugMenu() {
  std::vector<DebugMenu::ItemPtr> items;
  for (LanguageType language : ServiceLocator::Get<LanguageService>()->GetSupportedLanguages()) {
    items.push_back(std::make_shared<DebugMenu::Item>(
        LanguageService::GetLanguageName(language),
        [language](DebugMenu::Item&) {
          ServiceLocator::Get<LanguageService>()->SetLanguage(language);
          // A failed reload reaches the unobserved-exception handler, which logs it.
          ReloadLocalizedTextAsync().Forget();
        },
        false));
  }
  ServiceLocator::Get<DebugMenuService>()->AddDebugMenu(DebugMenu(ChangeLanguagesMenuName, std::move(items)));
}

void DebugService::AddChangeLocaleDebugMenu() {
  std::vector<DebugMenu::ItemPtr> items;
  for (const std::string& code : ServiceLocator::Get<LocaleService>()->GetSupportedLocales()) {
    items.push_back(std::make_shared<DebugMenu::Item>(
        LocaleService::GetLocaleName(code),
        [code](DebugMenu::Item&) { ServiceLocator::Get<LocaleService>()->SetLocale(code); }, false));
  }
  ServiceLocator::Get<DebugMenuService>()->AddDebugMenu(DebugMenu(ChangeLocaleMenuName, std::move(items)));
}

engine::Task<void> DebugService::ReloadLocalizedTextAsync() {
  const LanguageType language = ServiceLocator::Get<LanguageService>()->GetLanguage();
  auto reload = ServiceLocator::Get<LocalizationService>()->LoadLocalizedTextFromLMSAsync(language);
  co_await reload;
}

}  // namespace hv::localize
