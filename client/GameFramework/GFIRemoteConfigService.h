#pragma once
// GFIRemoteConfigService: the remote values the game framework's dialogs and update
// check read. GFRemoteConfigService is the real one and registers itself under this
// type; tests register GFRemoteConfigServiceFake instead.
//
//   std::string minVersion = hv::GFIRemoteConfigService::Current().GetAppMinVersion();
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

  // The registered service; creates GFRemoteConfigService when none is.
  static GFIRemoteConfigService& Current();
};

}  // namespace hv
