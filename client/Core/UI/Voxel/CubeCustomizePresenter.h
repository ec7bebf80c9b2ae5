#pragma once
// CubeCustomizePresenter: the cube customisation's entry point in the customise
// window. A tap on one voxel of the worn voxel character (picked in the preview) puts
// the transform handle on it, so that the user can move, turn or scale it; the handle
// shows while the skin tab is shown and a voxel is chosen. Nothing is stored: the
// change stays in the preview.
//
//   builder.AddEntryPoint<hv::CubeCustomizePresenter>();   // CubeCustomizeLifetimeScope
//
// Main thread only.

#include "Core/UI/Voxel/CubeCustomizeModel.h"
#include "Core/UI/Customize/ItemCustomizeView.h"
#include "Core/UI/Customize/ItemTransformHandle.h"
#include "Core/UI/Customize/SwitchAvatarType.h"
#include "Core/UI/Voxel/CharacterCubeClickObserver.h"

#include "engine/DI/EntryPoints.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Ref.h"

namespace hv {

class CubeCustomizePresenter final : public engine::IScopeDisposable, public engine::IStartEntry {
 public:
  using Dependencies = engine::Deps<CubeCustomizeModel, SwitchAvatarType, ItemCustomizeView, ItemTransformHandle,
                                    CharacterCubeClickObserver>;
  CubeCustomizePresenter(CubeCustomizeModel* model, SwitchAvatarType* switchAvatarType,
                         ItemCustomizeView* itemCustomizeView, ItemTransformHandle* itemTransformHandle,
                         CharacterCubeClickObserver* characterCubeClickObserver);

  void Dispose() override;
  void Start() override;

  // The handle onto a voxel of the worn character (or off it, for none).
  void OnSelectCube(engine::Transform* cube);
  void OnToggleChanged(ItemCustomizeView::ToggleType toggle);

 private:
  engine::CompositeDisposable disposables_;
  CubeCustomizeModel* model_;
  engine::Ref<SwitchAvatarType> switchAvatarType_;
  engine::Ref<ItemCustomizeView> itemCustomizeView_;
  engine::Ref<ItemTransformHandle> itemTransformHandle_;
  engine::Ref<CharacterCubeClickObserver> characterCubeClickObserver_;
};

}  // namespace hv
