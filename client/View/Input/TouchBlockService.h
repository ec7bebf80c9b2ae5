#pragma once
// TouchBlockService: lets any code swallow every touch for a while, with nested
// requests counted: a local blocker that ends with the current scene and a global one
// that survives scene changes.
//
//   auto* blocks = hv::ServiceLocator::Get<hv::TouchBlockService>();
//   blocks->BlockGlobal();
//   co_await SendAsync(ct);
//   blocks->UnblockGlobal();
//
// Unbalanced calls are absorbed. Main thread only.

#include "Base/ServiceLocator.h"
#include "View/Input/TouchBlocker.h"

#include "engine/Core/TypeName.h"
#include "engine/Scene/Ref.h"

namespace hv {

class TouchBlockService final : public BehaviourService<TouchBlockService> {
 public:
  void BlockLocal();
  void UnblockLocal();
  void BlockGlobal();
  void UnblockGlobal();
  bool IsLocalBlocking() const;
  bool IsGlobalBlocking() const;

 private:
  // Reads none once the blocker's object is destroyed (with its scene, for the local one).
  engine::Ref<TouchBlocker> localBlocker_;
  engine::Ref<TouchBlocker> globalBlocker_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::TouchBlockService, "Halvern.View.Input.TouchBlockService", "TouchBlockService")
