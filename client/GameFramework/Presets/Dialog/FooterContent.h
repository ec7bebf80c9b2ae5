#pragma once
// FooterContent: the last row of the settings list: the maker's site, the official
// accounts, the legal and support entries, the copyright line and the app version.
// Which entries show is the app's table (EnabledFooterContentTypes) and, for the privacy
// settings, whether the device's country needs consent. Each entry goes through
// GFIFooterActions; the maker's site link is never shown.

#include "GameFramework/Presets/Dialog/GFIFooterActions.h"
#include "GameFramework/Presets/Dialog/SettingsCellContent.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"

#include "Base/ApplicationService.h"

#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"

#include <array>
#include <string>

namespace hv {

class FooterContent : public SettingsCellContent {
 public:
  HV_INJECT(AppService<SettingsService>, AppService<IVibrationService>, AppService<DialogService>,
            AppService<GFIFooterActions>, AppService<UserSettingsDialogSettings>, AppService<ApplicationService>)
  void Construct(SettingsService* settings, IVibrationService* vibration, DialogService* dialogs,
                 GFIFooterActions* actions, UserSettingsDialogSettings* table, ApplicationService* app) {
    ConstructRow(settings, vibration, dialogs);
    actions_ = actions;
    table_ = table;
    app_ = app;
  }
  enum class Type : std::int32_t {
    Halvern = 0,
    Facebook = 1,
    Twitter = 2,
    Instagram = 3,
    TermsOfService = 4,
    PrivacyPolicy = 5,
    CustomerSupport = 6,
    Copyright = 7,
    AppVersion = 8,
    PrivacySettings = 9,
  };
  static constexpr const char* AppVersionFromat = "Version {0} ({1})";
  static constexpr const char* CopyrightFormat = "© {0} Halvern Inc.";
  // The child of each element, by type.
  static constexpr std::array<const char*, 10> ElementNames{
      "OfficialAccounts/HalvernButton",  "OfficialAccounts/FacebookButton", "OfficialAccounts/TwitterButton",
      "OfficialAccounts/InstagramButton", "Terms/TermsOfServiceButton",     "Terms/PrivacyPolicyButton",
      "Terms/CustomerSupportButton",      "CopyrightText",                  "AppVersionText",
      "Terms/PrivacySettingsButton"};

  std::string EntryKey() const override { return "Footer"; }
  void OnImplemented(TableViewCell& row, UserSettingsContent& content) override;
  void UpdateLayout();

 protected:
  void OnCreated() override;

 private:
  engine::SceneObject* Element(Type type) const;
  engine::Button* ButtonOf(Type type) const;
  void SetEnabledFooterContentWithSettings();
  engine::Task<void> UpdateLayoutNextFrame();
  engine::Task<void> ShowPrivacySettings();
  engine::Task<void> ShowCustomerSupport();

  GFIFooterActions* actions_ = nullptr;
  UserSettingsDialogSettings* table_ = nullptr;
  ApplicationService* app_ = nullptr;
};

}  // namespace hv
