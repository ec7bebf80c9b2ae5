#pragma once
// IDialogBackKeyService: how the dialog stack receives the back key. Each press goes to
// exactly one subscriber, the one with the highest priority (the later of equals).
// The stand-in serves until the app's back-key service is registered under this type:
//
//   hv::ServiceLocator::Add<hv::IDialogBackKeyService>(new BackKeyAdapter(backKeyService));
//   hv::IDialogBackKeyService::Current().Subscribe([](engine::Unit) { Close(); }, 2).AddTo(this);
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Unit.h"

#include <functional>

namespace hv {

class IDialogBackKeyService : public virtual IServiceBase {
 public:
  // Disposing the handle ends the reception.
  virtual engine::Disposable Subscribe(std::function<void(engine::Unit)> onKeyDown, int priority) = 0;

  // The registered service; registers the stand-in when none is.
  static IDialogBackKeyService& Current();
};

}  // namespace hv
