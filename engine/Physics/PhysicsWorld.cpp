/*
 * Mirrors the scene's colliders, rigid bodies, joints and actors into a Bullet world, steps that
 * world at the fixed rate, writes the results back to the transforms and reports contacts.
 * Components register an entry here and raise dirty flags; Bullet objects are built later, by a
 * sync, so adding or changing a component is cheap. A step runs in a fixed order: sync, bodies
 * without Bullet objects, actors, hinge springs, the Bullet step, write-back, then events. Queries
 * bring the structure up to date first, except while stepping_ is set. Entries own the Bullet
 * objects and shapes, and Bullet's user pointers lead back to the entries, so an object has to
 * leave the world before its entry or shape is freed.
 */
#include "engine/Physics/PhysicsWorld.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Guarded.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Joint.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Render/Mesh.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <btBulletDynamicsCommon.h>
#include <array>
#include <bit>
#include <cstdint>
#include <unordered_map>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace engine {

namespace {

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Normalising here means a rotation that has drifted from unit length still reaches Bullet as a
// pure rotation.
btTransform Pose(Vector3 p, Quaternion q) { return btTransform(ToBt(q.normalized()), ToBt(p)); }

// A triangle-mesh corner by its exact coordinates, as Bullet welds them (−0 is 0).
struct VertexKey {
  std::array<uint32_t, 3> bits;
  // Adding 0.f turns -0 into +0 and leaves other finite values alone. Without it -0 (bits
  // 0x80000000) and +0 (bits 0) would be two keys for one corner.
  static VertexKey Of(Vector3 v) {
    return {{std::bit_cast<uint32_t>(v.x + 0.f), std::bit_cast<uint32_t>(v.y + 0.f), std::bit_cast<uint32_t>(v.z + 0.f)}};
  }
  bool operator==(const VertexKey&) const = default;
};
// Multiplying between the xors makes the order of the coordinates count, so (1, 0, 0) and (0, 0,
// 1) hash differently. The final shift folds high bits into the low ones.
struct VertexKeyHash {
  std::size_t operator()(const VertexKey& k) const {
    uint64_t h = k.bits[0];
    h = h * 0x9E3779B97F4A7C15ull ^ k.bits[1];
    h = h * 0x9E3779B97F4A7C15ull ^ k.bits[2];
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
};
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
// Covers position, world scale and rotation, since a NaN or infinity in any of them would spread
// into Bullet's bounding boxes. It does not ask for a unit quaternion; Pose takes care of that.
bool FinitePose(const Transform& t) {
  const Quaternion q = t.rotation();
  return t.position().IsFinite() && t.worldScale().IsFinite() && std::isfinite(q.x) && std::isfinite(q.y) &&
         std::isfinite(q.z) && std::isfinite(q.w);
}

// The sum of the pose versions up the parent chain: it changes whenever the world pose
// of the transform may have changed (every version only grows).
uint64_t ChainVersion(const SceneObject& o) {
  uint64_t v = 0;
  // The + 1 makes the depth count too: an object at version 3 sums to 4 alone, and to 5 under a
  // parent still at version 0, so gaining that parent is noticed. The result is at least 1.
  for (const SceneObject* p = &o; p; p = p->parent()) v += p->transform().Version() + 1;
  return v;
}

// Damping per second as the fraction of velocity kept per step, for Bullet's
// (1 - d)^dt form: v / (1 + drag * dt) each step.
float BulletDamping(float drag, float dt) {
  if (drag <= 0.f || dt <= 0.f) return 0.f;
  // Bullet multiplies the velocity by (1 - d)^dt, so the wanted per-step factor is raised to 1 /
  // dt. With drag 1 and dt 0.02 a step keeps 1 / 1.02 = 0.9804; keep is 0.9804^50 = 0.3715 and d
  // is 0.6285, and 0.3715^0.02 gives 0.9804 again.
  const float keep = std::pow(1.f / (1.f + drag * dt), 1.f / dt);
  return std::clamp(1.f - keep, 0.f, 1.f);
}

// Bullet object kinds, in the user index of every collision object.
enum class Kind { Static = 0, Kinematic = 1, Dynamic = 2, Actor = 3 };

constexpr float kCollisionTouch = 0.01f;  // contact distance that still counts as touching

}  // namespace

// Declared ahead because the two entry types point at each other.
struct BodyEntry;

// An entry is in one of two modes. With body set, its shape is a child of that body and object
// stays null; with body null, it has a collision object of its own. Reassign chooses the mode.
struct ColliderEntry {
  Collider* collider = nullptr;
  int64_t id = 0;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;  // kept for the triangle-mesh shape
  std::unique_ptr<btCollisionObject> object;  // own object: static, trigger, actor
  BodyEntry* body = nullptr;                  // child of this body's compound
  CharacterActor* actor = nullptr;            // the body capsule of this actor
  // Starts true so that the first sync builds the entry.
  bool dirty = true;
  // False when the last build was refused for its data or its pose; ColliderBounds then returns an
  // empty box.
  bool valid = false;
  bool moving = false;  // has a rigid body (trigger pair rule)
  bool inBullet = false;
  bool poseRefused = false;  // out of the world until its transform is finite again
  // The ChainVersion at the last build or move; an equal value lets FollowTransform return at
  // once.
  uint64_t version = ~0ull;
  // The signed world scale the shape was built with. Scale is baked into the shape, so a different
  // one needs a rebuild and not just a move.
  Vector3 scale = Vector3::One();
};

// The Bullet object points either at the compound or straight at the single child's shape, so both
// have to outlive it.
struct BodyEntry {
  RigidBody* rb = nullptr;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;
  // After a build the index here equals the child index in the compound, which ColliderAt relies
  // on to name the collider that was hit.
  std::vector<ColliderEntry*> children;
  // Runs parallel to children; it is refilled by BuildBody and read only while the body is not
  // dirty.
  std::vector<uint64_t> childVersions;
  bool dirty = true;
  uint64_t version = ~0ull;
  // Zero can stand for "none" because ChainVersion is at least 1.
  uint64_t refusedAt = 0;  // the pose version last refused as non-finite (0: none)
  float ccdRadius = 0;  // for continuous collision detection: within the smallest extent
};

// The collider behind a hit on a Bullet object (a compound child by its index).
ColliderEntry* ColliderAt(const btCollisionObject* o, int childIndex) {
  // User index 2 tells what the user pointer is: 1 for a BodyEntry, otherwise a ColliderEntry.
  // Casting without this test would read the wrong type.
  if (o->getUserIndex2() != 1) return static_cast<ColliderEntry*>(o->getUserPointer());
  auto* body = static_cast<BodyEntry*>(o->getUserPointer());
  if (body->children.empty()) return nullptr;
  // Bullet may give -1 when a hit has no child, as for a lone convex shape used without its
  // compound. The first child is then the answer.
  if (childIndex < 0 || childIndex >= static_cast<int>(body->children.size())) return body->children.front();
  return body->children[childIndex];
}

struct JointEntry {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  // The Bullet bodies the constraint was built on, not owned. They let RemoveBodyObject find the
  // joint; b stays null for a joint anchored to the world.
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
};

// A pair of colliders touching in a step, lower instance id first.
struct PairKey {
  int64_t a, b;
  // Orders by a and then by b, so {2, 9} comes before {3, 4}. The maps take their order from it,
  // and so does event delivery.
  bool operator<(const PairKey& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};
struct PairState {
  // Held as references and not raw pointers because a pair is kept until the next step, and a
  // collider may be destroyed in between. Readers test Get() for null.
  Ref<Collider> a, b;
  bool trigger = false;
  Vector3 point, normal;  // normal from b towards a
};

// Owns the Bullet world and the entries. The world is declared after the config, dispatcher,
// broadphase and solver it points to, so it is destroyed before them.
struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner) : self(owner) {
    dispatcher = std::make_unique<btCollisionDispatcher>(&config);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), &config);
    // Bullet then refreshes the boxes of active objects only. Static objects are put to sleep, so
    // code that moves one has to call updateSingleAabb itself.
    world->setForceUpdateAllAabbs(false);
    filter.impl = this;
    // With a callback installed, Bullet asks it about a pair and no longer compares the filter
    // groups and masks.
    world->getPairCache()->setOverlapFilterCallback(&filter);
  }
  // The entry lists are declared after the world and so die first; their objects have to be taken
  // out while both still exist. Constraints go before the bodies they refer to.
  ~Impl() {
    for (auto& j : joints) RemoveConstraint(*j);
    for (auto& b : bodies) RemoveBodyObject(*b);
    for (auto& c : colliders) RemoveOwnObject(*c);
  }

  struct Filter : btOverlapFilterCallback {
    Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      return impl->Pairs(static_cast<const btCollisionObject*>(p0->m_clientObject),
                         static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
  };

  PhysicsWorld& self;
  btDefaultCollisionConfiguration config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world;
  Filter filter;

  // Entries sit behind unique_ptr so that their addresses hold while the vector grows: handle_ and
  // Bullet's user pointers keep raw pointers to them.
  std::vector<std::unique_ptr<ColliderEntry>> colliders;
  std::vector<std::unique_ptr<BodyEntry>> bodies;
  std::vector<std::unique_ptr<JointEntry>> joints;
  std::vector<CharacterActor*> actors;
  // AddBody puts each body here, with or without colliders. StepBareBodies passes over those that
  // have a Bullet object.
  std::vector<RigidBody*> bareBodies;  // bodies without colliders: integrated here
  // Which collider belongs to which body has to be worked out again. It is read inside
  // SyncStructure, so structureDirty has to be raised with it for a query to notice.
  bool topologyDirty = true;
  bool structureDirty = true;  // a component changed since the last sync
  // Refreshed from the loop's fixed time step at each SyncAll; damping and the hand-integrated
  // bodies depend on it.
  float dt = 0.02f;

  std::map<PairKey, PairState> pairs;        // touching after the last step
  std::map<PairKey, PairState> actorTouches;  // what actors bumped into this step

  /* LOOK-UPS */
  static ColliderEntry* EntryOf(const Collider& c) { return static_cast<ColliderEntry*>(c.handle_); }
  static BodyEntry* EntryOf(const RigidBody& b) { return static_cast<BodyEntry*>(b.handle_); }
  static Kind KindOf(const btCollisionObject* o) { return static_cast<Kind>(o->getUserIndex()); }
  static bool IsBodyObject(const btCollisionObject* o) { return o->getUserIndex2() == 1; }


  // A compound answers with the layer of the body's object. The layers of its children are tested
  // later, in CollectPairs.
  int LayerOf(const btCollisionObject* o) const {
    if (IsBodyObject(o)) return static_cast<BodyEntry*>(o->getUserPointer())->rb->object().layer();
    return static_cast<ColliderEntry*>(o->getUserPointer())->collider->object().layer();
  }
  // A trigger under a rigid body answers with the body's owner, which lets Pairs recognise it as
  // part of that body.
  const SceneObject* OwnerOf(const btCollisionObject* o) const {
    if (IsBodyObject(o)) return static_cast<BodyEntry*>(o->getUserPointer())->rb->owner();
    auto* e = static_cast<ColliderEntry*>(o->getUserPointer());
    if (auto* rb = e->collider->attachedRigidBody()) return rb->owner();
    return e->collider->owner();
  }
  static bool IsTrigger(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
  }

  // Which pairs of objects the narrow phase looks at.
  bool Pairs(const btCollisionObject* a, const btCollisionObject* b) const {
    // Keeps a body from reporting its own triggers, and two triggers of one object from reporting
    // each other.
    if (OwnerOf(a) == OwnerOf(b)) return false;
    if (self.GetIgnoreLayerCollision(LayerOf(a), LayerOf(b))) return false;
    const Kind ka = KindOf(a), kb = KindOf(b);
    // A trigger pair needs one side that is not static: a static trigger meets a kinematic body,
    // but not a static wall.
    if (IsTrigger(a) || IsTrigger(b)) return ka != Kind::Static || kb != Kind::Static;
    // Solid pairs need a dynamic side: dynamic against static or actor is looked at, while
    // kinematic against kinematic or static is not.
    if (ka == Kind::Dynamic || kb == Kind::Dynamic) return true;
    return false;  // actors find static and kinematic colliders by their own sweeps
  }

  /* SHAPES */
  // Builds the collider's shape with the object's world scale; false (logged) when
  // the collider's data cannot make a shape.
  bool BuildShape(ColliderEntry& e, bool forBody) {
    Collider& c = *e.collider;
    // Frees the old shape, so the caller must already have taken out the Bullet object using it.
    // BuildOwnObject and BuildBody both begin with that removal.
    e.shape.reset();
    e.triangles.reset();
    // Sizes are built from the absolute scale, because a mirrored axis must not give a negative
    // extent. The signed scale is what gets remembered for comparison.
    const Vector3 s = Abs(c.transform().worldScale());
    e.scale = c.transform().worldScale();
    Collider::ShapeDesc d = c.Describe();
    switch (d.kind) {
      case Collider::ShapeKind::Box: {
        // Bullet takes half extents: size (2, 1, 4) at scale (1, 2, 1) becomes (1, 1, 2). A box is
        // refused only if all three are zero or less, so a flat one is kept.
        const Vector3 he = Vector3::Scale(d.size, s) * 0.5f;
        if (!he.IsFinite() || (he.x <= 0.f && he.y <= 0.f && he.z <= 0.f)) {
          Debug::LogWarning("BoxCollider {}: empty box, left out of the world", c.name());
          return false;
        }
        auto box = std::make_unique<btBoxShape>(ToBt(he));
        // The margin may not exceed the thinnest half extent, since Bullet takes it off the box's
        // inner dimensions. Half extents (0.5, 0.01, 0.5) get 0.01, and (1, 1, 1) gets 0.04.
        box->setMargin(std::min(0.04f, std::max(0.f, std::min({he.x, he.y, he.z}))));
        e.shape = std::move(box);
        break;
      }
      case Collider::ShapeKind::Sphere: {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        const float r = d.radius * std::max({s.x, s.y, s.z});
        // Written as !(r > 0) so that NaN is refused along with zero and negative radii.
        if (!(r > 0.f) || !std::isfinite(r)) {
          Debug::LogWarning("SphereCollider {}: empty sphere, left out of the world", c.name());
          return false;
        }
        e.shape = std::make_unique<btSphereShape>(r);
        break;
      }
      case Collider::ShapeKind::Capsule: {
        const int axis = d.direction;
        const float along = s[axis];
        // The two axes across the capsule are found by wrapping round: axis 2 gives 0 and 1. The
        // larger scale is used, as the cross-section has to stay a circle.
        const float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        const float r = d.radius * across;
        // The collider's height includes the caps, while Bullet's is the distance between the cap
        // centres. Height 2 with radius 0.5 gives 1; height 1 with radius 1 is clamped to 0, which
        // is a sphere.
        const float cylinder = std::max(0.f, d.height * along - 2.f * r);
        if (!(r > 0.f) || !std::isfinite(r) || !std::isfinite(cylinder)) {
          Debug::LogWarning("CapsuleCollider {}: empty capsule, left out of the world", c.name());
          return false;
        }
        if (axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 2) e.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else e.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        break;
      }
      case Collider::ShapeKind::ConvexMesh:
      case Collider::ShapeKind::TriangleMesh: {
        const Mesh* mesh = d.mesh.get();
        // Without a mesh both lists are empty, and the size test below refuses the collider.
        std::vector<int> idx = mesh ? mesh->triangles() : std::vector<int>{};
        const auto& verts = mesh ? mesh->vertices() : std::vector<Vector3>{};
        if (idx.size() < 3) {
          Debug::LogWarning("MeshCollider {}: mesh without triangles, left out of the world", c.name());
          return false;
        }
        for (const Vector3& v : verts) {
          if (!v.IsFinite()) {
            Debug::LogWarning("MeshCollider {}: mesh with non-finite vertices, left out of the world", c.name());
            return false;
          }
        }
        // Indices are checked in full before any of them is used to read a vertex.
        for (int i : idx) {
          if (i < 0 || i >= static_cast<int>(verts.size())) {
            Debug::LogWarning("MeshCollider {}: triangle index out of range, left out of the world", c.name());
            return false;
          }
        }
        bool convex = d.kind == Collider::ShapeKind::ConvexMesh;
        // A kinematic body may keep the triangle mesh. A dynamic one may not: Bullet's
        // triangle-mesh shape is meant for objects the solver does not move, and it has no inertia
        // to offer.
        if (!convex && forBody && !c.attachedRigidBody()->isKinematic()) {
          Debug::LogWarning("MeshCollider {}: a moving body needs a convex mesh; using its hull", c.name());
          convex = true;
        }
        if (convex) {
          auto hull = std::make_unique<btConvexHullShape>();
          // Passing false puts off the bounding box, which would otherwise be recomputed for each
          // point; recalcLocalAabb does it once after the loop.
          for (int i : idx) hull->addPoint(ToBt(Vector3::Scale(verts[i], s)), false);
          hull->recalcLocalAabb();
          hull->optimizeConvexHull();
          e.shape = std::move(hull);
        } else {
          auto tm = std::make_unique<btTriangleMesh>();
          // Shared corners are welded through a hash of their exact coordinates: Bullet's
          // own welding searches every vertex so far for each one (800 voxel cubes took
          // 250 ms, 20,000 over a minute).
          std::unordered_map<VertexKey, int, VertexKeyHash> welded;
          welded.reserve(verts.size());
          // Returns the index of a corner and adds it to Bullet's mesh only the first time it is
          // seen. Two triangles sharing an edge end up with 4 vertices and not 6. The false turns
          // off Bullet's own search.
          const auto vertex = [&](const Vector3& v) {
            const VertexKey key = VertexKey::Of(v);
            auto [it, added] = welded.try_emplace(key, 0);
            if (added) it->second = tm->findOrAddVertex(ToBt(v), false);
            return it->second;
          };
          int kept = 0;
          // The bound i + 2 leaves out an incomplete last triangle: 7 indices make 2 triangles.
          for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            const Vector3 a = Vector3::Scale(verts[idx[i]], s), b = Vector3::Scale(verts[idx[i + 1]], s),
                          cc = Vector3::Scale(verts[idx[i + 2]], s);
            // The squared cross product is four times the squared area, so 1e-14 stands for an
            // area of about 5e-8. Corners (0, 0, 0), (1, 0, 0), (2, 0, 0) give 0 and are dropped
            // before any vertex is added.
            if (Vector3::Cross(b - a, cc - a).squaredLength() < 1e-14f) continue;  // degenerate triangle
            tm->addTriangleIndices(vertex(a), vertex(b), vertex(cc));
            ++kept;
          }
          if (kept == 0) {
            Debug::LogWarning("MeshCollider {}: only degenerate triangles, left out of the world", c.name());
            return false;
          }
          // The shape keeps a pointer to the triangle data and does not copy it. The entry
          // therefore takes ownership; moving the unique_ptr leaves the address unchanged.
          e.shape = std::make_unique<btBvhTriangleMeshShape>(tm.get(), true);
          e.triangles = std::move(tm);
        }
        break;
      }
    }
    return true;
  }

  // The collider's shape origin in the world: its centre, scaled, on its transform.
  static btTransform WorldPoseOf(const Collider& c) {
    // TransformPoint brings the scale into the position. The pose itself has no scale, because
    // that is already in the shape.
    return Pose(c.transform().TransformPoint(c.center()), c.transform().rotation());
  }

  /* OWN OBJECTS: static colliders, triggers, actor capsules */
  void RemoveOwnObject(ColliderEntry& e) {
    if (e.object && e.inBullet) world->removeCollisionObject(e.object.get());
    e.inBullet = false;
    e.object.reset();
  }

  void BuildOwnObject(ColliderEntry& e) {
    RemoveOwnObject(e);
    // The flag and the version are settled before the checks, so a refused collider is not tried,
    // and its warning not logged, again until something changes.
    e.dirty = false;
    e.version = ChainVersion(e.collider->object());
    e.poseRefused = !FinitePose(e.collider->transform());
    if (e.poseRefused) {
      Debug::LogWarning("Collider {}: non-finite pose, left out of the world until it is finite", e.collider->name());
      e.valid = false;
      return;
    }
    e.valid = BuildShape(e, false);
    // With bad shape data no object is made. The collider is tried again when it is marked dirty
    // or its scale changes.
    if (!e.valid) return;
    auto obj = std::make_unique<btCollisionObject>();
    obj->setCollisionShape(e.shape.get());
    obj->setWorldTransform(WorldPoseOf(*e.collider));
    obj->setUserPointer(&e);
    obj->setUserIndex2(0);
    obj->setFriction(e.collider->friction());
    obj->setRestitution(e.collider->bounciness());
    // The kind is this code's own classification, read by Pairs; the flags tell Bullet how to
    // treat the object. The two can differ, as for the triggers below.
    Kind kind = Kind::Static;
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (e.actor) {
      kind = Kind::Actor;
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      obj->setActivationState(DISABLE_DEACTIVATION);
    } else if (e.moving) {
      RigidBody* rb = e.collider->attachedRigidBody();
      // Only triggers reach this branch, since a solid collider with a body goes into its
      // compound. Bullet sees the trigger as kinematic and so does not move it, while its kind
      // follows the body so that Pairs treats the two alike.
      kind = rb && !rb->isKinematic() ? Kind::Dynamic : Kind::Kinematic;
      flags = btCollisionObject::CF_KINEMATIC_OBJECT;
      obj->setActivationState(DISABLE_DEACTIVATION);
    } else {
      // Bullet skips a pair when both sides are inactive. A sleeping static object is still tested
      // against active ones but costs nothing by itself.
      obj->setActivationState(ISLAND_SLEEPING);
    }
    // Contacts are still found, which the events need, but the solver does not push anything apart
    // because of them.
    if (e.collider->isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    obj->setCollisionFlags(flags);
    obj->setUserIndex(static_cast<int>(kind));
    e.object = std::move(obj);
    world->addCollisionObject(e.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    e.inBullet = true;
  }

  // Brings an own object to the current pose, with the cheapest work that will do: nothing if the
  // version is unchanged, a move if only the pose changed, a rebuild if the scale changed or the
  // pose is or was non-finite.
  void FollowTransform(ColliderEntry& e) {
    const uint64_t v = ChainVersion(e.collider->object());
    if (v == e.version) return;
    e.version = v;
    if (e.poseRefused || !FinitePose(e.collider->transform()) || !(e.collider->transform().worldScale() == e.scale)) {
      BuildOwnObject(e);
      return;
    }
    if (!e.object) return;
    e.object->setWorldTransform(WorldPoseOf(*e.collider));
    // Without this the broad phase would keep a sleeping object's box at the old place, and pairs
    // and queries there would go wrong.
    world->updateSingleAabb(e.object.get());
  }

  /* BODIES */
  void RemoveBodyObject(BodyEntry& b) {
    for (auto& j : joints) {
      if (j->a == b.object.get() || j->b == b.object.get()) {
        RemoveConstraint(*j);
        // BuildJoint looks at this flag in the next stepping sync, so the joint comes back once
        // the body has been rebuilt.
        j->joint->dirty_ = true;
      }
    }
    // The body leaves the world first, then it is freed, and its compound last, since the body
    // points at that shape.
    if (b.object) world->removeRigidBody(b.object.get());
    b.object.reset();
    b.compound.reset();
  }

  // Makes one Bullet body from all the colliders assigned to this rigid body. With no usable
  // collider there is no Bullet object, and StepBareBodies moves the body instead.
  void BuildBody(BodyEntry& b) {
    RemoveBodyObject(b);
    b.dirty = false;
    RigidBody& rb = *b.rb;
    b.version = ChainVersion(rb.object());
    b.childVersions.clear();
    if (b.children.empty()) return;
    if (!FinitePose(rb.transform())) {
      Debug::LogWarning("RigidBody {}: non-finite pose, left out of the world until it is finite", rb.name());
      b.dirty = true;  // tried again when the pose changes
      // SyncBody compares this with the current version, so the dirty flag does not cause a new
      // attempt and a new warning at each sync.
      b.refusedAt = b.version;
      return;
    }
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
    const btTransform bodyPose = Pose(rb.transform().position(), rb.transform().rotation());
    const btTransform inv = bodyPose.inverse();
    std::vector<ColliderEntry*> kept;
    for (ColliderEntry* c : b.children) {
      // Cleared here because the body's build covers its children; left set, it would mark the
      // body dirty again at the next structure sync.
      c->dirty = false;
      c->valid = BuildShape(*c, true);
      if (!c->valid) continue;
      // A child's pose is relative to the body: the world pose of the collider seen through the
      // inverse of the body's pose.
      compound->addChildShape(inv * WorldPoseOf(*c->collider), c->shape.get());
      kept.push_back(c);
      b.childVersions.push_back(ChainVersion(c->collider->object()));
    }
    // Refused children are dropped so that list and compound indices agree. One that is repaired
    // returns through Reassign, which compares the full list with this one.
    b.children = kept;
    if (kept.empty()) return;
    // One convex shape at the body's origin is used as it is: its inertia is exact and
    // Bullet's continuous detection works on convex shapes only.
    btCollisionShape* shape = compound.get();
    if (kept.size() == 1 && kept[0]->shape->isConvex()) {
      const btTransform local = compound->getChildTransform(0);
      // Within about 1e-6 units of the origin and 0.16 degrees of no rotation. The absolute value
      // is needed because a quaternion and its negative are the same rotation, so w may be near
      // -1.
      if (local.getOrigin().length2() < 1e-12f && std::fabs(local.getRotation().getW()) > 1.f - 1e-6f) {
        shape = kept[0]->shape.get();
      }
    }
    const bool kinematic = rb.isKinematic();
    // Bullet takes a mass of zero to mean that forces and contacts cannot move the body. The
    // inertia then stays zero as well.
    const float mass = kinematic ? 0.f : rb.mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = bodyPose;
    info.m_friction = kept.front()->collider->friction();
    info.m_restitution = kept.front()->collider->bounciness();
    auto obj = std::make_unique<btRigidBody>(info);
    obj->setUserPointer(&b);
    obj->setUserIndex2(1);
    obj->setUserIndex(static_cast<int>(kinematic ? Kind::Kinematic : Kind::Dynamic));
    // Bodies are kept from falling asleep, so a force or velocity set from the scene takes effect
    // without having to wake them.
    obj->setActivationState(DISABLE_DEACTIVATION);
    if (kinematic) obj->setCollisionFlags(obj->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet would otherwise overwrite the body's gravity when it is added to the world.
    // ApplySettings chooses it per body.
    obj->setFlags(obj->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    obj->setInterpolationWorldTransform(bodyPose);
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 extent = hi - lo;
    // Half of the smallest side: a box of 1 by 2 by 0.4 gives 0.2. ApplySettings uses it as the
    // distance a body may move before tunnelling becomes a concern.
    b.ccdRadius = 0.5f * std::min({extent.x(), extent.y(), extent.z()});
    b.compound = std::move(compound);
    b.object = std::move(obj);
    // Has to come after the object and ccdRadius are stored, as it reads both from the entry.
    ApplySettings(b);
    world->addRigidBody(b.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }

  // Runs at each build and again at each step, so changes to gravity, drag, constraints or
  // detection mode need no rebuild. Mass and the kinematic switch do need one; see BodyChanged.
  void ApplySettings(BodyEntry& b) {
    RigidBody& rb = *b.rb;
    btRigidBody& o = *b.object;
    o.setGravity(rb.useGravity() && !rb.isKinematic() ? ToBt(self.gravity_) : btVector3(0, 0, 0));
    o.setDamping(BulletDamping(rb.drag(), dt), BulletDamping(rb.angularDrag(), dt));
    using C = RigidBodyConstraints;
    const C c = rb.constraints();
    // A factor of 0 removes movement along that axis and 1 leaves it free.
    o.setLinearFactor(btVector3(HasConstraint(c, C::FreezePositionX) ? 0 : 1, HasConstraint(c, C::FreezePositionY) ? 0 : 1,
                                HasConstraint(c, C::FreezePositionZ) ? 0 : 1));
    o.setAngularFactor(btVector3(HasConstraint(c, C::FreezeRotationX) ? 0 : 1, HasConstraint(c, C::FreezeRotationY) ? 0 : 1,
                                 HasConstraint(c, C::FreezeRotationZ) ? 0 : 1));
    const bool continuous = rb.collisionDetectionMode() != CollisionDetectionMode::Discrete && !rb.isKinematic();
    // A threshold of 0 turns continuous detection off in Bullet. With ccdRadius 0.5 it starts when
    // a step moves the body more than 0.5, which at dt 0.02 is above 25 units per second, and it
    // sweeps a sphere of radius 0.4.
    o.setCcdMotionThreshold(continuous ? b.ccdRadius : 0.f);
    o.setCcdSweptSphereRadius(continuous ? b.ccdRadius * 0.8f : 0.f);
  }

  /* JOINTS */
  void RemoveConstraint(JointEntry& j) {
    if (j.constraint) world->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
  }

  void BuildJoint(JointEntry& j) {
    RemoveConstraint(j);
    Joint& joint = *j.joint;
    // Cleared first and set again on the paths that should be retried. A disabled joint leaves it
    // cleared and is not looked at again until something marks it.
    joint.dirty_ = false;
    if (!joint.enabled() || !joint.owner()) return;
    if (!joint.object().IsActiveInHierarchy()) {
      joint.dirty_ = true;  // built once the object is active
      return;
    }
    // Without its bodies in the world yet, the joint is tried again at the next step.
    RigidBody* rb = joint.GetComponent<RigidBody>();
    BodyEntry* be = rb ? EntryOf(*rb) : nullptr;
    if (!be || !be->object) {
      joint.dirty_ = true;
      return;
    }
    btRigidBody* other = nullptr;
    if (RigidBody* cb = joint.connectedBody()) {
      BodyEntry* ce = EntryOf(*cb);
      if (!ce || !ce->object) {
        joint.dirty_ = true;
        return;
      }
      other = ce->object.get();
    }
    // Bullet bodies carry no scale, so it is put into the anchor: (0, 1, 0) on an object scaled by
    // 2 becomes (0, 2, 0).
    const Vector3 anchor = Vector3::Scale(joint.anchor(), joint.transform().worldScale());
    const btTransform bodyPose = be->object->getWorldTransform();
    // The same world point is later expressed in the other body's frame. The relative pose at this
    // moment therefore becomes the joint's rest pose.
    const btVector3 worldAnchor = bodyPose * ToBt(anchor);
    if (auto* hinge = dynamic_cast<HingeJoint*>(&joint)) {
      const btVector3 axisA = ToBt(joint.axis());
      std::unique_ptr<btHingeConstraint> h;
      if (other) {
        const btTransform inv = other->getWorldTransform().inverse();
        const btVector3 axisWorld = bodyPose.getBasis() * axisA;
        h = std::make_unique<btHingeConstraint>(*be->object, *other, ToBt(anchor), inv * worldAnchor, axisA,
                                                inv.getBasis() * axisWorld);
      } else {
        h = std::make_unique<btHingeConstraint>(*be->object, ToBt(anchor), axisA);
      }
      if (hinge->useLimits()) {
        // Limits are given in degrees and Bullet works in radians: -90 becomes about -1.571.
        h->setLimit(math::Radians(hinge->limits().min), math::Radians(hinge->limits().max), 0.9f, 0.6f, 0.f);
      }
      j.constraint = std::move(h);
    } else if (auto* cj = dynamic_cast<ConfigurableJoint*>(&joint)) {
      btTransform frameBody(btQuaternion::getIdentity(), ToBt(anchor));
      std::unique_ptr<btGeneric6DofSpring2Constraint> g;
      if (other) {
        // The joint frame is taken to the world and back into the other body, so both frames
        // coincide now and the joint starts with zero offset.
        const btTransform frameOther = other->getWorldTransform().inverse() * (bodyPose * frameBody);
        g = std::make_unique<btGeneric6DofSpring2Constraint>(*be->object, *other, frameBody, frameOther);
      } else {
        g = std::make_unique<btGeneric6DofSpring2Constraint>(*be->object, frameBody);
      }
      btVector3 lo, hi, alo, ahi;
      for (int i = 0; i < 3; ++i) {
        // Turns a motion mode into Bullet's lower and upper limit. Limited with 0.5 gives [-0.5,
        // 0.5], Locked gives [0, 0] and free gives [1, -1].
        auto range = [](JointMotion m, float limit, btScalar& l, btScalar& u) {
          if (m == JointMotion::Locked) l = u = 0;
          else if (m == JointMotion::Limited) l = -limit, u = limit;
          else l = 1, u = -1;  // lower above upper: free
        };
        range(cj->motion(static_cast<JointAxis>(i)), cj->linearLimit(), lo[i], hi[i]);
        range(cj->angularMotion(static_cast<JointAxis>(i)), math::Radians(cj->angularLimit()), alo[i], ahi[i]);
        // Indices 0 to 2 are the linear axes, so the drive acts on position and not on rotation.
        // Its equilibrium 0 is the offset at build time.
        if (cj->driveSpring_ > 0 || cj->driveDamper_ > 0) {
          g->enableSpring(i, true);
          g->setStiffness(i, cj->driveSpring_);
          g->setDamping(i, cj->driveDamper_);
          g->setEquilibriumPoint(i, 0);
        }
      }
      g->setLinearLowerLimit(lo);
      g->setLinearUpperLimit(hi);
      g->setAngularLowerLimit(alo);
      g->setAngularUpperLimit(ahi);
      j.constraint = std::move(g);
    }
    // A joint type handled by neither branch gets no constraint and, with its flag cleared, is not
    // tried at each step.
    if (!j.constraint) return;
    j.a = be->object.get();
    j.b = other;
    // The true stops the two linked bodies from colliding with each other, which would work
    // against the joint where they overlap.
    world->addConstraint(j.constraint.get(), true);
  }

  /* SYNC */
  void Reassign() {
    // Decides for each collider whether it belongs to a body's compound or stands alone, and marks
    // only what changed.
    topologyDirty = false;
    std::map<BodyEntry*, std::vector<ColliderEntry*>> members;
    // Gives each body a list, even an empty one, so that a body which has lost its last collider
    // is compared below and marked dirty.
    for (auto& b : bodies) members[b.get()];
    for (auto& c : colliders) {
      RigidBody* rb = c->actor ? nullptr : c->collider->attachedRigidBody();
      BodyEntry* owner = rb ? EntryOf(*rb) : nullptr;
      // Triggers stay out of the compound, because the no-response flag applies to a whole Bullet
      // object. They still count as moving when a body owns them.
      BodyEntry* want = owner && !c->collider->isTrigger() ? owner : nullptr;
      if (want) members[want].push_back(c.get());
      const bool moving = owner != nullptr;
      if (want != c->body || moving != c->moving) {
        // A collider that joins a body gives up its own object first; otherwise it would be in the
        // world twice.
        if (!c->body && want) RemoveOwnObject(*c);
        c->body = want;
        c->moving = moving;
        c->dirty = true;
      }
    }
    for (auto& [b, now] : members) {
      // Sorting by id makes the child order independent of registration order, so an unchanged set
      // compares equal.
      std::sort(now.begin(), now.end(), [](auto* x, auto* y) { return x->id < y->id; });
      if (now != b->children) {
        b->children = now;
        b->dirty = true;
      }
    }
  }

  // What components changed: added, removed, reshaped, re-kinded (before queries too).
  void SyncStructure() {
    structureDirty = false;
    // Goes first because it sets dirty flags that the loops below act on.
    if (topologyDirty) Reassign();
    for (auto& c : colliders) {
      if (!c->dirty) continue;
      // A collider inside a compound cannot be rebuilt alone, so the work is passed to its body.
      if (c->body) c->body->dirty = true;
      else BuildOwnObject(*c);
    }
    for (auto& b : bodies) {
      if (b->dirty) SyncBody(*b, false);
    }
  }

  // Everything, poses included; `step` also applies pending moves, settings and forces.
  void SyncAll(bool step) {
    dt = static_cast<float>(self.loop_.Time().fixedDeltaTime);
    SyncStructure();
    for (auto& c : colliders) {
      // Colliders with a body are left to SyncBody, which moves or rebuilds the whole compound.
      if (!c->body) FollowTransform(*c);
    }
    for (auto& b : bodies) SyncBody(*b, step);
    if (!step) return;
    // Joints come last because BuildJoint needs the Bullet objects of their bodies.
    for (auto& j : joints) {
      if (j->joint->dirty_) BuildJoint(*j);
    }
  }

  void SyncBody(BodyEntry& b, bool step) {
    RigidBody& rb = *b.rb;
    // Done before the version check, so the moved pose reaches Bullet in this same step.
    if (step && rb.HasPendingMove()) rb.ApplyPendingMoves();
    if (!b.dirty) {
      for (size_t i = 0; i < b.children.size(); ++i) {
        if (ChainVersion(b.children[i]->collider->object()) != b.childVersions[i]) {
          // a child collider moved or scaled relative to the body, or the body scaled
          if (!(b.children[i]->collider->transform().worldScale() == b.children[i]->scale) ||
              b.children[i]->collider->owner() != rb.owner()) {
            b.dirty = true;
          }
          break;
        }
      }
    }
    if (b.dirty && !(b.refusedAt != 0 && b.refusedAt == ChainVersion(rb.object()))) {
      BuildBody(b);
      // A new Bullet body starts at rest; without this a rebuild would stop a moving one.
      if (b.object) {
        b.object->setLinearVelocity(ToBt(rb.velocity()));
        b.object->setAngularVelocity(ToBt(rb.angularVelocity()));
      }
    }
    if (!b.object) return;
    const uint64_t v = ChainVersion(rb.object());
    btRigidBody& o = *b.object;
    // A different version means the transform was changed from outside, since WriteBack records
    // the version after its own writes.
    if (v != b.version) {
      b.version = v;
      if (!FinitePose(rb.transform())) {
        Debug::LogWarning("RigidBody {}: non-finite pose refused; the body stays where it was", rb.name());
        // Bullet still holds the last good pose, so the transform is set back to it. The version
        // is then read again so that this write does not look like another outside move.
        rb.transform().SetPositionAndRotation(FromBt(o.getWorldTransform().getOrigin()),
                                              FromBt(o.getWorldTransform().getRotation()));
        b.version = ChainVersion(rb.object());
        return;
      }
      o.setWorldTransform(Pose(rb.transform().position(), rb.transform().rotation()));
      // For a kinematic body the old interpolation pose is left alone: Bullet works out its
      // velocity from the difference, and that is how it pushes what it hits. A dynamic body is
      // teleported and must not gain speed.
      if (!rb.isKinematic()) o.setInterpolationWorldTransform(o.getWorldTransform());
      world->updateSingleAabb(&o);
    }
    // Forces, impulses and velocities are handed over for a real step only; a query-time sync must
    // not use them up.
    if (!step) return;
    ApplySettings(b);
    if (!rb.isKinematic()) {
      o.setLinearVelocity(ToBt(rb.velocity()));
      o.setAngularVelocity(ToBt(rb.angularVelocity()));
      // Starts from zero and then adds what was gathered since the last step, so a force acts for
      // one step.
      o.clearForces();
      if (rb.force_.squaredLength() > 0) o.applyCentralForce(ToBt(rb.force_));
      if (rb.torque_.squaredLength() > 0) o.applyTorque(ToBt(rb.torque_));
      if (rb.impulse_.squaredLength() > 0) o.applyCentralImpulse(ToBt(rb.impulse_));
      if (rb.angularImpulse_.squaredLength() > 0) o.applyTorqueImpulse(ToBt(rb.angularImpulse_));
    }
    // Also clears them for kinematic bodies, so that old forces do not fire when the body turns
    // dynamic.
    rb.force_ = rb.torque_ = rb.impulse_ = rb.angularImpulse_ = Vector3::Zero();
  }

  // Hinge springs: a torque towards the target angle, each step.
  void DriveHinges() {
    // Runs after SyncAll, which clears the forces, and before the Bullet step, which uses them. In
    // another order the torque would be lost or late.
    for (auto& j : joints) {
      auto* hinge = dynamic_cast<HingeJoint*>(j->joint);
      auto* h = dynamic_cast<btHingeConstraint*>(j->constraint.get());
      if (!hinge || !h || !hinge->useSpring_) continue;
      const float angle = math::Degrees(h->getHingeAngle());
      // Column 2, the z axis of the joint frame, is Bullet's hinge axis; it is turned into world
      // space with the body.
      const btVector3 axis = j->a->getWorldTransform().getBasis() * h->getFrameOffsetA().getBasis().getColumn(2);
      const float speed = math::Degrees(j->a->getAngularVelocity().dot(axis));
      // Angle and speed are in degrees. Strength 2, damper 0.5, angle 30, target 10 and speed 4
      // give -(2 * 20 + 0.5 * 4) = -42.
      const float torque = -(hinge->springStrength_ * (angle - hinge->springTarget_) + hinge->springDamper_ * speed);
      j->a->applyTorque(axis * torque);
    }
  }

  void WriteBack() {
    for (auto& b : bodies) {
      if (!b->object) continue;
      RigidBody& rb = *b->rb;
      // Kinematic bodies are driven by their transform, so nothing is copied back.
      if (rb.isKinematic()) continue;
      btRigidBody& o = *b->object;
      const btTransform& t = o.getWorldTransform();
      const Vector3 p = FromBt(t.getOrigin());
      const Quaternion q = FromBt(t.getRotation());
      // The transform still holds the pose from before the step, so the Bullet body is put back
      // there at rest and the bad values do not reach the scene.
      if (!p.IsFinite() || !FromBt(o.getLinearVelocity()).IsFinite()) {
        Debug::LogWarning("RigidBody {}: the simulation diverged; the body is stopped", rb.name());
        o.setLinearVelocity(btVector3(0, 0, 0));
        o.setAngularVelocity(btVector3(0, 0, 0));
        o.setWorldTransform(Pose(rb.transform().position(), rb.transform().rotation()));
        rb.velocity_ = rb.angularVelocity_ = Vector3::Zero();
        continue;
      }
      rb.transform().SetPositionAndRotation(p, q);
      rb.velocity_ = FromBt(o.getLinearVelocity());
      rb.angularVelocity_ = FromBt(o.getAngularVelocity());
      // Taken after the write, so the next SyncBody does not mistake this move for one made by
      // other code.
      b->version = ChainVersion(rb.object());
    }
  }

  void StepBareBodies() {
    // Walks a copy and checks each body against the live list, so one that is removed during the
    // loop is skipped before it is dereferenced.
    auto list = bareBodies;
    for (RigidBody* rb : list) {
      if (std::find(bareBodies.begin(), bareBodies.end(), rb) == bareBodies.end()) continue;
      BodyEntry* b = EntryOf(*rb);
      if (b && b->object) continue;
      if (rb->HasPendingMove()) rb->ApplyPendingMoves();
      if (rb->isKinematic()) continue;
      // Velocity is updated before position. From rest with gravity -10, no drag and dt 0.02, the
      // speed becomes -0.2 and the body moves -0.004. Rotation is not advanced here.
      if (rb->useGravity()) rb->velocity_ += self.gravity_ * dt;
      rb->velocity_ = rb->velocity_ / (1.f + rb->drag() * dt);
      if (rb->velocity_.squaredLength() > 0) rb->transform().SetPosition(rb->transform().position() + rb->velocity_ * dt);
    }
  }

  /* EVENTS */
  void CollectPairs(std::map<PairKey, PairState>& out) {
    const int n = dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      const bool trigger = IsTrigger(o0) || IsTrigger(o1);
      for (int k = 0; k < m->getNumContacts(); ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        // Solids count as touching up to a gap of 0.01, so a resting contact does not flicker
        // between begin and end. Triggers need real overlap.
        if (pt.getDistance() >= (trigger ? 0.f : kCollisionTouch)) continue;
        ColliderEntry* a = ColliderAt(o0, pt.m_index0);
        ColliderEntry* b = ColliderAt(o1, pt.m_index1);
        if (!a || !b || a == b) continue;
        // Compound children carry no layer test of their own in the broad phase.
        if (self.GetIgnoreLayerCollision(a->collider->object().layer(), b->collider->object().layer())) continue;
        Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from b towards a
        Vector3 point = FromBt(pt.getPositionWorldOnB());
        // With ids 9 and 4 the two are swapped to give the key {4, 9}, and the normal is negated
        // so that it still points from b towards a.
        if (a->id > b->id) {
          std::swap(a, b);
          normal = -normal;
        }
        PairKey key{a->id, b->id};
        // A pair is reported once per step, with the first contact that qualifies, however many
        // manifolds or points it has.
        if (out.count(key)) continue;
        out.emplace(key, PairState{a->collider, b->collider, trigger, point, normal});
      }
    }
  }

  // The rigid body is asked first, then an actor on the same object; anything else counts as
  // standing still.
  static Vector3 VelocityOf(Collider& c) {
    if (RigidBody* rb = c.attachedRigidBody()) return rb->velocity();
    if (auto* actor = c.GetComponent<CharacterActor>()) return actor->velocity();
    return Vector3::Zero();
  }

  // The receivers of a collider's contacts: components on its object, and on its
  // body's object when that is another one, that take the pair's kind of event.
  template <class Receiver>
  static std::vector<Ref<Component>> Receivers(Collider& c) {
    // Collected as references before any call is made, because a handler may destroy components or
    // change the list being walked.
    std::vector<Ref<Component>> out;
    auto add = [&](SceneObject* o) {
      if (!o) return;
      for (auto& comp : o->components()) {
        if (!comp->IsDestroying() && dynamic_cast<Receiver*>(comp.get())) out.emplace_back(comp.get());
      }
    };
    add(c.owner());
    // The owner test avoids telling the same components twice when body and collider share an
    // object.
    if (RigidBody* rb = c.attachedRigidBody(); rb && rb->owner() != c.owner()) add(rb->owner());
    return out;
  }

  enum class Event { Begin, Step, End };
  template <class Receiver, class Call>
  static void DeliverTo(const PairState& p, int side, Call call) {
    Collider* self = side == 0 ? p.a.Get() : p.b.Get();
    for (auto& ref : Receivers<Receiver>(*self)) {
      Component* comp = ref.Get();
      Collider* other = side == 0 ? p.b.Get() : p.a.Get();
      // Checked again for each receiver, since an earlier one may have destroyed this component or
      // the other collider.
      if (!comp || comp->IsDestroying() || !other || other->IsDestroying()) continue;
      // One throwing receiver does not keep the event from the others.
      call(*dynamic_cast<Receiver*>(comp), *other);
    }
  }
  static void Deliver(const PairState& p, Event ev) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = side == 0 ? p.a.Get() : p.b.Get();
      Collider* other = side == 0 ? p.b.Get() : p.a.Get();
      // Tested again for the second side. A pair whose collider is gone ends here, so no end event
      // follows a destroyed collider.
      if (!self || !other || self->IsDestroying() || other->IsDestroying()) return;
      if (p.trigger) {
        DeliverTo<TriggerReceiver>(p, side, [ev](TriggerReceiver& r, Collider& o) {
          if (ev == Event::Begin) RunGuarded("OnTriggerBegin", [&] { r.OnTriggerBegin(o); });
          else if (ev == Event::Step) RunGuarded("OnTriggerStep", [&] { r.OnTriggerStep(o); });
          else RunGuarded("OnTriggerEnd", [&] { r.OnTriggerEnd(o); });
        });
        continue;
      }
      Collision collision;
      collision.collider = other;
      collision.point = p.point;
      // For each receiver the normal points from the other collider towards its own; p.normal
      // already does so for side 0.
      collision.normal = side == 0 ? p.normal : -p.normal;
      collision.relativeVelocity = VelocityOf(*self) - VelocityOf(*other);
      DeliverTo<CollisionReceiver>(p, side, [ev, &collision](CollisionReceiver& r, Collider&) {
        if (ev == Event::Begin) RunGuarded("OnCollisionBegin", [&] { r.OnCollisionBegin(collision); });
        else if (ev == Event::Step) RunGuarded("OnCollisionStep", [&] { r.OnCollisionStep(collision); });
        else RunGuarded("OnCollisionEnd", [&] { r.OnCollisionEnd(collision); });
      });
    }
  }

  void UpdateActorTriggers(const std::map<PairKey, PairState>& now) {
    for (CharacterActor* actor : actors) {
      // Both lists are emptied and filled together, so entry i of one matches entry i of the
      // other.
      actor->triggers_.clear();
      actor->triggerRefs_.clear();
    }
    for (auto& [key, p] : now) {
      if (!p.trigger) continue;
      for (int side = 0; side < 2; ++side) {
        Collider* mine = side == 0 ? p.a.Get() : p.b.Get();
        Collider* other = side == 0 ? p.b.Get() : p.a.Get();
        ColliderEntry* e = mine ? EntryOf(*mine) : nullptr;
        // Notes a trigger only on the actor's own entry, and only if the other collider is itself
        // the trigger.
        if (!e || !e->actor || !other || !other->isTrigger()) continue;
        e->actor->triggers_.push_back(other);
        e->actor->triggerRefs_.emplace_back(other);
      }
    }
  }

  void DispatchEvents() {
    std::map<PairKey, PairState> now;
    CollectPairs(now);
    // emplace does not overwrite, so where Bullet found a contact for the same pair, its data is
    // kept.
    for (auto& [key, p] : actorTouches) now.emplace(key, p);
    // Emptied before the handlers run, so a touch noted by one of them counts for the next step.
    actorTouches.clear();
    UpdateActorTriggers(now);
    // The stored state is replaced before any handler is called, and the loops walk local copies
    // that handlers cannot reach.
    std::map<PairKey, PairState> before = std::move(pairs);
    pairs = now;
    // Ends first (ordered by pair), then begins and steps in pair order.
    for (auto& [key, p] : before) {
      // If the pairs were {1, 2} and {1, 3} and are now {1, 3} and {2, 4}, then {1, 2} gets an
      // end, {1, 3} a step and {2, 4} a begin.
      if (!now.count(key)) Deliver(p, Event::End);
    }
    for (auto& [key, p] : now) {
      Deliver(p, before.count(key) ? Event::Step : Event::Begin);
    }
  }

  /* QUERIES */
  bool Accept(const Collider& c, int layerMask, QueryTriggers q) const {
    if (!c.IsInWorld() || c.IsDestroying()) return false;
    if (!Layers::Contains(static_cast<uint32_t>(layerMask), c.object().layer())) return false;
    if (c.isTrigger()) {
      // A request to ignore triggers wins at once; the world-wide setting is read only when the
      // query defers to it.
      if (q == QueryTriggers::Ignore) return false;
      if (q == QueryTriggers::UseGlobal && !self.queriesHitTriggers_) return false;
    }
    return true;
  }
};

/* SERVICE */

PhysicsWorld::PhysicsWorld(FrameLoop& loop)
    : loop_(loop), handler_(loop.AddHandler(Phase::FixedStep, [this] { Step(); }, 100)), impl_(std::make_unique<Impl>(*this)) {
  // Bodies take gravity_ through ApplySettings and ignore the Bullet world's value, which is just
  // kept equal to it.
  impl_->world->setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() {
  // The handler captures this, so it has to go before the members it uses.
  loop_.RemoveHandler(handler_);
  // The entries are freed with impl_, so components that live on must not keep pointers to them.
  for (auto& c : impl_->colliders) c->collider->handle_ = nullptr;
  for (auto& b : impl_->bodies) b->rb->handle_ = nullptr;
  impl_.reset();
}

PhysicsWorld& PhysicsWorld::Current() { return FrameLoop::Current().Service<PhysicsWorld>(); }
PhysicsWorld* PhysicsWorld::Find() { return FrameLoop::Current().FindService<PhysicsWorld>(); }

void PhysicsWorld::AddCollider(Collider* c) {
  impl_->structureDirty = true;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = c;
  e->id = c->GetInstanceID();
  // Catches the case where the actor already knows its capsule; AddActor handles the capsule being
  // registered first.
  if (auto* actor = c->GetComponent<CharacterActor>(); actor && actor->bodyCollider() == c) e->actor = actor;
  c->handle_ = e.get();
  impl_->colliders.push_back(std::move(e));
  impl_->topologyDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  impl_->structureDirty = true;
  auto* e = Impl::EntryOf(*c);
  if (!e) return;
  if (e->body) {
    std::erase(e->body->children, e);
    e->body->dirty = true;
    // The body's compound refers to the shape that is about to be freed, so the Bullet object
    // cannot wait for the next sync.
    impl_->RemoveBodyObject(*e->body);  // rebuilt at the next sync without this child
  }
  impl_->RemoveOwnObject(*e);
  c->handle_ = nullptr;
  std::erase_if(impl_->colliders, [&](const auto& x) { return x.get() == e; });
  impl_->topologyDirty = true;
}

void PhysicsWorld::ColliderChanged(Collider* c) {
  impl_->structureDirty = true;
  if (auto* e = Impl::EntryOf(*c)) e->dirty = true;
  impl_->topologyDirty = true;  // a trigger flag changes which body the collider is part of
}

void PhysicsWorld::AddBody(RigidBody* b) {
  impl_->structureDirty = true;
  auto e = std::make_unique<BodyEntry>();
  e->rb = b;
  b->handle_ = e.get();
  impl_->bodies.push_back(std::move(e));
  impl_->bareBodies.push_back(b);
  impl_->topologyDirty = true;
}

void PhysicsWorld::RemoveBody(RigidBody* b) {
  impl_->structureDirty = true;
  auto* e = Impl::EntryOf(*b);
  std::erase(impl_->bareBodies, b);
  if (!e) return;
  impl_->RemoveBodyObject(*e);
  // These colliders point at the entry being erased. They are detached and marked, and Reassign
  // may find them another body.
  for (auto& c : impl_->colliders) {
    if (c->body == e) {
      c->body = nullptr;
      c->dirty = true;
    }
  }
  b->handle_ = nullptr;
  std::erase_if(impl_->bodies, [&](const auto& x) { return x.get() == e; });
  impl_->topologyDirty = true;
}

void PhysicsWorld::BodyChanged(RigidBody* b) {
  impl_->structureDirty = true;
  auto* e = Impl::EntryOf(*b);
  if (!e) return;
  // Inverse mass times mass is 1 when nothing changed. A body built with mass 2 has 0.5; setting
  // mass 4 gives 2, and the body is rebuilt with new inertia.
  if (e->object && (b->isKinematic() != e->object->isKinematicObject() ||
                    (!b->isKinematic() && e->object->getInvMass() * b->mass() != 1.f))) {
    e->dirty = true;
    impl_->topologyDirty = true;  // triggers under it change kind too
  }
}

// Only registers the joint. SyncAll builds the constraint when the joint's dirty_ flag is set and
// its bodies are in the world.
void PhysicsWorld::AddJoint(Joint* j) {
  auto e = std::make_unique<JointEntry>();
  e->joint = j;
  impl_->joints.push_back(std::move(e));
}

void PhysicsWorld::RemoveJoint(Joint* j) {
  for (auto& e : impl_->joints) {
    // The constraint leaves the Bullet world before its entry, which owns it, is erased.
    if (e->joint == j) impl_->RemoveConstraint(*e);
  }
  std::erase_if(impl_->joints, [&](const auto& e) { return e->joint == j; });
}

void PhysicsWorld::AddActor(CharacterActor* a) {
  impl_->structureDirty = true;
  impl_->actors.push_back(a);
  if (auto* body = a->bodyCollider()) {
    if (auto* e = Impl::EntryOf(*body)) {
      e->actor = a;
      e->dirty = true;
    }
  }
}

void PhysicsWorld::RemoveActor(CharacterActor* a) {
  impl_->structureDirty = true;
  std::erase(impl_->actors, a);
  for (auto& c : impl_->colliders) {
    if (c->actor == a) {
      c->actor = nullptr;
      // Without the actor the capsule is an ordinary collider again, so its kind and flags have to
      // be set anew.
      c->dirty = true;
    }
  }
}

/* SETTINGS */

void PhysicsWorld::SetGravity(Vector3 g) {
  if (!g.IsFinite()) {
    Debug::LogWarning("Physics: non-finite gravity refused");
    return;
  }
  gravity_ = g;
  impl_->world->setGravity(ToBt(g));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Debug::LogWarning("Physics: layer pair ({}, {}) out of range", a, b);
    return;
  }
  if (ignore) {
    // The matrix is kept symmetric: for layers 3 and 5, bit 5 of row 3 and bit 3 of row 5 change
    // together, which lets the getter read a single row.
    ignoreMatrix_[a] |= 1u << b;
    ignoreMatrix_[b] |= 1u << a;
  } else {
    ignoreMatrix_[a] &= ~(1u << b);
    ignoreMatrix_[b] &= ~(1u << a);
  }
  // Pairs already found stay in the broad phase's cache: drop them so that the
  // filter is asked again.
  auto* cache = impl_->world->getPairCache();
  auto* dispatcher = impl_->dispatcher.get();
  for (int i = 0; i < impl_->world->getNumCollisionObjects(); ++i) {
    btCollisionObject* o = impl_->world->getCollisionObjectArray()[i];
    if (o->getBroadphaseHandle()) cache->cleanProxyFromPairs(o->getBroadphaseHandle(), dispatcher);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (ignoreMatrix_[a] >> b) & 1u;
}

/* STEPPING */

void PhysicsWorld::Sync() {
  // Follows structural changes but not plain moves; SyncTransforms does those. During a step it
  // does nothing, so a query made by an actor does not rebuild objects in mid-step.
  if (!stepping_ && impl_->structureDirty) impl_->SyncStructure();
}

void PhysicsWorld::SyncTransforms() {
  // Passing false leaves pending moves and forces for the next real step.
  if (!stepping_) impl_->SyncAll(false);
}

void PhysicsWorld::Step() {
  ++steps_;
  Impl& im = *impl_;
  im.SyncAll(true);
  im.StepBareBodies();
  stepping_ = true;
  const float dt = im.dt;
  // References to a copy of the list, because an actor's hooks may add, remove or destroy actors
  // while the loop runs.
  std::vector<Ref<CharacterActor>> actors(im.actors.begin(), im.actors.end());
  for (const Ref<CharacterActor>& ref : actors) {
    CharacterActor* a = ref.Get();
    if (!a || std::find(im.actors.begin(), im.actors.end(), a) == im.actors.end()) continue;
    if (!a->owner() || !a->object().IsActiveInHierarchy() || a->IsDestroying()) continue;
    a->Step(dt);  // its hooks may destroy it
    if (!ref || ref->IsDestroying()) continue;
    if (auto* body = a->bodyCollider()) {
      // The capsule is moved at once, so later actors and the Bullet step meet this actor where it
      // now stands. Sync cannot do it while stepping_ is set.
      if (auto* e = Impl::EntryOf(*body)) {
        if (e->dirty) im.BuildOwnObject(*e);
        else im.FollowTransform(*e);
      }
    }
  }
  im.DriveHinges();
  // With zero as the maximum number of substeps Bullet takes one step of exactly dt, with no time
  // left over to interpolate.
  im.world->stepSimulation(dt, 0, dt);
  im.WriteBack();
  // Cleared before the events, so that handlers can query a world that includes their own changes.
  stepping_ = false;
  im.DispatchEvents();
}

// Actors find static and kinematic colliders by sweeping, so Bullet has no manifold for them. This
// keeps the first touch of each pair for DispatchEvents, in the same id order as CollectPairs.
void PhysicsWorld::NoteActorTouch(Collider& actorBody, Collider& other, Vector3 point, Vector3 normal) {
  if (&actorBody == &other) return;
  Collider* a = &actorBody;
  Collider* b = &other;
  Vector3 n = normal;  // from other towards the actor
  if (a->GetInstanceID() > b->GetInstanceID()) {
    std::swap(a, b);
    n = -n;
  }
  PairKey key{a->GetInstanceID(), b->GetInstanceID()};
  impl_->actorTouches.emplace(key, PairState{a, b, false, point, n});
}

/* QUERIES */

namespace {

// Whether the narrow phase may skip this object: one collider of its own that `accept`
// refuses. Every result on it would be refused after the shape test, and that test is
// the costly part (a capsule swept from inside its own body or trigger takes the
// penetration solver every time). A body's compound is tested: its children differ.
bool RefusedWhole(const btBroadphaseProxy* proxy, const std::function<bool(const Collider&)>& accept) {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (!o || !accept || o->getUserIndex2() == 1) return false;
  const ColliderEntry* e = ColliderAt(o, -1);
  return !e || !accept(*e->collider);
}

// Collects one hit per collider, the nearest, although a mesh may report several triangles.
struct RayAll : btCollisionWorld::RayResultCallback {
  struct Hit {
    ColliderEntry* entry;
    float fraction;
    btVector3 normal;
  };
  std::vector<Hit> hits;
  std::function<bool(const Collider&)> accept;
  bool closestOnly = false;  // lets Bullet skip what lies beyond the nearest hit
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return btCollisionWorld::RayResultCallback::needsCollision(proxy) && !RefusedWhole(proxy, accept);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = ColliderAt(r.m_collisionObject, child);
    // Returning the fraction unchanged leaves the ray at its present length, so a refused collider
    // hides nothing behind it.
    if (!e || !accept(*e->collider)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    for (auto& h : hits) {
      if (h.entry == e) {
        if (r.m_hitFraction < h.fraction) h = Hit{e, r.m_hitFraction, n};
        // Shortening the ray is right when one hit is wanted. For a list it would lose the
        // colliders further away.
        if (closestOnly) m_closestHitFraction = std::min(m_closestHitFraction, h.fraction);
        return m_closestHitFraction;
      }
    }
    hits.push_back(Hit{e, r.m_hitFraction, n});
    if (closestOnly) m_closestHitFraction = std::min(m_closestHitFraction, r.m_hitFraction);
    return m_closestHitFraction;
  }
};

struct SweepClosest : btCollisionWorld::ConvexResultCallback {
  std::function<bool(const Collider&)> accept;
  btVector3 motion;  // hits that the motion leaves or grazes are not hits
  bool skipStartOverlaps = false;
  ColliderEntry* entry = nullptr;
  btVector3 normal, point;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return btCollisionWorld::ConvexResultCallback::needsCollision(proxy) && !RefusedWhole(proxy, accept);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderEntry* e = ColliderAt(r.m_hitCollisionObject, child);
    if (!e || !accept(*e->collider)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // A hit counts only if its normal opposes the motion. For motion (1, 0, 0) the normal (-1, 0,
    // 0) is kept, while (1, 0, 0) and (0, 1, 0) are dropped, so sliding along a floor does not hit
    // the floor.
    if (n.dot(motion) >= -1e-6f * motion.length()) return m_closestHitFraction;
    if (skipStartOverlaps && r.m_hitFraction <= 0.f) return m_closestHitFraction;
    if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    entry = e;
    normal = n;
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

// Gathers the colliders that a probe overlaps by more than the tolerance and, if asked, a vector
// that pushes the probe out.
struct ContactAll : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* probe = nullptr;
  std::function<bool(const Collider&)> accept;
  float tolerance = 0;
  std::vector<ColliderEntry*> found;
  btVector3 push{0, 0, 0};
  bool wantPush = false;
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return btCollisionWorld::ContactResultCallback::needsCollision(proxy) && !RefusedWhole(proxy, accept);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper* w1, int, int i1) override {
    // Bullet may pass the probe as either object, so the side is found before the index and the
    // normal are read.
    const bool probeIs0 = w0->getCollisionObject() == probe;
    const btCollisionObject* other = probeIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
    ColliderEntry* e = ColliderAt(other, probeIs0 ? i1 : i0);
    if (!e || !accept(*e->collider)) return 0;
    if (cp.getDistance() >= -tolerance) return 0;
    if (wantPush) {
      // The normal is on object 1, pointing towards object 0.
      const btVector3 dir = probeIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      // A distance of -0.05 with tolerance 0.01 gives a push of 0.04, which leaves the allowed
      // overlap in place.
      const btVector3 p = dir * -(cp.getDistance() + tolerance);
      for (int k = 0; k < 3; ++k) {
        // Takes the largest push per axis and not the sum. Two floor contacts of (0, 0.1, 0) push
        // by 0.1 and not 0.2; a wall's (0.2, 0, 0) then makes it (0.2, 0.1, 0).
        if (std::fabs(p[k]) > std::fabs(push[k])) push[k] = p[k];
      }
    }
    if (std::find(found.begin(), found.end(), e) == found.end()) found.push_back(e);
    return 0;
  }
};

}  // namespace

bool PhysicsWorld::CastRay(const Ray& ray, float maxDistance, RayHit* hit, int layerMask, QueryTriggers q) {
  RayHit h;
  // A span of one makes CastRayAll stop at the nearest hit, so this costs less than a full list.
  const int n = CastRayAll(ray, maxDistance, std::span<RayHit>(&h, 1), layerMask, q);
  if (n > 0 && hit) *hit = h;
  return n > 0;
}

int PhysicsWorld::CastRayAll(const Ray& ray, float maxDistance, std::span<RayHit> out, int layerMask,
                             QueryTriggers q) {
  if (std::isinf(maxDistance) && maxDistance > 0) maxDistance = 1e6f;  // "infinite": far enough
  // The negated comparison also refuses NaN. The direction is expected to have unit length; the
  // 0.5 test catches a zero or collapsed one.
  if (!(maxDistance >= 0) || !std::isfinite(maxDistance) || !ray.origin().IsFinite() ||
      ray.direction().squaredLength() < 0.5f) {
    return 0;
  }
  Sync();
  const btVector3 from = ToBt(ray.origin());
  const btVector3 to = ToBt(ray.GetPoint(maxDistance));
  RayAll cb;
  cb.accept = [&](const Collider& c) { return impl_->Accept(c, layerMask, q); };
  cb.closestOnly = out.size() == 1;
  impl_->world->rayTest(from, to, cb);
  // Bullet reports hits in no useful order. Equal fractions fall back to the id, so the result is
  // repeatable.
  std::sort(cb.hits.begin(), cb.hits.end(), [](const auto& a, const auto& b) {
    return a.fraction != b.fraction ? a.fraction < b.fraction : a.entry->id < b.entry->id;
  });
  int n = 0;
  for (auto& h : cb.hits) {
    // When the output is too small the nearest hits are the ones kept.
    if (n >= static_cast<int>(out.size())) break;
    RayHit r;
    r.collider = h.entry->collider;
    // Fractions run from 0 to 1 along the ray: 0.25 of 40 is a distance of 10.
    r.distance = h.fraction * maxDistance;
    r.point = ray.GetPoint(r.distance);
    r.normal = FromBt(h.normal.normalized());
    out[n++] = r;
  }
  return n;
}

bool PhysicsWorld::CastSphere(const Ray& ray, float radius, float maxDistance, RayHit* hit, int layerMask,
                              QueryTriggers q) {
  // Unlike the ray, a sphere cast refuses an infinite distance and also a distance of zero.
  if (!std::isfinite(maxDistance) || maxDistance <= 0 || !std::isfinite(radius) || radius <= 0 ||
      !ray.origin().IsFinite() || ray.direction().squaredLength() < 0.5f) {
    return false;
  }
  Sync();
  btSphereShape sphere(radius);
  const btVector3 motion = ToBt(ray.direction() * maxDistance);
  SweepClosest cb;
  cb.accept = [&](const Collider& c) { return impl_->Accept(c, layerMask, q); };
  cb.motion = motion;
  // Colliders that the sphere already overlaps at its start are passed over, so the hit is
  // something it moves into.
  cb.skipStartOverlaps = true;
  const btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin()));
  const btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin()) + motion);
  impl_->world->convexSweepTest(&sphere, from, to, cb);
  if (!cb.entry) return false;
  if (hit) {
    hit->collider = cb.entry->collider;
    // This is how far the sphere's centre travels before touching, not the distance to the contact
    // point.
    hit->distance = cb.m_closestHitFraction * maxDistance;
    hit->point = FromBt(cb.point);
    hit->normal = FromBt(cb.normal.normalized());
  }
  return true;
}

namespace {
int OverlapWith(btCollisionWorld& world, btCollisionShape& shape, const btTransform& pose,
                std::function<bool(const Collider&)> accept, float tolerance, std::span<Collider*> out) {
  // The probe is never added to the world; it only lends its shape and pose to the contact test.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(pose);
  ContactAll cb;
  cb.probe = &probe;
  cb.accept = std::move(accept);
  cb.tolerance = tolerance;
  world.contactTest(&probe, cb);
  // Ordered by id so that a short output span gets the same colliders each time.
  std::sort(cb.found.begin(), cb.found.end(), [](auto* a, auto* b) { return a->id < b->id; });
  int n = 0;
  for (ColliderEntry* e : cb.found) {
    if (n >= static_cast<int>(out.size())) break;
    out[n++] = e->collider;
  }
  return n;
}
}  // namespace

int PhysicsWorld::OverlapSphere(Vector3 center, float radius, std::span<Collider*> out, int layerMask,
                                QueryTriggers q) {
  if (!center.IsFinite() || !std::isfinite(radius) || radius <= 0) return 0;
  Sync();
  btSphereShape sphere(radius);
  return OverlapWith(*impl_->world, sphere, Pose(center, Quaternion::Identity()),
                     [&](const Collider& c) { return impl_->Accept(c, layerMask, q); }, 0.f, out);
}

int PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation, std::span<Collider*> out,
                             int layerMask, QueryTriggers q) {
  if (!center.IsFinite() || !halfExtents.IsFinite() || halfExtents.x < 0 || halfExtents.y < 0 || halfExtents.z < 0) return 0;
  Sync();
  btBoxShape box(ToBt(halfExtents));
  // The same limit as for box colliders; a half extent of zero is allowed here and brings the
  // margin to 0.
  box.setMargin(std::min(0.04f, std::min({halfExtents.x, halfExtents.y, halfExtents.z})));
  return OverlapWith(*impl_->world, box, Pose(center, rotation),
                     [&](const Collider& c) { return impl_->Accept(c, layerMask, q); }, 0.f, out);
}

Vector3 PhysicsWorld::ClosestPoint(Vector3 point, const Collider& c) {
  if (!c.IsInWorld() || !point.IsFinite()) return point;
  // In the collider's local frame (centre at the origin, scale applied).
  const Transform& t = c.transform();
  const Quaternion rot = t.rotation();
  const Vector3 origin = t.TransformPoint(c.center());
  // Only position and rotation are undone. Scale is applied to the sizes instead, so distances
  // stay in world units.
  const Vector3 local = Quaternion::Inverse(rot) * (point - origin);
  const Vector3 s = Abs(t.worldScale());
  const Collider::ShapeDesc d = c.Describe();
  Vector3 nearest = local;
  switch (d.kind) {
    case Collider::ShapeKind::Box: {
      const Vector3 he = Vector3::Scale(d.size, s) * 0.5f;
      // Clamping per axis leaves an inside point as it is: with half extents (1, 1, 1), (3, 0.5,
      // -2) becomes (1, 0.5, -1).
      nearest = Vector3::Min(Vector3::Max(local, -he), he);
      break;
    }
    case Collider::ShapeKind::Sphere: {
      const float r = d.radius * std::max({s.x, s.y, s.z});
      if (local.magnitude() > r) nearest = local.normalized() * r;
      break;
    }
    case Collider::ShapeKind::Capsule: {
      const int axis = d.direction;
      const float r = d.radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
      // Half the length between the cap centres: height 2 and radius 0.5 give 0.5. The nearest
      // point of that segment is found first, then the radius is applied around it.
      const float half = std::max(0.f, d.height * s[axis] * 0.5f - r);
      Vector3 seg;
      seg[axis] = std::clamp(local[axis], -half, half);
      const Vector3 off = local - seg;
      nearest = off.magnitude() > r ? seg + off.normalized() * r : local;
      break;
    }
    default: {
      // Meshes: the nearest point of their local box.
      if (d.mesh) {
        Bounds b = d.mesh->bounds();
        b.center = Vector3::Scale(b.center, s);
        b.extents = Vector3::Scale(b.extents, s);
        nearest = b.ClosestPoint(local);
      }
      break;
    }
  }
  return origin + rot * nearest;
}

Bounds PhysicsWorld::ColliderBounds(const Collider& c) {
  Sync();
  ColliderEntry* e = Impl::EntryOf(c);
  if (!e || !e->valid || !e->shape) return Bounds(c.transform().position(), Vector3::Zero());
  btVector3 lo, hi;
  // Uses the transform's current pose and not the one Bullet holds, so a move since the last sync
  // is already included.
  e->shape->getAabb(Impl::WorldPoseOf(c), lo, hi);
  Bounds b;
  b.SetMinMax(FromBt(lo), FromBt(hi));
  return b;
}

float PhysicsWorld::HingeAngle(const HingeJoint& joint) {
  for (auto& j : impl_->joints) {
    if (j->joint == &joint) {
      if (auto* h = dynamic_cast<btHingeConstraint*>(j->constraint.get())) return math::Degrees(h->getHingeAngle());
    }
  }
  // Also the answer while the joint has no constraint, for example before its bodies are in the
  // world.
  return 0;
}

/* CHARACTER SUPPORT */

namespace {
std::unique_ptr<btCapsuleShape> ActorCapsule(float radius, float height) {
  // The height includes both caps: 1.8 with radius 0.3 leaves 1.2 between the cap centres.
  return std::make_unique<btCapsuleShape>(radius, std::max(0.f, height - 2.f * radius));
}
}  // namespace

bool PhysicsWorld::SweepCapsule(float radius, float height, Quaternion rotation, Vector3 from, Vector3 to,
                                const Collider* self, int layer, const std::function<bool(const Collider&)>& skip,
                                SweepHit* hit) {
  // A motion shorter than about 1e-6 units counts as none and hits nothing.
  if (!from.IsFinite() || !to.IsFinite() || (to - from).squaredLength() < 1e-12f) return false;
  auto capsule = ActorCapsule(radius, height);
  SweepClosest cb;
  cb.accept = [&](const Collider& c) {
    if (&c == self || c.isTrigger() || !c.IsInWorld() || c.IsDestroying()) return false;
    if (GetIgnoreLayerCollision(layer, c.object().layer())) return false;
    if (c.attachedRigidBody() && !c.attachedRigidBody()->isKinematic()) return false;  // dynamic bodies give way
    return !(skip && skip(c));
  };
  // Start overlaps are not skipped here: a capsule that touches a wall and moves into it gets a
  // hit at fraction 0, while one moving away is let go by the motion test.
  cb.motion = ToBt(to - from);
  impl_->world->convexSweepTest(capsule.get(), Pose(from, rotation), Pose(to, rotation), cb);
  if (!cb.entry) return false;
  if (hit) {
    hit->collider = cb.entry->collider;
    hit->fraction = cb.m_closestHitFraction;
    hit->point = FromBt(cb.point);
    hit->normal = FromBt(cb.normal.normalized());
  }
  return true;
}

int PhysicsWorld::OverlapCapsule(float radius, float height, Quaternion rotation, Vector3 center,
                                 const Collider* self, int layer, float tolerance,
                                 const std::function<bool(const Collider&)>& skip, std::span<Collider*> out) {
  if (!center.IsFinite()) return 0;
  auto capsule = ActorCapsule(radius, height);
  return OverlapWith(
      *impl_->world, *capsule, Pose(center, rotation),
      [&](const Collider& c) {
        // Dynamic bodies do count here, unlike in SweepCapsule and Depenetrate, so the caller
        // learns of anything solid in the space. The tolerance keeps light contact from counting.
        if (&c == self || c.isTrigger() || !c.IsInWorld() || c.IsDestroying()) return false;
        if (GetIgnoreLayerCollision(layer, c.object().layer())) return false;
        return !(skip && skip(c));
      },
      tolerance, out);
}

Vector3 PhysicsWorld::Depenetrate(float radius, float height, Quaternion rotation, Vector3 center,
                                  const Collider* self, int layer, const std::function<bool(const Collider&)>& skip) {
  if (!center.IsFinite()) return Vector3::Zero();
  auto capsule = ActorCapsule(radius, height);
  btCollisionObject probe;
  probe.setCollisionShape(capsule.get());
  probe.setWorldTransform(Pose(center, rotation));
  ContactAll cb;
  cb.probe = &probe;
  cb.wantPush = true;
  cb.tolerance = 0.f;
  cb.accept = [&](const Collider& c) {
    if (&c == self || c.isTrigger() || !c.IsInWorld() || c.IsDestroying()) return false;
    if (GetIgnoreLayerCollision(layer, c.object().layer())) return false;
    // Dynamic bodies do not push the actor out.
    if (c.attachedRigidBody() && !c.attachedRigidBody()->isKinematic()) return false;
    return !(skip && skip(c));
  };
  impl_->world->contactTest(&probe, cb);
  // Zero when nothing overlaps. It is the result of a single pass, an offset to add to the centre,
  // and it does not check the new place for overlaps.
  return FromBt(cb.push);
}

}  // namespace engine
