#pragma once
// NovimCraftLifetimeScope: the scope of the creative world's root. Its presenter, view,
// tool bar, weapon button and voxel pool are parts of the root (wired by the template);
// added last, the scope hands the presenter the room channel's sender and receiver and
// the local character from the area scene's scope.
//
//   root->AddComponent<hv::NovimCraftLifetimeScope>();   // last
//
// Main thread only.

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class NovimCraftLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
