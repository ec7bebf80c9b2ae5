#pragma once
// ItemTransformHandle: the on-screen handle over the avatar preview with which one
// finger moves, rotates or scales a worn item along the avatar's own axes. The axis
// handles are colliders in the preview scene, picked by a ray through the preview
// camera; while a finger drags, the item changes on this device only, and when it
// lifts the handle publishes the item's transform once (OnUpdateTransform).
//
//   handle->SetViewerCamera(previewCamera);
//   handle->SetTarget(customize->GetItemTransform(hat));
//   handle->SetItemScaleSettings(s, s * 0.5f, s * 2.f);
//   handle->SetHandleType(hv::ItemTransformHandle::HandleType::Position);
//   handle->OnUpdateTransform().Subscribe([](engine::Transform* t) { Save(*t); }).AddTo(this);
//
// Its three selectors are child objects, each with its three axis handles as direct
// children. A frame without a target, canvas, viewer rect or viewer camera does
// nothing. A scale drag never gives a non-finite or zero scale. Main thread only.

#include "Core/UI/Customize/CustomizeRotateCharacterView.h"

#include "engine/Math/Plane.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Ray.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/Camera.h"
#include "engine/Render/Material.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace hv {

class PlayerCustomize;

class ITransformAxis {
 public:
  virtual ~ITransformAxis() = default;
  virtual void SetSelected(bool isSelected) = 0;
  virtual void StartInteraction(const engine::Ray& mousePositionRay, engine::Transform* target,
                                engine::Transform* playerTransform) = 0;
  virtual void Interact(const engine::Ray& mousePositionRay) = 0;
};

// What the three axis kinds share: the look of the handle and its axis.
class ItemAxisBase : public engine::Behaviour, public ITransformAxis {
 public:
  enum class AxisType : int32_t { X = 0, Y = 1, Z = 2 };

  void Setup(engine::Renderer* meshRenderer, std::shared_ptr<engine::Material> selectedMaterial, AxisType axisType);
  AxisType GetAxisType() const { return axisType_; }
  // engine::ArgumentOutOfRangeException for a type outside 0 to 2.
  engine::Vector3 Axis() const;
  void SetSelected(bool isSelected) override;
  bool IsSelected() const { return isSelected_; }

 protected:
  // The avatar's axis in the world, unit length or zero.
  engine::Vector3 WorldAxis(const engine::Transform* pivot) const;

  engine::Ref<engine::Renderer> meshRenderer_;
  std::shared_ptr<engine::Material> selectedMaterial_;
  AxisType axisType_ = AxisType::X;
  std::shared_ptr<engine::Material> defaultMaterial_;
  engine::Ref<engine::Transform> target_;
  bool isSelected_ = false;
};

class ItemPositionAxis final : public ItemAxisBase {
 public:
  static constexpr float MaxOffset = 0.5f;
  void SetDefaultPosition(engine::Vector3 position) { defaultPosition_ = position; }
  void StartInteraction(const engine::Ray& ray, engine::Transform* target, engine::Transform* pivot) override;
  void Interact(const engine::Ray& ray) override;

 private:
  engine::Vector3 startPosition_;
  engine::Ray axisRay_;
  engine::Vector3 interactionStartPoint_;
  engine::Vector3 scaledMaxOffset_;
  engine::Vector3 defaultPosition_;
};

class ItemRotationAxis final : public ItemAxisBase {
 public:
  void StartInteraction(const engine::Ray& ray, engine::Transform* target, engine::Transform* pivot) override;
  void Interact(const engine::Ray& ray) override;
  float AngleDelta() const { return angleDelta_; }

 private:
  engine::Quaternion startRotation_;
  engine::Vector3 rotatedAxis_;
  engine::Vector3 planeNormal_;
  float planeDistance_ = 0;
  engine::Vector3 tangent_;
  engine::Vector3 biTangent_;
  float angleDelta_ = 0;
};

class ItemScaleAxis final : public ItemAxisBase {
 public:
  engine::Vector3 DefaultScale{1, 1, 1};
  engine::Vector3 MaxScale{2, 2, 2};
  engine::Vector3 MinScale{0.5f, 0.5f, 0.5f};

  void StartInteraction(const engine::Ray& ray, engine::Transform* target, engine::Transform* pivot) override;
  void Interact(const engine::Ray& ray) override;
  float ScaleDelta() const { return scaleDelta_; }

 private:
  engine::Ref<engine::Transform> playerTransform_;
  engine::Vector3 startScale_;
  engine::Ray axisRay_;
  engine::Vector3 interactionStartPoint_;
  float interactionDistance_ = 0;
  float scaleDelta_ = 1;
  float maxScaleDelta_ = 2;
  float minScaleDelta_ = 0.5f;
};

// Picks one of its direct children's axis handles by a physics ray cast against the
// colliders of the selector's own layer.
template <class T>
class ItemAxisSelectorBase : public engine::Behaviour {
 public:
  T* UpdateSelection(const engine::Ray& mousePositionRay);
  std::vector<T*> Axes() const;
  T* Selected() const { return selected_.Get(); }

 protected:
  void OnStart() override { raycastLayerMask_ = 1 << (owner()->layer() & 31); }

 private:
  int raycastLayerMask_ = 1;
  engine::Ref<T> selected_;
};

class ItemPositionAxisSelector final : public ItemAxisSelectorBase<ItemPositionAxis> {
 public:
  void SetDefaultPosition(engine::Vector3 position);
};
class ItemRotationAxisSelector final : public ItemAxisSelectorBase<ItemRotationAxis> {};
class ItemScaleAxisSelector final : public ItemAxisSelectorBase<ItemScaleAxis> {
 public:
  void SetDefaultScale(engine::Vector3 scale);
  void SetMinScale(engine::Vector3 scale);
  void SetMaxScale(engine::Vector3 scale);
};

class ItemTransformHandle : public engine::Behaviour, public IItemTransformDragState {
 public:
  enum class HandleType : int32_t { None = 0, Position = 1, Rotation = 2, Scale = 3 };

  void SetViewerCamera(engine::Camera* camera) { viewerCamera_ = camera; }
  void SetViewerTransform(engine::RectTransform* viewer) { viewerTransform_ = viewer; }
  void SetTarget(engine::Transform* target);
  engine::Transform* Target() const { return target_.Get(); }
  void SetPositionSettings(engine::Vector3 defaultPosition);
  void SetItemScaleSettings(engine::Vector3 defaultScale, engine::Vector3 minScale, engine::Vector3 maxScale);
  void SetHandleType(HandleType type);
  HandleType GetHandleType() const { return handleType_; }
  bool IsDragging() const override { return isDragging_; }
  // One event per finished drag, carrying the target.
  engine::Observable<engine::Transform*> OnUpdateTransform() const { return onUpdateTransform_.AsObservable(); }

  // The preview camera's ray under a screen point (pixels); none while a piece is missing.
  std::optional<engine::Ray> PointerRay(engine::Vector2 screenPoint) const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  // Also before the handle's object was first active: its owner sets it up early.
  void FindSelectors();
  ITransformAxis* SelectAxis(const engine::Ray& ray);
  engine::Transform* Pivot() const;
  void Follow();

  engine::Ref<engine::Camera> viewerCamera_;
  engine::Ref<engine::RectTransform> viewerTransform_;
  engine::Ref<ItemPositionAxisSelector> itemPositionAxisSelector_;
  engine::Ref<ItemRotationAxisSelector> itemRotationAxisSelector_;
  engine::Ref<ItemScaleAxisSelector> itemScaleAxisSelector_;
  engine::Ref<engine::Transform> target_;
  engine::Ref<engine::Canvas> canvas_;
  HandleType handleType_ = HandleType::None;
  engine::Ref<engine::Behaviour> selectedAxis_;
  engine::Ref<PlayerCustomize> targetPlayerCustomize_;
  bool isDragging_ = false;
  engine::Subject<engine::Transform*> onUpdateTransform_;
};

}  // namespace hv
