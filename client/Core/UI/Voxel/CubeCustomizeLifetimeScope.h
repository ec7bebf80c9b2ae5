#pragma once
// CubeCustomizeLifetimeScope: the cube customisation's scope on the customise window's
// skin tab (BuildCubeCustomize builds its tree and adds it last). It finds its tool bar
// view and transform handle under itself, takes the preview's click observer and the
// window's SwitchAvatarType from the enclosing scope, and starts the presenter.
//
//   hv::BuildCubeCustomize(parts);   // from the skin tab's builder
//
// Main thread only.

#include "Core/UI/Voxel/CubeCustomizeModel.h"
#include "Core/UI/Voxel/CubeCustomizePresenter.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

namespace customize_dialog {
struct TabParts;
}

class CubeCustomizeLifetimeScope : public engine::LifetimeScope {
 public:
  explicit CubeCustomizeLifetimeScope(CharacterCubeClickObserver* observer) : observer_(observer) {}

 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.Add<CubeCustomizeModel>(engine::InstanceLifetime::Scoped);
    b.AddComponentFound<ItemCustomizeView>();
    b.AddComponentFound<ItemTransformHandle>();
    b.AddComponent<CharacterCubeClickObserver>(observer_.Get());
    b.AddEntryPoint<CubeCustomizePresenter>();
  }

 private:
  engine::Ref<CharacterCubeClickObserver> observer_;
};

// The cube customisation's tool bar, handle and scope on a customise window's tab panel,
// with the click observer on the window's preview.
void BuildCubeCustomize(const customize_dialog::TabParts& parts);

}  // namespace hv
