#include "engine/Physics/RigidBody.h"

#include "engine/Scene/Transform.h"

#include <algorithm>

namespace engine {

RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      kinematic_(other.kinematic_),
      velocity_(other.velocity_),
      angularVelocity_(other.angularVelocity_) {}

RigidBody::~RigidBody() {
  if (!registered_) return;
  if (auto* stepper = FrameLoop::Current().FindService<RigidBodyStepper>()) stepper->Remove(this);
}

void RigidBody::OnCreate() {
  FrameLoop::Current().Service<RigidBodyStepper>().Add(this);
  registered_ = true;
}

Vector3 RigidBody::position() const {
  if (pendingPosition_) return *pendingPosition_;
  return owner() ? transform().position() : Vector3::zero();
}

Quaternion RigidBody::rotation() const {
  if (pendingRotation_) return *pendingRotation_;
  return owner() ? transform().rotation() : Quaternion::identity();
}

void RigidBody::ApplyPendingMoves() {
  if (!owner()) return;
  if (pendingPosition_) transform().SetPosition(*pendingPosition_);
  if (pendingRotation_) transform().SetRotation(*pendingRotation_);
  pendingPosition_.reset();
  pendingRotation_.reset();
}

RigidBodyStepper::RigidBodyStepper(FrameLoop& loop)
    : loop_(loop), handler_(loop.AddHandler(Phase::FixedStep, [this] { Step(); }, 100)) {}

RigidBodyStepper::~RigidBodyStepper() { loop_.RemoveHandler(handler_); }

void RigidBodyStepper::Remove(RigidBody* body) { std::erase(bodies_, body); }

void RigidBodyStepper::Step() {
  auto bodies = bodies_;  // a transform change may not add bodies, but be safe
  for (auto* b : bodies) {
    if (std::find(bodies_.begin(), bodies_.end(), b) != bodies_.end() && b->HasPendingMove()) b->ApplyPendingMoves();
  }
}

}  // namespace engine
