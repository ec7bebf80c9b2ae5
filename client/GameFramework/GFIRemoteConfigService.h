#pragma once
// GFIRemoteConfigService: the remote values the game framework's dialogs and update
// check read. BindGameFrameworkServices binds it to GFRemoteConfigService; tests
// register GFRemoteConfigServiceFake under this type instead.
//
//   std::string minVersion = hv::ServiceLocator::Get<hv::GFIRemoteConfigService>()->GetAppMinVersion();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Observable.h"

#include <string>

namespace hv {

class GFIRemoteConfigService : public virtual IServiceBase {
 public:
  // "MinVersionAnd"; "0" when not fetched.
  virtual std::string GetAppMinVersion() = 0;
  // "MinVersionAnd" on each fetch that brings it; earlier ones are replayed.
  virtual engine::Observable<std::string> OnAppMinVersionChangedAsObservable() = 0;
  // "BlockOffline"; true when not fetched.
  virtual bool IsBlockOfflinePlay() = 0;
};

}  // namespace hv
