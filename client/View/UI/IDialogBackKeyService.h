#pragma once
// IDialogBackKeyService: how the dialog stack receives the back key. Each press goes to
// exactly one subscriber, the one with the highest priority (the later of equals).
// BindViewServices binds it to the back-key service's adapter; a test registers its own
// under this type:
//
//   hv::ServiceLocator::Add<hv::IDialogBackKeyService>(new BackKeyAdapter(backKeyService));
//   hv::ServiceLocator::Get<hv::IDialogBackKeyService>()->Subscribe([](engine::Unit) { Close(); }, 2).AddTo(this);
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
};

}  // namespace hv
