/*
 * Fills the debug menu with one page of supported languages and one of supported locales. Picking
 * a language stores it and starts a reload of the texts, while picking a locale only stores its
 * code.
 */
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
  for (LanguageType language : languages_->GetSupportedLanguages()) {
    // The action captures the language and the service pointers by value instead of `this`,
    // because it runs long after this loop has ended.
    items.push_back(std::make_shared<DebugMenu::Item>(
        LanguageService::GetLanguageName(language),
        [language, languages = languages_, texts = texts_](DebugMenu::Item&) {
          // Must come before the reload, which reads the language back through GetLanguage.
          languages->SetLanguage(language);
          // A failed reload reaches the unobserved-exception handler, which logs it.
          ReloadLocalizedTextAsync(languages, texts).Forget();
        },
        false));
  }
  menu_->AddDebugMenu(DebugMenu(ChangeLanguagesMenuName, std::move(items)));
}

void DebugService::AddChangeLocaleDebugMenu() {
  std::vector<DebugMenu::ItemPtr> items;
  for (const std::string& code : locales_->GetSupportedLocales()) {
    items.push_back(std::make_shared<DebugMenu::Item>(
        LocaleService::GetLocaleName(code),
        [code, locales = locales_](DebugMenu::Item&) { locales->SetLocale(code); }, false));
  }
  menu_->AddDebugMenu(DebugMenu(ChangeLocaleMenuName, std::move(items)));
}

// The menu's items live in the debug menu, which goes down with these services.
engine::Task<void> DebugService::ReloadLocalizedTextAsync(LanguageService* languages, LocalizationService* texts) {
  // Read once before waiting, so another choice made during the load does not change which table
  // this call asks for.
  const LanguageType language = languages->GetLanguage();
  auto reload = texts->LoadLocalizedTextFromLMSAsync(language);
  co_await reload;
}

}  // namespace hv::localize
