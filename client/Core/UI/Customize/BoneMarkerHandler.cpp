#include "Core/UI/Customize/BoneMarkerHandler.h"

#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"
#include "Core/UI/Customize/ItemSlotHandler.h"
#include "Core/UI/Customize/ItemTabWidgets.h"
#include "View/UI/ButtonArt.h"


namespace hv {

namespace {

// The markers let the preview show through them.
constexpr engine::Color kMarkerColor{0.26f, 0.52f, 0.84f, 0.85f};

}  // namespace

/* MARKER */

void BoneMarker::OnCreate() { toggle_ = owner()->GetComponent<engine::Toggle>(); }

void BoneMarker::Setup(engine::Camera* viewerCamera, engine::RectTransform* viewerTransform,
                       engine::Animator* playerAnimator, engine::HumanoidBone bone, engine::ToggleGroup* toggleGroup) {
  viewerCamera_ = viewerCamera;
  viewerTransform_ = viewerTransform;
  playerAnimator_ = playerAnimator;
  bone_ = bone;
  if (auto* toggle = toggle_.Get()) toggle->SetGroup(toggleGroup);
}

engine::Observable<engine::HumanoidBone> BoneMarker::OnSelected() {
  auto selected = std::make_shared<engine::Subject<engine::HumanoidBone>>();
  if (auto* toggle = toggle_.Get()) {
    toggle->onValueChanged
        .AddListener([selected, bone = bone_](bool on) {
          if (on) selected->OnNext(bone);
        })
        .AddTo(this);
  }
  return selected->AsObservable();
}

void BoneMarker::SetSelected(bool isSelected) {
  if (auto* toggle = toggle_.Get()) toggle->SetIsOnWithoutNotify(isSelected);
}

bool BoneMarker::IsSelected() const { return toggle_ && toggle_->isOn(); }

void BoneMarker::OnUpdate() {
  engine::Animator* animator = playerAnimator_.Get();
  if (!animator) return;
  if (!boneTransform_) {
    boneTransform_ = animator->isHuman() ? animator->GetBoneTransform(bone_) : nullptr;
    if (!boneTransform_) {
      // Inactive, it no longer runs this step: a bone the avatar lacks stays unmarked.
      owner()->SetActive(false);
      return;
    }
    owner()->SetActive(true);
  }
  engine::Camera* camera = viewerCamera_.Get();
  engine::RectTransform* viewer = viewerTransform_.Get();
  auto* parent = dynamic_cast<engine::RectTransform*>(transform().parent());
  if (!camera || !viewer || !parent) return;
  // The bone's point on the camera's picture, placed on the viewer rect that shows it
  // and carried through the rects' own transforms into the markers' parent: the viewer
  // may sit anywhere in a dialog that is itself scaled to fit the screen.
  const engine::Vector3 vp = camera->WorldToViewportPoint(boneTransform_->position());
  const engine::Rect r = viewer->rect();
  const engine::Vector3 onViewer{r.x + vp.x * r.width, r.y + vp.y * r.height, 0};
  const engine::Vector3 local = parent->InverseTransformPoint(viewer->TransformPoint(onViewer));
  transform().SetLocalPosition({local.x, local.y, 0});
}

/* HANDLER */

BoneMarkerHandler::BoneMarkerHandler(Parts parts)
    : viewerTransform_(parts.viewerTransform), uiView_(parts.uiView), isTryingOnItem_(parts.isTryingOnItem) {}

void BoneMarkerHandler::OnCreate() { EnsureToggleGroup(); }

void BoneMarkerHandler::EnsureToggleGroup() {
  if (toggleGroup_) return;
  toggleGroup_ = owner()->GetComponent<engine::ToggleGroup>();
  if (!toggleGroup_) toggleGroup_ = owner()->AddComponent<engine::ToggleGroup>();
}

void BoneMarkerHandler::Setup(engine::Animator* playerAnimator, PlayerCustomize* playerCustomize,
                              engine::Camera* viewerCamera) {
  if (!boneMarkers_.empty()) return;  // once per handler
  // Also before this handler's own start-up: a waking template starts the tab's scope first.
  EnsureToggleGroup();
  playerCustomize_ = playerCustomize;
  viewerCamera_ = viewerCamera;
  for (int id = 0; id < engine::kHumanoidBoneCount; ++id) {
    const auto bone = static_cast<engine::HumanoidBone>(id);
    auto* object = item_tab::Rect("Marker " + std::string(engine::HumanoidBoneName(bone)), owner(), {0, 0}, {32, 32});
    // A disc in the buttons' colour; the chosen one carries a ringed dot in the chosen colour.
    object->AddComponent<engine::Image>()->SetColor(kMarkerColor);
    object->AddComponent<AddressedSprite>()->SetAddress(std::string(button_art::kMarker));
    auto* chosenObject = item_tab::Rect("Chosen", object, {0, 0}, {32, 32});
    auto* chosen = chosenObject->AddComponent<engine::Image>();
    chosen->SetColor(button_art::kChosenColor);
    chosen->SetRaycastTarget(false);
    chosenObject->AddComponent<AddressedSprite>()->SetAddress(std::string(button_art::kMarkerChosen));
    object->AddComponent<engine::Toggle>()->SetGraphic(chosen);
    auto* marker = object->AddComponent<BoneMarker>();
    marker->Setup(viewerCamera, viewerTransform_.Get(), playerAnimator, bone, toggleGroup_.Get());
    marker->OnSelected().Subscribe([this](engine::HumanoidBone b) { ChangeTargetBone(b); }).AddTo(this);
    boneMarkers_.emplace_back(marker);
  }
  if (isTryingOnItem_) {
    if (tryingOnItem_ && !tryingOnItem_->equipSettings.empty()) SetSelectedBone(tryingOnItem_->equipSettings[0].bone);
    return;
  }
  ItemSlotHandler* slots = itemSlotHandler_.Get();
  if (!slots) return;
  slots->SelectedSlotNumberObservable().Subscribe([this](int slot) { OnSelectedSlotNumber(slot); }).AddTo(this);
  auto* repository = avatarRepository_;
  if (!repository) return;
  const auto again = [this](auto&&) {
    if (ItemSlotHandler* s = itemSlotHandler_.Get()) OnSelectedSlotNumber(s->SelectedSlotNumber());
  };
  repository->OnUpdateSkin().Subscribe(again).AddTo(this);
  repository->OnEquipItem().Subscribe(again).AddTo(this);
  repository->OnSwapItemSlot().Subscribe(again).AddTo(this);
}

std::shared_ptr<ItemEquipData> BoneMarkerHandler::ItemInSlot(int slot) const {
  if (!avatarRepository_) return nullptr;
  const ItemSlotList& items = avatarRepository_->CurrentEquipItemList();
  if (slot < 0 || static_cast<size_t>(slot) >= items.size()) return nullptr;
  const auto& item = items[static_cast<size_t>(slot)];
  return item && !item->address.empty() ? item : nullptr;
}

void BoneMarkerHandler::SetVisible(bool isVisible) {
  visible_ = isVisible;
  if (auto* view = uiView_.Get()) view->PlayFade(isVisible, 0);
}

void BoneMarkerHandler::OnStart() {
  // A template that wakes sets its faders up after the tab's scope has started, so a
  // visibility asked for before then is applied again.
  if (visible_) SetVisible(*visible_);
}

BoneMarker* BoneMarkerHandler::SelectedMarker() const {
  for (const auto& marker : boneMarkers_) {
    if (marker && marker->IsSelected()) return marker.Get();
  }
  return nullptr;
}

void BoneMarkerHandler::SetSelectedBone(engine::HumanoidBone bone) {
  BoneMarker* chosen = nullptr;
  for (const auto& marker : boneMarkers_) {
    if (marker && marker->Bone() == bone) {
      chosen = marker.Get();
      break;
    }
  }
  if (!chosen) return;
  // Without notification, the others too: marking the bone moves nothing.
  for (const auto& marker : boneMarkers_) {
    if (marker) marker->SetSelected(marker.Get() == chosen);
  }
}

void BoneMarkerHandler::OnSelectedSlotNumber(int slotNumber) {
  auto item = ItemInSlot(slotNumber);
  if (item && !item->equipSettings.empty()) SetSelectedBone(item->equipSettings[0].bone);
}

void BoneMarkerHandler::ChangeTargetBone(engine::HumanoidBone bone) {
  std::shared_ptr<ItemEquipData> item;
  if (isTryingOnItem_) {
    item = tryingOnItem_;
  } else if (ItemSlotHandler* slots = itemSlotHandler_.Get()) {
    item = ItemInSlot(slots->SelectedSlotNumber());
  }
  PlayerCustomize* customize = playerCustomize_.Get();
  if (!item || !customize) return;
  customize->RequestChangeTargetBone(item, bone, 0);
}

}  // namespace hv
