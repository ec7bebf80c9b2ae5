#pragma once
// GFRemoteDataSwitch: the app's GFIRemoteDataSwitch, switching the primary
// remote-configuration source itself (BindGameFrameworkServices binds it).
// Main thread only.

#include "GameFramework/GFIRemoteDataSwitch.h"

namespace hv {

// Stateless: it reaches the primary source each time, so it outlives any one source.
class GFRemoteDataSwitch final : public GFIRemoteDataSwitch {
 public:
  bool UseRemoteData() const override;
  void SetUseRemoteData(bool on) override;
};

}  // namespace hv
