#pragma once
// GFIRemoteDataSwitch: the on/off switch of the primary remote-configuration source
// (on by default). While off, the source answers every read with the caller's default
// and a fetch does nothing. Current() switches the primary source itself unless a fake
// is registered under this type:
//
//   hv::GFIRemoteDataSwitch::Current().SetUseRemoteData(false);
//
// Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class GFIRemoteDataSwitch : public virtual IServiceBase {
 public:
  virtual bool UseRemoteData() const = 0;
  virtual void SetUseRemoteData(bool on) = 0;

  // The registered switch; registers the stand-in when none is.
  static GFIRemoteDataSwitch& Current();
};


}  // namespace hv
