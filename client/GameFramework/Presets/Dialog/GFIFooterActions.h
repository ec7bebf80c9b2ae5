#pragma once
// GFIFooterActions: what the settings footer's entries do. The footer holds no
// addresses: each entry goes to the service that owns it (privacy, terms, official
// accounts, support), which live above the framework; their implementation is bound
// over the stand-in, which offers nothing and does nothing.
//
//   hv::ServiceLocator::Bind<hv::GFIFooterActions, MyFooterActions>();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

#include <cstdint>

namespace hv {

enum class OfficialAccountType : std::int32_t { TWITTER = 0, FACEBOOK = 1, INSTAGRAM = 2 };

class GFIFooterActions : public virtual IServiceBase {
 public:
  // The device's own country needs consent (the privacy-settings entry is offered).
  virtual bool IsGDPRTargetLocale() = 0;
  virtual void OpenOfficialAccount(OfficialAccountType type) = 0;
  virtual void OpenTermsOfService() = 0;
  virtual void OpenPrivacyPolicy() = 0;
  // The privacy settings dialog, then the reboot notice when a change waits for a restart.
  virtual engine::Task<void> ShowPrivacySettingsAsync() = 0;
  // The support form, loaded and shown.
  virtual engine::Task<void> ShowCustomerSupportAsync() = 0;
};

class GFFooterActionsStandIn : public GFIFooterActions {
 public:
  bool IsGDPRTargetLocale() override { return false; }
  void OpenOfficialAccount(OfficialAccountType) override {}
  void OpenTermsOfService() override {}
  void OpenPrivacyPolicy() override {}
  engine::Task<void> ShowPrivacySettingsAsync() override { co_return; }
  engine::Task<void> ShowCustomerSupportAsync() override { co_return; }
};

}  // namespace hv
