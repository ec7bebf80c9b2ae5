#pragma once
// RemoteConfigService: the one entry point of remote configuration. Typed reads of a
// defined key (its local override in development builds, else its remote source or
// its default), writes and removals of local overrides. It initialises both remote
// sources and, in development builds, adds the configuration debug pages.
//
//   auto* config = hv::ServiceLocator::Get<hv::RemoteConfigService>();
//   int32_t seconds = config->GetInt("AdInterval");
//
// Main thread only. Creating the service initialises it; when that fails (a key in
// two groups) the error is logged, every read throws HVRemoteConfigException, and a
// later Initialize() tries again and throws the error itself.

#include "Base/ServiceLocator.h"
#include "RemoteConfig/AnalyticsRemoteConfigService.h"
#include "RemoteConfig/ConfigRepository.h"
#include "RemoteConfig/PrimaryRemoteConfigService.h"
#include "RemoteConfig/RemoteConfigDebugMenu.h"

#include <memory>
#include <string>

namespace hv {

class RemoteConfigService : public BehaviourService<RemoteConfigService> {
 public:
  // The debug menu comes deferred: only a development build makes it.
  using Dependencies = engine::Deps<AppService<PrimaryRemoteConfigService>, AppService<AnalyticsRemoteConfigService>,
                                    DeferredAppService<DebugMenuService>>;
  // Initialises at once (the locator makes it with these): a failure is logged, not thrown.
  void Construct(PrimaryRemoteConfigService* primary, AnalyticsRemoteConfigService* analytics,
                 DeferredAppService<DebugMenuService> debugMenu);
  void Initialize();
  bool IsInitialized() const { return isInitialized_; }

  bool GetBool(const std::string& key) { return repository_->GetBool(key); }
  int32_t GetInt(const std::string& key) { return repository_->GetInt(key); }
  std::string GetString(const std::string& key) { return repository_->GetString(key); }

  void SetBool(const std::string& key, bool value) { repository_->SetBool(key, value); }
  void SetInt(const std::string& key, int32_t value) { repository_->SetInt(key, value); }
  void SetString(const std::string& key, const std::string& value) { repository_->SetString(key, value); }
  void RemoveLocalEntry(const std::string& key) { repository_->RemoveLocalEntry(key); }
  void RemoveLocalEntries() { repository_->RemoveLocalEntries(); }

  bool UseRemoteData() const { return repository_->UseRemoteData(); }
  void SetUseRemoteData(bool value) { repository_->SetUseRemoteData(value); }

  ConfigRepository& Repository() { return *repository_; }

 private:
  PrimaryRemoteConfigService* primary_ = nullptr;
  AnalyticsRemoteConfigService* analytics_ = nullptr;
  bool isInitialized_ = false;
  std::shared_ptr<ConfigRepository> repository_ = std::make_shared<ConfigRepository>();
  DeferredAppService<DebugMenuService> debugMenuService_;
  RemoteConfigDebugMenu debugMenu_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::RemoteConfigService, "Halvern.RemoteConfig.RemoteConfigService", "RemoteConfigService")
