#pragma once
// IDebugMenuClicks: the debug menu's button streams that world components follow. The
// app binds it to its debug menu service; builds without the menu have none, so
// callers ask with TryGet and do without.
//
//   if (auto* menu = hv::ServiceLocator::TryGet<hv::IDebugMenuClicks>()) {
//     menu->OnClickDisableDebugUI().Subscribe([this](engine::Unit) { Toggle(); }).AddTo(this);
//   }

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Unit.h"

namespace hv {

class IDebugMenuClicks : public virtual IServiceBase {
 public:
  virtual engine::Observable<engine::Unit> OnClickDisableDebugUI() const = 0;
  // The room channel's ghost mode: this client's own records come back to it.
  virtual engine::Observable<engine::Unit> OnClickSwitchGhostMode() const = 0;
};

}  // namespace hv
