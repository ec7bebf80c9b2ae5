/*
 * Replaces a touching character's velocity with one that points away from the bouncer, scaled by
 * the power and the shared jump speed. An enter without collision data goes through Bounce, which
 * aims from a ray hit and suspends grounding. Touches with a collision go through BounceIfStay,
 * which aims from the bouncer's position and is applied again on each stay.
 */
#include "Core/World/Gimmick/Door/BounceGimmick.h"

#include "Core/World/Gimmick/Contracts/MovementParameters.h"

#include "engine/Math/Ray.h"
#include "engine/Physics/Physics.h"

#include <cmath>

namespace hv {

engine::Vector3 BounceGimmick::Away(engine::Vector3 from, engine::Vector3 to) {
  const engine::Vector3 d = to - from;
  const float length = d.magnitude();
  // Points that nearly coincide give no usable direction; the zero vector avoids a division by
  // zero and makes the thrown velocity zero.
  if (length <= 0.00001f) return {};
  return d / length;
}

void BounceGimmick::AddVelocity(ICharacterActor& actor, engine::Vector3 direction) {
  const float jumpSpeed = vertical_->jumpSpeed;
  // Negative, NaN or infinite power counts as 0, which keeps the square root below finite.
  const float power = std::isfinite(power_) && power_ > 0 ? power_ : 0.f;
  actor.SetVelocity(direction * (std::sqrt(power) * jumpSpeed));
}

engine::Vector3 BounceGimmick::RayHitPoint(ICharacterActor& actor) {
  const engine::Vector3 from = transform().position();
  const engine::Vector3 towards = actor.ActorObject().transform().position() - from;
  if (towards.squaredLength() <= 0.f) return from;
  engine::RayHit hit;
  // A ray that meets nothing throws from the bouncer's own position.
  if (!engine::Physics::CastRay(engine::Ray(from, towards), 1e6f, &hit)) return from;
  return hit.point;
}

void BounceGimmick::Bounce(ICharacterActor& actor) {
  actor.ForceNotGrounded(kNotGroundedSteps);
  AddVelocity(actor, Away(RayHitPoint(actor), actor.WorldCenter()));
}

void BounceGimmick::BounceIfStay(ICharacterActor& actor) {
  AddVelocity(actor, Away(transform().position(), actor.WorldCenter()));
}

void BounceGimmick::ProcessEnterAction(ICharacterActor& actor) { Bounce(actor); }

void BounceGimmick::ProcessEnterAction(ICharacterActor& actor, const engine::Collision& /*collision*/) {
  BounceIfStay(actor);
}

void BounceGimmick::ProcessStayAction(ICharacterActor& actor, const engine::Collision& /*collision*/) {
  BounceIfStay(actor);
}

}  // namespace hv
