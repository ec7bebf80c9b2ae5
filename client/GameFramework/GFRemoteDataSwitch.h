#pragma once
// GFRemoteDataSwitch: the app's GFIRemoteDataSwitch, switching the primary
// remote-configuration source itself (BindGameFrameworkServices binds it).
// Main thread only.

#include "Base/ServiceLocator.h"
#include "GameFramework/GFIRemoteDataSwitch.h"

namespace hv {

// Stateless: it reaches the primary source each time, so it outlives any one source.
class PrimaryRemoteConfigService;

class GFRemoteDataSwitch final : public GFIRemoteDataSwitch {
 public:
  using Dependencies = engine::Deps<DeferredAppService<PrimaryRemoteConfigService>>;
  explicit GFRemoteDataSwitch(DeferredAppService<PrimaryRemoteConfigService> primary) : primary_(primary) {}
  bool UseRemoteData() const override;
  void SetUseRemoteData(bool on) override;

 private:
  DeferredAppService<PrimaryRemoteConfigService> primary_;
};

}  // namespace hv
