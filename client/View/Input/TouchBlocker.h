#pragma once
// TouchBlocker: a full-screen, invisible surface on its own overlay canvas above the
// app's UI that swallows every touch while at least one block request is open.
// Used by TouchBlockService; its object needs a RectTransform.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Graphic.h"

namespace hv {

class TouchBlocker final : public engine::Behaviour {
 public:
  static constexpr int DefaultSortingOrder = 9999;

  // Catching on, one more open request.
  void Block();
  // One request fewer (never below 0); the last one turns catching off.
  void Unblock();
  int Count() const { return count_; }
  bool IsBlocking() const;
  engine::Graphic* Blocker() const { return blocker_.Get(); }

 protected:
  void OnCreate() override;

 private:
  engine::Ref<engine::Graphic> blocker_;
  int count_ = 0;
};

}  // namespace hv
