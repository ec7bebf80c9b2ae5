#pragma once
// CopiedPart: a view's reference to a part of its own tree that a copy of the view
// (a pooled list row, a chat cell made from its template) takes over as the same part
// of the copy. A plain Ref would keep pointing into the template, so a copy's
// SetData would fill the hidden template instead of the shown row.
//
//   Cell(const Cell& other) : Behaviour(other), image_(other.image_, other.object()) {}
//   void Cell::OnCreate() { image_.Relocate(object()); }   // the copy's tree is complete here
//   if (auto* image = image_.Get()) image->SetTexture(picture);
//
// A part outside the view's tree stays the same object in the copy. Main thread only.

#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <optional>
#include <type_traits>
#include <vector>

namespace hv {

template <class T>
class CopiedPart {
 public:
  CopiedPart() = default;
  // The copy made with the copy of `originalRoot`'s tree: it remembers where the part
  // lies under that root, to take the same place in the copy at Relocate.
  // A copy of a copy not yet relocated (an inactive template's own copy) keeps the path.
  CopiedPart(const CopiedPart& original, const engine::SceneObject& originalRoot) : part_(original.part_) {
    if (original.path_) {
      path_ = original.path_;
    } else if (T* part = original.part_.Get()) {
      path_ = PathUnder(originalRoot.transform(), TransformOf(*part));
    }
  }
  CopiedPart& operator=(T* part) {
    part_ = part;
    path_.reset();
    return *this;
  }

  // In the copy, once its tree is in place: the part becomes the copy's own.
  void Relocate(const engine::SceneObject& root) {
    if (!path_) return;
    engine::Transform* at = &root.transform();
    for (int index : *path_) {
      at = index < at->childCount() ? at->GetChild(index) : nullptr;
      if (!at) break;
    }
    path_.reset();
    part_ = at ? PartAt(*at) : nullptr;
  }

  T* Get() const { return part_.Get(); }

 private:
  static engine::Transform& TransformOf(T& part) {
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return part.transform();
    } else {
      return part.object().transform();
    }
  }
  static T* PartAt(engine::Transform& at) {
    if constexpr (std::is_same_v<T, engine::SceneObject>) {
      return at.owner();
    } else {
      return at.object().template GetComponent<T>();
    }
  }
  // Child indices from `root` down to `part`; none when the part lies elsewhere.
  static std::optional<std::vector<int>> PathUnder(const engine::Transform& root, const engine::Transform& part) {
    std::vector<int> path;
    const engine::Transform* at = &part;
    while (at && at != &root) {
      path.insert(path.begin(), at->GetSiblingIndex());
      at = at->parent();
    }
    if (!at) return std::nullopt;
    return path;
  }

  engine::Ref<T> part_;
  std::optional<std::vector<int>> path_;
};

}  // namespace hv
