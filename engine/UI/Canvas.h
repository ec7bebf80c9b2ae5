#pragma once
// Canvas: the root of a UI tree, which fits its rectangle to the screen and owns the
// draw and hit-test order of everything under it. CanvasScaler sets its scale
// factor from the screen size; CanvasGroup fades and disables a subtree;
// CanvasRaycaster makes the canvas take pointer hits.
//
//   auto* root = engine::SceneObject::Create<engine::RectTransform>("Canvas");
//   auto* canvas = root->AddComponent<engine::Canvas>();
//   canvas->SetSortingOrder(10);
//   auto* scaler = root->AddComponent<engine::CanvasScaler>();
//   scaler->SetScaleWithScreenSize({1080, 1920}, /*matchWidthOrHeight=*/0.f);
//   root->AddComponent<engine::CanvasRaycaster>();
//
// Order: canvases are sorted by sorting layer, then sorting order (higher on top);
// a nested canvas joins its parent's order unless it overrides sorting; within one
// canvas later objects in the hierarchy draw over earlier ones. A root canvas in a
// screen-space mode is refitted when the screen changes (at the next Input phase)
// and when its scaler changes (at once). Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/UI/RectTransform.h"

namespace engine {

class Camera;

enum class RenderMode : int { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  Canvas() { AddTag(Tag::Canvas); }
  Canvas(const Canvas& other) = default;
  HV_CLONEABLE(Canvas)

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  // Not consulted for hit-testing until cameras project (UI world space is pixels).
  Camera* worldCamera() const { return worldCamera_; }
  void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float d) { planeDistance_ = d; }

  /* SORTING */
  // The sorting layer's position in the layer order (0 is the default layer).
  int sortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layerOrder) { sortingLayer_ = layerOrder; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool on) { overrideSorting_ = on; }
  // A world-space root drawn over the scene instead of hidden where the scene is nearer,
  // so that what it says stays readable behind a wall (a speech bubble): after the other
  // world canvases, nearer ones too (among these, the farthest first), under the
  // screen's canvases.
  bool drawsOverScene() const { return drawsOverScene_; }
  void SetDrawsOverScene(bool on) { drawsOverScene_ = on; }
  // The canvas whose order this one draws in: itself when root or overriding.
  const Canvas* sortingCanvas() const;
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  /* SCALE */
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }
  RectTransform& rectTransform() const;
  // Fits a screen-space root canvas to the screen now (done by itself on changes).
  void Fit();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  Camera* worldCamera_ = nullptr;
  float planeDistance_ = 100.f;
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  bool drawsOverScene_ = false;
  float scaleFactor_ = 1.f;
  float referencePixelsPerUnit_ = 100.f;
};

class CanvasScaler : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class MatchMode { MatchWidthOrHeight, Expand, Shrink };

  CanvasScaler() = default;
  CanvasScaler(const CanvasScaler& other) = default;
  HV_CLONEABLE(CanvasScaler)

  ScaleMode scaleMode() const { return scaleMode_; }
  void SetScaleMode(ScaleMode m);
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 r);
  MatchMode matchMode() const { return matchMode_; }
  void SetMatchMode(MatchMode m);
  // 0 matches the width, 1 the height, in between blends on a log scale.
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float m);
  void SetScaleWithScreenSize(Vector2 referenceResolution, float matchWidthOrHeight);
  // Constant pixel size: the scale factor used.
  float constantScaleFactor() const { return constantScale_; }
  void SetConstantScaleFactor(float s);
  float referencePixelsPerUnit() const { return referencePixelsPerUnit_; }
  void SetReferencePixelsPerUnit(float v);
  // Constant physical size: the dpi the layout was made for.
  float defaultDpi() const { return defaultDpi_; }
  void SetDefaultDpi(float d);

  // The scale factor for a screen of this size and dpi.
  float ScaleFor(Vector2 screenSize, float dpi) const;

 protected:
  void OnEnable() override;

 private:
  void Changed();
  ScaleMode scaleMode_ = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution_{800.f, 600.f};
  MatchMode matchMode_ = MatchMode::MatchWidthOrHeight;
  float match_ = 0.f;
  float constantScale_ = 1.f;
  float referencePixelsPerUnit_ = 100.f;
  float defaultDpi_ = 96.f;
};

class CanvasGroup : public Behaviour {
 public:
  CanvasGroup() = default;
  CanvasGroup(const CanvasGroup& other) = default;
  HV_CLONEABLE(CanvasGroup)

  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // False: nothing under this group takes pointer hits (events pass through).
  bool blocksRaycasts() const { return blocksRaycasts_; }
  void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
  // True: groups above this one do not apply to its subtree.
  bool ignoreParentGroups() const { return ignoreParentGroups_; }
  void SetIgnoreParentGroups(bool on) { ignoreParentGroups_ = on; }

  // The combined effect of the enabled groups on an object and its parents.
  struct Effect {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effect EffectOn(const SceneObject* object);

 private:
  float alpha_ = 1.f;
  bool interactable_ = true;
  bool blocksRaycasts_ = true;
  bool ignoreParentGroups_ = false;
};

// Makes the canvas on its object take pointer hits.
class CanvasRaycaster : public Behaviour {
 public:
  CanvasRaycaster() = default;
  CanvasRaycaster(const CanvasRaycaster& other) = default;
  HV_CLONEABLE(CanvasRaycaster)
};

}  // namespace engine
