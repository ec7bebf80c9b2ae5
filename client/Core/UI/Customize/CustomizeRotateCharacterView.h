#pragma once
// CustomizeRotateCharacterView: the customise window's preview of the local avatar.
// It goes dark with the loading indicator while a new skin loads and comes back to
// the front view once the skin and its items are on; while the item editor's handle
// is dragged it neither turns nor zooms.
//
//   preview->Constructor(actor, localPlayerCustomize);   // by CustomizeLifetimeScope
//   preview->SetItemTransformHandle(handle);               // the item editor's, if any
//
// ShopRotateCharacterView: the same preview of a stand-alone avatar placed far above
// the world, kept at a world scale of 1 under a scaled UI parent. Main thread only.

#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/UI/Customize/RotateCharacterViewBase.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/CharacterActor.h"

namespace hv {

// What the preview asks of the item editor's transform handle.
class IItemTransformDragState {
 public:
  virtual ~IItemTransformDragState() = default;
  virtual bool IsDragging() const = 0;
};

class CustomizeRotateCharacterView : public RotateCharacterViewBase, public engine::Injectable {
 public:
  CustomizeRotateCharacterView() = default;
  CustomizeRotateCharacterView(const CustomizeRotateCharacterView& other) : RotateCharacterViewBase(other) {}
  HV_CLONEABLE(CustomizeRotateCharacterView)

  HV_INJECT(engine::CharacterActor, LocalPlayerCustomize)
  void Construct(engine::CharacterActor* characterActor, LocalPlayerCustomize* localPlayerCustomize) {
    Constructor(characterActor, localPlayerCustomize);
  }
  void Constructor(engine::CharacterActor* characterActor, LocalPlayerCustomize* localPlayerCustomize);
  // Not owned; the handle's owner clears it before the handle goes.
  void SetItemTransformHandle(IItemTransformDragState* handle) { itemTransformHandle_ = handle; }

  engine::Transform* PlayerTransform() const override { return playerTransform_.Get(); }
  PlayerCustomize* Customize() const override { return localPlayerCustomize_.Get(); }
  void OnDrag(engine::PointerEventData& e) override;

 protected:
  void StartStep() override;
  void FrameStep() override;

 private:
  bool HandleDragged() const { return itemTransformHandle_ && itemTransformHandle_->IsDragging(); }

  IItemTransformDragState* itemTransformHandle_ = nullptr;
  engine::Ref<engine::Transform> playerTransform_;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize_;
};

class ShopRotateCharacterView : public RotateCharacterViewBase {
 public:
  ShopRotateCharacterView() = default;
  ShopRotateCharacterView(const ShopRotateCharacterView& other)
      : RotateCharacterViewBase(other), playerPosition(other.playerPosition), CanUpdate(other.CanUpdate) {}
  HV_CLONEABLE(ShopRotateCharacterView)

  engine::Vector3 playerPosition{0.f, 500.f, 0.f};
  bool CanUpdate = true;

  void SetPlayer(engine::Transform* playerTransform, PlayerCustomize* playerCustomize);
  engine::Transform* PlayerTransform() const override { return playerTransform_.Get(); }
  PlayerCustomize* Customize() const override { return playerCustomize_.Get(); }

 protected:
  void StartStep() override;
  void FrameStep() override;

 private:
  engine::Ref<engine::Transform> playerTransform_;
  engine::Ref<PlayerCustomize> playerCustomize_;
};

}  // namespace hv
