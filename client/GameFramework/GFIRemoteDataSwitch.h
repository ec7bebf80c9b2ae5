#pragma once
// GFIRemoteDataSwitch: the on/off switch of the primary remote-configuration source
// (on by default). While off, the source answers every read with the caller's default
// and a fetch does nothing. BindGameFrameworkServices binds it to GFRemoteDataSwitch,
// which switches the primary source itself; a test registers a fake under this type:
//
//   hv::ServiceLocator::Get<hv::GFIRemoteDataSwitch>()->SetUseRemoteData(false);
//
// Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class GFIRemoteDataSwitch : public virtual IServiceBase {
 public:
  virtual bool UseRemoteData() const = 0;
  virtual void SetUseRemoteData(bool on) = 0;
};

}  // namespace hv
