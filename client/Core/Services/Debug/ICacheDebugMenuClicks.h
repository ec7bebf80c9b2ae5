#pragma once
// ICacheDebugMenuClicks: the debug menu's five cache-clearing buttons, as the area
// scene's cache manager follows them. The app binds it to its debug menu service;
// builds without the menu have none (callers ask with TryGet).
//
//   menu->OnClickClearAllCache().Subscribe([this](engine::Unit) { ClearAllCache(); });

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Unit.h"

namespace hv {

class ICacheDebugMenuClicks : public virtual IServiceBase {
 public:
  virtual engine::Observable<engine::Unit> OnClickClearAvatarCache() const = 0;
  virtual engine::Observable<engine::Unit> OnClickClearBuildingCache() const = 0;
  virtual engine::Observable<engine::Unit> OnClickClearFirstPlayFlag() const = 0;
  virtual engine::Observable<engine::Unit> OnClickClearUserID() const = 0;
  virtual engine::Observable<engine::Unit> OnClickClearAllCache() const = 0;
};

}  // namespace hv
