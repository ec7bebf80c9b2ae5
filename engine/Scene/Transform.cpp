/*
 * Stores the pose in local terms and derives world values from the chain of parents when they are
 * read. World setters convert into the parent's space and end in the local setters, whose Touch()
 * makes the caches of the transform and its descendants stale; World() rebuilds them. Hierarchy
 * edits move an object's owning pointer between or within sibling lists, so that list and parent_
 * must change together.
 */
#include "engine/Scene/Transform.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <algorithm>

namespace engine {
namespace {
// Gives the list that owns the object: its parent's children, or the scene's roots, so an object
// without a parent needs a scene here.
std::vector<std::unique_ptr<SceneObject>>& siblingsOf(SceneObject* o) {
  return o->parent() ? const_cast<std::vector<std::unique_ptr<SceneObject>>&>(o->parent()->children())
                     : const_cast<std::vector<std::unique_ptr<SceneObject>>&>(o->scene()->RootsForTransform());
}
}  // namespace

Transform* Transform::parent() const {
  SceneObject* p = owner() ? owner()->parent() : nullptr;
  return p ? &p->transform() : nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent()) {
    if (t == other) return true;
  }
  return false;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent()) t = t->parent();
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  SceneObject* self = owner();
  SceneObject* np = newParent ? newParent->owner() : nullptr;
  if (np == self->parent()) return;
  if (newParent && newParent->IsChildOf(this)) {
    throw ArgumentException("Cannot parent an object to itself or to one of its children.");
  }
  // Read before the move: once parent_ changes, the same calls would answer for the new chain.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  const Vector3 scale = worldScale();

  auto& from = siblingsOf(self);
  auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == self; });
  if (it == from.end()) throw InvalidOperationException("Object is not in its parent's children.");
  // Ownership is taken first, because erasing a filled slot would destroy the object being moved.
  auto owned = std::move(*it);
  from.erase(it);
  if (self->parent_) self->parent_->TouchSubtree();

  self->parent_ = np;
  if (np) {
    self->SetSceneRecursive(np->scene());
    const_cast<std::vector<std::unique_ptr<SceneObject>>&>(np->children()).push_back(std::move(owned));
  } else {
    const_cast<std::vector<std::unique_ptr<SceneObject>>&>(self->scene()->RootsForTransform()).push_back(std::move(owned));
  }

  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vector3 ps = np ? np->transform().worldScale() : Vector3::One();
    // Per axis, world scale 2 under a parent scale of 4 gives local 0.5; a parent axis of 0 gives
    // 0 instead of an infinity or NaN.
    auto div = [](float a, float b) { return b != 0.f ? a / b : 0.f; };
    SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
  }
  self->TouchSubtree();
  // Needed even when the local pose is kept, since the same local values now give another world
  // pose.
  Touch();
  self->UpdateActiveInHierarchy(np ? np->IsActiveInHierarchy() : true);
}

int Transform::childCount() const { return static_cast<int>(owner()->children().size()); }

Transform* Transform::GetChild(int index) const {
  auto& c = owner()->children();
  if (index < 0 || index >= static_cast<int>(c.size())) {
    throw ArgumentOutOfRangeException("Transform child index out of bounds.");
  }
  return &c[index]->transform();
}

int Transform::GetSiblingIndex() const {
  auto& s = siblingsOf(owner());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i].get() == owner()) return static_cast<int>(i);
  }
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& s = siblingsOf(owner());
  int current = GetSiblingIndex();
  // This also covers an empty list, for which the clamp below would get an upper bound under its
  // lower one.
  if (current < 0) return;
  index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (index == current) return;
  auto owned = std::move(s[current]);
  s.erase(s.begin() + current);
  // The index counts places after the removal: moving A to 2 in A, B, C, D leaves B, C, D, and
  // inserting there gives B, C, A, D.
  s.insert(s.begin() + index, std::move(owned));
  owner()->TouchSubtree();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(siblingsOf(owner()).size()) - 1); }

// Takes the first live child with each name and does not back up: with two children "a", only the
// second holding "b", "a/b" gives null. Empty parts are skipped, so "a//b" equals "a/b" and an
// empty path gives this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    auto slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (auto& c : current->owner()->children()) {
      if (!c->IsDestroying() && c->name() == part) {
        next = &c->transform();
        break;
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  Touch();
}
void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q;
  Touch();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  Touch();
}

const Transform::WorldCache& Transform::World() const {
  if (world_.fresh) return world_;
  const Transform* p = parent();
  if (!p || p->world_.fresh) {
    ComputeWorld();
    return world_;
  }
  // Stale ancestors first, from the highest down: a loop, as a hierarchy may be deep.
  thread_local std::vector<const Transform*> chain;
  // The buffer outlives the call and is shared on its thread, so only entries above this base are
  // used and trimmed.
  const size_t base = chain.size();
  for (const Transform* t = this; t && !t->world_.fresh; t = t->parent()) chain.push_back(t);
  // Collected from the bottom up, computed backwards: for hand, arm, body the order is body, arm,
  // hand, so ComputeWorld finds each parent fresh.
  for (size_t i = chain.size(); i-- > base;) chain[i]->ComputeWorld();
  chain.resize(base);
  return world_;
}

void Transform::ComputeWorld() const {
  const Matrix4 local = Matrix4::TRS(localPosition_, localRotation_, localScale_);
  if (const Transform* p = parent()) {
    const WorldCache& pw = p->world_;
    world_.matrix = pw.matrix * local;
    world_.rotation = pw.rotation * localRotation_;
    world_.scale = {pw.scale.x * localScale_.x, pw.scale.y * localScale_.y, pw.scale.z * localScale_.z};
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  world_.fresh = true;
  world_.inverseFresh = false;
}

void Transform::MarkWorldStale() {
  if (!world_.fresh) return;
  world_.fresh = false;
  if (!owner() || owner()->children().empty()) return;
  // Iterative: the hierarchy below may be deep.
  thread_local std::vector<Transform*> stack;
  const size_t base = stack.size();
  for (auto& c : owner()->children()) stack.push_back(&c->transform());
  while (stack.size() > base) {
    Transform* t = stack.back();
    stack.pop_back();
    if (!t->world_.fresh) continue;
    t->world_.fresh = false;
    if (!t->owner()) continue;
    for (auto& c : t->owner()->children()) stack.push_back(&c->transform());
  }
}

Matrix4 Transform::worldToLocalMatrix() const {
  // Must come first: marking stale leaves inverseFresh as it was, and the recomputation clears it,
  // so an old inverse could otherwise be returned.
  World();
  if (!world_.inverseFresh) {
    world_.inverse = world_.matrix.inverse();
    world_.inverseFresh = true;
  }
  return world_.inverse;
}

// Uses the parent's matrix alone, so reading the position does not rebuild this transform's own
// cache.
Vector3 Transform::position() const {
  Transform* p = parent();
  return p ? p->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const { return World().rotation; }

Vector3 Transform::worldScale() const { return World().scale; }

void Transform::SetPosition(Vector3 p) {
  Transform* par = parent();
  SetLocalPosition(par ? par->worldToLocalMatrix().MultiplyPoint3x4(p) : p);
}

void Transform::SetRotation(Quaternion q) {
  Transform* par = parent();
  SetLocalRotation(par ? Quaternion::Inverse(par->rotation()) * q : q);
}

void Transform::LookAt(Vector3 target, Vector3 worldUp) {
  Vector3 dir = target - position();
  // Closer than about 1e-6 units there is no usable direction, so the rotation stays as it is.
  if (dir.squaredLength() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
