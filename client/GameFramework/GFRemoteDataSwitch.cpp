#include "GameFramework/GFIRemoteDataSwitch.h"

#include "RemoteConfig/PrimaryRemoteConfigService.h"

namespace hv {
namespace {

// Stateless: it reaches the primary source each time, so it outlives any one source.
class PrimarySourceSwitch final : public GFIRemoteDataSwitch {
 public:
  bool UseRemoteData() const override {
    auto* source = ServiceLocator::Get<PrimaryRemoteConfigService>();
    return source ? source->UseRemoteData() : PrimaryRemoteConfigService::UseRemoteDataDefault;
  }
  void SetUseRemoteData(bool on) override {
    if (auto* source = ServiceLocator::Get<PrimaryRemoteConfigService>()) source->SetUseRemoteData(on);
  }
};

}  // namespace

GFIRemoteDataSwitch& GFIRemoteDataSwitch::Current() {
  if (auto* fake = ServiceLocator::Get<GFIRemoteDataSwitch>()) return *fake;
  static PrimarySourceSwitch primary;
  return primary;
}

}  // namespace hv
