#pragma once
// Transform: the pose of a SceneObject and its place in the hierarchy (parent,
// ordered children). Every SceneObject has exactly one, as its first component.
//
//   obj->transform().SetParent(&parent->transform(), /*worldPositionStays=*/false);
//   obj->transform().SetLocalPosition({0, 1, 0});
//   engine::Vector3 p = obj->transform().position();       // world
//   engine::Transform* hand = root->transform().Find("Body/Arm/Hand");
//
// World values are cached: a pose change marks the transform and everything below it
// stale, and the next read recomputes down from the first fresh ancestor. Main thread only.

#include "engine/Math/Matrix4.h"
#include "engine/Math/Quaternion.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"

#include <string_view>

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;
  Transform(const Transform& other) = default;
  HV_CLONEABLE(Transform)

  /* HIERARCHY */
  Transform* parent() const;
  // Re-parents; worldPositionStays keeps the world pose, else the local pose.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // "a/b/c" below this transform; null when absent. Inactive children count.
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;

  /* LOCAL POSE */
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerDegrees() const { return localRotation_.eulerDegrees(); }
  void SetLocalPosition(Vector3 p);
  void SetLocalRotation(Quaternion q);
  void SetLocalScale(Vector3 s);
  void SetLocalEulerDegrees(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

  /* WORLD POSE */
  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 eulerDegrees() const { return rotation().eulerDegrees(); }
  Vector3 worldScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetEulerDegrees(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
  }
  Matrix4 localToWorldMatrix() const { return World().matrix; }
  Matrix4 worldToLocalMatrix() const;
  Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  void Translate(Vector3 delta) { SetLocalPosition(localPosition_ + delta); }
  void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDegrees)); }
  void Rotate(float x, float y, float z) { Rotate(Vector3(x, y, z)); }
  void LookAt(Vector3 target, Vector3 worldUp = Vector3::Up());

  // Counts pose changes, so that dependants (layout, renderers) can tell cheaply.
  uint64_t Version() const { return version_; }

 protected:
  virtual void OnPoseChanged() {}

 private:
  friend class SceneObject;  // attaches transforms made before their object
  // Invariant: a fresh cache has fresh caches above it, so a stale one has only stale
  // ones below it and marking can stop there.
  struct WorldCache {
    WorldCache() = default;
    // A copy lives in another hierarchy.
    WorldCache(const WorldCache&) {}
    WorldCache& operator=(const WorldCache&) {
      fresh = false;
      return *this;
    }
    bool fresh = false;
    bool inverseFresh = false;
    Matrix4 matrix;
    Matrix4 inverse;
    Quaternion rotation;
    Vector3 scale;
  };
  const WorldCache& World() const;
  // World() for a transform whose parent's cache is fresh (or that has no parent).
  void ComputeWorld() const;
  void MarkWorldStale();
  void Touch() {
    ++version_;
    MarkWorldStale();
    OnPoseChanged();
  }
  mutable WorldCache world_;
  Vector3 localPosition_;
  Quaternion localRotation_ = Quaternion::Identity();
  Vector3 localScale_ = Vector3::One();
  uint64_t version_ = 0;
};

}  // namespace engine
