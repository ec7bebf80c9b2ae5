/*
 * Declares the widget classes that debug screens are assembled from, with one base that holds the
 * layout rectangle and finds the canvas. Component pointers start null and are filled by OnCreate,
 * while pointers to other elements, such as a button's Text, are left for the assembling code to
 * set. The pointers are plain and no class here frees what they point to, so they must not be used
 * once the object behind them is destroyed.
 */
#pragma once
// The debug screens' elements. Each sets itself up when it is added to its object
// (OnCreate): the base step finds the layout rectangle, then each element adds
// its engine parts. Builders (UIDebugBuilder.h) name the objects and wire them.
// Main thread only.

#include "Base/DebugMenu/DebugDropdown.h"

#include "engine/Math/Color.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/Layout.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/ScrollView.h"
#include "engine/UI/Scrollbar.h"
#include "engine/UI/Toggle.h"

#include <functional>

namespace hv {

class DebugMenuService;

class UIDebugElement : public engine::Behaviour {
 public:
  engine::RectTransform& RectTransform() const { return *rt; }
  static DebugMenuService* GetDebugMenuService();
  // Virtual because the root element is itself the canvas holder and answers from its own pointer,
  // while the others ask the service. Can return null.
  virtual engine::Canvas* Canvas() const;

 protected:
  void OnCreate() override;
  // Null until the base OnCreate has run, so an override must call its base step before it touches
  // rt or RectTransform().
  engine::RectTransform* rt = nullptr;
};

class UIDebugText : public UIDebugElement {
 public:
  engine::Label* Text = nullptr;
  void SetText(std::string message);

 protected:
  void OnCreate() override;
};

class UIDebugImage : public UIDebugElement {
 public:
  engine::Image* Image = nullptr;

 protected:
  void OnCreate() override;
};

// Adds no component of its own, for objects that need only a rectangle.
class UIDebugEmpty : public UIDebugElement {};

class UIDebugButton : public UIDebugElement {
 public:
  static constexpr engine::Color8 DefaultButtonColor{76, 190, 230, 255};
  UIDebugText* Text = nullptr;
  engine::Button* Button = nullptr;
  engine::Image* Image = nullptr;
  void RegisterClickCallback(std::function<void()> callback);

 protected:
  void OnCreate() override;
};

class UIDebugToggleButton : public UIDebugElement {
 public:
  static constexpr engine::Color8 OnColor{76, 190, 230, 255};
  static constexpr engine::Color8 OffColor{237, 232, 230, 255};
  UIDebugText* Text = nullptr;
  engine::Toggle* Toggle = nullptr;
  engine::Image* Image = nullptr;
  // Runs on every change of the state, by a tap or by code.
  void RegisterClickCallback(std::function<void()> callback);
  // The two overloads are told apart by the callable: a lambda without parameters fits only the
  // first, one that takes a bool only this one.
  void RegisterClickCallback(std::function<void(bool)> callback);

 protected:
  void OnCreate() override;
};

class UIDebugDropdown : public UIDebugElement {
 public:
  DebugDropdown* Dropdown = nullptr;
  engine::Image* Image = nullptr;

 protected:
  void OnCreate() override;
};

class UIDebugDropdownItem : public UIDebugElement {
 public:
  engine::Toggle* Toggle = nullptr;
  // The accessors here read and write the toggle's own graphics, so there is no second copy to
  // keep in step. They dereference Toggle and are valid only after OnCreate.
  engine::Graphic* ItemBackground() const { return Toggle->targetGraphic(); }
  void SetItemBackground(engine::Graphic* g) { Toggle->SetTargetGraphic(g); }
  // Spelled as the screens' code has always spelled it.
  engine::Graphic* ItemCehckmark() const { return Toggle->graphic(); }
  void SetItemCehckmark(engine::Graphic* g) { Toggle->SetGraphic(g); }
  // Not touched by OnCreate, so it stays null until set from outside.
  engine::Label* ItemLabel = nullptr;

 protected:
  void OnCreate() override;
};

class UIDebugScrollRect : public UIDebugElement {
 public:
  engine::ScrollView* ScrollRect = nullptr;
  engine::Image* Image = nullptr;

 protected:
  void OnCreate() override;
};

// Declared ahead because the scroll view holds pointers to both classes before they are defined.
class UIDebugScrollContent;
class UIDebugScrollbar;

class UIDebugScrollView : public UIDebugScrollRect {
 public:
  UIDebugScrollContent* Content = nullptr;
  void SetScrollbar(UIDebugScrollbar* scrollbar);

 protected:
  void OnCreate() override;
};

class UIDebugMenuContent : public UIDebugScrollRect {
 protected:
  void OnCreate() override;
};

class UIDebugScrollContent : public UIDebugElement {
 protected:
  void OnCreate() override;
};

class UIDebugScrollbar : public UIDebugElement {
 public:
  engine::Scrollbar* Scrollbar = nullptr;

 protected:
  void OnCreate() override;
};

class UIDebugViewport : public UIDebugElement {
 protected:
  void OnCreate() override;
};

class UIDebugMenuRootCanvas : public UIDebugElement {
 public:
  // Null until OnCreate has added the canvas.
  engine::Canvas* Canvas() const override { return rootCanvas; }
  engine::Canvas* rootCanvas = nullptr;

 protected:
  void OnCreate() override;
};

}  // namespace hv
