#pragma once
// BoneMarkerHandler: with the item tab's bone tool, one marker per humanoid bone the
// avatar has, laid over the preview (the viewer rect) and following the bones each
// frame; the marker of the bone carrying the chosen slot's item is marked, and tapping
// another moves the item there. The markers are toggles of one group. In try-on mode
// (another screen) it edits the one item being tried on instead of a slot's.
//
//   markers->Setup(animator, localPlayerCustomize, previewCamera);
//   markers->SetVisible(true);
//
// Main thread only.

#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/UI/Customize/ItemSlotHandler.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Animation/Animator.h"
#include "engine/Animation/HumanoidBone.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Toggle.h"

#include <memory>
#include <optional>
#include <vector>

namespace hv {


class PlayerCustomize;

class BoneMarker : public engine::Behaviour {
 public:
  void Setup(engine::Camera* viewerCamera, engine::RectTransform* viewerTransform, engine::Animator* playerAnimator,
             engine::HumanoidBone bone, engine::ToggleGroup* toggleGroup);
  // The bone, each time the marker's toggle is reported on (its state at the time of
  // subscription first).
  engine::Observable<engine::HumanoidBone> OnSelected();
  void SetSelected(bool isSelected);
  bool IsSelected() const;
  engine::HumanoidBone Bone() const { return bone_; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Ref<engine::Toggle> toggle_;
  engine::Ref<engine::Camera> viewerCamera_;
  engine::Ref<engine::RectTransform> viewerTransform_;
  engine::Ref<engine::Animator> playerAnimator_;
  engine::HumanoidBone bone_ = engine::HumanoidBone::Hips;
  engine::Ref<engine::Transform> boneTransform_;
};

class BoneMarkerHandler : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(ItemSlotHandler, AvatarRepository)
  void Construct(ItemSlotHandler* itemSlotHandler, AvatarRepository* avatarRepository) {
    itemSlotHandler_ = itemSlotHandler;
    avatarRepository_ = avatarRepository;
  }

  struct Parts {
    engine::RectTransform* viewerTransform = nullptr;
    EasyFadeUIView* uiView = nullptr;
    bool isTryingOnItem = false;
  };
  explicit BoneMarkerHandler(Parts parts);

  void Setup(engine::Animator* playerAnimator, PlayerCustomize* playerCustomize, engine::Camera* viewerCamera);
  void SetVisible(bool isVisible);
  bool IsVisible() const { return uiView_ && uiView_->IsDisplay(); }
  std::shared_ptr<ItemEquipData> TryingOnItem() const { return tryingOnItem_; }
  void SetTryingOnItem(std::shared_ptr<ItemEquipData> item) { tryingOnItem_ = std::move(item); }
  const std::vector<engine::Ref<BoneMarker>>& BoneMarkers() const { return boneMarkers_; }
  // The marker shown as chosen; none before any.
  BoneMarker* SelectedMarker() const;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void EnsureToggleGroup();
  void SetSelectedBone(engine::HumanoidBone bone);
  void OnSelectedSlotNumber(int slotNumber);
  void ChangeTargetBone(engine::HumanoidBone bone);
  // The item in a numbered slot; none for an empty slot or one past the list.
  std::shared_ptr<ItemEquipData> ItemInSlot(int slot) const;

  engine::Ref<engine::RectTransform> viewerTransform_;
  engine::Ref<EasyFadeUIView> uiView_;
  engine::Ref<engine::ToggleGroup> toggleGroup_;
  engine::Ref<ItemSlotHandler> itemSlotHandler_;
  AvatarRepository* avatarRepository_ = nullptr;  // app-wide: outlives the tab
  bool isTryingOnItem_ = false;
  engine::Ref<PlayerCustomize> playerCustomize_;
  engine::Ref<engine::Camera> viewerCamera_;
  std::vector<engine::Ref<BoneMarker>> boneMarkers_;
  std::shared_ptr<ItemEquipData> tryingOnItem_;
  std::optional<bool> visible_;
};

}  // namespace hv
