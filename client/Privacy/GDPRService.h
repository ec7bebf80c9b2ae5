#pragma once
// GDPRService: consent to the collection of personal data, asked only on devices whose
// country is in the consent list, and only until an answer is stored (GDPRStatus).
// HasConsentedAsync is the one gate analytics and advertisements read. An answer is
// stored only by the user's act: the consent dialog's buttons, or the privacy settings'
// toggle; nothing returns it to NOT_SET.
//
//   auto* gdpr = hv::ServiceLocator::Get<hv::GDPRService>();
//   GDPRConfirmer confirmer;
//   co_await gdpr->ConfirmAsync(&confirmer);          // asks when needed
//   bool allowed = co_await gdpr->HasConsentedAsync();
//
// Main thread only.

#include "GameFramework/Membership/Consent.h"

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Localize/LocaleService.h"

#include "engine/Reactive/Subject.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

enum class GDPRStatus : std::int32_t { NOT_SET = 0, CONSENT = 1, NOT_CONSENT = 2 };

// The countries whose devices need consent: built in, replaceable by configuration.
class GDPRSettings : public Service<GDPRSettings> {
 public:
  static const std::vector<std::string>& DefaultGDPRLocales();
  // The list of a configuration text: two-letter upper-case codes separated by commas
  // (spaces around them allowed); none when any entry is not such a code, or when
  // the text names no country at all.
  static std::optional<std::vector<std::string>> ParseLocales(std::string_view text);

  std::vector<std::string> GDPRLocales = DefaultGDPRLocales();
};

class GDPRService : public Service<GDPRService>, public IConsenter<GDPRStatus> {
 public:
  using Dependencies = engine::Deps<AppService<SettingsService>, AppService<GDPRSettings>, AppService<LocaleService>>;
  GDPRService(SettingsService* store, GDPRSettings* settings, LocaleService* locales)
      : store_(store), settings_(settings), locales_(locales) {}
  ~GDPRService() override { lifetime_.Cancel(); }
  static const std::vector<std::string>& DefaultGDPRLocales() { return GDPRSettings::DefaultGDPRLocales(); }

  bool Canceled() const override { return canceled_; }
  void SetCanceled(bool canceled) override { canceled_ = canceled; }
  bool Needed() override;
  bool Truthy() override;
  bool Consented() override;
  void Consent() override;
  bool Refused();
  void Refuse();
  std::int32_t GetState();
  // The device's own country code (not the region chosen in the settings) is listed,
  // compared exactly.
  bool IsGDPRTargetLocale();

  // Asks when needed; an ending without consent is stored as a refusal.
  engine::Task<void> ConfirmAsync(IGDPRConfirmer* confirmer);
  engine::Task<bool> HasConsentedAsync();

  // The gate's value after each stored answer.
  engine::Observable<bool> OnConsentChangedAsObservable() const { return onConsentChanged_.AsObservable(); }

 private:
  void Store(GDPRStatus status);
  SettingsService* store_;
  GDPRSettings* settings_;
  LocaleService* locales_;
  bool canceled_ = false;
  engine::CancellationTokenSource lifetime_;
  engine::Subject<bool> onConsentChanged_;
};

}  // namespace hv
