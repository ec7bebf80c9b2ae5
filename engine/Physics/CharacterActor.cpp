#include "engine/Physics/CharacterActor.h"

#include "engine/Core/Debug.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/Transform.h"

#include <cmath>

namespace engine {

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

CharacterActor::CharacterActor(const CharacterActor& other)
    : Component(other),
      velocity_(other.velocity_),
      bodySize_(other.bodySize_),
      stepOffset_(other.stepOffset_),
      slopeLimit_(other.slopeLimit_) {}

CharacterActor::~CharacterActor() {
  if (!registered_) return;
  if (auto* world = PhysicsWorld::Find()) world->RemoveActor(this);
}

void CharacterActor::OnCreate() {
  body_ = object().GetComponent<CapsuleCollider>();
  if (!body_) body_ = object().AddComponent<CapsuleCollider>();
  body_->SetRadius(bodySize_.x * 0.5f);
  body_->SetHeight(bodySize_.y);
  body_->SetCenter({0, bodySize_.y * 0.5f, 0});
  PhysicsWorld::Current().AddActor(this);
  registered_ = true;
}

void CharacterActor::OnDestroy() {
  if (!registered_) return;
  registered_ = false;
  if (auto* world = PhysicsWorld::Find()) world->RemoveActor(this);
}

CapsuleCollider* CharacterActor::bodyCollider() const { return body_.Get(); }

void CharacterActor::ForceNotGrounded(int steps) {
  forceNotGroundedSteps_ = std::max(forceNotGroundedSteps_, steps);
  if (steps > 0) {
    groundState_ = GroundState::NotGrounded;
    ground_ = nullptr;
    haveGroundAnchor_ = false;
  }
}

std::string CharacterActor::groundTag() const {
  auto* g = ground_.Get();
  return g ? g->object().tag() : std::string();
}

Collider* CharacterActor::groundCollider() const { return ground_.Get(); }

void CharacterActor::SetVelocity(Vector3 v) {
  if (!Finite(v)) {
    Debug::LogWarning("CharacterActor {}: non-finite velocity refused", name());
    return;
  }
  velocity_ = v;
}

Vector3 CharacterActor::planarVelocity() const { return Vector3::ProjectOnPlane(velocity_, up()); }

void CharacterActor::SetPlanarVelocity(Vector3 v) {
  SetVelocity(Vector3::ProjectOnPlane(v, up()) + up() * verticalVelocity());
}

float CharacterActor::verticalVelocity() const { return Vector3::Dot(velocity_, up()); }

void CharacterActor::SetVerticalVelocity(float v) {
  if (!std::isfinite(v)) {
    Debug::LogWarning("CharacterActor {}: non-finite vertical velocity refused", name());
    return;
  }
  velocity_ = planarVelocity() + up() * v;
}

Vector3 CharacterActor::up() const { return owner() ? transform().up() : Vector3::up(); }
Quaternion CharacterActor::rotation() const { return owner() ? transform().rotation() : Quaternion::identity(); }

void CharacterActor::SetRotation(Quaternion q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
    Debug::LogWarning("CharacterActor {}: non-finite rotation refused", name());
    return;
  }
  transform().SetRotation(q.normalized());
}

void CharacterActor::Teleport(Vector3 position, std::optional<Quaternion> rotation) {
  if (!Finite(position)) {
    Debug::LogWarning("CharacterActor {}: non-finite teleport refused", name());
    return;
  }
  const Vector3 from = transform().position();
  transform().SetPosition(position);
  if (rotation) SetRotation(*rotation);
  ground_ = nullptr;
  haveGroundAnchor_ = false;
  teleported_.Invoke(from, position);
}

Disposable CharacterActor::OnTeleport(std::function<void(Vector3 from, Vector3 to)> callback) {
  return teleported_.AddListener(std::move(callback));
}

void CharacterActor::SetStepOffset(float h) {
  if (!std::isfinite(h) || h < 0) {
    Debug::LogWarning("CharacterActor {}: step offset {} refused", name(), h);
    return;
  }
  stepOffset_ = h;
}

void CharacterActor::SetSlopeLimit(float degrees) {
  if (!std::isfinite(degrees) || degrees < 0 || degrees > 90) {
    Debug::LogWarning("CharacterActor {}: slope limit {} refused", name(), degrees);
    return;
  }
  slopeLimit_ = degrees;
}

bool CharacterActor::SetBodySize(Vector2 widthHeight) {
  if (!std::isfinite(widthHeight.x) || !std::isfinite(widthHeight.y) || widthHeight.x <= 0 || widthHeight.y <= 0) {
    Debug::LogWarning("CharacterActor {}: body size refused", name());
    return false;
  }
  bodySize_ = widthHeight;
  if (auto* b = body_.Get()) {
    b->SetRadius(bodySize_.x * 0.5f);
    b->SetHeight(bodySize_.y);
    b->SetCenter({0, bodySize_.y * 0.5f, 0});
  }
  return true;
}

bool CharacterActor::IsOneWay(const Collider& c) const {
  const SceneObject& o = c.object();
  return o.CompareTag(kOneWayPlatformName) || Layers::LayerToName(o.layer()) == kOneWayPlatformName;
}

void CharacterActor::Step(float dt) {
  transform().SetPosition(transform().position() + velocity_ * dt);
}

void CharacterActor::ProbeGround(float) {}
void CharacterActor::Sweep(Vector3, bool, float) {}
void CharacterActor::CarryWithGround() {}
void CharacterActor::UpdateTriggers() {}

}  // namespace engine
