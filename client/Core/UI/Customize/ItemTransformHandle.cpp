/*
 * Turns one finger's drag into a change of a worn item's transform. OnUpdate makes a ray from the
 * pointer, lets the selector of the current handle type pick an axis by ray cast, and hands later
 * rays to that axis until the button is released. StartInteraction stores the item's state at the
 * grip, and Interact computes the new state from that rather than from the last frame, so it
 * relies on a StartInteraction before it. The avatar's pivot supplies the axes; without one the
 * world's axes stand in.
 */
#include "Core/UI/Customize/ItemTransformHandle.h"

#include "Core/Records/Extensions/MathUtility.h"
#include "Core/Players/Avatar/Customize/PlayerCustomize.h"

#include "engine/Core/Exception.h"
#include "engine/Input/Input.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Screen.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace hv {

namespace {

using engine::Vector3;

Vector3 Normalised(Vector3 v) { return v.magnitude() < 1e-5f ? Vector3{0, 0, 0} : v.normalized(); }

// A number is never below a millionth of itself, so the limit that decides is 8 * FLT_MIN, about
// 9.4e-38. Just a ray practically parallel to the plane counts as zero; a dot product of 1e-6
// still divides.
bool ApproximatelyZero(float v) { return std::fabs(v) < std::max(1e-6f * std::fabs(v), 8 * FLT_MIN); }

bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// a / b, or `fallback` where that is not a finite number.
float Ratio(float a, float b, float fallback) {
  if (b == 0) return fallback;
  const float r = a / b;
  return std::isfinite(r) ? r : fallback;
}

}  // namespace

/* AXES */

void ItemAxisBase::Setup(engine::Renderer* meshRenderer, std::shared_ptr<engine::Material> selectedMaterial,
                         AxisType axisType) {
  meshRenderer_ = meshRenderer;
  selectedMaterial_ = std::move(selectedMaterial);
  axisType_ = axisType;
  defaultMaterial_ = meshRenderer ? meshRenderer->baseMaterial() : nullptr;
}

Vector3 ItemAxisBase::Axis() const {
  switch (axisType_) {
    case AxisType::X: return Vector3::Right();
    case AxisType::Y: return Vector3::Up();
    case AxisType::Z: return Vector3::Forward();
  }
  // An enum class can hold any int32_t through a cast, so a value such as 3 passes the switch and
  // ends here.
  throw engine::ArgumentOutOfRangeException("axisType " + std::to_string(static_cast<int32_t>(axisType_)));
}

void ItemAxisBase::SetSelected(bool isSelected) {
  isSelected_ = isSelected;
  if (engine::Renderer* renderer = meshRenderer_.Get()) {
    auto material = isSelected ? selectedMaterial_ : defaultMaterial_;
    if (material) renderer->SetBaseMaterial(material);
  }
}

Vector3 ItemAxisBase::WorldAxis(const engine::Transform* pivot) const {
  const engine::Quaternion rotation = pivot ? pivot->rotation() : engine::Quaternion::Identity();
  return Normalised(rotation * Axis());
}

void ItemPositionAxis::StartInteraction(const engine::Ray& ray, engine::Transform* target, engine::Transform* pivot) {
  target_ = target;
  if (!target) return;
  startPosition_ = target->position();
  // The line is fixed for the whole drag. Interact moves the target, so a line taken from its
  // current position would shift from frame to frame.
  axisRay_ = engine::Ray(startPosition_, WorldAxis(pivot));
  interactionStartPoint_ = axisRay_.GetPoint(MathUtility::GetClosestPointOnRay(axisRay_, ray));
  const Vector3 pivotScale = pivot ? pivot->worldScale() : Vector3::One();
  const Vector3 parentScale = target->parent() ? target->parent()->worldScale() : Vector3::One();
  scaledMaxOffset_ = Vector3{Ratio(pivotScale.x, parentScale.x, 1), Ratio(pivotScale.y, parentScale.y, 1),
                             Ratio(pivotScale.z, parentScale.z, 1)} *
                     MaxOffset;
}

void ItemPositionAxis::Interact(const engine::Ray& ray) {
  engine::Transform* target = target_.Get();
  if (!target) return;
  const Vector3 p = axisRay_.GetPoint(MathUtility::GetClosestPointOnRay(axisRay_, ray));
  // Subtracting the grip point keeps the item from jumping to the finger: gripped at 0.2 along the
  // axis and dragged to 0.5, it moves by 0.3. Movement across the axis drops out, as p lies on the
  // axis.
  const Vector3 moved = startPosition_ + (p - interactionStartPoint_);
  if (IsFinite(moved)) target->SetPosition(moved);
}

void ItemRotationAxis::StartInteraction(const engine::Ray& ray, engine::Transform* target, engine::Transform* pivot) {
  target_ = target;
  if (!target) return;
  startRotation_ = target->rotation();
  const engine::Quaternion pivotRotation = pivot ? pivot->rotation() : engine::Quaternion::Identity();
  rotatedAxis_ = pivotRotation * Axis();
  planeNormal_ = Normalised(rotatedAxis_);
  const Vector3 position = target->position();
  // The plane through the item, at right angles to the axis, is where dot(n, p) + planeDistance_ =
  // 0; Interact solves this for the ray's t.
  planeDistance_ = -Vector3::Dot(planeNormal_, position);
  const float vd = Vector3::Dot(ray.direction(), planeNormal_);
  Vector3 start = ray.origin();
  if (!ApproximatelyZero(vd)) {
    start = ray.GetPoint((Vector3::Dot(planeNormal_, position) - Vector3::Dot(planeNormal_, ray.origin())) / vd);
  }
  tangent_ = Normalised(start - position);
  // tangent_ is the direction of 0 degrees and biTangent_ that of 90. For the Z axis gripped at
  // +X, Z cross X is +Y, so a finger at +Y reads as a quarter turn.
  biTangent_ = Vector3::Cross(rotatedAxis_, tangent_);
  angleDelta_ = 0;
}

void ItemRotationAxis::Interact(const engine::Ray& ray) {
  engine::Transform* target = target_.Get();
  if (!target) return;
  const float vd = Vector3::Dot(ray.direction(), planeNormal_);
  if (ApproximatelyZero(vd)) return;
  const float t = (-Vector3::Dot(ray.origin(), planeNormal_) - planeDistance_) / vd;
  // Written as a negation so that NaN is refused along with hits behind the ray's origin.
  if (!(t > 0)) return;
  const Vector3 d = ray.GetPoint(t) - target->position();
  // The dot products are the finger's coordinates in the tangent frame, and its distance from the
  // item cancels out in atan2. The result lies within -180 to 180 degrees: a drag of 190 reads as
  // -170, which is the same rotation.
  const float angle = std::atan2(Vector3::Dot(d, biTangent_), Vector3::Dot(d, tangent_)) * 57.29578f;
  if (!std::isfinite(angle)) return;
  angleDelta_ = angle;
  target->SetRotation(engine::Quaternion::AngleAxis(angle, rotatedAxis_) * startRotation_);
  if (engine::Transform* selector = transform().parent()) {
    // The selector sits under a handle that already has the pivot's rotation, so it turns about
    // the plain axis, not rotatedAxis_.
    selector->SetLocalRotation(engine::Quaternion::AngleAxis(angle, Axis()));
  }
}

void ItemScaleAxis::StartInteraction(const engine::Ray& ray, engine::Transform* target, engine::Transform* pivot) {
  target_ = target;
  playerTransform_ = pivot;
  if (!target) return;
  startScale_ = target->localScale();
  axisRay_ = engine::Ray(target->position(), WorldAxis(pivot));
  interactionStartPoint_ = axisRay_.GetPoint(MathUtility::GetClosestPointOnRay(axisRay_, ray));
  // This distance is the unit of the drag: gripping at 0.2 and pulling to 0.3 gives a ratio of
  // 1.5. It has no sign, so the ratio cannot go negative.
  interactionDistance_ = Vector3::Distance(target->position(), interactionStartPoint_);
  // The x components serve for every axis: the item is kept by one uniform factor.
  const float pivotX = pivot ? pivot->worldScale().x : 1.f;
  const float targetX = target->worldScale().x;
  // The limits become factors on the size at the grip, with the pivot's scale taken in: MaxScale.x
  // 2, a pivot at 1 and an item at 1.6 in world x leave a factor of 1.25. A target width of zero
  // falls back to 1.
  maxScaleDelta_ = Ratio(MaxScale.x * pivotX, targetX, 1);
  minScaleDelta_ = Ratio(MinScale.x * pivotX, targetX, 1);
  scaleDelta_ = 1;
}

void ItemScaleAxis::Interact(const engine::Ray& ray) {
  engine::Transform* target = target_.Get();
  if (!target) return;
  const Vector3 p = axisRay_.GetPoint(MathUtility::GetClosestPointOnRay(axisRay_, ray));
  // A drag that starts on the item's origin has no distance to compare with: it
  // leaves the scale as it was rather than divide by zero.
  const float ratio = Ratio(Vector3::Distance(target->position(), p), interactionDistance_, 1);
  float delta = ratio;
  if (delta < minScaleDelta_) delta = minScaleDelta_;
  else if (delta > maxScaleDelta_) delta = maxScaleDelta_;
  // A MinScale.x of zero would let the factor reach zero, and an item of no size would leave the
  // next drag nothing to multiply.
  if (!std::isfinite(delta) || delta == 0) return;
  scaleDelta_ = delta;
  const Vector3 axis = Axis();
  const Vector3 factor = Vector3::One() + axis * (delta - 1);
  const Vector3 scaled{startScale_.x * factor.x, startScale_.y * factor.y, startScale_.z * factor.z};
  if (!IsFinite(scaled)) return;
  target->SetLocalScale(scaled);
  if (engine::Transform* selector = transform().parent()) selector->SetLocalScale({delta, delta, delta});
}

/* SELECTORS */

template <class T>
std::vector<T*> ItemAxisSelectorBase<T>::Axes() const {
  std::vector<T*> axes;
  for (int i = 0; i < transform().childCount(); ++i) {
    if (auto* axis = transform().GetChild(i)->owner()->template GetComponent<T>()) axes.push_back(axis);
  }
  return axes;
}

// A miss clears the choice. A hit on the handle already selected keeps it without a new lookup,
// and a hit on an object without a T selects nothing, so null means there is no axis to drag.
template <class T>
T* ItemAxisSelectorBase<T>::UpdateSelection(const engine::Ray& ray) {
  engine::RayHit hit;
  if (!engine::Physics::CastRay(ray, std::numeric_limits<float>::infinity(), &hit, raycastLayerMask_)) {
    selected_ = nullptr;
  } else {
    engine::SceneObject* hitObject = hit.collider ? hit.collider->owner() : nullptr;
    T* current = selected_.Get();
    if (!current || !hitObject || current->owner() != hitObject) {
      selected_ = hitObject ? hitObject->template GetComponent<T>() : nullptr;
    }
  }
  for (T* axis : Axes()) axis->SetSelected(axis == selected_.Get());
  return selected_.Get();
}

// The template's bodies are in this .cpp, so other files can link against just these instances. A
// further axis kind needs its own line here, below the definitions.
template class ItemAxisSelectorBase<ItemPositionAxis>;
template class ItemAxisSelectorBase<ItemRotationAxis>;
template class ItemAxisSelectorBase<ItemScaleAxis>;

void ItemPositionAxisSelector::SetDefaultPosition(Vector3 position) {
  for (auto* axis : Axes()) axis->SetDefaultPosition(position);
}
void ItemScaleAxisSelector::SetDefaultScale(Vector3 scale) {
  for (auto* axis : Axes()) axis->DefaultScale = scale;
}
// StartInteraction reads the limits once, and of them the x component alone, so a change made in
// mid-drag counts from the next drag.
void ItemScaleAxisSelector::SetMinScale(Vector3 scale) {
  for (auto* axis : Axes()) axis->MinScale = scale;
}
void ItemScaleAxisSelector::SetMaxScale(Vector3 scale) {
  for (auto* axis : Axes()) axis->MaxScale = scale;
}

/* HANDLE */

void ItemTransformHandle::OnCreate() { FindSelectors(); }

void ItemTransformHandle::FindSelectors() {
  if (itemPositionAxisSelector_ && itemRotationAxisSelector_ && itemScaleAxisSelector_) return;
  itemPositionAxisSelector_ = owner()->GetComponentInChildren<ItemPositionAxisSelector>(true);
  itemRotationAxisSelector_ = owner()->GetComponentInChildren<ItemRotationAxisSelector>(true);
  itemScaleAxisSelector_ = owner()->GetComponentInChildren<ItemScaleAxisSelector>(true);
}

void ItemTransformHandle::OnStart() { canvas_ = owner()->GetComponentInParent<engine::Canvas>(true); }

void ItemTransformHandle::SetTarget(engine::Transform* target) {
  target_ = target;
  if (!target) return;
  // Must come before Pivot(), which reads this field. With no PlayerCustomize found there is no
  // pivot, and the handle keeps the rotation and scale it had.
  targetPlayerCustomize_ = target->owner()->GetComponentInParent<PlayerCustomize>(true);
  transform().SetPosition(target->position());
  if (engine::Transform* pivot = Pivot()) {
    transform().SetRotation(pivot->rotation());
    transform().SetLocalScale(pivot->localScale());
  }
}

void ItemTransformHandle::SetPositionSettings(Vector3 defaultPosition) {
  FindSelectors();
  if (auto* selector = itemPositionAxisSelector_.Get()) selector->SetDefaultPosition(defaultPosition);
}

void ItemTransformHandle::SetItemScaleSettings(Vector3 defaultScale, Vector3 minScale, Vector3 maxScale) {
  FindSelectors();
  if (auto* selector = itemScaleAxisSelector_.Get()) {
    selector->SetDefaultScale(defaultScale);
    selector->SetMinScale(minScale);
    selector->SetMaxScale(maxScale);
  }
}

void ItemTransformHandle::SetHandleType(HandleType type) {
  FindSelectors();
  handleType_ = type;
  if (auto* s = itemPositionAxisSelector_.Get()) s->owner()->SetActive(type == HandleType::Position);
  if (auto* s = itemRotationAxisSelector_.Get()) s->owner()->SetActive(type == HandleType::Rotation);
  if (auto* s = itemScaleAxisSelector_.Get()) s->owner()->SetActive(type == HandleType::Scale);
}

engine::Transform* ItemTransformHandle::Pivot() const {
  PlayerCustomize* customize = targetPlayerCustomize_.Get();
  return customize ? customize->PlayerPivotTransform() : nullptr;
}

std::optional<engine::Ray> ItemTransformHandle::PointerRay(engine::Vector2 pointer) const {
  engine::Canvas* canvas = canvas_.Get();
  engine::RectTransform* viewer = viewerTransform_.Get();
  engine::Camera* camera = viewerCamera_.Get();
  if (!canvas || !viewer || !camera) return std::nullopt;
  // An overlay canvas is seen without a camera: its world is the screen.
  engine::Camera* canvasCamera = canvas->renderMode() == engine::RenderMode::ScreenSpaceOverlay
                                     ? nullptr
                                     : canvas->worldCamera();
  if (canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay && !canvasCamera) return std::nullopt;
  const float W = static_cast<float>(engine::Screen::width()), H = static_cast<float>(engine::Screen::height());
  const float s = canvas->scaleFactor() == 0 ? 1.f : canvas->scaleFactor();
  const engine::Vector2 size = viewer->size();
  const engine::Vector2 v = viewer->LocalPointToScreenPoint({0, 0}, canvasCamera);
  // The W / 2 terms cancel, leaving (pointer.x - v.x) / s + size.x / 2, with v taken as the
  // viewer's centre. For a viewer 400 wide at v.x = 500 with s = 2, a pointer at 600 gives 50 +
  // 200 = 250, which is 0.625 of the width.
  const float x = (pointer.x - W / 2) / s + size.x / 2 - (v.x - W / 2) / s;
  const float y = (pointer.y - H / 2) / s + size.y / 2 - (v.y - H / 2) / s;
  // (x, y) is in the viewer's units; the preview camera may draw at another size.
  if (size.x <= 0 || size.y <= 0) return std::nullopt;
  // Nothing is clamped: a pointer outside the viewer gives a value below 0 or above 1 and is still
  // passed on to the camera.
  return camera->ViewportPointToRay({x / size.x, y / size.y, 0});
}

ITransformAxis* ItemTransformHandle::SelectAxis(const engine::Ray& ray) {
  engine::Behaviour* chosen = nullptr;
  switch (handleType_) {
    case HandleType::Position:
      if (auto* s = itemPositionAxisSelector_.Get()) chosen = s->UpdateSelection(ray);
      break;
    case HandleType::Rotation:
      if (auto* s = itemRotationAxisSelector_.Get()) chosen = s->UpdateSelection(ray);
      break;
    case HandleType::Scale:
      if (auto* s = itemScaleAxisSelector_.Get()) chosen = s->UpdateSelection(ray);
      break;
    case HandleType::None: break;
  }
  selectedAxis_ = chosen;
  return dynamic_cast<ITransformAxis*>(chosen);
}

void ItemTransformHandle::OnUpdate() {
  engine::Transform* target = target_.Get();
  if (!target) return;
  const engine::Pointer pointer = engine::Input::primaryPointer();
  const std::optional<engine::Ray> ray = PointerRay(pointer.position);
  if (!ray) return;

  const int touches = engine::Input::touchCount();
  // The pick precedes the test for button.down, so one touch can select a handle and start
  // dragging it in the same frame. With two or more fingers neither branch runs and the choice
  // stays.
  if (touches == 1 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began) {
    SelectAxis(*ray);
  } else if (touches == 0) {
    selectedAxis_ = nullptr;
  }

  auto* axis = dynamic_cast<ITransformAxis*>(selectedAxis_.Get());
  if (axis && pointer.button.down) {
    isDragging_ = true;
    axis->StartInteraction(*ray, target, Pivot());
  } else if (isDragging_) {
    if (pointer.button.held) {
      if (axis) axis->Interact(*ray);
    } else {
      // Reached even when axis is null, as it is once the touch count has dropped to 0. The
      // selectors lose the turn and size they showed during the drag, the item keeps its own, and
      // subscribers are told last, with isDragging_ already false.
      isDragging_ = false;
      if (auto* s = itemRotationAxisSelector_.Get()) s->transform().SetLocalRotation(engine::Quaternion::Identity());
      if (auto* s = itemScaleAxisSelector_.Get()) s->transform().SetLocalScale(Vector3::One());
      onUpdateTransform_.OnNext(target);
    }
  }
  Follow();
}

// Reads target_ again rather than take OnUpdate's pointer, because a subscriber to the finished
// drag may have set another target.
void ItemTransformHandle::Follow() {
  engine::Transform* target = target_.Get();
  if (!target) return;
  transform().SetPosition(target->position());
  if (engine::Transform* pivot = Pivot()) transform().SetRotation(pivot->rotation());
}

}  // namespace hv
