#pragma once
// IPresentBoxDialog: opens the present box dialog (QKPresentBoxPresenter, bound by
// BindShopServices); none opens while one is open or loading.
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
