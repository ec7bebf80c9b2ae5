#pragma once
// MatchingGameLifetimeScope: the scope of a lobby game's root (battle royal, death
// race). It registers nothing: added last to the root, it builds at once and hands the
// root's components (the presenter's room channel, local character and brain) what the
// scopes above it hold, the host's and the area scene's.
//
//   root->AddComponent<hv::BattleRoyalPresenter>();
//   root->AddComponent<hv::MatchingGameLifetimeScope>();   // last
//
// Main thread only.

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class MatchingGameLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
