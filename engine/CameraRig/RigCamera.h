#pragma once
// RigCamera: a virtual camera: a pose that follows and looks at targets, with a
// priority; the CameraDirector on the real Camera shows the enabled rig camera of
// highest priority (see CameraDirector.h).
//
//   auto* cam = obj->AddComponent<engine::RigCamera>();
//   cam->SetFollow(&player->transform());
//   cam->SetLookAt(&head->transform());
//   cam->followOffset = {0, 2, -5};         // in the follow target's frame
//   cam->positionDamping = 0.5f;            // seconds to close 99% of a gap
//   cam->SetPriority(20);
//   cam->obstacleQuery = [](const engine::Ray& ray, float radius, float max, int mask, float* d) {
//     engine::RayHit hit;                // the physics sphere cast, wrapped
//     if (!engine::Physics::CastSphere(ray, radius, max, &hit, mask, engine::QueryTriggers::Ignore)) return false;
//     *d = hit.distance;
//     return true;
//   };
//
// Damping is exponential and frame-rate independent: a gap shrinks to 1% in
// `damping` seconds (DampFraction). The first update after enabling snaps. Obstacle
// pull-in: with an obstacleQuery, a sphere is cast from the look-at point to the
// body's position; a hit pulls the camera in at once (no nearer than
// minimumDistance), and it eases back out over obstacleRecovery once clear. The
// query is injected (wrap the physics sphere cast in it) so that rigs work with or
// without a physics world. Poses are computed by the director in LateUpdate. Targets
// are held by Ref: a destroyed target counts as none. Main thread only.

#include "engine/Math/Quaternion.h"
#include "engine/Math/Ray.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class FrameLoop;

struct CameraPose {
  Vector3 position;
  Quaternion rotation = Quaternion::Identity();
  float fieldOfView = 60.f;
};

// True on a hit, with the distance the sphere's centre travelled before it.
using CameraObstacleQuery =
    std::function<bool(const Ray& ray, float radius, float maxDistance, int layerMask, float* hitDistance)>;

// The fraction of a gap closed in dt by a damping of `damping` seconds (1 when 0).
float DampFraction(float damping, float dt);

class RigCamera : public Behaviour {
 public:
  HV_CLONEABLE(RigCamera)

  /* CHOICE */
  int priority() const { return priority_; }
  void SetPriority(int p) { priority_ = p; }
  // When it was last enabled, for ties (later wins).
  uint64_t enableOrder() const { return enableOrder_; }

  /* TARGETS */
  Transform* follow() const { return follow_.Get(); }
  void SetFollow(Transform* t) { follow_ = Ref<Transform>(t); }
  Transform* lookAt() const { return lookAt_.Get(); }
  void SetLookAt(Transform* t) { lookAt_ = Ref<Transform>(t); }

  /* BODY AND AIM */
  Vector3 followOffset{0, 2, -5};
  bool offsetInTargetSpace = true;  // false: world axes
  float positionDamping = 0;
  float rotationDamping = 0;
  float fieldOfView = 60.f;
  // Moves the finished pose along the camera's own axes (right, up, forward) without
  // turning it: an over-the-shoulder aim, a step back for a large character.
  Vector3 cameraOffset{0, 0, 0};

  /* OBSTACLES */
  CameraObstacleQuery obstacleQuery;
  int obstacleLayerMask = ~0;
  float obstacleRadius = 0.2f;
  float minimumDistance = 0.2f;
  float obstacleRecovery = 0.5f;

  /* STATE */
  const CameraPose& state() const { return state_; }
  // Computes this frame's pose (the director calls it once per frame).
  void UpdateState(float dt);
  // The next update snaps instead of damping.
  void ResetState() { fresh_ = true; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Where the body wants to be this frame, before damping; none: stays put.
  virtual bool DesiredPosition(float dt, Vector3& out);
  // The point aimed at and cast from; none: no aim.
  virtual bool LookPoint(Vector3& out) const;

 private:
  Vector3 PullIn(Vector3 body, Vector3 origin, float dt);

  Ref<Transform> follow_;
  Ref<Transform> lookAt_;
  int priority_ = 10;
  uint64_t enableOrder_ = 0;
  bool fresh_ = true;
  Vector3 body_;  // damped position before any pull-in
  float pullIn_ = 0;  // how far the camera stands in front of body_
  CameraPose state_;
};

namespace detail {
// The enabled rig cameras of one frame loop, in enable order.
class RigCameraRegistry {
 public:
  explicit RigCameraRegistry(FrameLoop&) {}
  uint64_t Add(RigCamera* c);
  void Remove(RigCamera* c);
  std::vector<RigCamera*> Enabled();

 private:
  std::vector<Ref<RigCamera>> cameras_;
  uint64_t next_ = 1;
};
}  // namespace detail

}  // namespace engine
