#pragma once
// InstanceView<T>: the base of views made on demand from a template a caller holds
// (toasts, the busy overlay): Show makes a copy on top of the UI, in the dialogs'
// sorting layer, and Close destroys it. T is the derived view class itself.

#include "Core/Records/Extensions/SceneObjectExtensions.h"

#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

#include <algorithm>
#include <vector>

namespace hv {

// The position of the sorting layer "Dialog" in the layer order, shared with dialogs.
inline constexpr int DialogSortingLayer = 1;

template <class T>
class InstanceView : public engine::Behaviour {
 public:
  InstanceView() = default;
  InstanceView(const InstanceView& other) : engine::Behaviour(other), canvas_(other.canvas_) {}

  engine::Canvas* canvas() const { return canvas_.Get(); }

  // Called on the template: a copy at the root of the active scene, its canvas drawn
  // by `camera` (the UI camera when none) in the layer "Dialog".
  virtual T* Show(engine::Camera* camera) {
    engine::SceneObject* copy = engine::Instantiate(&object(), nullptr);
    T* view = copy->GetComponent<T>();
    view->canvas_ = MapIntoCopy(canvas_.Get(), *copy);
    view->AfterCopy(*static_cast<const T*>(this), *copy);
    if (auto* c = view->canvas_.Get()) {
      c->SetWorldCamera(camera ? camera : FindUICamera());
      c->SetSortingLayer(DialogSortingLayer);
    }
    // Templates may be kept inactive; a shown copy is live.
    copy->SetActive(true);
    return view;
  }
  // Called on a copy: destroys it (at the end of the frame).
  virtual void Close() { engine::Destroy(&object()); }

  // The camera of the first canvas under the active scene's "UI" root; none without one.
  static engine::Camera* FindUICamera() {
    engine::SceneObject* root = SceneObjectExtensions::FindUIRoot();
    if (!root) return nullptr;
    auto* c = root->GetComponentInChildren<engine::Canvas>(true);
    return c ? c->worldCamera() : nullptr;
  }

 protected:
  void SetCanvas(engine::Canvas* canvas) { canvas_ = canvas; }
  // Derived views re-point their own references into the copy here.
  void AfterCopy(const T& /*original*/, engine::SceneObject& /*copy*/) {}

  // The copy's counterpart of a component of this (template) view's tree: copies
  // keep the references of the template, so each is found again by its place.
  template <class C>
  C* MapIntoCopy(C* inTemplate, engine::SceneObject& copyRoot) const {
    if (!inTemplate || !inTemplate->owner()) return nullptr;
    std::vector<size_t> path;
    const engine::SceneObject* root = &object();
    const engine::SceneObject* at = &inTemplate->object();
    for (; at && at != root; at = at->parent()) {
      if (!at->parent()) return nullptr;
      const auto& siblings = at->parent()->children();
      auto it = std::find_if(siblings.begin(), siblings.end(), [at](const auto& s) { return s.get() == at; });
      if (it == siblings.end()) return nullptr;
      path.push_back(static_cast<size_t>(it - siblings.begin()));
    }
    if (at != root) return nullptr;  // outside the template: nothing to map
    engine::SceneObject* target = &copyRoot;
    for (auto i = path.rbegin(); i != path.rend(); ++i) {
      if (*i >= target->children().size()) return nullptr;
      target = target->children()[*i].get();
    }
    const auto originals = inTemplate->object().template GetComponents<C>();
    const auto copies = target->template GetComponents<C>();
    auto pos = std::find(originals.begin(), originals.end(), inTemplate) - originals.begin();
    return static_cast<size_t>(pos) < copies.size() ? copies[static_cast<size_t>(pos)] : nullptr;
  }

 private:
  engine::Ref<engine::Canvas> canvas_;
};

}  // namespace hv
