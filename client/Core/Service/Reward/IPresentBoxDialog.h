#pragma once
// IPresentBoxDialog: opens the present box dialog. Not built yet: the app shell binds a
// stand-in (BindShellStandIns) that records each opening and shows a toast.
//
//   hv::ServiceLocator::Get<hv::IPresentBoxDialog>()->Open();
//
// Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class IPresentBoxDialog : public virtual IServiceBase {
 public:
  virtual void Open() = 0;
};

}  // namespace hv
