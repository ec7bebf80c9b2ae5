#pragma once
// ResizeAdjuster: refits a set of safe-area appliers once layout has settled after
// its rectangle changed size.
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <vector>

namespace hv {

class SafeArea;

class ResizeAdjuster : public engine::Behaviour {
 public:
  // The appliers to refit, in order; left empty, every SafeArea below this object.
  void SetSafeAreaArray(std::vector<SafeArea*> areas);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;

 private:
  std::vector<engine::Ref<SafeArea>> safeAreaArray_;
  bool safeAreaArraySet_ = false;
  bool shouldAdjust_ = false;
};

}  // namespace hv
