#pragma once
// KunaiGameLifetimeScope: the scope of the kunai game's root. Its presenter, view,
// session, kunai pool and panels are parts of the root (wired by the template); added
// last, the scope hands the presenter the room channel's sender and the local
// character from the area scene's scope.
//
//   root->AddComponent<hv::KunaiGameLifetimeScope>();   // last
//
// Main thread only.

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class KunaiGameLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
