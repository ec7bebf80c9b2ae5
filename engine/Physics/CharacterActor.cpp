/*
 * Moves an upright capsule by sweeping it through the physics world and sliding along what it
 * meets, with no forces involved. Setters only store velocity, size and limits; each Step calls
 * the pre-simulation listeners, then Simulate unless the actor is kinematic, then the
 * post-simulation listeners. Simulate carries the actor with its ground, resolves overlaps, moves
 * across and then vertically, probes for ground and writes the transform last. The ground anchor
 * it saves at the end is the input of the next step's carrying, so whatever drops the ground must
 * drop the anchor too.
 */
#include "engine/Physics/CharacterActor.h"

#include "engine/Core/Debug.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Only settings and velocity are copied. The body, ground, listeners and world registration belong
// to one actor, so a copy joins the world through its own OnCreate.
CharacterActor::CharacterActor(const CharacterActor& other)
    : Component(other),
      alwaysNotGrounded_(other.alwaysNotGrounded_),
      kinematic_(other.kinematic_),
      rootMotion_(other.rootMotion_),
      defaultBodySize_(other.defaultBodySize_),
      velocity_(other.velocity_),
      bodySize_(other.bodySize_),
      stepOffset_(other.stepOffset_),
      slopeLimit_(other.slopeLimit_) {}

CharacterActor::~CharacterActor() {
  // Covers an actor that goes away without OnDestroy; after OnDestroy the flag is false and the
  // actor is not removed twice.
  if (!registered_) return;
  if (auto* world = PhysicsWorld::Find()) world->RemoveActor(this);
}

void CharacterActor::OnCreate() {
  body_ = object().GetComponent<CapsuleCollider>();
  if (!body_) body_ = object().AddComponent<CapsuleCollider>();
  body_->SetRadius(bodySize_.x * 0.5f);
  body_->SetHeight(bodySize_.y);
  // The object's position is at the feet, so the capsule's centre sits half the height above it: a
  // height of 2 gives a centre at 1.
  body_->SetCenter({0, bodySize_.y * 0.5f, 0});
  defaultBodySize_ = bodySize_;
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
  // The longer request wins: with 5 steps pending, asking for 2 leaves 5. Simulate uses up one per
  // step, while the ground itself is dropped at once.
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

std::span<Collider* const> CharacterActor::triggers() const {
  // Colliders can die while listed. The raw pointers are rebuilt from the weak references only
  // when one has died, and the returned span stays valid only until the list changes again.
  if (std::any_of(triggerRefs_.begin(), triggerRefs_.end(), [](const Ref<Collider>& r) { return !r; })) {
    std::erase_if(triggerRefs_, [](const Ref<Collider>& r) { return !r; });
    triggers_.clear();
    for (auto& r : triggerRefs_) triggers_.push_back(r.Get());
  }
  return triggers_;
}

void CharacterActor::SetVelocity(Vector3 v) {
  if (!v.IsFinite()) {
    Debug::LogWarning("CharacterActor {}: non-finite velocity refused", name());
    return;
  }
  velocity_ = v;
}

Vector3 CharacterActor::planarVelocity() const { return Vector3::ProjectOnPlane(velocity_, up()); }

void CharacterActor::SetPlanarVelocity(Vector3 v) {
  // Keeps the current vertical speed and ignores the one in `v`: with up (0,1,0) and a vertical
  // speed of -2, passing (3,7,4) gives (3,-2,4).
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

Vector3 CharacterActor::up() const { return owner() ? transform().up() : Vector3::Up(); }
Vector3 CharacterActor::forward() const { return owner() ? transform().forward() : Vector3::Forward(); }
Vector3 CharacterActor::position() const { return owner() ? transform().position() : Vector3::Zero(); }
Vector3 CharacterActor::worldCenter() const { return position() + up() * (bodySize_.y * 0.5f); }

void CharacterActor::SetPosition(Vector3 p) {
  if (!p.IsFinite()) {
    Debug::LogWarning("CharacterActor {}: non-finite position refused", name());
    return;
  }
  transform().SetPosition(p);
}

Vector3 CharacterActor::localVelocity() const { return Quaternion::Inverse(rotation()) * velocity_; }
void CharacterActor::SetLocalVelocity(Vector3 v) { SetVelocity(rotation() * v); }

void CharacterActor::SetAlwaysNotGrounded(bool on) {
  alwaysNotGrounded_ = on;
  // Drops the present ground now; the flag alone would act only at the next ground probe.
  if (on) ForceNotGrounded(1);
}

bool CharacterActor::isGroundOneWayPlatform() const {
  const Collider* g = ground_.Get();
  return g && IsOneWay(*g);
}

Disposable CharacterActor::OnPreSimulation(std::function<void(float dt)> callback) {
  return preSimulation_.AddListener(std::move(callback));
}
Disposable CharacterActor::OnPostSimulation(std::function<void(float dt)> callback) {
  return postSimulation_.AddListener(std::move(callback));
}

bool CharacterActor::SetDefaultBodySize(Vector2 widthHeight) {
  if (!std::isfinite(widthHeight.x) || !std::isfinite(widthHeight.y) || widthHeight.x <= 0 || widthHeight.y <= 0) {
    Debug::LogWarning("CharacterActor {}: default body size refused", name());
    return false;
  }
  defaultBodySize_ = widthHeight;
  return true;
}
Quaternion CharacterActor::rotation() const { return owner() ? transform().rotation() : Quaternion::Identity(); }

void CharacterActor::SetRotation(Quaternion q) {
  if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w)) {
    Debug::LogWarning("CharacterActor {}: non-finite rotation refused", name());
    return;
  }
  transform().SetRotation(q.normalized());
}

void CharacterActor::Teleport(Vector3 position, std::optional<Quaternion> rotation) {
  if (!position.IsFinite()) {
    Debug::LogWarning("CharacterActor {}: non-finite teleport refused", name());
    return;
  }
  const Vector3 from = transform().position();
  transform().SetPosition(position);
  if (rotation) SetRotation(*rotation);
  groundState_ = GroundState::NotGrounded;
  ground_ = nullptr;
  // Without this the next step would carry the actor back towards its place on the old ground.
  // Listeners run last, so they see the new pose and no ground.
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
  // A body in the world must fit before it changes: the new capsule is tested with the feet where
  // they are, ignoring the body itself and one-way colliders. On refusal the old size stays in
  // full.
  if (auto* b = body_.Get(); b && b->IsInWorld()) {
    Collider* hit = nullptr;
    const Vector3 center = transform().position() + up() * (widthHeight.y * 0.5f);
    if (PhysicsWorld::Current().OverlapCapsule(widthHeight.x * 0.5f, widthHeight.y, rotation(), center, b,
                                               object().layer(), 0.f, [&](const Collider& c) { return IsOneWay(c); },
                                               std::span<Collider*>(&hit, 1)) > 0) {
      return false;  // it would not fit here
    }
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
  return o.HasTag(kOneWayPlatformName) || Layers::LayerToName(o.layer()) == kOneWayPlatformName;
}

/* MOVEMENT */

namespace {
constexpr float kSkin = 0.01f;  // gap kept between the capsule and what it stands on or touches
constexpr int kSlideIterations = 4;
}  // namespace

// What one step works with: orientation, size and layer are read once, so they hold for the whole
// step. The methods are const and return positions, measured at the feet; Simulate alone writes
// the transform.
struct CharacterActor::Impl {
  struct Hit {
    Collider* collider;
    Vector3 point, normal;
  };
  CharacterActor& a;
  PhysicsWorld& world;
  Vector3 up;
  Quaternion rot;
  float radius, height;
  int layer;
  const Collider* self;

  Vector3 Center(Vector3 pos) const { return pos + up * (height * 0.5f); }

  // One-way colliders block only a downward move that starts with the feet on or
  // above their top.
  bool SkipOneWay(const Collider& c, Vector3 pos, Vector3 motion) const {
    if (!a.IsOneWay(c)) return false;
    if (Vector3::Dot(motion, up) >= 0.f) return true;
    const float top = Vector3::Dot(c.bounds().max(), up);
    // The tolerance of two skins lets an actor resting near the top still count as above it: with
    // the top at 1, feet at 0.99 are blocked and feet at 0.97 pass through.
    return Vector3::Dot(pos, up) < top - 2.f * kSkin;
  }

  bool Sweep(Vector3 pos, Vector3 motion, PhysicsWorld::SweepHit* hit) const {
    return world.SweepCapsule(radius, height, rot, Center(pos), Center(pos) + motion, self, layer,
                              [&](const Collider& c) { return SkipOneWay(c, pos, motion); }, hit);
  }

  // Moves by `motion`, sliding along what it hits. Walls (steeper than the slope limit)
  // do not lift a planar move.
  Vector3 Slide(Vector3 pos, Vector3 motion, bool planar, std::vector<Hit>& hits) const {
    for (int i = 0; i < kSlideIterations; ++i) {
      const float len = motion.magnitude();
      if (len < 1e-6f) break;
      PhysicsWorld::SweepHit hit;
      if (!Sweep(pos, motion, &hit)) {
        pos += motion;
        break;
      }
      const Vector3 dir = motion / len;
      // Stops one skin short of the contact: a motion of 1 hit at fraction 0.5 travels 0.49. The
      // clamp keeps a contact closer than the skin from moving the actor backwards.
      const float travel = std::max(0.f, hit.fraction * len - kSkin);
      pos += dir * travel;
      Vector3 n = hit.normal;
      if (planar && Vector3::Angle(n, up) > a.slopeLimit_) {
        const Vector3 flat = Vector3::ProjectOnPlane(n, up).normalized();
        // A unit vector passes this test; a ceiling's normal has no horizontal part to flatten and
        // is kept as it is.
        if (flat.squaredLength() > 0.5f) n = flat;
      }
      hits.push_back({hit.collider, hit.point, n});
      motion = Vector3::ProjectOnPlane(dir * (len - travel), n);
      // The upward part remains so that walkable slopes are climbed; the downward part is dropped,
      // as following the ground down is the job of Simulate's probe.
      if (planar) motion = Vector3::ProjectOnPlane(motion, up) + up * std::max(0.f, Vector3::Dot(motion, up));
    }
    return pos;
  }

  // Up by the step offset, across, and down again: climbs a step the plain move was
  // stopped by. Null when it gets no further than `plain` or lands on no walkable ground.
  std::optional<Vector3> StepUp(Vector3 start, Vector3 motion, Vector3 plain, std::vector<Hit>& hits) const {
    float rise = a.stepOffset_;
    if (rise <= 0.f) return std::nullopt;
    PhysicsWorld::SweepHit hit;
    // A low ceiling shortens the rise: an offset of 0.3 hit at fraction 0.5 leaves 0.14.
    if (Sweep(start, up * rise, &hit)) rise = std::max(0.f, hit.fraction * rise - kSkin);
    if (rise < kSkin) return std::nullopt;
    std::vector<Hit> across;
    Vector3 pos = Slide(start + up * rise, motion, true, across);
    // Reaches slightly below the starting height, so that level ground is still found after the
    // rise.
    const float fall = rise + 2.f * kSkin;
    if (!Sweep(pos, -up * fall, &hit)) return std::nullopt;
    if (Vector3::Angle(SurfaceNormal(hit, pos), up) > a.slopeLimit_) return std::nullopt;
    pos -= up * std::max(0.f, hit.fraction * fall - kSkin);
    const auto progress = [&](Vector3 p) { return Vector3::ProjectOnPlane(p - start, up).squaredLength(); };
    // Progress is compared horizontally and squared; the small margin keeps rounding from choosing
    // the step over an equal plain move.
    if (progress(pos) <= progress(plain) + 1e-8f) return std::nullopt;
    // Replaced only on success, so the step's riser no longer takes away velocity; on failure the
    // caller keeps the plain move's hits.
    hits = std::move(across);
    return pos;
  }

  // The capsule's round end meets an edge with the edge's rounded normal: the face
  // just past the contact point, along the motion, tells what the actor stands on.
  Vector3 SurfaceNormal(const PhysicsWorld::SweepHit& hit, Vector3 pos) const {
    if (Vector3::Angle(hit.normal, up) <= a.slopeLimit_) return hit.normal;
    // The ray goes down 0.02 beyond the contact, from 0.04 above it to 0.04 below. If it meets
    // another collider or nothing, the sweep's normal stands.
    const Vector3 ahead = Vector3::ProjectOnPlane(hit.point - pos, up).normalized() * (2.f * kSkin);
    RayHit ray;
    if (world.CastRay(Ray(hit.point + ahead + up * (4.f * kSkin), -up), 8.f * kSkin, &ray, ~0, QueryTriggers::Ignore) &&
        ray.collider == hit.collider) {
      return ray.normal;
    }
    return hit.normal;
  }

  Vector3 Depenetrate(Vector3 pos) const {
    // Pushing out of one collider may push into another, so this repeats, up to three times.
    for (int i = 0; i < 3; ++i) {
      const Vector3 push = world.Depenetrate(radius, height, rot, Center(pos), self, layer,
                                             [&](const Collider& c) { return a.IsOneWay(c); });
      if (push.squaredLength() < 1e-10f) break;
      pos += push;
    }
    return pos;
  }
};

void CharacterActor::Step(float dt) {
  CapsuleCollider* body = body_.Get();
  // Written as a negation so that a NaN time step is rejected as well.
  if (!body || !body->IsInWorld() || !(dt > 0.f)) return;
  const Ref<CharacterActor> self(this);  // a listener may destroy the actor
  preSimulation_.Invoke(dt);
  // Listeners may have destroyed the actor or taken its body out of the world, so everything is
  // checked again.
  if (!self || IsDestroying() || !body_ || !body_->IsInWorld()) return;
  if (!kinematic_) Simulate(dt);
  postSimulation_.Invoke(dt);
}

void CharacterActor::Simulate(float dt) {
  CapsuleCollider* body = body_.Get();
  PhysicsWorld& world = PhysicsWorld::Current();
  Impl m{*this, world, up(), rotation(), bodySize_.x * 0.5f, bodySize_.y, object().layer(), body};

  Vector3 pos = transform().position();
  const bool wasGrounded = isGrounded() && forceNotGroundedSteps_ == 0;
  const bool wasStable = isStable() && forceNotGroundedSteps_ == 0;

  // Ride the ground: follow how it moved and turned since the last step.
  groundVelocity_ = Vector3::Zero();
  if (wasGrounded && haveGroundAnchor_) {
    if (Collider* g = ground_.Get(); g && g->IsInWorld()) {
      const Transform& gt = g->transform();
      // The anchor is in the ground's local space, so this is where the feet would be had they
      // stuck to it. Ground that moved 0.1 in a step of 0.02 gives a ground velocity of 5.
      const Vector3 carried = gt.TransformPoint(groundLastPoint_);
      const Quaternion turn = gt.rotation() * Quaternion::Inverse(groundLastRotation_);
      const Vector3 f = Vector3::ProjectOnPlane(m.rot * Vector3::Forward(), m.up);
      // Only the turn about the actor's up axis is taken over; a tilting platform does not tilt
      // the actor.
      const float yaw = Vector3::SignedAngle(f, Vector3::ProjectOnPlane(turn * f, m.up), m.up);
      if (std::fabs(yaw) > 1e-4f) {
        m.rot = Quaternion::AngleAxis(yaw, m.up) * m.rot;
        transform().SetRotation(m.rot);
      }
      std::vector<Impl::Hit> ignored;
      groundVelocity_ = (carried - pos) / dt;
      // Slides instead of jumping to the point, so walls stop a carried actor. These hits are
      // discarded and leave the velocity alone.
      pos = m.Slide(pos, carried - pos, false, ignored);
    }
  }
  pos = m.Depenetrate(pos);

  // Unstable ground: the velocity follows the slope instead of pushing into it.
  if (groundState_ == GroundState::UnstableGrounded && Vector3::Dot(velocity_, groundNormal_) < 0.f) {
    velocity_ = Vector3::ProjectOnPlane(velocity_, groundNormal_);
  }

  const Vector3 motion = velocity_ * dt;
  const Vector3 vertical = m.up * Vector3::Dot(motion, m.up);
  const Vector3 planar = motion - vertical;
  std::vector<Impl::Hit> hits;
  if (planar.squaredLength() > 1e-12f) {
    const Vector3 start = pos;
    std::vector<Impl::Hit> plainHits;
    pos = m.Slide(start, planar, true, plainHits);
    std::optional<Vector3> stepped;
    // Steps are tried only from stable ground and only when something stood in the way.
    if (wasStable && !plainHits.empty()) stepped = m.StepUp(start, planar, pos, plainHits);
    if (stepped) pos = *stepped;
    hits.insert(hits.end(), plainHits.begin(), plainHits.end());
  }
  // On stable ground the downward move is skipped, since sliding it along a walkable slope would
  // make a standing actor creep downhill.
  if (vertical.squaredLength() > 1e-12f && !(wasStable && Vector3::Dot(vertical, m.up) < 0.f)) {
    pos = m.Slide(pos, vertical, false, hits);
  }
  // What blocked the move takes the velocity into it away.
  for (const auto& h : hits) {
    const float into = Vector3::Dot(velocity_, h.normal);
    // Velocity (3,0,4) against a wall with normal (-1,0,0) has -3 into it and becomes (0,0,4).
    // Velocity already leaving the surface is untouched.
    if (into < 0.f) velocity_ -= h.normal * into;
  }

  // Ground.
  ground_ = nullptr;
  haveGroundAnchor_ = false;
  GroundState state = GroundState::NotGrounded;
  // A rising actor is not probed for ground, or a jump would be snapped back down at its start.
  const bool movingUp = Vector3::Dot(velocity_, m.up) > 1e-3f;
  if (forceNotGroundedSteps_ > 0) {
    --forceNotGroundedSteps_;
  } else if (!movingUp && !alwaysNotGrounded_) {
    // A grounded actor looks down as far as its step offset, which keeps it on descending stairs
    // and slopes; an airborne one must come within 0.04.
    const float probe = wasGrounded ? std::max(stepOffset_, 4.f * kSkin) : 4.f * kSkin;
    PhysicsWorld::SweepHit hit;
    if (m.Sweep(pos, -m.up * probe, &hit)) {
      const float dist = std::max(0.f, hit.fraction * probe - kSkin);
      const Vector3 normal = m.SurfaceNormal(hit, pos);
      const bool stable = Vector3::Angle(normal, m.up) <= slopeLimit_;
      // Walkable ground counts anywhere within the probe and the actor is snapped onto it; steep
      // ground counts only when nearly touching, and never pulls the actor down.
      if (stable || dist <= 2.f * kSkin) {
        state = stable ? GroundState::StableGrounded : GroundState::UnstableGrounded;
        if (stable) {
          pos -= m.up * dist;
          const float down = Vector3::Dot(velocity_, m.up);
          if (down < 0.f) velocity_ -= m.up * down;
        }
        ground_ = hit.collider;
        groundNormal_ = normal;
        // Added after the velocity was corrected, so the ground is reported as a touch without
        // being applied as a blocking hit.
        hits.push_back({hit.collider, hit.point, normal});
      }
    }
  }
  groundState_ = state;
  if (state == GroundState::NotGrounded) {
    notGroundedTime_ += dt;
    groundNormal_ = m.up;
  } else {
    notGroundedTime_ = 0;
  }
  // Keeps growing on steep ground, where the not-grounded time above is already reset.
  notStableGroundedTime_ = state == GroundState::StableGrounded ? 0.f : notStableGroundedTime_ + dt;

  transform().SetPosition(pos);
  if (Collider* g = ground_.Get()) {
    // Taken from the final position, after any snapping, so the next step measures only movement
    // made since.
    groundLastPoint_ = g->transform().InverseTransformPoint(pos);
    groundLastRotation_ = g->transform().rotation();
    haveGroundAnchor_ = true;
  }
  for (const auto& h : hits) {
    if (h.collider && h.collider->IsAlive()) world.NoteActorTouch(*body, *h.collider, h.point, h.normal);
  }
}

}  // namespace engine
