#pragma once
// GFRemoteConfigServiceFake: a test stand-in for the framework's remote values.
// PublishAppMinVersion stands for a fetch that brings "MinVersionAnd".
//
//   auto* remote = new hv::GFRemoteConfigServiceFake();
//   hv::ServiceLocator::Add<hv::GFIRemoteConfigService>(remote);
//   remote->PublishAppMinVersion("12");

#include "GameFramework/GFIRemoteConfigService.h"

#include "engine/Reactive/Subject.h"

#include <string>

namespace hv {

class GFRemoteConfigServiceFake : public GFIRemoteConfigService {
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
