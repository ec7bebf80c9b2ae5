/*
 * Turns voxel taps, avatar tab changes and toolbar toggles into the state of one transform handle.
 * Taps and tab changes each set or clear their own bit in the model, and the first subscription
 * made in Start shows or hides the handle from the combined value. The target and the tool go
 * straight to the handle instead, so hiding it does not lose them. Dispose ends what Start
 * subscribed.
 */
#include "Core/UI/Voxel/CubeCustomizePresenter.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

using Flag = ItemTransformHandleActivateFlag;

CubeCustomizePresenter::CubeCustomizePresenter(CubeCustomizeModel* model, SwitchAvatarType* switchAvatarType,
                                               ItemCustomizeView* itemCustomizeView,
                                               ItemTransformHandle* itemTransformHandle,
                                               CharacterCubeClickObserver* characterCubeClickObserver)
    : model_(model),
      switchAvatarType_(switchAvatarType),
      itemCustomizeView_(itemCustomizeView),
      itemTransformHandle_(itemTransformHandle),
      characterCubeClickObserver_(characterCubeClickObserver) {}

void CubeCustomizePresenter::Start() {
  model_->ItemTransformHandleActivateFlag()
      .Subscribe([this](Flag flag) {
        // All bits of Activate have to be set: IsItemTab alone or IsEquip alone keeps the handle
        // hidden, which a plain non-zero test of the mask would not.
        const bool shown = (static_cast<int32_t>(flag) & static_cast<int32_t>(Flag::Activate)) ==
                           static_cast<int32_t>(Flag::Activate);
        if (auto* handle = itemTransformHandle_.Get()) handle->owner()->SetActive(shown);
      })
      .AddTo(disposables_);
  if (auto* observer = characterCubeClickObserver_.Get()) {
    observer->OnClickCharacterCube().Subscribe([this](engine::Transform* cube) { OnSelectCube(cube); }).AddTo(disposables_);
  }
  if (auto* switcher = switchAvatarType_.Get()) {
    // The voxel character is worn in place of a skin: its voxels are edited on the skin tab.
    switcher->OnSelectAvatar()
        .Subscribe([this](AvatarType type) {
          // IsItemTab is set for the Skin type and cleared for every other one, Item included.
          if (type == AvatarType::Skin) {
            model_->AddFlag(Flag::IsItemTab);
          } else {
            model_->RemoveFlag(Flag::IsItemTab);
          }
        })
        .AddTo(disposables_);
  }
  if (auto* view = itemCustomizeView_.Get()) {
    view->OnToggleChanged()
        .Subscribe([this](ItemCustomizeView::ToggleType toggle) { OnToggleChanged(toggle); })
        .AddTo(disposables_);
  }
}

void CubeCustomizePresenter::Dispose() { disposables_.Dispose(); }

void CubeCustomizePresenter::OnSelectCube(engine::Transform* cube) {
  ItemTransformHandle* handle = itemTransformHandle_.Get();
  ItemCustomizeView* view = itemCustomizeView_.Get();
  if (!cube) {
    // Hides the handle on any tab. The tab's bit is left alone, so the next pick on the skin tab
    // shows the handle again.
    model_->RemoveFlag(Flag::IsEquip);
    if (handle) handle->SetTarget(nullptr);
    if (view) view->SetToolBarVisible(false);
    return;
  }
  model_->AddFlag(Flag::IsEquip);
  if (handle) {
    handle->SetTarget(cube);
    // Read from the cube at each pick, so the settings never stay those of the voxel held before.
    handle->SetPositionSettings(cube->position());
    handle->SetItemScaleSettings(cube->localScale(), {0.01f, 0.01f, 0.01f}, {10, 10, 10});
  }
  if (view) view->SetToolBarVisible(true);
}

// The flags are not consulted, so a tool can be chosen while the handle is hidden or holds
// nothing.
void CubeCustomizePresenter::OnToggleChanged(ItemCustomizeView::ToggleType toggle) {
  ItemTransformHandle* handle = itemTransformHandle_.Get();
  if (!handle) return;
  using Toggle = ItemCustomizeView::ToggleType;
  using Type = ItemTransformHandle::HandleType;
  switch (toggle) {
    case Toggle::None: handle->SetHandleType(Type::None); break;
    case Toggle::Position: handle->SetHandleType(Type::Position); break;
    case Toggle::Rotation: handle->SetHandleType(Type::Rotation); break;
    case Toggle::Scale: handle->SetHandleType(Type::Scale); break;
    default: break;  // the bone tool leaves the handle as it is
  }
}

}  // namespace hv
