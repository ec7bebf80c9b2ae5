#pragma once
// GFIRemoteConfigService: the remote values the game framework reads. The stand-in
// answers with the keys' defaults until the remote-configuration service is registered
// under this type:
//
//   hv::ServiceLocator::Add<hv::GFIRemoteConfigService>(new MyRemoteConfig());
//   std::string minVersion = hv::GFIRemoteConfigService::Current().GetAppMinVersion();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Subject.h"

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

  // The registered service; registers the stand-in when none is.
  static GFIRemoteConfigService& Current();
};

// Holds the values a fetch would bring; Publish stands for a fetch of "MinVersionAnd".
class GFRemoteConfigServiceStandIn : public GFIRemoteConfigService {
 public:
  std::string GetAppMinVersion() override { return appMinVersion_; }
  engine::Observable<std::string> OnAppMinVersionChangedAsObservable() override { return minVersionChanged_; }
  bool IsBlockOfflinePlay() override { return blockOfflinePlay_; }

  void PublishAppMinVersion(const std::string& value) {
    appMinVersion_ = value;
    minVersionChanged_.OnNext(value);
  }
  void SetBlockOfflinePlay(bool value) { blockOfflinePlay_ = value; }

 private:
  std::string appMinVersion_ = "0";
  bool blockOfflinePlay_ = true;
  engine::ReplaySubject<std::string> minVersionChanged_;
};

}  // namespace hv
