#pragma once
// Graphic: the base of everything a canvas draws (images, labels); carries the
// colour and whether the graphic takes pointer hits.
//
//   auto* image = obj->AddComponent<engine::Image>();
//   image->SetColor(engine::Color8(76, 190, 230, 255).ToColor());
//   label->SetRaycastTarget(false);     // taps go through to the button below
//
// A graphic takes a hit when it is active and enabled, a raycast target, inside
// its rectangle and every enclosing mask, under a canvas with a CanvasRaycaster,
// and no CanvasGroup above it stops raycasts. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/UI/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Behaviour {
 public:
  Graphic() { AddTag(Tag::Graphic); }
  Graphic(const Graphic& other) = default;

  Color color() const { return color_; }
  virtual void SetColor(Color c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on) { raycastTarget_ = on; }
  RectTransform& rectTransform() const;
  // The nearest canvas above (or on) this object; null outside any canvas.
  Canvas* canvas() const;
  // Whether the screen point falls on this graphic (its own shape test).
  virtual bool HitTest(Vector2 screenPoint) const;

  // Layout sizes the graphic asks for (-1: no preference), per axis 0 = x, 1 = y.
  virtual float PreferredSize(int /*axis*/) const { return -1.f; }
  virtual float MinSize(int /*axis*/) const { return 0.f; }

 private:
  Color color_ = Color::White();
  bool raycastTarget_ = true;
};

}  // namespace engine
