#pragma once
// Builders of the debug screens: each makes a named object, adds an element (its
// set-up runs before the object has a parent) and then attaches it under the
// parent's object, or under the debug menu service's hidden object when there is
// no parent. Plain one-use objects.
//
//   auto* button = hv::UIDebugButtonBuilder().Build(content);
//   button->Text->SetText("Reload");
//   button->RegisterClickCallback([] { Reload(); });

#include "Base/DebugMenu/UIDebugElement.h"

#include "engine/Scene/SceneObject.h"

#include <string>

namespace hv {

template <class T>
class IUIDebugBuilder {
 public:
  virtual ~IUIDebugBuilder() = default;
  virtual T* Build(engine::Component* parent) = 0;
};

// Attaches `object` under the service's hierarchy (see DebugMenuService::AddToHierarchy).
void AttachDebugObject(engine::SceneObject* object, engine::SceneObject* parent);

template <class T>
class UIDebugBuilder : public IUIDebugBuilder<T> {
 public:
  T* Build(engine::Component* parent) override = 0;
  T* Build(std::string name, engine::Component* parent) {
    T* built = Build(parent);
    built->object().SetName(std::move(name));
    return built;
  }
  static hv::DebugMenuService* GetDebugMenuService() { return UIDebugElement::GetDebugMenuService(); }

  template <class U>
  static U* AddUI(std::string name, engine::Component* parent) {
    auto* object = engine::SceneObject::Create<engine::RectTransform>(std::move(name));
    U* element = object->AddComponent<U>();
    AttachDebugObject(object, parent ? &parent->object() : nullptr);
    return element;
  }
};

class UIDebugMenuRootCanvasBuilder : public UIDebugBuilder<UIDebugMenuRootCanvas> {
 public:
  using UIDebugBuilder::Build;
  UIDebugMenuRootCanvas* Build(engine::Component* parent) override;
};

class UIDebugButtonBuilder : public UIDebugBuilder<UIDebugButton> {
 public:
  using UIDebugBuilder::Build;
  UIDebugButton* Build(engine::Component* parent) override;
};

class UIDebugToggleButtonBuilder : public UIDebugBuilder<UIDebugToggleButton> {
 public:
  using UIDebugBuilder::Build;
  UIDebugToggleButton* Build(engine::Component* parent) override;
};

class UIDebugScrollbarBuilder : public UIDebugBuilder<UIDebugScrollbar> {
 public:
  using UIDebugBuilder::Build;
  UIDebugScrollbar* Build(engine::Component* parent) override;
};

class UIDebugScrollViewBuilder : public UIDebugBuilder<UIDebugScrollView> {
 public:
  using UIDebugBuilder::Build;
  UIDebugScrollView* Build(engine::Component* parent) override;
};

class UIDebugDropdownBuilder : public UIDebugBuilder<UIDebugDropdown> {
 public:
  static constexpr int DropdownListSortingOrderOffset = 1000;
  using UIDebugBuilder::Build;
  UIDebugDropdown* Build(engine::Component* parent) override;
};

class UIDebugDropdownItemBuilder : public UIDebugBuilder<UIDebugDropdownItem> {
 public:
  using UIDebugBuilder::Build;
  UIDebugDropdownItem* Build(engine::Component* parent) override;
};

}  // namespace hv
