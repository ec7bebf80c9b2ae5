/*
 * Derives its consent answers from one stored status number. Needed combines that status with the
 * device's country, and Store writes a new status before telling the listeners. The two coroutines
 * leave the asking and the gate to ConsenterExtensions, under a token that the destructor cancels.
 */
#include "Privacy/GDPRService.h"

#include "Privacy/GDPRLocales.h"

#include "Base/Settings/SettingsService.h"
#include "Localize/LocaleService.h"

#include <algorithm>

namespace hv {

const std::vector<std::string>& GDPRSettings::DefaultGDPRLocales() {
  static const std::vector<std::string> locales{"LI", "IS", "NO", "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE",
                                                "FI", "FR", "DE", "GR", "HU", "IE", "IT", "LV", "LT", "LU", "MT",
                                                "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE", "GB"};
  return locales;
}

std::optional<std::vector<std::string>> GDPRSettings::ParseLocales(std::string_view text) { return ParseGDPRLocales(text); }

std::int32_t GDPRService::GetState() {
  return store_->Get<std::int32_t>(SettingsKey::GDPRStatus, static_cast<std::int32_t>(GDPRStatus::NOT_SET), std::nullopt);
}

bool GDPRService::Needed() { return IsGDPRTargetLocale() && GetState() == static_cast<std::int32_t>(GDPRStatus::NOT_SET); }

bool GDPRService::Truthy() {
  const auto state = static_cast<GDPRStatus>(GetState());
  // NOT_SET counts as true, so a device that was never asked is not treated as refusing.
  return state == GDPRStatus::CONSENT || state == GDPRStatus::NOT_SET;
}

// A refusal counts too: this tells that an answer is stored, not which one.
bool GDPRService::Consented() { return GetState() != static_cast<std::int32_t>(GDPRStatus::NOT_SET); }
bool GDPRService::Refused() { return GetState() == static_cast<std::int32_t>(GDPRStatus::NOT_CONSENT); }

void GDPRService::Store(GDPRStatus status) {
  store_->Set<std::int32_t>(SettingsKey::GDPRStatus, static_cast<std::int32_t>(status), std::nullopt);
  // Sent after the write, so a listener that asks for the state finds the new answer.
  onConsentChanged_.OnNext(status == GDPRStatus::CONSENT);
}

void GDPRService::Consent() { Store(GDPRStatus::CONSENT); }
void GDPRService::Refuse() { Store(GDPRStatus::NOT_CONSENT); }

bool GDPRService::IsGDPRTargetLocale() {
  const auto& locales = settings_->GDPRLocales;
  // An empty list means nobody is asked.
  if (locales.empty()) return false;
  const std::string device = locales_->GetDeviceLocaleCode();
  return std::find(locales.begin(), locales.end(), device) != locales.end();
}

engine::Task<void> GDPRService::ConfirmAsync(IGDPRConfirmer* confirmer) {
  auto confirming = ConsenterExtensions::ConfirmDefaultAsync<GDPRStatus>(*this, confirmer, lifetime_.Token());
  co_await confirming;
  // Storing the canceled question as NOT_CONSENT makes Needed false, so it is not asked again at
  // the next start.
  if (canceled_) Refuse();
}

engine::Task<bool> GDPRService::HasConsentedAsync() {
  auto gate = ConsenterExtensions::HasConsentedDefaultAsync<GDPRStatus>(*this, lifetime_.Token());
  co_return co_await gate;
}

}  // namespace hv
