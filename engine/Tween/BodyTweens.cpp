/*
 * Builds tweens that read a rigid body's pose from its transform but write it through MovePosition
 * and MoveRotation. World variants pass values straight on; local variants interpolate in the
 * parent's space and convert each value with WorldPoint or WorldRotation just before writing.
 * Every tween goes through OnFixedStep before it is returned. The move and rotate functions build
 * on TweenProperty, while the path and jump functions capture a Ref to the body and check it
 * themselves.
 */
#include "engine/Tween/BodyTweens.h"

#include "engine/Scene/Transform.h"
#include "engine/Tween/ValueTween.h"

#include <memory>

namespace engine {

namespace {

// The world pose of a local one, through the body's parent as it stands now.
Vector3 WorldPoint(const RigidBody& body, Vector3 local) {
  // Looked up on each call, so a parent that moves or is replaced during the tween is taken into
  // account. Under an unrotated, unscaled parent at (10, 0, 0), local (0, 3, 0) becomes (10, 3,
  // 0); without a parent, local and world are the same.
  const Transform* parent = body.transform().parent();
  return parent ? parent->TransformPoint(local) : local;
}
Quaternion WorldRotation(const RigidBody& body, Quaternion local) {
  const Transform* parent = body.transform().parent();
  // The parent's rotation goes on the left; quaternion products do not commute, so swapping the
  // factors would give another pose.
  return parent ? parent->rotation() * local : local;
}

// Returns the same tween it was given, so it can wrap a factory call directly and the caller can
// still chain further settings.
std::shared_ptr<Tween> OnFixedStep(std::shared_ptr<Tween> tween) {
  tween->SetUpdate(TweenUpdate::FixedStep);
  return tween;
}

}  // namespace

std::shared_ptr<Tween> TweenBodyMove(RigidBody& body, Vector3 end, float duration) {
  return OnFixedStep(TweenProperty(
      body, [](RigidBody& b) { return b.transform().position(); }, [](RigidBody& b, Vector3 p) { b.MovePosition(p); },
      end, duration));
}

// Start, end and interpolated values are all local; the conversion happens in the setter.
// Converting `end` once up front would fix the target in the world and lose a moving parent.
std::shared_ptr<Tween> TweenBodyLocalMove(RigidBody& body, Vector3 end, float duration) {
  return OnFixedStep(TweenProperty(
      body, [](RigidBody& b) { return b.transform().localPosition(); },
      [](RigidBody& b, Vector3 p) { b.MovePosition(WorldPoint(b, p)); }, end, duration));
}

std::shared_ptr<Tween> TweenBodyRotate(RigidBody& body, Vector3 endEuler, float duration, RotationMode mode) {
  switch (mode) {
    // Interpolates the angles themselves rather than quaternions, so an end of 720 degrees passes
    // through two turns' worth of values instead of collapsing to its final orientation.
    case RotationMode::Beyond360:
      return OnFixedStep(TweenProperty(
          body, [](RigidBody& b) { return b.transform().eulerDegrees(); },
          [](RigidBody& b, Vector3 e) { b.MoveRotation(Quaternion::Euler(e)); }, endEuler, duration));
    case RotationMode::LocalAxisAdd: {
      // Shared by the two lambdas: the getter stores the starting rotation and the setter builds
      // on it. The getter must therefore run before the first set.
      auto start = std::make_shared<Quaternion>();
      return OnFixedStep(TweenProperty(
          body,
          [start](RigidBody& b) {
            *start = b.transform().rotation();
            // The tweened value is the added rotation, not the pose, so it runs from zero to
            // endEuler. Multiplying it on the right of the start turns the body about its own
            // axes.
            return Vector3::Zero();
          },
          [start](RigidBody& b, Vector3 added) { b.MoveRotation(*start * Quaternion::Euler(added)); }, endEuler,
          duration));
    }
    // Leaves the switch for the quaternion tween below, where whole turns vanish: 360 degrees is
    // the same orientation as 0.
    case RotationMode::Shortest: break;
  }
  return OnFixedStep(TweenProperty(
      body, [](RigidBody& b) { return b.transform().rotation(); },
      [](RigidBody& b, Quaternion q) { b.MoveRotation(q); }, Quaternion::Euler(endEuler), duration));
}

std::shared_ptr<Tween> TweenBodyLocalRotate(RigidBody& body, Vector3 endEuler, float duration, RotationMode mode) {
  switch (mode) {
    case RotationMode::Beyond360:
      return OnFixedStep(TweenProperty(
          body, [](RigidBody& b) { return b.transform().localEulerDegrees(); },
          [](RigidBody& b, Vector3 e) { b.MoveRotation(WorldRotation(b, Quaternion::Euler(e))); }, endEuler,
          duration));
    case RotationMode::LocalAxisAdd: {
      auto start = std::make_shared<Quaternion>();
      return OnFixedStep(TweenProperty(
          body,
          [start](RigidBody& b) {
            *start = b.transform().localRotation();
            return Vector3::Zero();
          },
          [start](RigidBody& b, Vector3 added) {
            b.MoveRotation(WorldRotation(b, *start * Quaternion::Euler(added)));
          },
          endEuler, duration));
    }
    case RotationMode::Shortest: break;
  }
  return OnFixedStep(TweenProperty(
      body, [](RigidBody& b) { return b.transform().localRotation(); },
      [](RigidBody& b, Quaternion q) { b.MoveRotation(WorldRotation(b, q)); }, Quaternion::Euler(endEuler),
      duration));
}

std::shared_ptr<Tween> TweenBodyPath(RigidBody& body, std::vector<Vector3> waypoints, float duration,
                                     PathOptions options) {
  // Captured by value in both lambdas and tested on each call. With a null reference the getter
  // yields zero and the setter does nothing.
  Ref<RigidBody> ref(&body);
  return OnFixedStep(TweenPathWith(
      &body, [ref] { return ref ? ref->transform().position() : Vector3::Zero(); },
      [ref](Vector3 p, std::optional<Quaternion> facing) {
        if (!ref) return;
        ref->MovePosition(p);
        // The facing is optional; without one the body's rotation is not touched.
        if (facing) ref->MoveRotation(*facing);
      },
      std::move(waypoints), duration, options));
}

std::shared_ptr<Tween> TweenBodyLocalPath(RigidBody& body, std::vector<Vector3> waypoints, float duration,
                                          PathOptions options) {
  Ref<RigidBody> ref(&body);
  return OnFixedStep(TweenPathWith(
      &body, [ref] { return ref ? ref->transform().localPosition() : Vector3::Zero(); },
      [ref](Vector3 p, std::optional<Quaternion> facing) {
        if (!ref) return;
        ref->MovePosition(WorldPoint(*ref, p));
        // The facing is computed from local waypoints, so it needs the same conversion through the
        // parent as the position.
        if (facing) ref->MoveRotation(WorldRotation(*ref, *facing));
      },
      std::move(waypoints), duration, options));
}

// Works in world space and drives the position alone; the rotation is left as it is.
std::shared_ptr<Tween> TweenBodyJump(RigidBody& body, Vector3 end, float jumpPower, int numJumps, float duration) {
  Ref<RigidBody> ref(&body);
  return OnFixedStep(TweenJumpWith(
      &body, [ref] { return ref ? ref->transform().position() : Vector3::Zero(); },
      [ref](Vector3 p) {
        if (ref) ref->MovePosition(p);
      },
      end, jumpPower, numJumps, duration));
}

}  // namespace engine
